// The address conversions: organiser comma text and organiser vCards into
// the address CSV, and the address table out to LDIF, vCard and phone lists.

#include "gdataconvert.h"

#include "gdrw.h"
#include "gdslog.h"
#include "gdsreadvonbis.h"
#include "gerrors.h"
#include "gmessagebar.h"
#include "gmrkvonbis.h"
#include "gtextcodec.h"
#include "gtextdatei.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/os/clock.h"

#include <QDateTime>
#include <QStringDecoder>

#include <cctype>

namespace {

const QString kFieldCount = QStringLiteral("FEHLER-FIELDCOUNT");
constexpr int kSharpValues = 18;
constexpr int kAddressLast = 299999;

// One property prefix of the organiser's vCards and the columns its labels
// stand for.
struct VCardProperty {
    QString prefix;
    QList<QPair<QString, QString>> labels;
};

const QList<VCardProperty> &vCardProperties()
{
    static const QList<VCardProperty> properties = [] {
        const auto field = [](const char *column) {
            return QList<QPair<QString, QString>>{
                {QStringLiteral("EPOCCNTMODELFIELDLABEL"), QString::fromLatin1(column)}};
        };
        const auto labels = [](const QStringList &columns) {
            QList<QPair<QString, QString>> result;
            for (int i = 0; i < columns.size(); ++i)
                result.append({QStringLiteral("EPOCCNTMODELLABEL") + QString::number(i), columns.at(i)});
            return result;
        };
        const auto address = [&](const QString &suffix) {
            return labels({QStringLiteral("POSTFACH") + suffix, QStringLiteral("GEBIET") + suffix,
                           QStringLiteral("STRASSE") + suffix, QStringLiteral("ORT") + suffix, QStringLiteral("--"),
                           QStringLiteral("PLZ") + suffix, QStringLiteral("--")});
        };
        return QList<VCardProperty>{
            {QStringLiteral("N;X"),
             labels({QStringLiteral("NAME"), QStringLiteral("VORNAME"), QStringLiteral("NAME1"),
                     QStringLiteral("TITEL"), QStringLiteral("PNUMMER")})},
            {QStringLiteral("ADR;HOME"), address(QString())},
            {QStringLiteral("ADR;WORK"), address(QStringLiteral("FA"))},
            {QStringLiteral("TEL;HOME;FAX"), field("FAX1")},
            {QStringLiteral("TEL;HOME;CELL"), field("TELEFON2")},
            {QStringLiteral("TEL;HOME"), field("TELEFON1")},
            {QStringLiteral("EMAIL;INTERNET;HOME"), field("EMAIL1")},
            {QStringLiteral("TEL;PAGER;HOME"), field("TELEFON3")},
            {QStringLiteral("ORG;"), field("NAME2")},
            {QStringLiteral("TITLE;"), field("NAME1")},
            {QStringLiteral("TEL;WORK;FAX"), field("FAX6")},
            {QStringLiteral("TEL;CELL;WORK"), field("TELEFON8")},
            {QStringLiteral("TEL;WORK"), field("TELEFON6")},
            {QStringLiteral("EMAIL;INTERNET;WORK"), field("EMAIL6")},
            {QStringLiteral("TEL;PAGER;WORK"), field("TELEFON9")},
            {QStringLiteral("URL;"), field("EMAIL7")},
        };
    }();
    return properties;
}

// The property part of a vCard line: the text before its first ":".
QString propertyPart(const QString &line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return colon < 0 ? line : line.left(colon);
}

// The logical lines of a vCard file, one at a time, read with the next line
// ahead. A line that begins with a blank or a tab continues the line before
// it (folding); vCard 2.1 folds at a blank of the text and keeps it, later
// versions insert the blank and drop it again. A quoted-printable value
// whose line ends with "=" goes on in the next line.
class VCardLines {
public:
    explicit VCardLines(GTextDatei &file) : m_lines(file) {}

