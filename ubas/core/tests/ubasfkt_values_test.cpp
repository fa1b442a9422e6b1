// Number pictures, small value texts and today's date parts.

#include "ubasfkt.h"

#include "gerrors.h"
#include "ubasfkt_testing.h"

#include "platform/os/clock.h"

#include <gtest/gtest.h>

namespace {

struct MaskCase {
    const char *mask;
    const char *number;
    const char *expected;
};

TEST(UbasFktNumberMask, FormatsByThePicture)
{
    const MaskCase cases[] = {
        {"&&", "5", "05"},
        {"&&", "123", "***"},
        {"&&&", "7", "007"},
        {"&&&", "-5", "-05"},  // the sign takes a place of the width
        {"&&", "-5", "-5"},
        {"&&", "-15", "***"},
        {"#####,##", "3.14159", "3,14"},
        {"##.##", "3.14159", "3.14"},
        {"##.##", "2.005e2", "200.50"},
        {"&&&.&&", "3.1", "003.10"},
        {"&&,&&", "3.1", "03,10"},
        {"&&.&", "99.96", "***"},  // rounding may widen the integer part
        {"####", "2.5", "3"},
        {"####", "-2.5", "-3"},
        {"###.##", "-0.001", "0.00"},  // no "-" before a zero
        {"", "42", "42"},
        {"1.2,3", "1", "1,0"},  // the last mark counts, whatever comes before it
        // The number text takes "," as decimal point as well, and blanks.
        {"##.##", "3,14159", "3.14"},
        {"##.##", " 12 ", "12.00"},
        {"##.##", "+1.5", "1.50"},
        {"##.##", ".5", "0.50"},
    };
    for (const MaskCase &c : cases)
        EXPECT_EQ(FormatNumberMask(c.mask, c.number), c.expected) << c.mask << " " << c.number;
}

// A 5 at the rounding place rounds away from zero as the number is written,
// also where its nearest binary value lies just below the half.
TEST(UbasFktNumberMask, RoundsHalfAwayFromZeroAsWritten)
{
    const MaskCase cases[] = {
        {"#.##", "1.005", "1.01"},
        {"#,#", "0.15", "0,2"},
        {"#,#", "0.05", "0,1"},
        {"#,#", "-0.15", "-0,2"},
        {"###.##", "2.675", "2.68"},
        {"###.##", "1.0049", "1.00"},
        {"&&,&&", "9.995", "10,00"},
        {"&,&&", "9.995", "***"},
        {"##", "0.5", "1"},
        {"##", "0.49", "0"},
        {"##", "1.5", "2"},
        {"##", "-1.5", "-2"},
        {"##.##", "1e-300", "0.00"},
        {"##", "1e20", "100000000000000000000"},
        {"##", "1.5e2", "150"},
        {"##.####", "0.0001235", "0.0001"},
        {"##.######", "0.0001235", "0.000124"},
    };
    for (const MaskCase &c : cases)
        EXPECT_EQ(FormatNumberMask(c.mask, c.number), QString::fromLatin1(c.expected)) << c.mask << " " << c.number;
}

// A number too small for double is the zero nearest to it, not an invalid
// text; only one too large for double is none.
TEST(UbasFktNumberMask, NumbersBelowTheRangeOfDoubleAreZero)
{
    const MaskCase cases[] = {
        {"##.##", "1e-400", "0.00"},
        {"##.##", "-1e-400", "0.00"},
        {"&&,&", "-2e-324", "00,0"},
        {"##.##", "0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                  "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                  "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                  "0000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         "0.00"},
        {"##", "0e99999999999999999999", "0"},
        {"##", "1e-99999999999999999999", "0"},
        {"##", "123e-999", "0"},
        {"##", "4.9e-324", "0"},  // the smallest double itself
    };
    for (const MaskCase &c : cases)
        EXPECT_EQ(FormatNumberMask(c.mask, c.number), QString::fromLatin1(c.expected)) << c.mask << " " << c.number;
    for (const char *huge : {"1e309", "-1e309", "1e99999999999999999999", "0.001e312"})
        EXPECT_THROW(FormatNumberMask(QStringLiteral("##"), QString::fromLatin1(huge)), GConvertError) << huge;
}

// Numbers double holds only without full precision keep their value; only
// those below its smallest are 0.
TEST(UbasFktNumberText, NumbersNearTheSmallestDoubleKeepTheirValue)
{
    const struct {
        const char *text;
        double expected;
    } cases[] = {
        {"1e-310", 1e-310},
        {"-1e-320", -1e-320},
        {"4.9e-324", 4.9e-324},
        {"2.5e-324", 4.9e-324},
        {"2.4e-324", 0},
        {"00000,0001e-323", 0},
    };
    for (const auto &c : cases) {
        const std::optional<double> value = ReadNumberText(QString::fromLatin1(c.text));
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.expected) << c.text;
    }
}

TEST(UbasFktNumberMask, InvalidNumberTextsThrowNamingTheText)
{
    for (const char *bad : {"", "  ", "abc", "1.2.3", "1,2.3", "1e", "--1", "1 2", "0x10", "1e999",
                            "\u0661"}) {
        try {
            FormatNumberMask(QStringLiteral("##.##"), QString::fromUtf8(bad));
            ADD_FAILURE() << "no error for " << bad;
        } catch (const GConvertError &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(bad))) << error.what();
        }
    }
}

TEST(UbasFktValues, ZeroIfEmptyBoolTextAndHundredths)
{
    struct ZeroCase {
        const char *mask;
        const char *value;
        const char *expected;
    };
    const ZeroCase zeros[] = {
        {"###", "", "0"}, {"###", "   ", "0"}, {"###", "12", "12"},
        {"&&&", "", ""},  {"", "", ""},       {"#", " 1", " 1"},
    };
    for (const ZeroCase &c : zeros)
        EXPECT_EQ(ZeroIfEmpty(c.mask, c.value), c.expected) << c.mask << " '" << c.value << "'";

    EXPECT_EQ(BoolToText(1), "True");
    EXPECT_EQ(BoolToText(0), "False");
    EXPECT_EQ(BoolToText(2), "not defined");
    EXPECT_EQ(BoolToText(-1), "not defined");

    const QDate day(2024, 3, 9);
    EXPECT_EQ(FormatSecHundredths(QDateTime(day, QTime(10, 15, 7, 456))), "07:45");
    EXPECT_EQ(FormatSecHundredths(QDateTime(day, QTime(10, 15, 0, 9))), "00:00");
    EXPECT_EQ(FormatSecHundredths(QDateTime(day, QTime(23, 59, 59, 999))), "59:99");
}

TEST(UbasFktValues, TodayValuesCountTheWeekFromSunday)
{
    struct TodayCase {
        QDate date;
        int dayOfWeek;
    };
    const TodayCase cases[] = {
        {QDate(2024, 3, 10), 1},  // Sunday
        {QDate(2024, 3, 11), 2},  // Monday
        {QDate(2024, 3, 16), 7},  // Saturday
        {QDate(2000, 2, 29), 3},  // Tuesday
    };
    for (const TodayCase &c : cases) {
        platform::os::FixedClock clock(QDateTime(c.date, QTime(12, 0)));
        SetTodayValues();
        EXPECT_EQ(G_DATE_TDY_YEAR, c.date.year());
        EXPECT_EQ(G_DATE_TDY_MONTH, c.date.month());
        EXPECT_EQ(G_DATE_TDY_DAY, c.date.day());
        EXPECT_EQ(G_DATE_TDY_DAYWEEK, c.dayOfWeek) << c.date.toString(Qt::ISODate).toStdString();
    }
}

}  // namespace
