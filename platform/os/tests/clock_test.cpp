// The process clock runs, or stands at the moment a scope fixed it at.

#include "platform/os/clock.h"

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

}  // namespace