    bool Next(QString &logical)
    {
        QString line;
        while (m_lines.Next(line)) {
            if (m_haveCurrent) {
                if (currentQuotedPrintable() && m_current.endsWith(QLatin1Char('='))) {
                    m_current.chop(1);
                    m_current += line;
                    continue;
                }
                if (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))) {
                    m_current += m_insertedBlank ? line.mid(1) : line;
                    continue;
                }
            }
            const bool had = m_haveCurrent;
            logical = m_current;
            begin(line);
            if (had)
                return true;
        }
        if (!m_haveCurrent)
            return false;
        logical = m_current;
        m_current.clear();
        m_haveCurrent = false;
        return true;
    }

private:
    void begin(const QString &line)
    {
        if (line.contains(QLatin1String("BEGIN:VCARD")))
            m_insertedBlank = false;
        else if (line.startsWith(QLatin1String("VERSION:"), Qt::CaseInsensitive))
            m_insertedBlank = !line.mid(8).trimmed().startsWith(QLatin1String("2."));
        m_current = line;
        m_haveCurrent = true;
        m_searched = 0;
        m_propertyComplete = false;
        m_quotedPrintable = false;
    }

    // Whether the property part of the current line (the text before its
    // first ":") says QUOTED-PRINTABLE. A folded line may bring the ":" only
    // later: the part is searched as it grows, not again from its start for
    // every line that continues it.
    bool currentQuotedPrintable()
    {
        static const QLatin1String mark("QUOTED-PRINTABLE");
        if (m_quotedPrintable || m_propertyComplete)
            return m_quotedPrintable;
        const qsizetype colon = m_current.indexOf(QLatin1Char(':'), m_searched);
        const qsizetype end = colon < 0 ? m_current.size() : colon;
        // The mark may begin in the text searched before.
        const qsizetype from = qMax<qsizetype>(0, m_searched - (mark.size() - 1));
        m_quotedPrintable = QStringView(m_current).mid(from, end - from).contains(mark, Qt::CaseInsensitive);
        m_searched = end;
        m_propertyComplete = colon >= 0;
        return m_quotedPrintable;
    }

    TextLineReader m_lines;
    QString m_current;
    bool m_haveCurrent = false;
    bool m_insertedBlank = false;
    qsizetype m_searched = 0;
    bool m_propertyComplete = false;
    bool m_quotedPrintable = false;
};

// The line without the parameters that say how its value is encoded
// (ENCODING, CHARSET and the bare QUOTED-PRINTABLE, BASE64, 8BIT, 7BIT), so
// that only the labels stand before the ":"; the encoding and character set
// found are given back.
QString withoutEncoding(const QString &line, QString &encoding, QString &charset)
{
    const QString property = propertyPart(line);
    QStringList kept;
    bool dropped = false;
    for (const QString &parameter : property.split(QLatin1Char(';'))) {
        const QString upper = parameter.trimmed().toUpper();
        if (upper.startsWith(QLatin1String("ENCODING="))) {
            encoding = upper.mid(9);
        } else if (upper.startsWith(QLatin1String("CHARSET="))) {
            charset = parameter.trimmed().mid(8);
        } else if (upper == QLatin1String("QUOTED-PRINTABLE") || upper == QLatin1String("BASE64")
                   || upper == QLatin1String("8BIT") || upper == QLatin1String("7BIT")) {
            encoding = upper;
        } else {
            kept.append(parameter);
            continue;
        }
        dropped = true;
    }
    if (!dropped)
        return line;
    return kept.join(QLatin1Char(';')) + line.mid(property.size());
}

