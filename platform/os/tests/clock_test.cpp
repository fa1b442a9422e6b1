// The process clock runs, or stands at the moment a scope fixed it at.

#include "platform/os/clock.h"

#include "localtimezone.h"

#include <gtest/gtest.h>

#include <optional>

using namespace platform::os;

namespace {

const QDateTime kOuter(QDate(2026, 3, 9), QTime(8, 0));
const QDateTime kInner(QDate(2027, 1, 2), QTime(23, 59, 58));

TEST(Clock, AFixedScopeStandsStillAndGivesTheClockBack)
{
    ASSERT_EQ(fixedNow(), std::nullopt);
    {
        const FixedClock outer(kOuter);
        EXPECT_EQ(now(), kOuter);
        {
            const FixedClock inner(kInner);
            EXPECT_EQ(now(), kInner);
            EXPECT_EQ(today(), kInner.date());
        }
        // The inner scope gives the outer one its moment back.
        EXPECT_EQ(now(), kOuter);
        EXPECT_EQ(fixedNow(), std::optional<QDateTime>(kOuter));
    }
    EXPECT_EQ(fixedNow(), std::nullopt);
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime running = now();
    EXPECT_GE(running, before);
    EXPECT_LE(running, QDateTime::currentDateTime());
}

TEST(Clock, ATickingScopeMovesOnAtEachReadingAndGivesTheClockBack)
{
    const FixedClock outer(kOuter);
    {
        const TickingClock ticking(kInner, 1500);
        EXPECT_EQ(now(), kInner);
        EXPECT_EQ(now(), kInner.addMSecs(1500));
        // 23:59:58 + 3 s: the day has turned.
        EXPECT_EQ(today(), kInner.date().addDays(1));
    }
    EXPECT_EQ(now(), kOuter);
    EXPECT_EQ(now(), kOuter);
}

TEST(Clock, AFixedScopeInsideATickingOneGivesItsMomentAndStepBack)
{
    {
        const TickingClock ticking(kInner, 1500);
        EXPECT_EQ(now(), kInner);
        {
            const FixedClock fixed(kOuter);
            EXPECT_EQ(now(), kOuter);
            EXPECT_EQ(now(), kOuter);
        }
        EXPECT_EQ(now(), kInner.addMSecs(1500));
        EXPECT_EQ(now(), kInner.addMSecs(3000));
    }
    EXPECT_EQ(fixedNow(), std::nullopt);
}

}  // namespace

