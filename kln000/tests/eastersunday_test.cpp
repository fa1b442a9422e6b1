// Easter Sunday against a table of known dates and against a second,
// independent rule for every Gregorian year up to 4099.

#include "eastersunday.h"

#include <gtest/gtest.h>

namespace {

// The anonymous Gregorian rule, valid for every Gregorian year.
QDate gregorianEaster(int year)
{
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

TEST(EasterSunday, KnownDates)
{
    struct EasterCase {
        int year;
        int month;
        int day;
    };
    const EasterCase cases[] = {
        {1900, 4, 15}, {1943, 4, 25}, {1954, 4, 18},  // 25 April exception
        {1981, 4, 19},                                // 26 April exception
        {1990, 4, 15}, {2000, 4, 23}, {2008, 3, 23}, {2011, 4, 24}, {2019, 4, 21},
        {2021, 4, 4},  {2024, 3, 31}, {2025, 4, 20}, {2038, 4, 25}, {2049, 4, 18},
        {2076, 4, 19}, {2099, 4, 12},
        // Other centuries take constants of their own.
        {1583, 4, 10}, {1700, 4, 11}, {1818, 3, 22}, {1886, 4, 25}, {2100, 3, 28},
        {2200, 4, 6},  {2285, 3, 22}, {3000, 4, 13}, {4099, 4, 19},
    };
    for (const EasterCase &c : cases)
        EXPECT_EQ(EasterSunday(c.year), QDate(c.year, c.month, c.day)) << c.year;
}

TEST(EasterSunday, AgreesWithTheGregorianRuleFrom1583To4099)
{
    for (int year = 1583; year <= 4099; ++year) {
        const QDate easter = EasterSunday(year);
        EXPECT_EQ(easter, gregorianEaster(year)) << year;
        EXPECT_EQ(easter.dayOfWeek(), Qt::Sunday) << year;
    }
}

TEST(EasterSunday, OnlyTheLowSixteenBitsOfTheYearCount)
{
    EXPECT_EQ(EasterSunday(0x10000 + 2021), QDate(2021, 4, 4));
    // Year 0 has no date.
    EXPECT_FALSE(EasterSunday(0).isValid());
    EXPECT_FALSE(EasterSunday(0x10000).isValid());
}

}  // namespace
