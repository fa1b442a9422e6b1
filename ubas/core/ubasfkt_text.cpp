// Text functions of the general library: padding, cutting, words,
// placeholders and fixed-width entry lists.

#include "ubasfkt.h"

#include <algorithm>
#include <cmath>

namespace {

const QChar kBlank = QLatin1Char(' ');
const QChar kQuote = QLatin1Char('"');

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

QString CutToLength(const QString &text, int n)
{
    qsizetype keep = std::clamp<qsizetype>(n, 0, text.size());
    // Back over the second half of a pair and over combining marks, and so
    // over the letter that they belong to.
    while (keep > 0 && keep < text.size()
           && (text.at(keep).isMark() || (text.at(keep).isLowSurrogate() && text.at(keep - 1).isHighSurrogate())))
        --keep;
    return text.left(keep);
}

qsizetype CharacterUnits(QStringView text, int count, int *kept)
{
    qsizetype end = 0;
    int n = 0;
    for (; n < count && end < text.size(); ++n)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate() ? 2 : 1;
    if (kept)
        *kept = n;
    return end;
}

QString SpaceStr(int n)
{
    return QString(std::max(n, 0), kBlank);
}

QString PadStr(const QString &text, const QString &fill, int n)
{
    n = std::max(n, 0);
    QString result = CutToLength(text, n);
    const qsizetype missing = n - result.size();
    for (qsizetype i = 0; i < missing; ++i)
        result += fill;
    return result;
}

QString InsertStrAt(int n, const QString &insert, const QString &text)
{
    const qsizetype at = std::clamp<qsizetype>(n, 0, text.size());
    return text.left(at) + insert + text.mid(at);
}

QString OverwriteStr(int from, int to, const QString &newText, const QString &text)
{
    QString padded = text;
    if (padded.size() < to)
        padded += SpaceStr(int(to - padded.size()));
    const qsizetype start = std::max(from, 1) - 1;
    const qsizetype count = std::max<qsizetype>(to - start, 0);
    return padded.left(start) + newText + padded.mid(start + count);
}

QString CopyFromTo(const QString &text, int from, int to)
{
    const int first = std::max(from, 1);
    if (to < first)
        return QString();
    return text.mid(first - 1, to - first + 1);
}

QString CutAtDot(const QString &text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

QString GetFirstWord(const QString &text, int &start, int &length)
{
    start = 0;
    length = 0;
    qsizetype at = 0;
    while (at < text.size() && text.at(at) == kBlank)
        ++at;
    if (at >= text.size())
        return QString();

    if (text.at(at) == kQuote) {
        const qsizetype close = text.indexOf(kQuote, at + 1);
        if (close < 0)
            return QString();
        start = int(at + 2);
        length = int(close - at - 1);
        return text.mid(at + 1, length);
    }

    // A blank that is the text's last character belongs to the word.
    const qsizetype blank = text.indexOf(kBlank, at);
    const qsizetype end = (blank >= 0 && blank < text.size() - 1) ? blank : text.size();
    start = int(at + 1);
    length = int(end - at);
    return text.mid(at, length);
}

QString CutFirstWord(QString &text)
{
    int start = 0;
    int length = 0;
    const QString word = GetFirstWord(text, start, length);
    if (start == 0) {
        QString whole = text;
        text.clear();
        return whole;
    }
    const bool quoted = start >= 2 && text.at(start - 2) == kQuote;
    text = text.mid(start - 1 + length + (quoted ? 1 : 0));
    return word;
}

QString ReplacePlaceholders(const QStringList &strings, const QString &text)
{
    if (strings.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('#') && i + 1 < text.size() && isAsciiDigit(text.at(i + 1))) {
            const int entry = text.at(i + 1).unicode() - '0';
            if (entry < strings.size())
                result += strings.at(entry);
            ++i;
            continue;
        }
        result += c;
    }
    return result;
}

int FindFixedEntry(const QString &entry, const QString &list, int width)
{
    if (width <= 0)
        return 1;
    const qsizetype count = list.size() / width;
    for (qsizetype i = 0; i < count; ++i) {
        if (QStringView(list).mid(i * width, width) == entry)
            return int(1 + i * width);
    }
    return int(1 + count * width);
}

bool IsMultipleOf(int a, int b)
{
    return b > 0 && a % b == 0;
}

double FontSize(const QFont &font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : std::max(font.pixelSize(), 0);
}

int EstimateTextWidth(int n, const QFont &font)
{
    const int size = qRound(FontSize(font));
    const double perCharacter = size + (font.bold() ? 1.5 : 0.49);
    return int(std::lround(perCharacter * n));
}

bool IsIniKey(const QString &name, const QString &line)
{
    return GetIniLineKey(line, 1) == name;
}

QString CopyText(const QString &text)
{
    return text;
}
