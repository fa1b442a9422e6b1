// The production-data conversions for the simulation of a production line:
// piece records into the attribute CSV, the second-file values merged into
// it, and the series files marked for scrap and re-runs.

#include "gdataconvert.h"

#include "gerrors.h"
#include "gmessagebar.h"
#include "gtextdatei.h"
#include "gvardefinition.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include <QCoreApplication>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <optional>
#include <vector>

namespace {

const QString kSpecial = QStringLiteral("spezial");
constexpr int kMaxMeasure = 999999;
constexpr int kMarkColumn = 22;

const QStringList &attributeColumns()
{
    static const QStringList columns{
        QStringLiteral("Entity"), QStringLiteral("Location"), QStringLiteral("Quantity"), QStringLiteral("Time"),
        QStringLiteral("Number"), QStringLiteral("Frequency"), QStringLiteral("att_serial_nr"),
        QStringLiteral("att_Status"), QStringLiteral("att_raw_length"), QStringLiteral("att_raw_width"),
        QStringLiteral("att_real_length"), QStringLiteral("att_real_thickness"), QStringLiteral("att_real_width"),
        QStringLiteral("att_rohkantel_length"), QStringLiteral("att_time_cnc_1"), QStringLiteral("att_time_cnc_2"),
        QStringLiteral("att_time_handling_fixlaengen_lager"), QStringLiteral("att_sort_1"),
        QStringLiteral("att_sort_2"), QStringLiteral(" att_pulk_nr"), QStringLiteral("att_vortane"),
        QStringLiteral("att_type_of_piece"), QStringLiteral("att_Serienwechsel"),
        QStringLiteral("att_number_drillings"), QStringLiteral("att_turning_degree1"),
        QStringLiteral("att_turning_degree2"), QStringLiteral("att_turning_degree3"),
        QStringLiteral("att_turning_degree4 "), QStringLiteral("att_time_windoor"),
        QStringLiteral("att_lfd_nr_over_all")};
    return columns;
}

// A decimal number with "." or "," as decimal point; anything else is a
// conversion error. The system's number format plays no part.
double decimalNumber(const QString &text)
{
    bool ok = false;
    const double value = SwapDecimalSeparator(0, text.trimmed()).toDouble(&ok);
    if (!ok || !std::isfinite(value))  // "inf" and "nan" are no measures
        throw GConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

int wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw GConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

struct SeriesClass {
    const char *name;
    bool scrap;
    QStringList keys;
};

const QList<SeriesClass> &seriesClasses()
{
    static const QList<SeriesClass> classes{
        {"SA", true, {"11", "21"}},
        {"SB", true, {"12", "22"}},
        {"SC", true, {"31"}},
        {"SD", true, {"32"}},
        {"NA", false, {"11", "21", "12", "22"}},
        {"NB", false, {"13", "23", "14", "24"}},
        {"NC", false, {"31", "32"}},
        {"ND", false, {"33"}},
        {"NE", false, {"34"}},
    };
    return classes;
}

QString classOf(const QString &key, bool scrap)
{
    for (const SeriesClass &c : seriesClasses())
        if (c.scrap == scrap && c.keys.contains(key))
            return QString::fromLatin1(c.name);
    return QString();
}

// Half goes to the even neighbour, as the processor rounds by default.
qint64 roundEven(long double value)
{
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double rounded = std::nearbyintl(value);
    std::fesetround(saved);
    return qint64(rounded);
}

// The entries of a series' second file, sorted as text, each serving one
// line. A line takes the first entry left whose number (its first five
// characters) is the line's sort number; the entries are indexed by number,
// so a series of many lines does not search the list for each of them. As
// in a search from the front, an entry that is no number ends the run when
// it stands before the entry found, or when none is found.
class SecondFileEntries {
public:
    void Load(const QStringList &sorted)
    {
        m_texts = sorted;
        m_numbers.assign(std::size_t(sorted.size()), 0);
        m_taken.assign(std::size_t(sorted.size()), false);
        m_byNumber.clear();
        m_firstInvalid = -1;
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            bool ok = false;
            const int number = sorted.at(i).left(5).trimmed().toInt(&ok);
            if (!ok) {
                if (m_firstInvalid < 0)
                    m_firstInvalid = i;
                continue;
            }
            m_numbers[std::size_t(i)] = number;
            m_byNumber[number].at.append(i);
        }
        m_lastLeft = sorted.size() - 1;
    }

    // The entry of the number, taken out; none when no entry is left for it.
    // compared is the number compared last: the number itself when found,
    // else the number of the last entry left (0 when none is left).
    std::optional<QString> Take(int number, int &compared)
    {
        qsizetype found = -1;
        const auto slot = m_byNumber.find(number);
        if (slot != m_byNumber.end() && slot->next < slot->at.size())
            found = slot->at.at(slot->next);
        if (m_firstInvalid >= 0 && (found < 0 || m_firstInvalid < found))
            wholeNumber(m_texts.at(m_firstInvalid).left(5));
        if (found < 0) {
            compared = m_lastLeft >= 0 ? m_numbers[std::size_t(m_lastLeft)] : 0;
            return std::nullopt;
        }
        ++slot->next;
        m_taken[std::size_t(found)] = true;
        while (m_lastLeft >= 0 && m_taken[std::size_t(m_lastLeft)])
            --m_lastLeft;
        compared = number;
        return m_texts.at(found);
    }

private:
    struct Slot {
        QList<qsizetype> at;
        qsizetype next = 0;
    };
    QStringList m_texts;
    std::vector<int> m_numbers;
    std::vector<bool> m_taken;
    QHash<int, Slot> m_byNumber;
    qsizetype m_firstInvalid = -1;
    qsizetype m_lastLeft = -1;
};

}  // namespace

