#include "reporttemplate.h"

#include <QStringBuilder>

#include <cmath>

namespace platform::report {

namespace {

// The words of a line: bare words, and quoted texts with their escapes.
// False when a quote is not closed.
bool splitLine(const QString &line, QStringList &words, QList<bool> &quoted)
{
    qsizetype i = 0;
    while (i < line.size()) {
        if (line.at(i).isSpace()) {
            ++i;
            continue;
        }
        if (line.at(i) == QLatin1Char('"')) {
            QString word;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const QChar c = line.at(i);
                if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                    word.append(line.at(i + 1));
                    i += 2;
                    continue;
                }
                ++i;
                if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                word.append(c);
            }
            if (!closed)
                return false;
            words.append(word);
            quoted.append(true);
            continue;
        }
        const qsizetype start = i;
        while (i < line.size() && !line.at(i).isSpace())
            ++i;
        words.append(line.mid(start, i - start));
        quoted.append(false);
    }
    return true;
}

// A length or size: finite and not negative ("inf" and "nan" read as
// numbers, but no page or band can be laid out with them).
bool toNumber(const QString &word, double &value)
{
    bool ok = false;
    value = word.toDouble(&ok);
    return ok && std::isfinite(value) && value >= 0;
}

QString number(double value)
{
    return QString::number(value, 'g', 10);
}

QString quote(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out + QLatin1Char('"');
}

const char *bandWord(BandKind kind)
{
    switch (kind) {
    case BandKind::Header:
        return "HEADER";
    case BandKind::Footer:
        return "FOOTER";
    case BandKind::Line:
        return "LINE";
    case BandKind::Label:
        return "LABEL";
    }
    return "LINE";
}

std::optional<BandKind> bandKindOf(const QString &word)
{
    for (BandKind kind : {BandKind::Header, BandKind::Footer, BandKind::Line, BandKind::Label}) {
        if (word.compare(QLatin1String(bandWord(kind)), Qt::CaseInsensitive) == 0)
            return kind;
    }
    return std::nullopt;
}

class Parser {
public:
    std::optional<ReportTemplate> run(const QString &text, ParseError *error)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            m_line = i + 1;
            if (!parseLine(lines.at(i).trimmed()))
                break;
        }
        if (m_error.message.isEmpty() && !pageLeavesRoom()) {
            m_error = {0, QStringLiteral("the margins leave no room on the page")};
        }
        if (!m_error.message.isEmpty()) {
            if (error)
                *error = m_error;
            return std::nullopt;
        }
        return m_report;
    }

private:
    bool fail(const QString &message)
    {
        m_error = {m_line, message};
        return false;
    }

    bool numbers(const QStringList &words, int count, QList<double> &values)
    {
        if (words.size() != count + 1)
            return fail(QStringLiteral("%1 takes %2 numbers").arg(words.first()).arg(count));
        for (int i = 1; i <= count; ++i) {
            double value = 0;
            if (!toNumber(words.at(i), value))
                return fail(QStringLiteral("'%1' is no number").arg(words.at(i)));
            values.append(value);
        }
        return true;
    }

    bool parseLine(const QString &line)
    {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            return true;
        QStringList words;
        QList<bool> quoted;
        if (!splitLine(line, words, quoted))
            return fail(QStringLiteral("a quote is not closed"));
        const QString word = words.first().toUpper();
        QList<double> values;
        if (word == QLatin1String("PAGE")) {
            if (!numbers(words, 2, values))
                return false;
            m_report.pageWidth = values.at(0);
            m_report.pageHeight = values.at(1);
            return true;
        }
        if (word == QLatin1String("MARGINS")) {
            if (!numbers(words, 4, values))
                return false;
            m_report.marginLeft = values.at(0);
            m_report.marginTop = values.at(1);
            m_report.marginRight = values.at(2);
            m_report.marginBottom = values.at(3);
            return true;
        }
        if (word == QLatin1String("FONT")) {
            if (!numbers(words, 1, values))
                return false;
            m_report.fontSize = values.at(0);
            return m_report.fontSize > 0 || fail(QStringLiteral("a font size must be above 0"));
        }
        if (word == QLatin1String("BAND"))
            return parseBand(words);
        if (word == QLatin1String("TEXT"))
            return parseText(words, quoted);
        return fail(QStringLiteral("unknown word '%1'").arg(words.first()));
    }

    bool parseBand(const QStringList &words)
    {
        if (words.size() < 3)
            return fail(QStringLiteral("BAND takes a kind and a height"));
        const std::optional<BandKind> kind = bandKindOf(words.at(1));
        if (!kind)
            return fail(QStringLiteral("unknown band '%1'").arg(words.at(1)));
        Band band;
        band.kind = *kind;
        const int count = *kind == BandKind::Label ? 3 : 2;
        if (words.size() > count + 1 || (words.size() == 4 && *kind != BandKind::Label))
            return fail(QStringLiteral("too many numbers for BAND %1").arg(words.at(1)));
        if (!toNumber(words.at(2), band.height) || band.height <= 0)
            return fail(QStringLiteral("'%1' is no band height").arg(words.at(2)));
        if (words.size() == 4 && !toNumber(words.at(3), band.width))
            return fail(QStringLiteral("'%1' is no band width").arg(words.at(3)));
        m_report.bands.append(band);
        return true;
    }

    bool parseText(const QStringList &words, const QList<bool> &quoted)
    {
        if (m_report.bands.isEmpty())
            return fail(QStringLiteral("TEXT before any BAND"));
        if (words.size() < 4 || !quoted.last())
            return fail(QStringLiteral("TEXT takes x, y and a quoted text"));
        TextItem item;
        if (!toNumber(words.at(1), item.x) || !toNumber(words.at(2), item.y))
            return fail(QStringLiteral("TEXT takes x and y in mm"));
        for (int i = 3; i < words.size() - 1; ++i) {
            if (quoted.at(i))
                return fail(QStringLiteral("TEXT takes one quoted text"));
            if (words.at(i).compare(QLatin1String("BOLD"), Qt::CaseInsensitive) == 0)
                item.bold = true;
            else if (!toNumber(words.at(i), item.size) || item.size <= 0)
                return fail(QStringLiteral("'%1' is no text size").arg(words.at(i)));
        }
        item.text = words.last();
        m_report.bands.last().items.append(item);
        return true;
    }

    bool pageLeavesRoom() const
    {
        return m_report.pageWidth - m_report.marginLeft - m_report.marginRight > 0
               && m_report.pageHeight - m_report.marginTop - m_report.marginBottom > 0;
    }

    ReportTemplate m_report;
    ParseError m_error;
    int m_line = 0;
};

}  // namespace