// The text of a value's bytes: in the given character set, else UTF-8 when
// they are valid UTF-8 and Windows-1252 otherwise.
QString decodedBytes(const QByteArray &bytes, const QString &charset)
{
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid()) {
            const QString text = decoder(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : DecodeWindows1252(bytes);
}

QString decodedValue(const QString &value, const QString &encoding, const QString &charset)
{
    if (encoding == QLatin1String("QUOTED-PRINTABLE")) {
        const QByteArray text = value.toUtf8();
        QByteArray bytes;
        const auto hex = [&](qsizetype at) { return at < text.size() && std::isxdigit(uchar(text.at(at))); };
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == '=' && hex(i + 1) && hex(i + 2)) {
                bytes.append(char(text.mid(i + 1, 2).toInt(nullptr, 16)));
                i += 2;
            } else {
                bytes.append(text.at(i));
            }
        }
        return decodedBytes(bytes, charset);
    }
    if (encoding == QLatin1String("BASE64") || encoding == QLatin1String("B"))
        return decodedBytes(QByteArray::fromBase64(value.toLatin1()), charset);
    return value;
}

// The parts of a compound vCard value, cut at ";" as the suite splits its
// lines; a ";" written as "\;" (vCard 2.1, as the export writes it) is a
// character of its part. Of a run of backslashes before a ";" each pair is
// one backslash of the text, and an odd one left over escapes the ";", so a
// part that ends in a backslash still ends at its ";".
QStringList compoundParts(const QString &value)
{
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\')) {
            qsizetype end = i;
            while (end < value.size() && value.at(end) == QLatin1Char('\\'))
                ++end;
            const qsizetype run = end - i;
            const bool beforeSemicolon = end < value.size() && value.at(end) == QLatin1Char(';');
            part += QString(beforeSemicolon ? run / 2 : run, QLatin1Char('\\'));
            if (beforeSemicolon && run % 2 == 1) {
                part += QLatin1Char(';');
                i = end;
            } else {
                i = end - 1;
            }
        } else if (c == QLatin1Char(';')) {
            parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.isEmpty())
        parts.append(part);
    return parts;
}

// A part of a compound vCard value as compoundParts reads it back: each ";"
// of the text is written "\;", and a run of backslashes that a ";" follows
// (one of the text, or the one that ends a part other than the last) is
// doubled.
QString compoundPart(const QString &text, bool last)
{
    QString out;
    qsizetype run = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\')) {
            ++run;
            continue;
        }
        if (c == QLatin1Char(';'))
            out += QString(2 * run + 1, QLatin1Char('\\'));
        else
            out += QString(run, QLatin1Char('\\'));
        out += c;
        run = 0;
    }
    out += QString(last ? run : 2 * run, QLatin1Char('\\'));
    return out;
}

// A value that LDIF takes as it is (RFC 2849 SAFE-STRING); any other is
// written base64-encoded after "::".
bool ldifSafe(const QString &value)
{
    if (value.isEmpty())
        return true;
    const QChar first = value.front();
    if (first == QLatin1Char(' ') || first == QLatin1Char(':') || first == QLatin1Char('<')
        || value.back() == QLatin1Char(' '))
        return false;
    for (const QChar c : value)
        if (c.unicode() == 0 || c.unicode() > 0x7F || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    return true;
}

QString ldifLine(const QString &attribute, const QString &value)
{
    if (ldifSafe(value))
        return attribute + QStringLiteral(": ") + value;
    return attribute + QStringLiteral(":: ") + QString::fromLatin1(value.toUtf8().toBase64());
}

// A value as it stands in a distinguished name (RFC 4514): the characters
// that would end or split it get a backslash, so a name holding a "," names
// one entry, not two parts.
QString dnValue(const QString &value)
{
    QString result;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const bool special = QStringLiteral(",+\"\\<>;").contains(c)
            || (i == 0 && (c == QLatin1Char(' ') || c == QLatin1Char('#')))
            || (i == value.size() - 1 && c == QLatin1Char(' '));
        if (special)
            result += QLatin1Char('\\');
        result += c;
    }
    return result;
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

// The date as year (four digits), month and day, and the time as hours,
// minutes and seconds, two digits each, in UTC, as the "Z" after them says,
// from one reading of the clock: a stamp taken as the day turns is then not
// a day out. The today values get the local date of the same moment.
struct Stamp {
    QString date;
    QString time;
};

Stamp stampNow()
{
    const QDateTime moment = platform::os::now();
    SetTodayValues(moment.toLocalTime().date());
    const QDateTime utc = moment.toUTC();
    const QDate date = utc.date();
    return {QString::number(date.year()).rightJustified(4, QLatin1Char('0')) + twoDigits(date.month())
                + twoDigits(date.day()),
            utc.time().toString(QStringLiteral("HHmmss"))};
}

// The values of an organiser line, split at ",". A value that begins with a
// double quote runs to its closing quote, so a "," inside it stays in the
// value. A quote that none closes is a character of its value: from that
// value on, the line is split at every ",". As at any split, the text after
// the last "," is a value only when it is not empty.
QStringList splitOrganiserLine(const QString &line)
{
    QStringList values;
    QString value;
    bool quoted = false;
    qsizetype opened = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"')) {
            // Inside a quoted value a doubled quote is a quote of the text.
            if (quoted && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                value += line.at(++i);
            } else if (quoted || value.isEmpty()) {
                quoted = !quoted;
                opened = i;
            }
        } else if (c == QLatin1Char(',') && !quoted) {
            values.append(value);
            value.clear();
            continue;
        }
        value += c;
    }
    if (quoted) {
        SplitStr(line.mid(opened), QStringLiteral(","), values);
        return values;
    }
    if (!value.isEmpty())
        values.append(value);
    return values;
}

}  // namespace

