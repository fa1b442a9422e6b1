// Week numbers, days of the year and weekdays on tables of dates.

#include "calendardates.h"
#include "replacechar.h"

#include <QTime>
#include <gtest/gtest.h>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

QDate isoDate(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

struct WeekCase {
    const char *date;
    int week;
};

// The days around each new year, for 1 January on every weekday, and the
// years with 53 weeks.
const WeekCase kWeekCases[] = {
    // 1 January 2018 is a Monday.
    {"2017-12-31", 52}, {"2018-01-01", 1}, {"2018-12-30", 52}, {"2018-12-31", 1},
    // Tuesday 2019.
    {"2019-01-01", 1}, {"2019-12-29", 52}, {"2019-12-30", 1},
    // Wednesday 2020, a leap year with 53 weeks.
    {"2020-01-01", 1}, {"2020-12-31", 53}, {"2021-01-03", 53}, {"2021-01-04", 1},
    // Thursday 2015, 53 weeks.
    {"2014-12-28", 52}, {"2014-12-29", 1}, {"2015-01-01", 1}, {"2015-12-31", 53},
    {"2016-01-03", 53}, {"2016-01-04", 1},
    // Friday 2021: its first days belong to the last week of 2020.
    {"2021-01-01", 53},
    // Saturday 2022.
    {"2022-01-01", 52}, {"2022-01-02", 52}, {"2022-01-03", 1},
    // Sunday 2017.
    {"2017-01-01", 52}, {"2017-01-02", 1},
    // More years with 53 weeks, and the ends of the range.
    {"2004-12-31", 53}, {"2005-01-02", 53}, {"2005-01-03", 1},
    {"2009-12-31", 53}, {"2010-01-03", 53},
    {"2025-12-28", 52}, {"2025-12-29", 1}, {"2026-12-31", 53}, {"2027-01-03", 53},
    {"2027-01-04", 1}, {"1999-01-01", 53}, {"2032-12-31", 53},
    {"1900-01-01", 1}, {"2099-12-31", 53},
    // Mid-year.
    {"2024-06-15", 24}, {"2025-07-07", 28},
};

TEST(WeekOfYear, DaysAroundTheNewYear)
{
    for (const WeekCase &c : kWeekCases)
        EXPECT_EQ(WeekOfYear(isoDate(c.date)), c.week) << c.date;
}

TEST(WeekOfYear, AgreesWithTheIsoWeekOfEveryDay)
{
    // Beyond 1900..2099 too: the rule does not depend on the century.
    const QDate last(2400, 12, 31);
    for (QDate d(1800, 1, 1); d <= last; d = d.addDays(1)) {
        ASSERT_EQ(WeekOfYear(d), d.weekNumber()) << d.toString(Qt::ISODate).toStdString();
    }
}

TEST(WeekOfYear, InvalidDateGivesZero)
{
    EXPECT_EQ(WeekOfYear(QDate()), 0);
}

TEST(DayOfYear, LeapAndCommonYears)
{
    struct DayCase {
        const char *date;
        int day;
    };
    const DayCase cases[] = {
        {"2024-01-01", 1},   {"2024-02-29", 60},  {"2024-03-01", 61},  {"2024-12-31", 366},
        {"2025-01-01", 1},   {"2025-02-28", 59},  {"2025-03-01", 60},  {"2025-12-31", 365},
        {"2025-12-25", 359}, {"2024-12-25", 360},
        // 1900 is no leap year, 2000 is one.
        {"1900-03-01", 60},  {"1900-12-31", 365}, {"2000-03-01", 61},  {"2000-12-31", 366},
    };
    for (const DayCase &c : cases)
        EXPECT_EQ(DayOfYear(isoDate(c.date)), c.day) << c.date;
}

TEST(DayOfYear, TimeOfDayDoesNotCount)
{
    EXPECT_EQ(DayOfYear(QDateTime(QDate(2025, 1, 1), QTime(23, 59))), 1);
    EXPECT_EQ(DayOfYear(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))), 366);
    EXPECT_EQ(DayOfYear(QDate()), 0);
    EXPECT_EQ(DayOfYear(QDateTime()), 0);
}

TEST(SundayWeekDay, CountsSundayOneToSaturdaySeven)
{
    // 2 to 8 March 2025 run from Sunday to Saturday.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(SundayWeekDay(QDate(2025, 3, 2 + i)), i + 1);
    EXPECT_EQ(SundayWeekDay(QDate()), 0);
}

TEST(ReplaceChar, ReplacesEveryOccurrence)
{
    struct ReplaceCase {
        char oldChar;
        const char *newText;
        const char *text;
        const char *expected;
    };
    const ReplaceCase cases[] = {
        {'_', " ", "12_03_2025_", "12 03 2025 "},
        {'_', " ", "12.03.2025", "12.03.2025"},
        {'_', "", "_1_", "1"},
        {'.', "--", "a.b.", "a--b--"},
        {'_', " ", "", ""},
        // A new text holding the character is inserted once, not replaced again.
        {'_', "__", "a_b", "a__b"},
        {'x', "yx", "xx", "yxyx"},
    };
    for (const ReplaceCase &c : cases) {
        EXPECT_EQ(ReplaceChar(QLatin1Char(c.oldChar), QString::fromLatin1(c.newText),
                              QString::fromLatin1(c.text)),
                  QString::fromLatin1(c.expected))
            << c.text;
    }
}

}  // namespace
