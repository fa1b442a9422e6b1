// The table editor's main window starts up on an installation tree.

#include "gdrw.h"
#include "guiservice.h"
#include "testinstallation.h"
#include "tgtabwrk.h"
#include "ubasini.h"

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
                       "$G_MANDANT Demo-Firma\n$G_DB_SYS qkuRtuiqq\n$G_DB_APPL vxadaten\n"
                       "$G_DB_ACT vxadaten\n");
    installation.write(QStringLiteral("lib/gen001.ggg"), "$G_DB_ACT qkuRtuiqq\n$DB_HLP_SQL sql.htm\n");
    TGTabwrk window;
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    EXPECT_EQ(G_DB_ACT, "qkuRtuiqq");
    EXPECT_EQ(DB_HLP_SQL, "sql.htm");
    EXPECT_TRUE(window.windowTitle().contains("Demo-Firma"));
    ASSERT_TRUE(window.DRW()->Active());
    EXPECT_EQ(window.DRW()->GetMsgText(QStringLiteral("M000000001")).isEmpty(), false);
}

TEST_F(TabwrkWindow, TheDemoConfigurationStartsWithoutMessages)
{
    TestInstallation installation;
    TGTabwrk window;
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    EXPECT_EQ(G_DB_SYS, "qkuRtuiqq");
    EXPECT_TRUE(window.DRW()->Active());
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
