// Number pictures, small value texts and today's date parts.

#include "ubasfkt.h"

#include "gerrors.h"

#include "platform/os/clock.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

int G_DATE_TDY_YEAR = 0;
int G_DATE_TDY_MONTH = 0;
int G_DATE_TDY_DAY = 0;
int G_DATE_TDY_DAYWEEK = 0;

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whether a number "[-]digits[.digits][e[sign]digits]" that double cannot
// hold lies below its range (nearest value 0) rather than above it: its first
// significant digit, with the exponent applied, stands after the point.
bool isBelowDoubleRange(const std::string &number)
{
    const size_t e = number.find('e');
    const std::string mantissa = number.substr(0, e);
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string::npos)
        return true;
    long long exponent = 0;
    if (e != std::string::npos) {
        const char *from = number.data() + e + 1;
        if (*from == '+')
            ++from;
        if (std::from_chars(from, number.data() + number.size(), exponent).ec == std::errc::result_out_of_range)
            return *from == '-';
    }
    // The power of ten of the first significant digit before the exponent.
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const long long place = first < point ? (long long)(point - first) - 1 : -(long long)(first - point);
    return exponent < -place;
}

// The number in fixed notation with that many decimals, "." as point,
// rounded half away from zero on its shortest decimal form, so that a number
// written with a 5 at the rounding place rounds up as written (1.005 to two
// decimals is 1.01), not as its nearest binary value (1.00499...) would.
QString fixedNotation(double value, int decimals)
{
    // "d.ddde+x": the digits and the power of ten of the first one.
    const QString scientific = QString::number(std::fabs(value), 'e', QLocale::FloatingPointShortest);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e);
    digits.remove(QLatin1Char('.'));
    const qsizetype wholeDigits = scientific.mid(e + 1).toInt() + 1;

    // The digits of |value| * 10^decimals, rounded to a whole number.
    const qsizetype kept = wholeDigits + decimals;
    QString scaled;
    bool roundUp = false;
    if (kept >= 0) {
        scaled = digits.left(kept);
        scaled += QString(kept - scaled.size(), QLatin1Char('0'));
        roundUp = kept < digits.size() && digits.at(kept) >= QLatin1Char('5');
    }
    if (roundUp) {
        qsizetype i = scaled.size() - 1;
        while (i >= 0 && scaled.at(i) == QLatin1Char('9'))
            scaled[i--] = QLatin1Char('0');
        if (i < 0)
            scaled.prepend(QLatin1Char('1'));
        else
            scaled[i] = QChar(scaled.at(i).unicode() + 1);
    }
    // No leading zeros, but at least one digit before the point.
    qsizetype lead = 0;
    while (lead < scaled.size() - decimals - 1 && scaled.at(lead) == QLatin1Char('0'))
        ++lead;
    scaled.remove(0, lead);
    if (scaled.size() <= decimals)
        scaled.prepend(QString(decimals + 1 - scaled.size(), QLatin1Char('0')));

    QString text = value < 0 ? QStringLiteral("-") : QString();
    text += scaled.left(scaled.size() - decimals);
    if (decimals > 0)
        text += QLatin1Char('.') + scaled.right(decimals);
    return text;
}

}  // namespace

std::optional<double> ReadNumberText(const QString &text)
{
    const QString t = text.trimmed();
    std::string ascii;
    ascii.reserve(t.size());
    qsizetype i = 0;
    auto take = [&](QChar c) { ascii += char(c.unicode()); ++i; };

    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        if (t.at(i) == QLatin1Char('-'))
            ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    while (i < t.size() && isAsciiDigit(t.at(i))) {
        take(t.at(i));
        ++mantissaDigits;
    }
    if (i < t.size() && (t.at(i) == QLatin1Char('.') || t.at(i) == QLatin1Char(','))) {
        ascii += '.';
        ++i;
        while (i < t.size() && isAsciiDigit(t.at(i))) {
            take(t.at(i));
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < t.size() && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        take(QLatin1Char('e'));
        if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
            take(t.at(i));
        int exponentDigits = 0;
        while (i < t.size() && isAsciiDigit(t.at(i))) {
            take(t.at(i));
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error == std::errc::result_out_of_range && isBelowDoubleRange(ascii))
        return ascii.front() == '-' ? -0.0 : 0.0;
    if (error != std::errc() || end != ascii.data() + ascii.size())
        return std::nullopt;
    return value;
}

QString FormatNumberMask(const QString &mask, const QString &numberText)
{
    const std::optional<double> number = ReadNumberText(numberText);
    if (!number)
        throw GConvertError(QStringLiteral("\"%1\" is not a valid number").arg(numberText));

    const qsizetype mark = std::max(mask.lastIndexOf(QLatin1Char('.')),
                                    mask.lastIndexOf(QLatin1Char(',')));
    const int decimals = mark < 0 ? 0 : int(mask.size() - mark - 1);
    const qsizetype integerWidth = mark < 0 ? mask.size() : mark;

    QString formatted = fixedNotation(*number, decimals);
    bool negative = formatted.startsWith(QLatin1Char('-'));
    QString unsignedPart = negative ? formatted.mid(1) : formatted;
    // A value that rounds to zero carries no sign ("-0.00").
    const bool allZero = std::all_of(unsignedPart.cbegin(), unsignedPart.cend(), [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('.');
    });
    if (allZero)
        negative = false;
    formatted = (negative ? QStringLiteral("-") : QString()) + unsignedPart;

    if (mask.endsWith(QLatin1Char('&'))) {
        const qsizetype point = unsignedPart.indexOf(QLatin1Char('.'));
        const qsizetype integerLength =
            (point < 0 ? unsignedPart.size() : point) + (negative ? 1 : 0);
        if (integerLength > integerWidth)
            return QStringLiteral("***");
        formatted = (negative ? QStringLiteral("-") : QString())
                    + QString(integerWidth - integerLength, QLatin1Char('0')) + unsignedPart;
    }

    if (mark >= 0)
        formatted.replace(QLatin1Char('.'), mask.at(mark));
    return formatted;
}

QString ZeroIfEmpty(const QString &mask, const QString &value)
{
    if (mask.contains(QLatin1Char('#')) && value.trimmed().isEmpty())
        return QStringLiteral("0");
    return value;
}

QString FormatSecHundredths(const QDateTime &moment)
{
    const QTime time = moment.time();
    return QStringLiteral("%1:%2")
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(time.msec() / 10, 2, 10, QLatin1Char('0'));
}

QString BoolToText(int value)
{
    switch (value) {
    case 1:
        return QStringLiteral("True");
    case 0:
        return QStringLiteral("False");
    default:
        return QStringLiteral("not defined");
    }
}

void SetTodayValues()
{
    SetTodayValues(platform::os::today());
}

void SetTodayValues(const QDate &today)
{
    G_DATE_TDY_YEAR = today.year();
    G_DATE_TDY_MONTH = today.month();
    G_DATE_TDY_DAY = today.day();
    // QDate counts Monday 1 to Sunday 7; the framework counts Sunday 1.
    G_DATE_TDY_DAYWEEK = today.dayOfWeek() % 7 + 1;
}
