#include "rowsfile.h"

#include "mediumerror.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

bool RowsFile::unescape(const QString &raw, QString *value, QString *error)
{
    value->clear();
    value->reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != u'\\') {
            value->append(c);
            continue;
        }
        if (i + 1 == raw.size()) {
            *error = QStringLiteral("a backslash ends the value; write \\\\ for a backslash");
            return false;
        }
        const QChar next = raw.at(++i);
        switch (next.unicode()) {
        case 't': value->append(u'\t'); break;
        case 'n': value->append(u'\n'); break;
        case 'r': value->append(u'\r'); break;
        case '\\': value->append(u'\\'); break;
        default:
            *error = QStringLiteral("unknown escape \\%1 (known: \\t \\n \\r \\\\)").arg(next);
            return false;
        }
    }
    return true;
}

RowsFile RowsFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MediumError(path, 0, QStringLiteral("cannot read: %1").arg(file.errorString()));
    return parse(path, file.readAll());
}

RowsFile RowsFile::parse(const QString &path, const QByteArray &content)
{
    QByteArray bytes = content;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the line end of the last line

    RowsFile result;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const int lineNo = int(n) + 1;
        QByteArray line = lines.at(n);
        if (line.endsWith('\r'))
            line.chop(1);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(line);
        if (decoder.hasError())
            throw MediumError(path, lineNo, QStringLiteral("not valid UTF-8"));

        if (n == 0) {
            result.m_fields = text.split(u'\t');
            QSet<QString> seen;
            for (const QString &name : std::as_const(result.m_fields)) {
                if (name.trimmed().isEmpty())
                    throw MediumError(path, lineNo, QStringLiteral("the header has an empty field name"));
                if (seen.contains(name))
                    throw MediumError(path, lineNo, QStringLiteral("the header names the field %1 twice").arg(name));
                seen.insert(name);
            }
            continue;
        }
        if (text.isEmpty())
            continue;

        const QStringList raw = text.split(u'\t');
        if (raw.size() != result.m_fields.size()) {
            throw MediumError(path, lineNo,
                              QStringLiteral("%1 values, but the header names %2 fields")
                                  .arg(raw.size())
                                  .arg(result.m_fields.size()));
        }
        Row row;
        row.line = lineNo;
        row.values.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            QString value;
            QString error;
            if (!unescape(raw.at(i), &value, &error))
                throw MediumError(path, lineNo, QStringLiteral("field %1: %2").arg(result.m_fields.at(i), error));
            row.values.append(value);
        }
        result.m_rows.append(row);
    }
    if (result.m_fields.isEmpty())
        throw MediumError(path, 0, QStringLiteral("empty: the first line must name the fields"));
    return result;
}
