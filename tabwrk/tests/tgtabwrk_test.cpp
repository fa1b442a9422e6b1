// The table editor's main window starts up on an installation tree.

#include "guiservice.h"
#include "tempdir.h"
#include "tgtabwrk.h"
#include "ubasini.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class TabwrkWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        saved = QDir::currentPath();
        QDir::setCurrent(root.file(QStringLiteral("bin")));
        testUi()->clear();
    }
    void TearDown() override { QDir::setCurrent(saved); }

    TestDir root;
    QString saved;
};

TEST_F(TabwrkWindow, ReadsItsModuleGroupAndShowsTheClientInItsCaption)
{
    root.write(QStringLiteral("lib/genere.ggg"), "$G_MANDANT Demo-Firma\n$G_DB_ACT vxadaten\n");
    root.write(QStringLiteral("lib/gen001.ggg"), "$G_DB_ACT qkuRtuiqq\n$DB_HLP_SQL sql.htm\n");
    TGTabwrk window;
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
    EXPECT_EQ(G_DB_ACT, "qkuRtuiqq");
    EXPECT_EQ(DB_HLP_SQL, "sql.htm");
    EXPECT_TRUE(window.windowTitle().contains("Demo-Firma"));
}

TEST_F(TabwrkWindow, MissingConfigurationAsksToEnd)
{
    TGTabwrk window;
    EXPECT_TRUE(SysIniTerminateRequested());
    EXPECT_EQ(testUi()->messageTexts().size(), 2);
}

}  // namespace
