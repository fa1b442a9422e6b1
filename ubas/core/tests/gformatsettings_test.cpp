#include "ubas/core/gformatsettings.h"

#include <QLocale>
#include <gtest/gtest.h>

// The separators, decimal mark and date order the job program takes from the
// system it runs on.
TEST(FormatSettings, TakenFromTheLocale)
{
    struct Case {
        const char *locale;
        char date;
        char time;
        char decimal;
        const char *order;
    };
    const Case cases[] = {
        {"de_DE", '.', ':', ',', "dmy"},
        {"tr_TR", '.', ':', ',', "dmy"},
        {"en_US", '/', ':', '.', "mdy"},
        {"sv_SE", '-', ':', ',', "ymd"},
        {"fi_FI", '.', '.', ',', "dmy"},
        // ". " between the parts: the point, not the blank after it.
        {"sk_SK", '.', ':', ',', "dmy"},
        {"hu_HU", '.', ':', ',', "ymd"},
        {"ko_KR", '.', ':', '.', "ymd"},
        // Quoted text is no separator: "HH 'h' mm" has none of its own.
        {"fr_CA", '-', ':', ',', "ymd"},
        {"bg_BG", '.', ':', ',', "dmy"},
        // The short date of C and POSIX names its month: no separator of its
        // own (a blank would part the date's numbers), the framework's stays.
        {"C", '.', ':', '.', "dmy"},
    };
    for (const Case &c : cases) {
        const GFormatSettings s = formatSettingsOf(QLocale(QLatin1String(c.locale)));
        EXPECT_EQ(s.dateSeparator, QLatin1Char(c.date)) << c.locale;
        EXPECT_EQ(s.timeSeparator, QLatin1Char(c.time)) << c.locale;
        EXPECT_EQ(s.decimalMark, QLatin1Char(c.decimal)) << c.locale;
        EXPECT_EQ(s.shortDateOrder, QLatin1String(c.order)) << c.locale;
    }
}

// Nor is a direction mark: "d\u200F/M\u200F/yyyy" parts its numbers with "/".
TEST(FormatSettings, DirectionMarksAreNoSeparator)
{
    const QLocale arabic(QLatin1String("ar_EG"));
    ASSERT_TRUE(arabic.dateFormat(QLocale::ShortFormat).contains(QChar(0x200F)));
    EXPECT_EQ(formatSettingsOf(arabic).dateSeparator, QLatin1Char('/'));
}