namespace {

// The clock changes of 2027: Berlin skips 02:00-03:00 on 28 March and shows
// 02:00-03:00 twice on 31 October; Lord Howe Island skips 02:00-02:30 on
// 3 October; Havana skips midnight on 14 March.
TEST(Clock, LocalMomentOfADateAndTimeAroundTheClockChanges)
{
    const struct {
        const char *zone;
        QDate date;
        QTime time;
        QTime shown;     // the local time of the moment
        qint64 utcSecs;  // the moment, seconds after 00:00 UTC of the date
    } cases[] = {
        {"Europe/Berlin", QDate(2027, 3, 28), QTime(1, 59), QTime(1, 59), 59 * 60},
        {"Europe/Berlin", QDate(2027, 3, 28), QTime(2, 0), QTime(3, 0), 3600},
        {"Europe/Berlin", QDate(2027, 3, 28), QTime(2, 59, 30), QTime(3, 0), 3600},
        {"Europe/Berlin", QDate(2027, 3, 28), QTime(3, 0), QTime(3, 0), 3600},
        {"Europe/Berlin", QDate(2027, 10, 31), QTime(2, 30), QTime(2, 30), 30 * 60},
        {"Europe/Berlin", QDate(2027, 10, 31), QTime(3, 0), QTime(3, 0), 2 * 3600},
        {"Australia/Lord_Howe", QDate(2027, 10, 3), QTime(2, 10), QTime(2, 30), -(8 * 3600 + 30 * 60)},
        {"America/Havana", QDate(2027, 3, 14), QTime(0, 0), QTime(1, 0), 5 * 3600},
    };
    for (const auto &c : cases) {
        const LocalTimeZone zone(c.zone);
        const QDateTime moment = localMoment(c.date, c.time);
        SCOPED_TRACE(std::string(c.zone) + " " + c.time.toString().toStdString());
        ASSERT_TRUE(moment.isValid());
        EXPECT_EQ(moment.date(), c.date);
        EXPECT_EQ(moment.time(), c.shown);
        EXPECT_EQ(QDateTime(c.date, QTime(0, 0), Qt::UTC).secsTo(moment), c.utcSecs);
    }
}

// A time the clock shows twice is the first of the two whatever moment was
// converted before: the system's conversion of a local time follows the
// daylight-saving state of the conversion before it.
TEST(Clock, LocalMomentOfATimeShownTwiceIsTheFirstAfterAnyOtherConversion)
{
    const struct {
        const char *zone;
        QDate date;
        QTime time;
        qint64 utcSecs;  // the first moment, seconds after 00:00 UTC of the date
        QDate summer;
        QDate winter;
    } cases[] = {
        {"Europe/Berlin", QDate(2027, 10, 31), QTime(2, 30), 30 * 60, QDate(2027, 7, 1), QDate(2027, 12, 1)},
        {"America/New_York", QDate(2027, 11, 7), QTime(1, 30), 5 * 3600 + 30 * 60, QDate(2027, 7, 1),
         QDate(2027, 12, 1)},
        {"Australia/Lord_Howe", QDate(2027, 4, 4), QTime(1, 45), -(9 * 3600 + 15 * 60), QDate(2027, 1, 1),
         QDate(2027, 7, 1)},
    };
    for (const auto &c : cases) {
        const LocalTimeZone zone(c.zone);
        for (const QDate &before : {c.summer, c.winter}) {
            SCOPED_TRACE(std::string(c.zone) + " after " + before.toString().toStdString());
            EXPECT_TRUE(QDateTime(before, QTime(12, 0)).isValid());
            const QDateTime moment = localMoment(c.date, c.time);
            EXPECT_EQ(moment.time(), c.time);
            EXPECT_EQ(QDateTime(c.date, QTime(0, 0), Qt::UTC).secsTo(moment), c.utcSecs);
        }
    }
}

// Samoa went from 29 to 31 December 2011: the 30th has no moment at all.
// Any time of it is the first moment after it, the 31st at midnight.
TEST(Clock, LocalMomentOfADayTheClockSkipsWhole)
{
    const LocalTimeZone apia("Pacific/Apia");
    const QDateTime after(QDate(2011, 12, 31), QTime(0, 0));
    ASSERT_TRUE(after.isValid());
    for (const QTime &time : {QTime(0, 0), QTime(12, 0), QTime(23, 59)}) {
        SCOPED_TRACE(time.toString().toStdString());
        EXPECT_EQ(localMoment(QDate(2011, 12, 30), time), after);
    }
    EXPECT_EQ(localMoment(QDate(2011, 12, 29), QTime(23, 59)), QDateTime(QDate(2011, 12, 29), QTime(23, 59)));
    EXPECT_FALSE(localMoment(QDate(2011, 2, 30), QTime(12, 0)).isValid());
}

TEST(Clock, WallClockDateTimeKeepsASkippedTimeAsWritten)
{
    const LocalTimeZone berlin("Europe/Berlin");
    const QDateTime skipped = wallClockDateTime(QDate(2027, 3, 28), QTime(2, 30));
    ASSERT_TRUE(skipped.isValid());
    EXPECT_EQ(skipped.date(), QDate(2027, 3, 28));
    EXPECT_EQ(skipped.time(), QTime(2, 30));
    // Any other time is the local one.
    const QDateTime usual = wallClockDateTime(QDate(2027, 3, 28), QTime(3, 30));
    EXPECT_EQ(usual, QDateTime(QDate(2027, 3, 28), QTime(3, 30)));
    EXPECT_EQ(usual.timeSpec(), Qt::LocalTime);
    EXPECT_FALSE(wallClockDateTime(QDate(2027, 2, 30), QTime(2, 30)).isValid());
}

}  // namespace