const QStringList &GDataConvert::AddressColumns()
{
    static const QStringList columns{
        QStringLiteral("PNUMMER"),  QStringLiteral("NAME"),     QStringLiteral("VORNAME"),  QStringLiteral("NAME1"),
        QStringLiteral("NAME2"),    QStringLiteral("GEBIET"),   QStringLiteral("TELEFON1"), QStringLiteral("TELEFON2"),
        QStringLiteral("TELEFON6"), QStringLiteral("TELEFON7"), QStringLiteral("TELEFON8"), QStringLiteral("FAX1"),
        QStringLiteral("FAX2"),     QStringLiteral("FAX6"),     QStringLiteral("EMAIL1"),   QStringLiteral("EMAIL6"),
        QStringLiteral("ORT"),      QStringLiteral("PLZ"),      QStringLiteral("STRASSE"),  QStringLiteral("POSTFACH"),
        QStringLiteral("KZTYP")};
    return columns;
}

void GDataConvert::showRecord(const QString &text)
{
    m_msgBar->ShowMessageInBar(m_source.Format + QStringLiteral(": ") + text, 0, msInfo);
}

QString GDataConvert::sourceField(const QString &name)
{
    return m_drw->GetFieldValue(SourceChannel(seVBSource), name, -1).toString();
}

void GDataConvert::ConvertSharp()
{
    GTextDatei *source = SourceFile();
    GTextDatei *destination = DestinationFile();
    // A side that did not open fails its first read or write with the file's
    // error, which ends the run.
    if (!source || !destination)
        return;
    const QString &format = m_source.Format;
    const bool variantH = format.contains(QLatin1String("SHARP2"));
    const QString kind = variantH ? QStringLiteral("H")
        : format.contains(QLatin1String("SHARP1")) ? QStringLiteral("P")
                                                   : QStringLiteral("F");
    // Value numbers of the record's places; -1 leaves the place empty.
    static const int placesF[] = {16, 0, 1, 2, -1, 3, 4, 5, 6, 7, 8, -1, 9, 10, 11, 12, 13, 14, 15};
    static const int placesH[] = {16, 0, 1, 2, 3, 4, 5, 6, 7, 8, -1, -1, 9, 10, -1, 12, 13, 14, 15};
    const int *places = variantH ? placesH : placesF;

    destination->WriteLine(AddressColumns().join(QLatin1Char(';')));
    bool faulty = false;
    TextLineReader lines(*source);
    QString line;
    while (lines.Next(line)) {
        QStringList values = splitOrganiserLine(line);
        for (QString &value : values)
            value.remove(QLatin1Char('"'));
        if (values.size() < kSharpValues) {
            faulty = true;
            while (values.size() < kSharpValues)
                values.append(kFieldCount);
        }
        QStringList record;
        for (int i = 0; i < 19; ++i)
            record.append(places[i] < 0 ? QString() : values.at(places[i]));
        // The organiser has no post box: the kind letter goes to KZTYP, where
        // the exports look for it.
        record.append(QString());
        record.append(kind);
        writeAddressRecord(record, AddressColumns());
    }
    if (faulty) {
        m_errorFlag = true;
        m_log->LogText.append(QStringLiteral("     Fehler:") + kFieldCount);
    }
}

