// The table editor's main window starts up on an installation tree.

#include "gdrw.h"
#include "gmessagebar.h"
#include "gsoftkey.h"
#include "guiservice.h"
#include "screenplacement.h"
#include "testinstallation.h"
#include "tgtabwrk.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TabwrkWindow : public ::testing::Test {
protected:
    void SetUp() override { testUi()->clear(); }
};

TEST_F(TabwrkWindow, StartsOnTheInstallationAndOpensItsAliases)
{
    TestInstallation installation;
    installation.write(QStringLiteral("lib/genere.ggg"),
                       "$G_LANGUAGE 00\n$G_MANDANT Demo-Firma\n$G_DB_SYS qkuRtuiqq\n$G_DB_APPL vxadaten\n"
                       "$G_DB_ACT vxadaten\n$G_SOFT_COUNT 12\n");
    installation.write(QStringLiteral("lib/gen001.ggg"), "$G_DB_ACT qkuRtuiqq\n$DB_HLP_SQL sql.htm\n");
    TGTabwrk window;
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    EXPECT_EQ(G_DB_ACT, "qkuRtuiqq");
    EXPECT_EQ(DB_HLP_SQL, "sql.htm");
    ASSERT_TRUE(window.DRW()->Active());
    const QString title = window.windowTitle();
    EXPECT_TRUE(title.startsWith("Tabellen-Editor")) << title.toStdString();
    EXPECT_TRUE(title.contains("Demo-Firma")) << title.toStdString();
    EXPECT_TRUE(title.contains(QRegularExpression("Port: [0-9]+"))) << title.toStdString();
    EXPECT_EQ(G_PORT.size(), 4);
}

// Centred in the work area of its screen, also when that screen does not lie
// at the desktop's corner (a second run of these tests has it left of and
// above the corner).
TEST_F(TabwrkWindow, ComesUpOnItsScreen)
{
    TestInstallation installation;
    const TGTabwrk window;
    EXPECT_TRUE(LiesOnThePrimaryScreen(window));
}

// The argument list lies under the four inputs and fills the rest of the
// left panel, however high the window is: none of it is cut off at the
// panel's edge, and no room is left empty below it.
TEST_F(TabwrkWindow, TheArgumentListFillsTheLeftPanelBelowTheInputs)
{
    TestInstallation installation;
    TGTabwrk window;
    window.show();
    QWidget *list = window.findChild<QWidget *>(QStringLiteral("LBox_Arg"));
    ASSERT_NE(list, nullptr);
    QWidget *panel = list->parentWidget();
    for (int height : {500, 800, 1100}) {
        window.resize(1240, height);
        QCoreApplication::processEvents();
        EXPECT_GT(list->y(), window.findChild<QWidget *>(QStringLiteral("EDTI_TabArg"))->geometry().bottom()) << height;
        EXPECT_EQ(list->geometry().bottom(), panel->height() - 1) << height;
        EXPECT_EQ(list->width(), panel->width()) << height;
    }
}

TEST_F(TabwrkWindow, ShowsItsSoftKeysMessageBarAndClock)
{
    TestInstallation installation;
    platform::os::FixedClock clock(QDateTime(QDate(2026, 12, 24), QTime(9, 41, 7)));
    TGTabwrk window;
    ASSERT_EQ(testUi()->messageTexts(), QStringList());

    GSoftkey *keys = window.Softkeys();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->SoftAct(), "TABWR01");
    EXPECT_EQ(keys->Level(), 0);
    ASSERT_FALSE(keys->SKeyCaption().isEmpty());
    EXPECT_FALSE(keys->SKeyCaption().first().trimmed().isEmpty());

    GMessageBar *bar = window.MessageBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->MessagePanel()->text().contains("24")) << bar->MessagePanel()->text().toStdString();
    bar->UpdateClock();
    EXPECT_TRUE(bar->ClockPanel()->text().contains("09:41")) << bar->ClockPanel()->text().toStdString();

    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A picture of the window for a person to look at.
    QDir().mkpath(QStringLiteral(VOXA_SCREENSHOT_DIR));
    EXPECT_TRUE(window.grab().save(QStringLiteral(VOXA_SCREENSHOT_DIR) + QStringLiteral("/tabwrk.png")));

    // F12 lies on ARWNXT: the next level of the set.
    QTest::keyClick(&window, Qt::Key_F12);
    EXPECT_EQ(keys->Level(), 1);

}

TEST_F(TabwrkWindow, WritesItsStartAndEndRecords)
{
    TestInstallation installation;
    { TGTabwrk window; }
    auto log = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    const auto rows = log->selectAll(
        QStringLiteral("SELECT \"LOGNAME\", \"LOGAPPLICATION\", \"LOGCOMPONENT\", \"LOGTEXT\" FROM \"glog001\" "
                       "ORDER BY \"LOGNR\""));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), "START");
    EXPECT_EQ(rows[0][1].toString(), "001001");
    EXPECT_EQ(rows[0][2].toString(), "TGTabwrk.FormCreate");
    EXPECT_EQ(rows[0][3].toString().trimmed(), "Start qtb000");
    EXPECT_EQ(rows[1][0].toString(), "END");
    EXPECT_EQ(rows[1][3].toString().trimmed(), "End qtb000");
}

TEST_F(TabwrkWindow, MissingConfigurationAsksToEnd)
{
    TestDir empty;
    QDir(empty.path()).mkpath(QStringLiteral("bin"));
    const QString saved = QDir::currentPath();
    QDir::setCurrent(empty.file(QStringLiteral("bin")));
    {
        TGTabwrk window;
        EXPECT_TRUE(SysIniTerminateRequested());
        EXPECT_EQ(testUi()->messageTexts().size(), 2);
    }
    QDir::setCurrent(saved);
}

}  // namespace
