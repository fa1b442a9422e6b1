// Holiday rule lines on tables of years and the dates they give.

#include "holidayrules.h"

#include "gerrors.h"

#include <QDate>

#include <gtest/gtest.h>

#include <limits>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

static void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QLatin1Char(',')).toStdString() << ']';
}

namespace {

// The date the callers make of a day of the year.
QDate dateOfDay(int year, double dayOfYear)
{
    return QDate(year, 1, 1).addDays(qint64(dayOfYear) - 1);
}

QDate isoDate(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

struct RuleCase {
    const char *line;
    int year;
    const char *date;
};

void PrintTo(const RuleCase &c, std::ostream *os)
{
    *os << c.year << ' ' << c.line;
}

class RuleDate : public testing::TestWithParam<RuleCase> {};

TEST_P(RuleDate, GivesTheHolidaysDate)
{
    const RuleCase &c = GetParam();
    QString name;
    QString type;
    double day = 0;
    QStringList states;
    EvalHolidayRule(QString::fromUtf8(c.line), c.year, name, type, day, states);
    EXPECT_EQ(dateOfDay(c.year, day), isoDate(c.date));
}

INSTANTIATE_TEST_SUITE_P(Easter, RuleDate, testing::Values(
    RuleCase{"NAME=Easter Monday;TYP=S;EASTER+1", 2025, "2025-04-21"},
    RuleCase{"NAME=Good Friday;TYP=S;EASTER-2", 2025, "2025-04-18"},
    RuleCase{"NAME=Easter Monday;TYP=S;EASTER+1", 2024, "2024-04-01"},
    RuleCase{"NAME=Good Friday;TYP=S;EASTER-2", 2024, "2024-03-29"},
    RuleCase{"NAME=Ascension;EASTER+39", 2025, "2025-05-29"},
    RuleCase{"NAME=Whit Monday;EASTER + 50", 2025, "2025-06-09"},
    RuleCase{"NAME=Corpus Christi;EASTER+60", 2021, "2021-06-03"},
    RuleCase{"NAME=Shrove Tuesday;EASTER-47", 1981, "1981-03-03"}));

INSTANTIATE_TEST_SUITE_P(FixedDates, RuleDate, testing::Values(
    RuleCase{"NAME=Christmas Day;TYP=S;DATE=12.25", 2025, "2025-12-25"},
    RuleCase{"NAME=New Year;DATE=01.01", 2025, "2025-01-01"},
    RuleCase{"NAME=Leap Day;DATE=02.29", 2024, "2024-02-29"},
    RuleCase{"DATE=03.01", 2024, "2024-03-01"},
    RuleCase{"DATE=12.31", 2024, "2024-12-31"},
    // A weekday near a date: the Wednesday on or before 23 November.
    RuleCase{"NAME=Day of Prayer;DATE=11.23;DAYWEEK=-04", 2025, "2025-11-19"},
    RuleCase{"NAME=Day of Prayer;DATE=11.23;DAYWEEK=-04", 2022, "2022-11-23"},
    RuleCase{"NAME=Day of Prayer;DATE=11.23;DAYWEEK=-4", 2024, "2024-11-20"},
    RuleCase{"DATE=11.23;DAYWEEK=-04+7", 2025, "2025-11-26"},
    // The first Monday on or after 1 May, and the Sunday on or before 24 December.
    RuleCase{"DATE=05.01;DAYWEEK=+02", 2025, "2025-05-05"},
    RuleCase{"DATE=05.01;DAYWEEK=02", 2023, "2023-05-01"},
    RuleCase{"DATE=12.24;DAYWEEK=-01", 2025, "2025-12-21"},
    // "DAYWEEK" inside a date part is the weekday of that date (Thursday 5).
    RuleCase{"DATE=05.01-DAYWEEK+2", 2025, "2025-04-28"}));

// The Christmas weekday counts Monday 1 to Sunday 7, so WEIHE-XDWH is the
// Sunday before Christmas.
INSTANTIATE_TEST_SUITE_P(Advent, RuleDate, testing::Values(
    RuleCase{"NAME=Fourth Advent;WEIHE-XDWH", 2025, "2025-12-21"},
    RuleCase{"NAME=Fourth Advent;WEIHE-XDWH", 2022, "2022-12-18"},  // Christmas on a Sunday
    RuleCase{"NAME=Fourth Advent;WEIHE-XDWH", 2017, "2017-12-24"},  // Christmas on a Monday
    RuleCase{"NAME=First Advent;WEIHE-XDWH-21", 2025, "2025-11-30"},
    RuleCase{"NAME=First Advent;WEIHE - XDWH - 21", 2024, "2024-12-01"},
    RuleCase{"WEIHE;XDWH;WEIHE-XDWH-28", 2023, "2023-11-26"}));

TEST(EvalHolidayRule, ChristmasWeekDayCountsMondayOneToSundaySeven)
{
    struct WeekDayCase {
        int year;
        int weekDay;  // of 25 December
    };
    const WeekDayCase cases[] = {
        {2017, 1}, {2018, 2}, {2019, 3}, {2014, 4}, {2015, 5}, {2021, 6}, {2022, 7},
    };
    for (const WeekDayCase &c : cases) {
        QString name;
        QString type;
        double day = 0;
        QStringList states;
        // XDWH in a later part sees the value that WEIHE set.
        EvalHolidayRule(QStringLiteral("NAME=Test;WEIHE;XDWH"), c.year, name, type, day, states);
        EXPECT_EQ(day, c.weekDay) << c.year;
    }
}

TEST(EvalHolidayRule, ChristmasWeekDayIsZeroWithoutWeihe)
{
    QString name;
    QString type;
    double day = 0;
    QStringList states;
    EvalHolidayRule(QStringLiteral("XDWH+100"), 2025, name, type, day, states);
    EXPECT_EQ(day, 100);
}

TEST(EvalHolidayRule, SetsNameTypeAndAppendsStates)
{
    QString name;
    QString type;
    double day = 0;
    QStringList states{QStringLiteral("NW")};
    EvalHolidayRule(QStringLiteral("NAME=Corpus Christi;TYP=S;STATE=BW,BY,HE;EASTER+60"), 2025,
                    name, type, day, states);
    EXPECT_EQ(name, QStringLiteral("Corpus Christi"));
    EXPECT_EQ(type, QStringLiteral("S"));
    EXPECT_EQ(states, QStringList({"NW", "BW", "BY", "HE"}));
    EXPECT_EQ(dateOfDay(2025, day), QDate(2025, 6, 19));
}

TEST(EvalHolidayRule, ALineChangesOnlyWhatItsPartsSet)
{
    struct CarryCase {
        const char *line;
        const char *name;
        const char *type;
        double day;
        QStringList states;
    };
    // Starting from the name "Before", type "S", day 42 and the state NW.
    const CarryCase cases[] = {
        {"EASTER+1", "Before", "S", 111, {"NW"}},
        {"NAME=Other", "Other", "S", 42, {"NW"}},
        {"TYP=N;STATE=SN", "Before", "N", 42, {"NW", "SN"}},
        // The states line of a set file matches no marker.
        {"STATES=BW;BY;HE;SN", "Before", "S", 42, {"NW"}},
        {"", "Before", "S", 42, {"NW"}},
        // "Easter" in mixed case in a name is no marker.
        {"NAME=Easter Monday", "Easter Monday", "S", 42, {"NW"}},
        // Markers are found in capitals only; a lower-case one makes no formula.
        {"easter+1", "Before", "S", 42, {"NW"}},
    };
    for (const CarryCase &c : cases) {
        QString name = QStringLiteral("Before");
        QString type = QStringLiteral("S");
        double day = 42;
        QStringList states{QStringLiteral("NW")};
        EvalHolidayRule(QString::fromLatin1(c.line), 2025, name, type, day, states);
        EXPECT_EQ(name, QString::fromLatin1(c.name)) << c.line;
        EXPECT_EQ(type, QString::fromLatin1(c.type)) << c.line;
        EXPECT_EQ(day, c.day) << c.line;
        EXPECT_EQ(states, c.states) << c.line;
    }
}

TEST(EvalHolidayRule, WeekDaySearchStartsFromTheCallersDayWithoutAnEarlierFormula)
{
    QString name;
    QString type;
    double day = 100;  // Thursday 10 April 2025
    QStringList states;
    EvalHolidayRule(QStringLiteral("DAYWEEK=+02"), 2025, name, type, day, states);
    EXPECT_EQ(dateOfDay(2025, day), QDate(2025, 4, 14));
    EvalHolidayRule(QStringLiteral("DAYWEEK=-05"), 2025, name, type, day, states);
    EXPECT_EQ(dateOfDay(2025, day), QDate(2025, 4, 10));
}

TEST(EvalHolidayRule, FormulaErrorGivesZeroForTheRestOfTheLine)
{
    const char *lines[] = {
        "NAME=Broken;EASTER/0",
        "NAME=Broken;EASTER/0;EASTER+1",
        "NAME=Broken;SQRT(0-EASTER);DATE=12.25",
        "NAME=Broken;(EASTER;DATE=12.25",
    };
    for (const char *line : lines) {
        QString name;
        QString type;
        double day = 42;
        QStringList states;
        EvalHolidayRule(QString::fromLatin1(line), 2025, name, type, day, states);
        EXPECT_EQ(day, 0) << line;
        EXPECT_EQ(name, QStringLiteral("Broken")) << line;
    }

    // Each line has a parser of its own: the next line is sound again.
    QString name;
    QString type;
    double day = 0;
    QStringList states;
    EvalHolidayRule(QStringLiteral("EASTER+1"), 2025, name, type, day, states);
    EXPECT_EQ(day, 111);
}

TEST(EvalHolidayRule, ADatePartWithoutNumbersGivesNoVariable)
{
    QString name;
    QString type;
    double day = 42;
    QStringList states;
    // "=1" is no month: the formula is what follows "=", here 1.5.
    EvalHolidayRule(QStringLiteral("DATE=1.5"), 2025, name, type, day, states);
    EXPECT_EQ(day, 1.5);
}

TEST(EvalHolidayRule, ImpossibleDatesAndWeekDaysThrow)
{
    const char *lines[] = {
        "NAME=Bad;DATE=02.30",
        "DATE=13.01",
        "DATE=00.10",
        "DATE=02.29",  // 2025 is no leap year
        "DATE=11.23;DAYWEEK=-09",
        "DATE=11.23;DAYWEEK=+00",
        "DATE=11.23;DAYWEEK=xx",
        "DATE=11.23;DAYWEEK=",
    };
    for (const char *line : lines) {
        QString name;
        QString type;
        double day = 0;
        QStringList states;
        EXPECT_THROW(EvalHolidayRule(QString::fromLatin1(line), 2025, name, type, day, states),
                     GConvertError)
            << line;
    }
}

TEST(EvalHolidayRule, WeekDaySearchFromAnUnusableDayThrows)
{
    QString name;
    QString type;
    double day = 1e300;
    QStringList states;
    EXPECT_THROW(EvalHolidayRule(QStringLiteral("DAYWEEK=+01"), 2025, name, type, day, states),
                 GConvertError);
}

TEST(ParseRuleDate, ReplacesTheDateByItsDayOfTheYear)
{
    struct DateCase {
        const char *part;
        int year;
        const char *expectedPart;
        QList<double> values;
    };
    const DateCase cases[] = {
        {"DATE=12.25", 2025, "DATE=x0", {359}},
        {"DATE=12.25", 2024, "DATE=x0", {360}},
        {"DATE=05.01-DAYWEEK+DAYWEEK", 2025, "DATE=x0-x1+x1", {121, 5}},
        {"DATE=ab.cd", 2025, "DATE=ab.cd", {}},
        {"DATE=1225", 2025, "DATE=1225", {}},
    };
    for (const DateCase &c : cases) {
        QString part = QString::fromLatin1(c.part);
        RuleVariables variables;
        ParseRuleDate(part, c.year, variables);
        EXPECT_EQ(part, QString::fromLatin1(c.expectedPart)) << c.part;
        ASSERT_EQ(variables.count(), c.values.size()) << c.part;
        for (int i = 0; i < variables.count(); ++i)
            EXPECT_EQ(variables.value(i), c.values.at(i)) << c.part << " x" << i;
    }
}

TEST(HolidayDate, CountsFromTheFirstOfJanuaryAndNamesNoDateBeyondEvery)
{
    struct DayCase {
        int year;
        double dayOfYear;
        QDate expected;  // invalid: no date
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const DayCase cases[] = {
        {2025, 1, QDate(2025, 1, 1)},
        {2025, 365.9, QDate(2025, 12, 31)},  // whole days only
        {2024, 60, QDate(2024, 2, 29)},
        {2024, 366, QDate(2024, 12, 31)},
        {2025, 366, QDate(2026, 1, 1)},
        {2025, 0, QDate(2024, 12, 31)},
        {2025, -0.5, QDate(2024, 12, 31)},
        {2025, -365, QDate(2024, 1, 1)},
        // Days far beyond every date, as a rule's formula can give them.
        {2025, 1e12, QDate()},
        {2025, 1e22, QDate()},
        {2025, -1e22, QDate()},
        {2025, 1e300, QDate()},
        {2025, infinity, QDate()},
        {2025, -infinity, QDate()},
        {2025, std::numeric_limits<double>::quiet_NaN(), QDate()},
        {0, 1, QDate()},
    };
    for (const DayCase &c : cases)
        EXPECT_EQ(HolidayDate(c.year, c.dayOfYear), c.expected) << c.year << " " << c.dayOfYear;
}

TEST(RuleVariables, NamesByNumberAndRefusesTheTwentySecond)
{
    RuleVariables variables;
    for (int i = 0; i < RuleVariables::kMaxCount; ++i)
        EXPECT_EQ(variables.add(i * 10), QStringLiteral("x%1").arg(i));
    EXPECT_EQ(variables.value(20), 200);
    EXPECT_EQ(variables.value(21), 0);
    EXPECT_THROW(variables.add(1), GConvertError);
}

}  // namespace