bool GDataConvert::writeAddressRecord(const QStringList &record, const QStringList &names)
{
    GTextDatei *destination = DestinationFile();
    destination->FldNames() = names;
    destination->RecValue() = record;
    // The address files have no quoting: a value holding their separator
    // would move every later value into the wrong column. Such a record is
    // reported instead of written.
    QString refused;
    if (!destination->CheckRecordValues(QStringLiteral(";"), &refused)) {
        m_errorFlag = true;
        m_log->LogText.append(QStringLiteral("     Fehler:") + refused);
        showRecord(refused);
        return false;
    }
    destination->JoinRecLine(QStringLiteral(";"));
    destination->WriteLine(destination->RecLine());
    showRecord(destination->RecLine());
    return true;
}

void GDataConvert::ImportVCards()
{
    GTextDatei *source = SourceFile();
    GTextDatei *destination = DestinationFile();
    // A side that did not open fails its first read or write with the file's
    // error, which ends the run.
    if (!source || !destination)
        return;
    GParams fields;
    destination->WriteLine(AddressColumns().join(QLatin1Char(';')));
    const auto writeCard = [&] {
        QStringList record;
        for (const QString &column : AddressColumns()) {
            GParam *field = nullptr;
            record.append(fields.FindParam(column, QString(), field) ? field->Value.toString() : QString());
        }
        // Each value is followed by ";", the last one too.
        record.append(QString());
        writeAddressRecord(record, AddressColumns());
        fields.Clear();
    };
    VCardLines lines(*source);
    QString line;
    while (lines.Next(line)) {
        // A card that lacks its end is written before the next one begins,
        // so the two are not merged.
        if (line.contains(QLatin1String("END:VCARD"))
            || (line.contains(QLatin1String("BEGIN:VCARD")) && fields.Count() > 0))
            writeCard();
        ParseVCardLine(line, fields);
    }
    // Likewise a last card that the file's end cuts off.
    if (fields.Count() > 0)
        writeCard();
}

void GDataConvert::ParseVCardLine(const QString &text, GParams &fields)
{
    QString encoding;
    QString charset;
    const QString line = withoutEncoding(text, encoding, charset);
    for (const VCardProperty &property : vCardProperties()) {
        const QString &prefix = property.prefix;
        if (!line.contains(prefix))
            continue;
        const QString rest = line.mid(prefix.size() + 1);
        const qsizetype colon = rest.indexOf(QLatin1Char(':'));
        const QString labelPart = colon < 0 ? rest : rest.left(colon + 1);
        const QString valuePart = colon < 0 ? QString() : rest.mid(colon + 1);
        QStringList labels;
        QStringList values;
        SplitStr(labelPart, QStringLiteral(";"), labels);
        values = compoundParts(valuePart);
        for (QString &value : values)
            value = decodedValue(value, encoding, charset);
        for (QString &label : labels) {
            for (const auto &[key, column] : property.labels) {
                if (label.contains(key)) {
                    label = column;
                    break;
                }
            }
        }
        // A value without a label of its own belongs to the last label: the
        // value held a ";" of its own. Such values are joined once, so a line
        // of many takes no longer than its length warrants.
        const qsizetype labelled = qMin(values.size(), labels.size());
        for (qsizetype i = 0; i < labelled; ++i)
            fields.AddParam(labels.at(i), QString(), values.at(i));
        if (values.size() > labelled) {
            if (GParam *last = fields.LastAdded(); last && !labels.isEmpty())
                last->Value = last->Value.toString() + QLatin1Char(';') + values.mid(labelled).join(QLatin1Char(';'));
        }
        return;
    }
}

