// A whole installation from a medium laid out from data/ (the installer's
// lists and texts, the library, the medium's databases), and the update
// tool in the tree it made.

#include "vxa000.h"
#include "vxa001.h"
#include "vxa001info.h"
#include "vxa002.h"

#include "filetree.h"
#include "guiservice.h"
#include "savedframeworkvalues.h"
#include "tempdir.h"
#include "testdatabases.h"
#include "ubasini.h"

#include "platform/os/paths.h"
#include "platform/os/registryfile.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QStandardItem>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

class MediumInstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testUi()->clear();
        const QString data = QStringLiteral(VOXA_DATA_DIR);
        copyTree(data + "/install", medium.path());
        copyTree(data + "/lib", medium.file("lib"));
        copyTree(QStringLiteral(VOXA_MEDIUM_DIR) + "/daten", medium.file("daten"));
        medium.write("bin/mnx000", "program");
        registry = std::make_unique<AliasRegistryScope>(machine.file("aliases.conf"));
        savedDir = QDir::currentPath();
        QDir::setCurrent(medium.path());
    }
    void TearDown() override { QDir::setCurrent(savedDir); }

    QString installed(const QString &relative) const { return machine.file("voxa/" + relative); }

    void install()
    {
        TGVxa001 w;
        w.SetAgreementRunner([](QWidget *, const QString &) { return true; });
        EXPECT_EQ(w.EDTI_Dir->text(), "C:\\voxa");
        w.EDTI_Dir->setText(platform::os::windowsPath(machine.file("voxa")));
        w.EDTI_DirExit();
        w.EDTI_Company->setText("Nordlicht");
        w.Btn_StartClick();
        EXPECT_FALSE(w.Btn_Start->isEnabled());
        ASSERT_NE(w.InfoWindow(), nullptr);
        EXPECT_FALSE(w.InfoWindow()->Text()->toPlainText().isEmpty());
    }

    SavedFrameworkValues savedValues;
    TestDir medium;
    TestDir machine = TestDir::forInstallation();
    std::unique_ptr<AliasRegistryScope> registry;
    QString savedDir;
};

TEST_F(MediumInstallTest, MediumOffersItsModulesInBothLanguages)
{
    for (const QString language : {"00", "01"}) {
        GParams messages;
        ReadMessageFile(".\\", "Inst", language, messages);
        for (const char *id : {"002", "003", "004", "005", "006", "007", "008", "009", "011", "900", "901", "BASE", "DATA"})
            EXPECT_NE(MessageText(messages, id), id) << language.toStdString() << " " << id;
    }
    TGVxa001 w;
    ASSERT_EQ(w.CheckList().rowCount(), 2);
    EXPECT_EQ(w.CheckList().item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(w.CheckList().item(1)->checkState(), Qt::Checked);
    EXPECT_FALSE(w.RE_Info->toPlainText().isEmpty());
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
    QDir().mkpath(QStringLiteral(VOXA_SCREENSHOT_DIR));
    EXPECT_TRUE(w.grab().save(QStringLiteral(VOXA_SCREENSHOT_DIR) + QStringLiteral("/install.png")));
}

TEST_F(MediumInstallTest, InstalledTreeHoldsProgramsLibraryDataAndStarts)
{
    install();
    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << testUi()->messageTexts().join("|").toStdString();
    EXPECT_EQ(content(installed("bin/mnx000")), "program");
    for (const char *file : {"lib/gen000.ggg", "lib/gen006.ggg", "lib/MessagesUpd00.txt", "lib/hlp/fchelp01.rtf",
                             "lib/hlp/zuradov00.hhp", "lib/hlp/zuradov01.hhc", "lib/hlp/D200.html",
                             "daten/UpdCopySelection.txt", "daten/updmodules.txt", "daten/updfiles.txt"})
        EXPECT_TRUE(QFile::exists(installed(file))) << file;
    EXPECT_TRUE(content(installed("daten/System/system.sqlite")).startsWith("SQLite format 3"));
    EXPECT_TRUE(content(installed("daten/appl.sqlite")).startsWith("SQLite format 3"));
    EXPECT_FALSE(QFile::exists(installed("daten/System/appl.sqlite")));

    QDir::setCurrent(installed("bin"));
    SysIniStart(nullptr, "000001");
    EXPECT_FALSE(SysIniTerminateRequested());
    EXPECT_EQ(platform::os::nativePath(platform::os::registry().aliasPath(G_DB_SYS)),
              installed("daten/System/system.sqlite"));
    EXPECT_EQ(platform::os::nativePath(platform::os::registry().aliasPath(G_DB_APPL)), installed("daten/appl.sqlite"));
    EXPECT_EQ(QDir::cleanPath(platform::os::nativePath(G_PATH_ICO)), installed("lib/pictures/icons"));
    EXPECT_TRUE(QFileInfo(platform::os::nativePath(G_PATH_ICO)).isDir());
}

// The installer run again on the tree updates it: new programs, texts and
// pictures come in, what the installation made its own stays.
TEST_F(MediumInstallTest, InstallingOverTheTreeKeepsItsTablesAndConfiguration)
{
    install();
    const QStringList kept = {"daten/System/system.sqlite", "daten/appl.sqlite", "lib/gen000.ggg", "lib/klnDE.txt"};
    for (const QString &file : kept) {
        QFile f(installed(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append)) << file.toStdString();
        f.write("edited in the installation");
    }
    QMap<QString, QByteArray> before;
    for (const QString &file : kept)
        before.insert(file, content(installed(file)));
    medium.write("bin/mnx000", "program 2");
    medium.write("lib/hlp/D200.html", "<p>new help</p>");

    TGVxa001 w;
    w.SetAgreementRunner([](QWidget *, const QString &) {
        ADD_FAILURE() << "an update shows no agreement";
        return true;
    });
    w.EDTI_Dir->setText(platform::os::windowsPath(machine.file("voxa")));
    w.EDTI_DirExit();
    w.EDTI_Company->setText("Nordlicht");
    w.Btn_StartClick();
    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << testUi()->messageTexts().join("|").toStdString();
    EXPECT_EQ(content(installed("bin/mnx000")), "program 2");
    EXPECT_EQ(content(installed("lib/hlp/D200.html")), "<p>new help</p>");
    for (const QString &file : kept)
        EXPECT_TRUE(content(installed(file)) == before.value(file)) << file.toStdString() << " was replaced";
}

TEST_F(MediumInstallTest, UpdateToolOfTheInstalledTreeLoadsItsSelection)
{
    install();
    QDir::setCurrent(installed("bin"));
    TGVxa002 w;
    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << testUi()->messageTexts().join("|").toStdString();
    ASSERT_EQ(w.CBX_Selection->count(), 1);
    EXPECT_EQ(w.EDTI_Dir->text(), "..");
    EXPECT_EQ(w.SourceFolder(), "\\media\\cdrom");
    ASSERT_EQ(w.CheckList().rowCount(), 2);
    EXPECT_NE(w.CheckList().item(0)->text(), "PROGRAMS");
    EXPECT_EQ(w.CheckList().item(1)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(w.RE_Info->toPlainText().isEmpty());
    EXPECT_NE(w.Btn_Start->text(), "005");
    QDir().mkpath(QStringLiteral(VOXA_SCREENSHOT_DIR));
    EXPECT_TRUE(w.grab().save(QStringLiteral(VOXA_SCREENSHOT_DIR) + QStringLiteral("/update.png")));
}

}  // namespace
