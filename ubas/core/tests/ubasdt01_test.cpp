// Truth values, dates, drives, the general-user check and error texts.

#include "gerrors.h"
#include "gformatsettings.h"
#include "localtimezone.h"
#include "savedframeworkvalues.h"
#include "tempdir.h"
#include "testdatabases.h"
#include "ubasdt01.h"
#include "ubasini.h"

#include "platform/os/clock.h"
#include "platform/os/system.h"

#include <QGuiApplication>
#include <QPalette>

#include <utility>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

using platform::os::FixedClock;

QDateTime at(int y, int m, int d, int h = 10, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// Restores the process-wide format settings after a test changed them.
class FormatSettingsGuard {
public:
    FormatSettingsGuard() : m_saved(formatSettings()) {}
    ~FormatSettingsGuard() { formatSettings() = m_saved; }

private:
    GFormatSettings m_saved;
};

// ---- StrToBoolean -------------------------------------------------------------

TEST(StrToBoolean, OnlyFalseInAnyCaseIsFalse)
{
    const struct {
        const char *text;
        bool expected;
    } cases[] = {
        {"false", false}, {"False", false}, {"FALSE", false}, {"fAlSe", false},
        {"no", true},     {"0", true},      {"", true},       {"TRUE", true},
        {" FALSE", true}, {"FALSE ", true}, {"FALSCH", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrToBoolean(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// ---- StrToDateSep -------------------------------------------------------------

struct DateCase {
    const char *text;
    QDate expected;
};

TEST(StrToDateSep, FormsOfDatesAndWeeks)
{
    // Wednesday 17 June 2026; 2026 has 53 ISO weeks.
    FixedClock clock(at(2026, 6, 17));
    const DateCase cases[] = {
        {"2001.05.17", QDate(2001, 5, 17)},
        {"17.05.2001", QDate(2001, 5, 17)},
        {"05.17", QDate(2026, 5, 17)},
        {"17.05.01", QDate(2001, 5, 17)},          // two-digit year: current century
        {"2001.05.17 14:30", QDate(2001, 5, 17)},  // a stamp: its date
        {"01.2004", QDate(2003, 12, 29)},          // week 1 of 2004 begins in 2003
        {"2005.01", QDate(2005, 1, 3)},
        {"53.2015", QDate(2015, 12, 28)},
        {"2020.53", QDate(2020, 12, 28)},
        {"53", QDate(2026, 12, 28)},
        {"1", QDate(2025, 12, 29)},
        {"25", QDate(2026, 6, 15)},
    };
    for (const DateCase &c : cases)
        EXPECT_EQ(StrToDateSep(QString::fromLatin1(c.text), QStringLiteral(".")), c.expected)
            << c.text;
}

TEST(StrToDateSep, TextOfNoFormGivesNoDate)
{
    FixedClock clock(at(2026, 6, 17));
    for (const char *text : {"", "abc", "1.5.2001", "1.2004", "2001-05-17", "17-05-2001", "2001"}) {
        const QDate date = StrToDateSep(QString::fromLatin1(text), QStringLiteral("."));
        EXPECT_FALSE(date.isValid()) << text;
    }
}

TEST(StrToDateSep, FittingTextWithoutValidDateOrWeekThrows)
{
    // Mid-2025: a year of 52 ISO weeks.
    FixedClock clock(at(2025, 6, 18));
    for (const char *text : {"2001.02.30", "31.13.2001", "2001.00.10", "xx.yy", "2001.ab.17",
                             "0", "54", "ab", "00.2026", "53", "53.2025", "2025.53", "1x.2004"}) {
        EXPECT_THROW(StrToDateSep(QString::fromLatin1(text), QStringLiteral(".")), GConvertError)
            << text;
    }
}

TEST(StrToDateSep, MissingWeek53SaysSo)
{
    SavedFrameworkValues saved;
    for (const auto &[language, text] : {std::pair{"00", "Die Woche 53 gibt es im Jahr 2025 nicht"},
                                         std::pair{"01", "Week 53 does not exist in 2025"}}) {
        G_LANGUAGE = QString::fromLatin1(language);
        try {
            StrToDateSep(QStringLiteral("53.2025"), QStringLiteral("."));
            ADD_FAILURE() << "no error";
        } catch (const GConvertError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(text)) << language;
        }
    }
}

TEST(StrToDateSep, CurrentYearIsTheYearOfTodaysThursday)
{
    // Tuesday 30 December 2025 lies in week 1 of 2026.
    FixedClock clock(at(2025, 12, 30));
    EXPECT_EQ(StrToDateSep(QStringLiteral("1"), QStringLiteral(".")), QDate(2025, 12, 29));
    EXPECT_EQ(StrToDateSep(QStringLiteral("05.17"), QStringLiteral(".")), QDate(2026, 5, 17));
}

TEST(StrToDateSep, DatesNeedThePlatformSeparator)
{
    FixedClock clock(at(2026, 6, 17));
    FormatSettingsGuard guard;
    EXPECT_THROW(StrToDateSep(QStringLiteral("2001/05/17"), QStringLiteral("/")), GConvertError);
    // Weeks are not converted by the platform.
    EXPECT_EQ(StrToDateSep(QStringLiteral("2005/01"), QStringLiteral("/")), QDate(2005, 1, 3));
    formatSettings().dateSeparator = QLatin1Char('/');
    EXPECT_EQ(StrToDateSep(QStringLiteral("2001/05/17"), QStringLiteral("/")), QDate(2001, 5, 17));
    EXPECT_EQ(StrToDateSep(QStringLiteral("17/05/2001"), QStringLiteral("/")), QDate(2001, 5, 17));
}

// ---- DateTimeToStrFmt ---------------------------------------------------------

TEST(DateTimeToStrFmt, EveryLayout)
{
    FormatSettingsGuard guard;
    formatSettings().dateSeparator = QLatin1Char('.');
    formatSettings().shortDateOrder = QStringLiteral("dmy");
    const QDateTime thursday = at(2001, 5, 17, 14, 30, 59);
    const struct {
        int layout;
        const char *date;
        const char *time;
        QDateTime value;
        const char *expected;
    } cases[] = {
        {0, ".", ":", thursday, "05.17.01 14:30"},
        {1, ".", ":", thursday, "17.05.2001"},
        {2, ".", ":", thursday, "Donn"},
        {2, ".", ":", at(2001, 5, 20), "Sonn"},
        {2, ".", ":", at(2001, 5, 21), "Mont"},
        {3, ".", ":", thursday, "2001.05.17 14:30"},
        {4, ".", ":", thursday, "2001.05.17"},
        {5, ".", ":", thursday, "14:30"},
        {5, ".", ":", QDateTime(QDate(2001, 5, 17), QTime(0, 0)), "00:00"},
        {6, ".", ":", thursday, "05.17"},
        {7, ".", ":", thursday, "17.05.2001"},
        {3, "-", "h", at(2001, 1, 2, 3, 4), "2001-01-02 03h04"},
        {4, "/", ":", at(987, 1, 2), "0987/01/02"},
        {8, "-", "h", thursday, "17.05.2001"},  // the platform's pattern
        {-1, "-", "h", thursday, "17.05.2001"},
        {3, "--", ":", thursday, "2001--05--17 14:"},  // cut to the layout's length
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateTimeToStrFmt(c.layout, QString::fromLatin1(c.date),
                                   QString::fromLatin1(c.time), c.value),
                  QString::fromLatin1(c.expected))
            << "layout " << c.layout;
}

// A date alone is written the same in every zone: also the day Havana begins
// at 01:00 and the day Samoa skipped whole.
TEST(DateTimeToStrFmt, ADateAloneIsItsDayAtMidnightInEveryZone)
{
    const struct {
        const char *zone;
        QDate date;
        const char *expected;
    } cases[] = {
        {"Europe/Berlin", QDate(2027, 3, 28), "2027.03.28 00:00"},
        {"America/Havana", QDate(2027, 3, 14), "2027.03.14 00:00"},
        {"Pacific/Apia", QDate(2011, 12, 30), "2011.12.30 00:00"},
        {"Pacific/Apia", QDate(1850, 2, 28), "1850.02.28 00:00"},
    };
    for (const auto &c : cases) {
        const LocalTimeZone zone(c.zone);
        EXPECT_EQ(DateTimeToStrFmt(3, QStringLiteral("."), QStringLiteral(":"), c.date), c.expected) << c.zone;
        EXPECT_EQ(DateTimeToStrFmt(4, QStringLiteral("."), QStringLiteral(":"), c.date),
                  QString::fromLatin1(c.expected).left(10))
            << c.zone;
    }
    EXPECT_EQ(DateTimeToStrFmt(4, QStringLiteral("."), QStringLiteral(":"), QDate()), QString());
}

TEST(DateTimeToStrFmt, OtherLayoutsFollowThePlatformPattern)
{
    FormatSettingsGuard guard;
    formatSettings().dateSeparator = QLatin1Char('/');
    formatSettings().shortDateOrder = QStringLiteral("mdy");
    EXPECT_EQ(DateTimeToStrFmt(9, QStringLiteral("."), QStringLiteral(":"), at(2001, 5, 17)),
              QStringLiteral("05/17/2001"));
}

// ---- Error texts --------------------------------------------------------------

TEST(GetDosErrorText, TextsByCode)
{
    const struct {
        int code;
        const char *expected;
    } cases[] = {
        {1, "I/O Error: 1 Invalid Function"},
        {2, "I/O Error: 2 File Not Found"},
        {3, "I/O Error: 3 Path Not Found"},
        {4, "I/O Error: 4 Cannot Open File -- Too Many Files Open"},
        {5, "I/O Error: 5 Access Denied"},
        {6, "I/O Error: 6 Invalid Handle"},
        {8, "I/O Error: 8 Insufficient Memory"},
        {15, "I/O Error: 15 Invalid Drive Specified"},
        {19, "I/O Error: 19 Disk Write Protected"},
        {21, "I/O Error: 21 Device Not Ready"},
        {32, "I/O Error: 32 Cannot Access File -- Already in Use"},
        {33, "I/O Error: 33 Cannot Access File -- Locked"},
        {38, "I/O Error: 38 End of File (EOF)"},
        {39, "I/O Error: 39 Disk Full"},
        {80, "I/O Error: 80  File Exists"},
        {65535, "I/O Error: 65535 End of File"},
        {9999, "I/O Error: 9999 "},
        {35, "I/O Error: 35 "},
        {0, "I/O Error: 0 "},
        {-1, "I/O Error: -1 "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetDosErrorText(c.code), QString::fromLatin1(c.expected)) << c.code;
}

TEST(GetDosErrorText, EveryListedCodeHasATextAndNoOther)
{
    const std::pair<int, int> listed[] = {
        {1, 34},       {36, 36},     {38, 39},     {50, 72},     {80, 80},     {82, 89},
        {100, 114},    {117, 162},   {164, 164},   {167, 167},   {170, 170},   {173, 174},
        {180, 180},    {182, 183},   {186, 203},   {205, 210},   {212, 212},   {214, 215},
        {230, 234},    {240, 240},   {254, 255},   {259, 259},   {266, 267},   {275, 278},
        {282, 282},    {288, 288},   {298, 298},   {317, 317},   {487, 487},   {534, 536},
        {994, 999},    {1001, 1022}, {1051, 1078}, {1100, 1132}, {65535, 65535},
    };
    const auto isListed = [&listed](int code) {
        for (const auto &[from, to] : listed)
            if (code >= from && code <= to)
                return true;
        return false;
    };
    for (int code = 0; code <= 1200; ++code) {
        const QString bare = QStringLiteral("I/O Error: %1 ").arg(code);
        const QString text = GetDosErrorText(code);
        if (isListed(code))
            EXPECT_GT(text.trimmed().size(), bare.trimmed().size()) << code;
        else
            EXPECT_EQ(text, bare) << code;
    }
}

TEST(DosErrorCode, MapsErrnoToTheMessageTable)
{
    const std::pair<int, int> cases[] = {
        {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4}, {EACCES, 5}, {EBADF, 6},
        {ENOMEM, 8}, {EROFS, 19},  {ENOSPC, 39}, {EEXIST, 80}, {EINVAL, 87},
    };
    for (const auto &[errnoValue, code] : cases)
        EXPECT_EQ(DosErrorCode(errnoValue), code) << errnoValue;
}

// ---- Drives -------------------------------------------------------------------

TEST(GetPathDrive, DriveOfAPath)
{
    const struct {
        const char *path;
        int type;
        const char *expected;
    } cases[] = {
        {"C:\\voxa\\daten\\", 0, "C:"},
        {"C:\\voxa\\daten\\", 1, "C:"},
        {"x:lib", 0, "x:"},
        {"\\\\server\\share\\voxa\\x.db", 0, "\\\\server\\share"},
        {"\\\\server\\share\\voxa\\x.db", 1, "\\\\server\\share"},
        {"\\\\server\\share", 1, "\\\\server\\share"},
        {"\\voxa\\daten\\", 0, ""},
        {"\\voxa\\daten\\", 1, ""},
        {"..\\lib\\", 0, ""},  // a relative path takes the current directory's drive
        {"daten", 1, ""},
        {"/home/anna/voxa", 0, ""},
        {"", 0, ""},
        {"C:\\voxa\\", 2, ""},
        {"C:\\voxa\\", -1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetPathDrive(QString::fromLatin1(c.path), c.type), QString::fromLatin1(c.expected))
            << c.path << " type " << c.type;
}

// ---- User and host ------------------------------------------------------------

TEST(GetLocalHostAddress, ResolvesTheLoopbackName)
{
    QString host;
    QString error;
    if (GetLocalHostName(host, error))
        GTEST_SKIP() << "no host name here: " << error.toStdString();
    EXPECT_FALSE(host.isEmpty());
    QString address;
    EXPECT_FALSE(GetLocalHostAddress(QStringLiteral("localhost"), address, error));
    EXPECT_EQ(address, QStringLiteral("127.0.0.1"));
}

// ---- General user -------------------------------------------------------------

TEST(GeneralUserCode, HashMatchesOnlyItsCode)
{
    const QString stored = HashGeneralUserCode(QStringLiteral("12345678"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("sha256:")));
    EXPECT_TRUE(MatchesGeneralUserCode(QStringLiteral("12345678"), stored));
    EXPECT_FALSE(MatchesGeneralUserCode(QStringLiteral("12345679"), stored));
    EXPECT_FALSE(MatchesGeneralUserCode(QStringLiteral("1234567"), stored));
    EXPECT_FALSE(MatchesGeneralUserCode(QString(), stored));
    // A fresh salt each time: the same code never gives the same setting.
    EXPECT_NE(stored, HashGeneralUserCode(QStringLiteral("12345678")));
}

TEST(GeneralUserCode, EmptyCodeIsNeverTheGeneralUser)
{
    EXPECT_FALSE(MatchesGeneralUserCode(QString(), HashGeneralUserCode(QString())));
}

TEST(GeneralUserCode, MalformedSettingMeansNoGeneralUser)
{
    const QString good = HashGeneralUserCode(QStringLiteral("12345678"));
    const QStringList parts = good.split(QLatin1Char(':'));
    const QString settings[] = {
        QString(),
        QStringLiteral("12345678"),
        QStringLiteral("md5:") + parts[1] + QLatin1Char(':') + parts[2],
        QStringLiteral("sha256:") + parts[1],
        QStringLiteral("sha256::") + parts[2],
        QStringLiteral("sha256:zz") + parts[1].mid(2) + QLatin1Char(':') + parts[2],
        QStringLiteral("sha256:") + parts[1] + QLatin1Char(':') + parts[2].left(62),
        QStringLiteral("sha256:") + parts[1] + QLatin1Char(':') + parts[2] + QStringLiteral(":x"),
    };
    for (const QString &setting : settings)
        EXPECT_FALSE(MatchesGeneralUserCode(QStringLiteral("12345678"), setting))
            << setting.toStdString();
}

TEST(GeneralUserCode, IsGeneralUserReadsTheInstallationSetting)
{
    TestDir dir;
    const QString withCode = dir.write(
        QStringLiteral("with.conf"),
        "[settings]\ngeneral-user-code=" + HashGeneralUserCode(QStringLiteral("87654321")).toLatin1()
            + "\n");
    const QString without = dir.write(QStringLiteral("without.conf"), "[settings]\nother=1\n");

    {
        const AliasRegistryScope registry(withCode);
        EXPECT_TRUE(IsGeneralUser(QStringLiteral("87654321")));
        EXPECT_FALSE(IsGeneralUser(QStringLiteral("12345678")));
        EXPECT_FALSE(IsGeneralUser(QString()));
    }
    const AliasRegistryScope registry(without);
    EXPECT_FALSE(IsGeneralUser(QStringLiteral("87654321")));
}

// ---- Look record --------------------------------------------------------------

// The inactive background and the frame are the system's button colours:
// before, they were the framework colours GCLBTNFACE and GCLBTNSHADOW, and
// the latter ($000010) drew the frame nearly black.
TEST(GIPImage, StartsWithTheFrameworkColoursOfTheMomentAndTheSystemButtonColours)
{
    const GColor saved[] = {GCLWORKACT, GCLBTNFACE, GCLBTNSHADOW};
    GCLWORKACT = 0x123456;
    GCLBTNFACE = 0x010203;
    GCLBTNSHADOW = 0x040506;
    const GIPImage look;
    GCLWORKACT = saved[0];
    GCLBTNFACE = saved[1];
    GCLBTNSHADOW = saved[2];
    const QPalette system = QGuiApplication::palette();
    EXPECT_EQ(look.ClActive, 0x123456u);
    EXPECT_EQ(ColorToQColor(look.ClInActive).rgb(), system.color(QPalette::Active, QPalette::Button).rgb());
    EXPECT_EQ(look.ClFontActive, GCLFONTINPUTACTIVE);
    EXPECT_EQ(look.ClFontInActive, GCLFONTINPUTINACTIVE);
    EXPECT_EQ(ColorToQColor(look.FrameColor).rgb(), system.color(QPalette::Active, QPalette::Dark).rgb());
    EXPECT_NE(look.FrameColor, 0x000010u);
    EXPECT_FALSE(look.BsActive || look.BsInActive || look.Frame);
    EXPECT_TRUE(look.AutoSelect);
    EXPECT_EQ(look.Num1 + look.Num2 + look.Num3, 0);
}

TEST(GIPImage, CopyImageCopiesEveryValueAndIgnoresNull)
{
    GIPImage source;
    source.ClActive = 1;
    source.ClInActive = 2;
    source.ClFontActive = 3;
    source.ClFontInActive = 4;
    source.BsActive = source.BsInActive = source.Frame = true;
    source.AutoSelect = false;
    source.FrameColor = 5;
    source.Num1 = 6;
    source.Num2 = 7;
    source.Num3 = 8;
    GIPImage target;
    target.CopyImage(&source);
    EXPECT_EQ(target.ClActive, 1u);
    EXPECT_EQ(target.ClInActive, 2u);
    EXPECT_EQ(target.ClFontActive, 3u);
    EXPECT_EQ(target.ClFontInActive, 4u);
    EXPECT_TRUE(target.BsActive && target.BsInActive && target.Frame);
    EXPECT_FALSE(target.AutoSelect);
    EXPECT_EQ(target.FrameColor, 5u);
    EXPECT_EQ(target.Num1, 6);
    EXPECT_EQ(target.Num2, 7);
    EXPECT_EQ(target.Num3, 8);

    target.CopyImage(nullptr);
    EXPECT_EQ(target.ClActive, 1u);
    EXPECT_EQ(target.Num3, 8);
}

TEST(GHLPData, StartsEmpty)
{
    const GHLPData help;
    EXPECT_TRUE(help.HlpList.isEmpty());
    EXPECT_TRUE(help.HlpVerwend.isEmpty() && help.HlpMaster.isEmpty() && help.HlpSlave.isEmpty());
    EXPECT_EQ(help.HlpFldNb, 0);
    EXPECT_EQ(help.HlpConNb, 0);
}

}  // namespace