const Band *ReportTemplate::band(BandKind kind) const
{
    for (const Band &band : bands) {
        if (band.kind == kind)
            return &band;
    }
    return nullptr;
}

QStringList ReportTemplate::placeholders() const
{
    QStringList names;
    for (const Band &band : bands) {
        for (const TextItem &item : band.items) {
            for (const QString &name : placeholdersOf(item.text)) {
                if (!names.contains(name))
                    names.append(name);
            }
        }
    }
    return names;
}

std::optional<ReportTemplate> parseTemplate(const QString &text, ParseError *error)
{
    return Parser().run(text, error);
}

QString writeTemplate(const ReportTemplate &report)
{
    QStringList lines;
    lines << QStringLiteral("PAGE %1 %2").arg(number(report.pageWidth), number(report.pageHeight));
    lines << QStringLiteral("MARGINS %1 %2 %3 %4")
                 .arg(number(report.marginLeft), number(report.marginTop), number(report.marginRight),
                      number(report.marginBottom));
    lines << QStringLiteral("FONT %1").arg(number(report.fontSize));
    for (const Band &band : report.bands) {
        QString line = QStringLiteral("BAND %1 %2").arg(QLatin1String(bandWord(band.kind)), number(band.height));
        if (band.kind == BandKind::Label && band.width > 0)
            line += QLatin1Char(' ') + number(band.width);
        lines << line;
        for (const TextItem &item : band.items) {
            QString text = QStringLiteral("TEXT %1 %2").arg(number(item.x), number(item.y));
            if (item.size > 0)
                text += QLatin1Char(' ') + number(item.size);
            if (item.bold)
                text += QStringLiteral(" BOLD");
            lines << text + QLatin1Char(' ') + quote(item.text);
        }
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

namespace {

// Walks the text: literal pieces go to literal, names to name.
template <typename Literal, typename Name>
void walk(const QString &text, Literal literal, Name name)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('{') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{')) {
            literal(QStringLiteral("{"));
            i += 2;
            continue;
        }
        if (c == QLatin1Char('{')) {
            const qsizetype close = text.indexOf(QLatin1Char('}'), i + 1);
            if (close > i) {
                name(text.mid(i + 1, close - i - 1).trimmed());
                i = close + 1;
                continue;
            }
        }
        literal(QString(c));
        ++i;
    }
}

}  // namespace

QStringList placeholdersOf(const QString &text)
{
    QStringList names;
    walk(text, [](const QString &) {}, [&names](const QString &name) { names.append(name); });
    return names;
}

QString expandPlaceholders(const QString &text, const std::function<QString(const QString &)> &lookup)
{
    QString out;
    walk(text, [&out](const QString &piece) { out += piece; }, [&](const QString &name) { out += lookup(name); });
    return out;
}

}  // namespace platform::report