QString GDataConvert::AddressKind()
{
    const QString kind = sourceField(QStringLiteral("KZTYP")).trimmed();
    if (!kind.isEmpty())
        return kind;
    QString number = sourceField(QStringLiteral("PNUMMER")).trimmed();
    if (number.isEmpty())
        number = QStringLiteral("0");
    bool ok = false;
    const qlonglong value = number.toLongLong(&ok);
    if (!ok)
        throw GConvertError(QStringLiteral("'%1' is not a valid integer value").arg(number));
    if (value < 100000)
        return QStringLiteral("P");
    if (value < 200000)
        return QStringLiteral("F");
    if (value < 300000)
        return QStringLiteral("H");
    if (value < 400000)
        return QStringLiteral("O");
    return QString();
}

QString GDataConvert::NormalizePhone(const QString &fieldName)
{
    QString number = sourceField(fieldName);
    number.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('-'));
    if (number.startsWith(QLatin1Char('+')))
        number.replace(0, 1, QStringLiteral("00"));
    return number;
}

void GDataConvert::ExportAddresses()
{
    m_phoneCount = 0;
    m_language = m_varServ ? m_varServ->GetVariable(QStringLiteral("$LANGUAGE")).toString() : QString();
    const QString &destination = m_destination.Format;
    if (destination.contains(QLatin1String("NETSCL"))) {
        const Stamp stamp = stampNow();
        m_ldifStamp = stamp.date + stamp.time;
    }

    GMRKVonBis &marks = *m_marks;
    marks.Search.CopySearch(&m_sourceSearch);
    marks.InitMarks(0);
    // A source that is no table, or a table without a primary index, has no
    // range to read: the run ends with that error instead of writing an
    // empty destination as if the export had found no addresses.
    if (marks.MFld.isEmpty())
        throw GConvertError(InLanguage(QStringLiteral("Die Quelle ist keine Tabelle mit Primärindex: "),
                                       QStringLiteral("The source is no table with a primary index: "))
                            + m_source.Name);
    const bool documents = m_source.Format.contains(QLatin1String("RTFHTM"));
    if (documents) {
        // The documentation of the installation in the language asked for.
        const QVariantList from{QStringLiteral("PROG-DSC-GENERAL"), QStringLiteral("INSTALL"), QString(21, QLatin1Char(' ')),
                                m_language};
        const QVariantList to{QStringLiteral("PROG-DSC-GENERAL"), QStringLiteral("INSTALL"), QString(21, QLatin1Char('z')),
                              m_language};
        for (int i = int(marks.MFld.size()) - 1; i >= int(from.size()); --i)
            marks.DeleteKeyField(i);
        for (int i = 0; i < marks.MFld.size(); ++i) {
            marks.MVon.PutValue(i, from.at(i));
            marks.MBis.PutValue(i, to.at(i));
        }
    } else {
        for (int i = int(marks.MFld.size()) - 1; i >= 1; --i)
            marks.DeleteKeyField(i);
        marks.MVon.PutValue(0, 0);
        marks.MBis.PutValue(0, kAddressLast);
    }

    GDSReadVonBis &reader = *m_rangeReader;
    reader.Sender = this;
    reader.TableName = m_source.Name;
    reader.AliasName = m_source.Path;
    reader.KanalSource = seVBSource;
    reader.KanalDestin = seNo;
    reader.Source = troTable;
    reader.AccessKind = atTable;
    reader.SetMrk(marks);
    reader.RecNo = 0;
    reader.Ende = 0;
    for (;;) {
        reader.ReadNextInRange();
        if (reader.Ende == 5)
            break;
        if (destination.contains(QLatin1String("NETSCL")))
            WriteLdifRecord();
        if (destination.contains(QLatin1String("PSION5")))
            WriteVCardRecord();
        if (destination.contains(QLatin1String("PSIONP")) || destination.contains(QLatin1String("PSIONF")))
            WritePhoneListRecord();
        if (documents && sourceField(QStringLiteral("lkz")).trimmed() == m_language.trimmed())
            ExportDocumentHtml();
    }
}

