// The data-entry program's main window started on an installation tree:
// its two arguments, the start-up it runs itself and its caption.

#include "gdrw.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "gmsgwin.h"
#include "gsoftkey.h"
#include "guiservice.h"
#include "savedframeworkvalues.h"
#include "screenplacement.h"
#include "testinstallation.h"
#include "tgdat_erf.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class DataEntryProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        testUi()->clear();
        m_savedRunner = SetMsgWinRunner([this](GMsgWin &window) {
            questions.append(window.MsgTxt()->Text);
            window.SetMsgResult(1);
        });
    }
    void TearDown() override
    {
        SetMsgWinRunner(m_savedRunner);
        testUi()->clear();
    }

    void addCode(const QString &tab, const QString &argument, const QString &value)
    {
        auto sys = platform::db::Connection::open(installation.file(QStringLiteral("daten/System/system.sqlite")));
        sys->exec(QStringLiteral("INSERT INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES (?, ?, 0, ?)"),
                  {tab, argument, value});
    }

    static QString bar(const TGDAT_ERF &window) { return window.MSG_Zdt()->MessagePanel()->text(); }

    SavedFrameworkValues saved;
    TestInstallation installation;
    QStringList questions;

private:
    GMsgWinRunner m_savedRunner;
};

TEST_F(DataEntryProgram, StartsUpOnItsOwnAndShowsItsCaption)
{
    TGDAT_ERF window(QStringList{});
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    ASSERT_NE(window.DRW(), nullptr);
    EXPECT_TRUE(window.DRW()->Active());
    EXPECT_NE(window.VarServ(), nullptr);
    EXPECT_TRUE(window.IsMainForm());
    EXPECT_FALSE(window.IsModal());
    const QString title = window.windowTitle();
    EXPECT_TRUE(title.startsWith("Datenerfassung")) << title.toStdString();
    EXPECT_TRUE(title.contains(QRegularExpression("Port: [0-9]+"))) << title.toStdString();
    EXPECT_EQ(window.objectName(), "GDAT_ERF");
    EXPECT_EQ(window.SFK_Zdt()->objectName(), "SFK_Zdt");
    EXPECT_EQ(window.MSG_Zdt()->objectName(), "MSG_Zdt");

    // The width never goes below 300.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.resize(120, 400);
    QCoreApplication::processEvents();
    EXPECT_GE(window.width(), 300);
}

// The main window, kept inside the work area, and a data-entry window opened
// from it, centred there, come up on the work area's screen, also when that
// screen does not lie at the desktop's corner (a second run of these tests
// has it left of and above the corner).
TEST_F(DataEntryProgram, ComesUpOnItsScreen)
{
    TGDAT_ERF window(QStringList{});
    EXPECT_TRUE(LiesOnThePrimaryScreen(window));
    const auto embedded = TGDAT_ERF::CreateEmbedded(&window);
    EXPECT_TRUE(LiesOnThePrimaryScreen(*embedded));
}

TEST_F(DataEntryProgram, WithoutArgumentsItResolvesAnEmptyName)
{
    TGDAT_ERF window(QStringList{});
    EXPECT_FALSE(bar(window).contains("Anzahl Parameter")) << bar(window).toStdString();
    EXPECT_TRUE(window.ProgramCode().isEmpty());
    EXPECT_TRUE(window.ProgPar().isEmpty());
    // The empty name finds none, though the medium has program entries.
    EXPECT_EQ(questions, QStringList{"Satz nicht gefunde: PG001 "});
    EXPECT_TRUE(window.DataMode());
    EXPECT_TRUE(window.TableList().isEmpty());
}

TEST_F(DataEntryProgram, AnyOtherCountThanTwoIsShownAndResolvesNothingOfIt)
{
    for (const QStringList &arguments : {QStringList{"ZDT"}, QStringList{"ZDT", "KUNDEN", "X"}}) {
        questions.clear();
        TGDAT_ERF window(arguments);
        EXPECT_EQ(bar(window), QStringLiteral("Anzahl Parameter: %1").arg(arguments.size()));
        EXPECT_TRUE(window.ProgramCode().isEmpty());
        EXPECT_TRUE(window.ProgPar().isEmpty());
        EXPECT_EQ(questions, QStringList{"Satz nicht gefunde: PG001 "});
    }
}

TEST_F(DataEntryProgram, TheTwoArgumentsTogetherNameTheProgramEntry)
{
    addCode(QStringLiteral("PG001"), QStringLiteral("AB"), QStringLiteral("ABFORM"));
    TGDAT_ERF window(QStringList{"A", "B"});
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(window.ProgramCode(), "A");
    EXPECT_EQ(window.ProgPar(), "B");
    EXPECT_EQ(window.FormName(), "ABFORM");
    EXPECT_EQ(bar(window), "Satz nicht gefunde: PP005 ABFORM");
}

TEST_F(DataEntryProgram, WritesItsStartAndEndRecords)
{
    { TGDAT_ERF window(QStringList{}); }
    auto log = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    const auto rows = log->selectAll(QStringLiteral(
        "SELECT LOGNAME, LOGAPPLICATION, LOGTEXT FROM glog001 ORDER BY LOGNR"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), "START");
    EXPECT_EQ(rows[0][1].toString(), "005000");
    EXPECT_EQ(rows[0][2].toString().trimmed(), "Start zdt001");
    EXPECT_EQ(rows[1][0].toString(), "END");
    EXPECT_EQ(rows[1][2].toString().trimmed(), "End zdt001");
}

TEST_F(DataEntryProgram, AMissingConfigurationAsksToEnd)
{
    TestDir empty;
    QDir(empty.path()).mkpath(QStringLiteral("bin"));
    const QString saved = QDir::currentPath();
    QDir::setCurrent(empty.file(QStringLiteral("bin")));
    {
        TGDAT_ERF window(QStringList{"ZDT", "KUNDEN"});
        EXPECT_TRUE(SysIniTerminateRequested());
        EXPECT_TRUE(testUi()->messageTexts().join(' ').contains("ini- File nicht da: "))
            << testUi()->messageTexts().join(' ').toStdString();
        EXPECT_EQ(window.SFK_Zdt(), nullptr);  // nothing more was set up
    }
    QDir::setCurrent(saved);
}

}  // namespace