QString SwapDecimalSeparator(int mode, const QString &text)
{
    QString result = text;
    if (mode == 0)
        result.replace(QLatin1Char(','), QLatin1Char('.'));
    else if (mode == 1)
        result.replace(QLatin1Char('.'), QLatin1Char(','));
    return result;
}

QString GDataConvert::paramValue(const QString &section, const QString &key, const QString &fallback)
{
    GParam *param = nullptr;
    return m_params.FindParam(section, key, param) ? param->Value.toString() : fallback;
}

void GDataConvert::ConvertPieces()
{
    GTextDatei *source = SourceFile();
    GTextDatei *destination = DestinationFile();
    // A side that did not open fails its first read or write with the file's
    // error, which ends the run.
    if (!source || !destination)
        return;
    m_params.Clear();
    ReadParamFile(m_params, QStringLiteral("$GVXAFILE_PARAM1"));
    destination->WriteLine(attributeColumns().join(QLatin1Char(';')));
    int series = 0;
    QString previousSeries;
    bool first = true;
    const auto columns = [](const QString &line, int from, int to) { return CopyFromTo(line, from, to); };
    TextLineReader lines(*source);
    QString line;
    while (lines.Next(line)) {
        QString rawLength = kSpecial;
        QString rawWidth = kSpecial;
        QString rawThickness = kSpecial;
        int maxLength = kMaxMeasure;
        int maxWidth = kMaxMeasure;
        int maxThickness = kMaxMeasure;
        const QString seriesNumber = columns(line, 1, 5);
        if (first || seriesNumber != previousSeries)
            ++series;
        first = false;
        previousSeries = seriesNumber;

        const double length = decimalNumber(columns(line, 104, 110));
        const double width = decimalNumber(columns(line, 111, 117));
        const double thickness = decimalNumber(columns(line, 118, 124));
        QString type = columns(line, 265, 265);
        QString handling;
        const auto rawKey = [](const QString &raw) {
            return raw == kSpecial ? raw : FormatNumberMask(QStringLiteral("&&&&&"), raw);
        };
        for (int i = 0; i < m_params.Count(); ++i) {
            const GParam *entry = m_params.Items(i);
            const QString &section = entry->Name;
            const QString &key = entry->Group;
            const QString value = entry->Value.toString();
            if (section == QLatin1String("MEASUREMENTMAX")) {
                const QString upper = key.trimmed().toUpper();
                if (upper == QLatin1String("LENGTH"))
                    maxLength = wholeNumber(value);
                else if (upper == QLatin1String("WIDTH"))
                    maxWidth = wholeNumber(value);
                else if (upper == QLatin1String("THICKNESS"))
                    maxThickness = wholeNumber(value);
            } else if (section == QLatin1String("RAWLENGTH")) {
                if (key == rawKey(rawWidth) + rawKey(rawThickness) && length <= decimalNumber(value))
                    rawLength = value;
            } else if (section == QLatin1String("RAWWIDTH")) {
                if (width <= decimalNumber(value))
                    rawWidth = value;
            } else if (section == QLatin1String("RAWTHICKNESS")) {
                if (thickness <= decimalNumber(value))
                    rawThickness = value;
            } else if (section == QLatin1String("TYPOFPIECE")) {
                if (key == type)
                    type = value;
            } else if (section == QLatin1String("HAENDLING_FIXLAENGENLAGER")) {
                if (wholeNumber(key) >= length)
                    handling = value;
            }
        }

        const QString drillingText = columns(line, 1019, 1021).trimmed();
        const int drillings = drillingText.isEmpty() ? 0 : wholeNumber(drillingText);
        QStringList angles(4, QStringLiteral("999"));
        int filled = 0;
        for (int b = 0; b < drillings && filled < 4; ++b) {
            const QString angle = columns(line, 1081 + 93 * b, 1084 + 93 * b).trimmed();
            if (angle.isEmpty())
                continue;
            if (filled == 0 || angle != angles.at(filled - 1))
                angles[filled++] = angle;
        }

        QString entity = rawLength + QLatin1Char('_') + rawThickness + QLatin1Char('_') + rawWidth;
        const struct {
            QString &raw;
            int from;
            int to;
        } raws[] = {{rawLength, 104, 110}, {rawWidth, 111, 117}, {rawThickness, 118, 124}};
        for (const auto &raw : raws) {
            if (raw.raw != kSpecial)
                continue;
            entity = QStringLiteral("Spezial");
            raw.raw = SwapDecimalSeparator(0, columns(line, raw.from, raw.to));
        }
        if (maxLength <= length || maxWidth <= width || maxThickness <= thickness)
            entity = QStringLiteral("Chaos");
        const QString flag = columns(line, 900, 900) == QLatin1String("1") || columns(line, 901, 901) == QLatin1String("1")
            ? QStringLiteral("1")
            : QString();

        const auto swapped = [&](int from, int to) { return SwapDecimalSeparator(0, columns(line, from, to)); };
        QStringList values{QStringLiteral("Ent_") + entity, QStringLiteral("Palette_") + entity,
                           QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                           seriesNumber, columns(line, 103, 103), swapped(104, 110), swapped(111, 117),
                           swapped(125, 131), swapped(139, 145), swapped(132, 138), rawLength,
                           quoted(columns(line, 266, 274)), quoted(columns(line, 275, 283)), handling,
                           columns(line, 146, 149), columns(line, 150, 153), columns(line, 154, 157), flag, type,
                           QString::number(series), QString::number(drillings)};
        values += angles;
        values.append(QString());
        values.append(QString::number(destination->RecCount()));
        const QString output = values.join(QLatin1Char(';'));
        m_msgBar->ShowMessageInBar(QStringLiteral("Rec:") + QString::number(destination->RecCount()) + QStringLiteral("--")
                                       + m_source.Format + QStringLiteral(": ") + output,
                                   0, msInfo);
        destination->WriteLine(output);
    }
}