void GDataConvert::WriteLdifRecord()
{
    GTextDatei *file = DestinationFile();
    // The blank of an empty field is no part of a name.
    const QString first = sourceField(QStringLiteral("vorname")).trimmed();
    const QString name = sourceField(QStringLiteral("name")).trimmed();
    showRecord(first + QLatin1Char(' ') + name + QStringLiteral(" - ") + name);
    const QString fullName = first + QLatin1Char(' ') + name;
    for (int n = 1; n <= 10; ++n) {
        const QString address = sourceField(QStringLiteral("EMAIL") + QString::number(n)).trimmed();
        if (address.size() <= 2)
            continue;
        const QStringList lines{
            ldifLine(QStringLiteral("dn"),
                     QStringLiteral("cn=") + dnValue(fullName) + QStringLiteral(",mail=") + dnValue(address)),
            QStringLiteral("modifytimestamp: ") + m_ldifStamp + QLatin1Char('Z'),
            ldifLine(QStringLiteral("cn"), fullName),
            ldifLine(QStringLiteral("xmozillanickname"), name + QString::number(n)),
            ldifLine(QStringLiteral("mail"), address),
            QStringLiteral("xmozillausehtmlmail: FALSE"),
            ldifLine(QStringLiteral("givenname"), first),
            ldifLine(QStringLiteral("sn"), name),
            QStringLiteral("xmozillauseconferenceserver: 0"),
            QStringLiteral("objectclass: top"),
            QStringLiteral("objectclass: person"),
            QString(),
        };
        for (const QString &line : lines)
            file->WriteLine(line);
    }
}

