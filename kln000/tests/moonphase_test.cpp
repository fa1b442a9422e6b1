// The moon's phase against published instants of new and full moon and of
// the quarters (UTC), and the phase index rule of the day panels.

#include "moonphase.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

QDateTime utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// The distance of an elongation from a target angle, in degrees.
double offFrom(double elongation, double target)
{
    double d = std::fmod(elongation - target + 540.0, 360.0) - 180.0;
    return std::abs(d);
}

struct PhaseInstant {
    const char *name;
    QDateTime moment;
    double elongation;  // 0 new, 90 first quarter, 180 full, 270 last quarter
    int index;
};

}  // namespace

TEST(MoonPhaseTest, KnownInstantsComeOutWithinAboutAnHour)
{
    const PhaseInstant cases[] = {
        {"new moon 1999-08-11 (solar eclipse)", utc(1999, 8, 11, 11, 8), 0, 0},
        {"new moon 2000-01-06", utc(2000, 1, 6, 18, 14), 0, 0},
        {"full moon 2000-01-21 (lunar eclipse)", utc(2000, 1, 21, 4, 40), 180, 4},
        {"new moon 2017-08-21 (solar eclipse)", utc(2017, 8, 21, 18, 30), 0, 0},
        {"full moon 2018-01-31", utc(2018, 1, 31, 13, 27), 180, 4},
        {"full moon 2019-01-21", utc(2019, 1, 21, 5, 16), 180, 4},
        {"full moon 2022-11-08 (lunar eclipse)", utc(2022, 11, 8, 11, 2), 180, 4},
        {"new moon 2024-04-08 (solar eclipse)", utc(2024, 4, 8, 18, 21), 0, 0},
        {"first quarter 2025-03-06", utc(2025, 3, 6, 16, 31), 90, 2},
        {"full moon 2025-03-14 (lunar eclipse)", utc(2025, 3, 14, 6, 55), 180, 4},
        {"last quarter 2025-03-22", utc(2025, 3, 22, 11, 29), 270, 6},
        {"new moon 2025-03-29", utc(2025, 3, 29, 10, 58), 0, 0},
    };
    for (const PhaseInstant &c : cases) {
        SCOPED_TRACE(c.name);
        const double elongation = MoonElongation(c.moment);
        // The moon moves about half a degree against the sun in an hour.
        EXPECT_LT(offFrom(elongation, c.elongation), 0.6) << elongation;
        EXPECT_EQ(MoonPhaseIndex(c.moment), c.index);
        EXPECT_GE(elongation, 0.0);
        EXPECT_LT(elongation, 360.0);
    }
}

TEST(MoonPhaseTest, AgeRunsThroughOneSynodicMonth)
{
    const QDateTime newMoon = utc(2025, 3, 29, 10, 58);
    EXPECT_LT(MoonAge(newMoon.addSecs(3600)), 0.2);
    // The age counts the elongation, not the time since new moon: at the
    // next first quarter, 6.6 days later, it is a quarter of a month.
    EXPECT_NEAR(MoonAge(utc(2025, 4, 5, 2, 15)), kSynodicMonth / 4, 0.05);
    EXPECT_GT(MoonAge(newMoon.addSecs(-3600)), kSynodicMonth - 0.2);
}

TEST(MoonPhaseTest, IndexCoversAnEighthOfTheMonthAroundEachPhase)
{
    // Two days after full moon the index is still 4; four days after it the
    // waning gibbous moon (5) shows.
    const QDateTime fullMoon = utc(2025, 3, 14, 6, 55);
    EXPECT_EQ(MoonPhaseIndex(fullMoon.addDays(-1)), 4);
    EXPECT_EQ(MoonPhaseIndex(fullMoon.addDays(1)), 4);
    EXPECT_EQ(MoonPhaseIndex(fullMoon.addDays(4)), 5);
    EXPECT_EQ(MoonPhaseIndex(fullMoon.addDays(-4)), 3);
    // Just before new moon the index wraps from 7 to 0, never to 8.
    const QDateTime newMoon = utc(2025, 3, 29, 10, 58);
    EXPECT_EQ(MoonPhaseIndex(newMoon.addSecs(-6 * 3600)), 0);
    EXPECT_EQ(MoonPhaseIndex(newMoon.addDays(-3)), 7);
}

TEST(MoonPhaseTest, MessageKeysFollowTheIndex)
{
    EXPECT_EQ(MoonPhaseMessageKey(0), QStringLiteral("U0000MOONNEW"));
    EXPECT_EQ(MoonPhaseMessageKey(1), QStringLiteral("U0000MOONWAXINGCRESCRENT"));
    EXPECT_EQ(MoonPhaseMessageKey(4), QStringLiteral("U0000MOONFULL"));
    EXPECT_EQ(MoonPhaseMessageKey(7), QStringLiteral("U0000MOONWANINGCRESCRENT"));
    EXPECT_TRUE(MoonPhaseMessageKey(8).isEmpty());
    EXPECT_TRUE(MoonPhaseMessageKey(-1).isEmpty());
}