void GDataConvert::MergeSeriesValues()
{
    GTextDatei *source = SourceFile();
    GTextDatei *destination = DestinationFile();
    // A side that did not open fails its first read or write with the file's
    // error, which ends the run.
    if (!source || !destination)
        return;
    const auto variable = [this](const char *name) {
        return m_varServ->GetVariable(QString::fromLatin1(name)).toString().trimmed();
    };
    const QString path = variable("$GVXAFILESRCPATH");
    const QString prefix = variable("$FILEDSTPRE");
    const QString suffix = variable("$FILEDSTSUF");
    const QString extension = variable("$FILEDSTEXT");

    TextLineReader lines(*source);
    QString line;
    if (!lines.Next(line))
        return;
    destination->WriteLine(line);
    QString previousSeries;
    bool first = true;
    SecondFileEntries entries;
    int secondCount = 0;
    while (lines.Next(line)) {
        QStringList values;
        SplitStr(line, QStringLiteral(";"), values);
        const QString series = values.value(6);
        const int sortNumber = wholeNumber(values.value(17));
        if (first || series != previousSeries) {
            // The series names a file of the source directory, nothing elsewhere.
            if (!series.trimmed().isEmpty() && !IsPlainFileName(series.trimmed()))
                throw GConvertError(QStringLiteral("Series refused as a file name: %1").arg(series.trimmed()));
            GTextDatei second;
            second.SetFileName(path + prefix + series.trimmed() + suffix
                               + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension));
            second.OpenFile(0);
            QStringList texts;
            TextLineReader secondLines(second);
            QString secondLine;
            while (secondLines.Next(secondLine))
                texts.append(FormatNumberMask(QStringLiteral("&&&&&"), CopyFromTo(secondLine, 146, 149).trimmed())
                             + SwapDecimalSeparator(0, CopyFromTo(secondLine, 266, 274)));
            secondCount = int(texts.size());
            texts.sort();
            entries.Load(texts);
        }
        first = false;
        previousSeries = series;

        int compared = 0;
        if (const std::optional<QString> entry = entries.Take(sortNumber, compared)) {
            while (values.size() < 29)
                values.append(QString());
            values[28] = quoted(CopyFromTo(*entry, 6, 14));
        }
        destination->WriteLine(values.join(QLatin1Char(';')));
        m_msgBar->ShowMessageInBar(QStringLiteral("Rec:") + QString::number(destination->RecCount())
                                       + QStringLiteral("Source:") + QString::number(secondCount)
                                       + QStringLiteral("--Source:") + QString::number(sortNumber)
                                       + QStringLiteral("--Dst") + QString::number(compared) + QStringLiteral("--"),
                                   0, msInfo);
    }
}