void GDataConvert::WriteVCardRecord()
{
    GTextDatei *file = DestinationFile();
    QHash<QString, QString> value;
    for (const char *name : {"PNUMMER", "TITEL", "NAME", "VORNAME", "NAME1", "NAME2", "STRASSE", "GEBIET", "PLZ",
                             "ORT", "POSTFACH", "TELEFON1", "TELEFON2", "TELEFON3", "TELEFON6", "TELEFON7",
                             "TELEFON8", "TELEFON9", "FAX1", "FAX6", "EMAIL1", "EMAIL6", "EMAIL7"}) {
        QString text = sourceField(QString::fromLatin1(name)).trimmed();
        if (text.isEmpty())
            text = QStringLiteral(" ");
        value.insert(QString::fromLatin1(name), text);
    }
    const QString kind = AddressKind();

    const auto labelled = [&](const QString &head, const QStringList &labels, const QStringList &fields) {
        QStringList heads;
        QStringList values;
        for (const QString &label : labels)
            heads.append(QStringLiteral("X-EPOCCNTMODELLABEL") + label);
        // A ";" inside a part of a compound value is escaped (vCard 2.1),
        // so that it does not begin the next part.
        for (qsizetype i = 0; i < fields.size(); ++i)
            values.append(compoundPart(value.value(fields.at(i)), i == fields.size() - 1));
        return head + QLatin1Char(';') + heads.join(QLatin1Char(';')) + QLatin1Char(':') + values.join(QLatin1Char(';'));
    };
    const QStringList addressFields{QStringLiteral("POSTFACH"), QStringLiteral("GEBIET"), QStringLiteral("STRASSE"),
                                    QStringLiteral("ORT"), QStringLiteral("PLZ")};

    QStringList lines{QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:2.1")};
    const Stamp stamp = stampNow();
    lines.append(QStringLiteral("REV:") + stamp.date + QLatin1Char('T') + stamp.time + QLatin1Char('Z'));
    lines.append(labelled(QStringLiteral("N"),
                          {QStringLiteral("0=Nachname"), QStringLiteral("1=Vorname"), QStringLiteral("2=Vorname2"),
                           QStringLiteral("3=Titel"), QStringLiteral("4=Suffix")},
                          {QStringLiteral("NAME"), QStringLiteral("VORNAME"), QStringLiteral("NAME1"),
                           QStringLiteral("TITEL"), QStringLiteral("PNUMMER")}));
    if (kind == QLatin1String("P"))
        lines.append(labelled(QStringLiteral("ADR;HOME"),
                              {QStringLiteral("0=Postfach Privat"), QStringLiteral("1=Straße 2 Privat"),
                               QStringLiteral("2=Straße Privat"), QStringLiteral("3=Ort Privat"),
                               QStringLiteral("5=Plz Privat")},
                              addressFields));
    else if (kind == QLatin1String("F"))
        lines.append(labelled(QStringLiteral("ADR;WORK"),
                              {QStringLiteral("0=Postfach Büro"), QStringLiteral("1=Straße 2 Büro"),
                               QStringLiteral("2=Straße Büro"), QStringLiteral("3=Ort Büro"),
                               QStringLiteral("5=Plz Büro")},
                              addressFields));
    struct Single {
        const char *head;
        const char *label;
        const char *field;
    };
    static const Single singles[] = {
        {"TEL;HOME", "=Tel Privat:", "TELEFON1"},
        {"TEL;HOME;FAX", "=Fax Privat:", "FAX1"},
        {"TEL;HOME;CELL", "=Tel Mobil:", "TELEFON2"},
        {"EMAIL;INTERNET;HOME", "=E-Mail Privat:", "EMAIL1"},
        {"TEL;PAGER;HOME", "=Funkruf Privat:", "TELEFON3"},
        {"ORG", "=Firma:", "NAME2"},
        {"TITLE", "=Position:", "NAME1"},
        {"TEL;WORK", "=Tel Büro:", "TELEFON6"},
        {"TEL;WORK;FAX", "=Fax Büro:", "FAX6"},
        {"TEL;CELL;WORK", "=Tel Mobil Büro:", "TELEFON8"},
        {"EMAIL;INTERNET;WORK", "=E-Mail Büro:", "EMAIL6"},
        {"TEL;PAGER;WORK", "=Funkruf Büro:", "TELEFON9"},
        {"URL", "=Web-Seite:", "EMAIL7"},
    };
    QString last;
    for (const Single &single : singles) {
        if (qstrcmp(single.head, "TITLE") == 0 && kind == QLatin1String("P"))
            continue;
        last = QString::fromUtf8(single.head) + QStringLiteral(";X-EPOCCNTMODELFIELDLABEL")
            + QString::fromUtf8(single.label) + value.value(QString::fromLatin1(single.field));
        lines.append(last);
    }
    lines.append(QStringLiteral("END:VCARD"));
    for (const QString &line : lines)
        file->WriteLine(line);
    showRecord(last);
}

void GDataConvert::WritePhoneListRecord()
{
    const QString kind = AddressKind();
    const QString &destination = m_destination.Format;
    const bool wanted = (destination.contains(QLatin1String("PSIONP")) && kind == QLatin1String("P"))
        || (destination.contains(QLatin1String("PSIONF")) && kind != QLatin1String("P"));
    if (!wanted)
        return;
    const QString entry = sourceField(QStringLiteral("NAME")).trimmed() + QLatin1Char(',')
        + CutToLength(sourceField(QStringLiteral("VORNAME")).trimmed(), 3);
    static const QPair<const char *, const char *> phones[] = {
        {"TELEFON1", ""},         {"TELEFON2", " Mob"},      {"TELEFON3", " Mob2"},
        {"TELEFON6", " Fa"},      {"TELEFON8", " FaMob"},    {"TELEFON9", " FaMob2"},
    };
    for (const auto &[field, suffix] : phones) {
        const QString number = NormalizePhone(QString::fromLatin1(field));
        if (number.trimmed().isEmpty())
            continue;
        const QStringList record{QString::number(m_phoneCount + 1), entry + QString::fromLatin1(suffix), number, kind};
        if (writeAddressRecord(record, {QString(), QStringLiteral("NAME"), QString::fromLatin1(field)}))
            ++m_phoneCount;
    }
}
