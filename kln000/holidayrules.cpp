#include "holidayrules.h"

#include "calendardates.h"
#include "eastersunday.h"
#include "tparserfxy.h"

#include "gerrors.h"
#include "ubasfkt.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace {

const QLatin1String kEaster("EASTER");
const QLatin1String kChristmas("WEIHE");
const QLatin1String kChristmasWeekDay("XDWH");
const QLatin1String kName("NAME=");
const QLatin1String kType("TYP=");
const QLatin1String kState("STATE=");
const QLatin1String kDate("DATE=");
const QLatin1String kDayWeek("DAYWEEK");
const QLatin1String kDayWeekSearch("DAYWEEK=");

QDate checkedDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid()) {
        throw GConvertError(QStringLiteral("Invalid date %1.%2.%3 in a holiday rule")
                                .arg(day)
                                .arg(month)
                                .arg(year));
    }
    return date;
}

// The day a day of the year names; days outside the year lie in the years
// around it.
QDate dateOfDay(int year, double dayOfYear)
{
    // Far more than any rule needs.
    if (!std::isfinite(dayOfYear) || std::abs(dayOfYear) > 1e6)
        throw GConvertError(QStringLiteral("Invalid day of the year in a holiday rule"));
    checkedDate(year, 1, 1);
    return HolidayDate(year, dayOfYear);
}

// "DAYWEEK=nn": the weekday |nn| on or after the day so far, or on or before
// it when nn is negative; the marker keeps its "=" and the number gives way
// to the variable. The number is a sign and one or two digits, so both "-4"
// and "-04" name Wednesday.
void searchWeekDay(QString &part, int year, double dayOfYear, RuleVariables &variables)
{
    static const QRegularExpression number(QStringLiteral("^ *([+-]?)([0-9]{1,2})"));
    const qsizetype marker = part.indexOf(kDayWeekSearch);
    const qsizetype at = marker + kDayWeekSearch.size();
    const QRegularExpressionMatch match = number.match(QStringView(part).mid(at));
    const int weekDay = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (weekDay < 1 || weekDay > 7) {
        throw GConvertError(QStringLiteral("Invalid weekday number \"%1\" in a holiday rule")
                                .arg(part.mid(at, 3)));
    }

    const int step = match.captured(1) == QLatin1String("-") ? -1 : 1;
    QDate day = dateOfDay(year, dayOfYear);
    while (SundayWeekDay(day) != weekDay)
        day = day.addDays(step);
    const QString name = variables.add(double(QDate(year, 1, 1).daysTo(day) + 1));
    part.replace(at, match.capturedLength(0), name);
}

// The formula of a part: "f(x0,..,xn)=" and the part's text after its first
// "=", without blanks; the head names one variable more than the part has.
QString partFormula(const QString &part, int variableCount)
{
    QStringList names;
    for (int i = 0; i <= variableCount; ++i)
        names.append(QStringLiteral("x%1").arg(i));
    QString head = names.join(QLatin1Char(','));
    if (variableCount == 0)
        head += QLatin1Char(',');

    const qsizetype equals = part.indexOf(QLatin1Char('='));
    QString formula = QStringLiteral("f(") + head + QStringLiteral(")=") + part.mid(equals + 1);
    formula.remove(QLatin1Char(' '));
    return formula;
}

}  // namespace

QDate HolidayDate(int year, double dayOfYear)
{
    // Beyond this no date exists, and the whole days would no longer fit
    // into a 64-bit count.
    constexpr double kFarBeyondEveryDate = 1e15;
    const QDate newYear(year, 1, 1);
    if (!newYear.isValid() || !std::isfinite(dayOfYear) || std::abs(dayOfYear) > kFarBeyondEveryDate)
        return {};
    return newYear.addDays(qint64(std::trunc(dayOfYear)) - 1);
}

QString RuleVariables::add(double value)
{
    if (m_values.size() >= kMaxCount)
        throw GConvertError(QStringLiteral("Too many variables in a part of a holiday rule"));
    m_values.append(value);
    return QStringLiteral("x%1").arg(m_values.size() - 1);
}

double RuleVariables::value(int number) const
{
    return number >= 0 && number < m_values.size() ? m_values.at(number) : 0.0;
}

void ParseRuleDate(QString &part, int year, RuleVariables &variables)
{
    const qsizetype dot = part.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return;
    const qsizetype monthStart = qMax<qsizetype>(dot - 2, 0);
    const QString monthText = part.mid(monthStart, dot - monthStart);
    const QString dayText = part.mid(dot + 1, 2);
    bool monthOk = false;
    bool dayOk = false;
    const int month = monthText.toInt(&monthOk);
    const int day = dayText.toInt(&dayOk);
    if (!monthOk || !dayOk)
        return;

    const QDate date = checkedDate(year, month, day);
    part.replace(monthStart, monthText.size() + 1 + dayText.size(),
                 variables.add(DayOfYear(date)));
    if (part.contains(kDayWeek))
        part.replace(kDayWeek, variables.add(SundayWeekDay(date)));
}

void EvalHolidayRule(const QString &ruleLine, int year, QString &name, QString &type,
                     double &dayOfYear, QStringList &states)
{
    // One parser for the line: an error in one part makes the later
    // formula parts of the line give 0 as well.
    TParserfxy parser;
    int christmasWeekDay = 0;
    RuleVariables variables;

    QStringList parts;
    SplitStr(ruleLine, QStringLiteral(";"), parts);
    for (QString part : parts) {
        variables.clear();
        bool formulaPart = false;

        if (part.contains(kEaster)) {
            const QString variable = variables.add(DayOfYear(EasterSunday(year)));
            part.replace(kEaster, variable, Qt::CaseInsensitive);
            formulaPart = true;
        }
        if (part.contains(kChristmas)) {
            const QDate christmas = checkedDate(year, 12, 25);
            christmasWeekDay = christmas.dayOfWeek();  // Monday 1 .. Sunday 7
            part.replace(kChristmas, variables.add(DayOfYear(christmas)));
            formulaPart = true;
        }
        if (part.contains(kChristmasWeekDay)) {
            part.replace(kChristmasWeekDay, variables.add(christmasWeekDay));
            formulaPart = true;
        }
        if (part.contains(kName))
            name = part.mid(5);
        if (part.contains(kType))
            type = part.mid(4);
        if (part.contains(kState))
            SplitStr(part.mid(6), QStringLiteral(","), states);
        if (part.contains(kDate)) {
            ParseRuleDate(part, year, variables);
            formulaPart = true;
        }
        if (part.contains(kDayWeekSearch)) {
            searchWeekDay(part, year, dayOfYear, variables);
            formulaPart = true;
        }

        if (formulaPart) {
            parser.Parse(partFormula(part, variables.count()));
            for (int i = 0; i <= variables.count(); ++i)
                parser.SetVariable(i, variables.value(i));
            dayOfYear = parser.Evaluate();
        }
    }
}