QHash<QString, int> GDataConvert::ComputeQuotas(const QHash<QString, int> &counts)
{
    QHash<QString, int> quotas;
    int percentage = 0;
    for (const SeriesClass &c : seriesClasses()) {
        const QString name = QString::fromLatin1(c.name);
        const QString section = c.scrap ? QStringLiteral("SCHROTT") : QStringLiteral("NACHFAHR");
        const QString value = paramValue(section, name, QString());
        if (!value.isEmpty())
            percentage = wholeNumber(value);
        long double count = 0;
        for (const QString &key : c.keys)
            count += counts.value(key);
        const qint64 n = roundEven(count * percentage / 100.0L + 0.99L) + 1;
        // A negative percentage can leave no share at all (n of 0): the class
        // then has no quota, as for a quota beyond every count, instead of a
        // division by zero taken as a whole number. A negative n divides as
        // any other; its quota below 0 marks nothing either.
        const qint64 quota = n != 0 ? roundEven(count / n) : 0;
        quotas.insert(name, int(quota));
        if (G_DBG_PRGOPTION && DestinationFile() && DestinationFile()->IsOpen())
            DestinationFile()->WriteLine(c.keys.constLast() + QLatin1Char(';') + section + QLatin1Char(';')
                                         + QString::number(n) + QLatin1Char('/') + QString::number(quota));
    }
    // The quotas are written once a process.
    G_DBG_PRGOPTION = false;
    return quotas;
}

void GDataConvert::SortLines(QStringList &lines)
{
    QList<int> columns;
    bool any = false;
    for (int n = 1; n <= 10; ++n) {
        const QString value = paramValue(QStringLiteral("SORT"),
                                         QStringLiteral("FELD") + QString::number(n).rightJustified(2, QLatin1Char('0')),
                                         QString());
        if (value.trimmed().isEmpty())
            continue;
        const int column = wholeNumber(value);
        if (column != 0)
            any = true;
        if (column >= 2)
            columns.append(column);
    }
    if (!any)
        return;
    QList<QPair<QString, QString>> keyed;
    for (const QString &line : lines) {
        QStringList values;
        SplitStr(line, QStringLiteral(";"), values);
        QString key;
        for (const int column : columns)
            key += FormatNumberMask(QStringLiteral("&&&&&&"), values.value(column - 1).trimmed());
        keyed.append({key + line, line});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    lines.clear();
    for (const auto &[key, line] : keyed) {
        lines.append(line);
        m_msgBar->ShowMessageInBar(QStringLiteral("Sort: ") + line, 0, msInfo);
    }
}

void GDataConvert::ConvertSeries()
{
    GTextDatei *destination = DestinationFile();
    if (!destination)
        return;
    m_params.Clear();
    ReadParamFile(m_params, QStringLiteral("$GVXAFILE_PARAM1"));

    QStringList carry1;
    QStringList carry2;
    QStringList carry3;
    GTextDatei rerun;
    rerun.SetFileName(m_source.Path + m_varServ->GetVariable(QStringLiteral("$TRIVOXFILENACHFAHR")).toString().trimmed());
    // A missing re-run file fails its read, which stops the run.
    rerun.OpenFile(0);
    for (const QString &line : ReadTextLines(rerun))
        if (!line.trimmed().isEmpty())
            carry1.append(line);

    GTextDatei *list = NrDatFile();
    if (!list)
        throw GConvertError(QStringLiteral("No number-series list is named"));
    for (const QString &entry : ReadTextLines(*list)) {
        if (entry.trimmed().isEmpty())
            continue;
        qsizetype end = entry.size();
        while (end > 0 && entry.at(end - 1).isSpace())
            --end;
        // The list names files of the source directory, nothing elsewhere.
        if (!IsPlainFileName(entry.left(end)))
            throw GConvertError(QStringLiteral("Series file name refused: %1").arg(entry.left(end)));
        GTextDatei series;
        series.SetFileName(m_source.Path + entry.left(end));
        m_msgBar->ShowMessageInBar(QStringLiteral("Open Source:") + series.FileName(), 0, msInfo);
        series.OpenFile(0);
        // One group at a time: the file is read with its next line ahead.
        TextLineReader lines(series);
        QString next;
        bool more = lines.Next(next);
        while (more) {
            QStringList first;
            SplitStr(next, QStringLiteral(";"), first);
            QStringList own{next};
            while ((more = lines.Next(next))) {
                QStringList values;
                SplitStr(next, QStringLiteral(";"), values);
                if (values.value(0) != first.value(0) || values.value(2) != first.value(2))
                    break;
                own.append(next);
            }

            // A line that came back from a carry list is a re-run already: it
            // is written in this group and not carried once more, or it would
            // come back every third group for good.
            const qsizetype returned = carry1.size();
            QStringList group = carry1;
            carry1.clear();
            group += own;
            QHash<QString, int> counts;
            for (const QString &line : own) {
                QStringList values;
                SplitStr(line, QStringLiteral(";"), values);
                ++counts[values.value(15).trimmed() + values.value(32).trimmed()];
            }
            const QHash<QString, int> quotas = ComputeQuotas(counts);
            QHash<QString, int> counters;
            QStringList output;
            const auto mark = [&](QStringList &values, const QString &key, bool scrap, const QString &sign) {
                const QString name = classOf(key, scrap);
                if (name.isEmpty())
                    return;
                int &counter = counters[name];
                ++counter;
                const int quota = quotas.value(name);
                if (quota > 0 && counter == quota + 1) {
                    values[kMarkColumn] = sign;
                    counter = 0;
                }
            };
            for (qsizetype i = 0; i < group.size(); ++i) {
                const QString &line = group.at(i);
                QStringList values;
                SplitStr(line, QStringLiteral(";"), values);
                while (values.size() <= kMarkColumn)
                    values.append(QString());
                const QString key = values.value(15).trimmed() + values.value(32).trimmed();
                mark(values, key, true, QStringLiteral("3"));
                if (values.at(kMarkColumn) == QLatin1String("3"))
                    output.append(values.join(QLatin1Char(';')));
                mark(values, key, false, QStringLiteral("1"));
                if (values.at(kMarkColumn) == QLatin1String("1")) {
                    output.append(line);
                    if (i >= returned)
                        carry1.append(values.join(QLatin1Char(';')));
                } else {
                    values[kMarkColumn] = QStringLiteral("0");
                    output.append(values.join(QLatin1Char(';')));
                }
            }
            SortLines(output);
            QStringList marked = carry1;
            carry1 = carry2;
            carry2 = carry3;
            carry3 = marked;
            for (const QString &line : output)
                destination->WriteLine(line);
        }
    }
    // The waiting lines taken from the re-run file are in the destination
    // only once it is closed: a close that fails (a full disk) ends the run
    // before the re-run file is rewritten, so they wait for the next run.
    destination->CloseFile();
    // Every line still waiting comes back in the next run, the one due first
    // first; those marked in the last two groups would be lost otherwise.
    rerun.CloseFile();
    ReplaceTextLines(rerun.FileName(), carry1 + carry2 + carry3);
    Renumber();
}

void GDataConvert::Renumber()
{
    CloseFiles();
    GTextDatei input;
    input.SetFileName(m_destinationFile ? m_destinationFile->FileName() : m_destination.Path + m_destination.Name);
    input.OpenFile(0);
    // The destination's first line is read before the renumbered file is
    // made: a destination that is no readable file (a table side has no
    // file name) fails here, leaving no file named after its alias behind.
    TextLineReader lines(input);
    QString line;
    bool more = lines.Next(line);
    GTextDatei output;
    output.SetFileName(m_destination.Path + QStringLiteral("lfd") + m_destination.Name);
    output.OpenFile(1);
    output.RewriteFile();
    int number = 0;
    for (; more; more = lines.Next(line)) {
        QStringList values;
        SplitStr(line, QStringLiteral(";"), values);
        while (values.size() < 5)
            values.append(QString());
        values[4] = QString::number(++number);
        const QString renumbered = values.join(QLatin1Char(';'));
        output.WriteLine(renumbered);
        m_msgBar->ShowMessageInBar(QStringLiteral("Renumber: ") + renumbered, 0, msInfo);
        QCoreApplication::processEvents();
    }
    output.CloseFile();
}
