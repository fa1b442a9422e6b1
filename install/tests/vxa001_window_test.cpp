// The installer's window over an installation medium laid out in a
// temporary directory (the current directory while a test runs), installing
// into a folder without drive, as on Linux.

#include "vxa001.h"
#include "vxa001info.h"
#include "vxa001lic.h"
#include "vxa001setup.h"

#include "gerrors.h"
#include "buttonwatchingui.h"
#include "gexceptionhandler.h"
#include "guiservice.h"
#include "savedframeworkvalues.h"
#include "screenplacement.h"
#include "tempdir.h"
#include "testdatabases.h"
#include "ubasdt01.h"
#include "ubasini.h"

#include "platform/os/paths.h"
#include "platform/os/registryfile.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItem>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

QByteArray content(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray dataFile(const QString &relative)
{
    return content(QStringLiteral(VOXA_DATA_DIR) + QLatin1Char('/') + relative);
}

const QByteArray messages = "000=Voxa\n002=Installationsverzeichnis\n003=Module\n004=Auswahl\n005=Start\n"
                            "006=Abbruch\n007=Bereit\n008=Fertig\n009=Firma\n011=Bitte Firmennamen eingeben\n"
                            "900=Neuinstallation\n901=Update\nBASE=Grundprogramme\n";

class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testUi()->clear();
        medium.write("MessagesInst00.txt", messages);
        medium.write("MessagesInst01.txt", messages);
        medium.write("modules.txt", "[INIT]\nGRUPPEONDIR=0\nPATHDESTINATION=" + target().toUtf8()
                                        + "\n[BASE]\nTEXTID=1\nprogs=1\nconfig=1\n[DATA]\nACTIVE=0\ndata=1\n");
        medium.write("modulesall.txt", "[progs]\nComment=Die Programme\nDIR=.\\bin\nprog=.\\bin\n"
                                       "[config]\nDIR=.\\lib\n*.*=.\\lib\n"
                                       "[data]\nDIR=.\\daten\n*.*=.\\daten\n");
        medium.write("modulesupd.txt", "[progs]\nComment=Neue Programme\nDIR=.\\bin\nprog=.\\bin\n");
        medium.write("bin/prog", "program");
        medium.write("lib/genere.ggg", dataFile("lib/genere.ggg"));
        medium.write("lib/gen000.ggg", dataFile("lib/gen000.ggg"));
        for (const char *language : {"00", "01"}) {
            medium.write(QStringLiteral("lib/hlp/voxastart%1.rtf").arg(language), "{\\rtf1 Willkommen bei Voxa}");
            medium.write(QStringLiteral("lib/hlp/agreement%1.rtf").arg(language), "{\\rtf1 Bedingungen}");
        }
        medium.write("daten/appl.sqlite", "data");
        machine.write("aliases.conf", "# empty\n");
        registry = std::make_unique<AliasRegistryScope>(machine.file("aliases.conf"));
        savedDir = QDir::currentPath();
        QDir::setCurrent(medium.path());
    }
    void TearDown() override { QDir::setCurrent(savedDir); }

    // The installation folder, in the suite's form without drive.
    QString target() const { return platform::os::windowsPath(machine.file("suite")); }
    QString installed(const QString &relative) const { return machine.file("suite/" + relative); }

    std::unique_ptr<TGVxa001> window(const QString &code = QString())
    {
        auto w = std::make_unique<TGVxa001>(code);
        w->SetAgreementRunner([this](QWidget *, const QString &) {
            ++agreementShown;
            return accept;
        });
        w->show();
        return w;
    }

    QStringList shown() const { return testUi()->messageTexts(); }

    TestDir medium = TestDir::forInstallation();  // the current directory, below which a relative folder goes
    TestDir machine = TestDir::forInstallation();
    std::unique_ptr<AliasRegistryScope> registry;
    SavedFrameworkValues savedValues;
    QString savedDir;
    int agreementShown = 0;
    bool accept = true;
};

TEST_F(InstallerTest, CreationReadsMessagesAndListsOfTheMedium)
{
    auto w = window();
    EXPECT_EQ(w->windowTitle(), "GVxa001");
    EXPECT_EQ(w->size(), QSize(695, 516));
    EXPECT_EQ(w->Label1->text(), "Neuinstallation");
    EXPECT_EQ(w->Lbl_Company->text(), "Firma");
    EXPECT_EQ(w->Lbl_Dir->text(), "Installationsverzeichnis");
    EXPECT_EQ(w->Lbl_Selection->text(), "Module");
    EXPECT_EQ(w->Btn_Dir->text(), "Auswahl");
    EXPECT_EQ(w->Btn_Start->text(), "Start");
    EXPECT_EQ(w->Btn_Cancel->text(), "Abbruch");
    EXPECT_EQ(w->Lbl_Info->text(), "");
    EXPECT_FALSE(w->Image1->pixmap().isNull());
    EXPECT_EQ(w->EDTI_Dir->text(), target());
    EXPECT_FALSE(w->UpdateMode());
    EXPECT_FALSE(w->GroupFolder());
    ASSERT_EQ(w->CheckList().rowCount(), 2);
    EXPECT_EQ(w->CheckList().item(0)->text(), "Grundprogramme");
    EXPECT_EQ(w->CheckList().item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(w->CheckList().item(1)->text(), "DATA");
    EXPECT_EQ(w->CheckList().item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w->RE_Info->toPlainText(), "Die Programme");
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(InstallerTest, NewInstallationCopiesWritesTheConfigurationAndCreatesTheAliases)
{
    auto w = window();
    w->EDTI_Company->setText("Nordlicht");
    w->Btn_StartClick();

    EXPECT_EQ(agreementShown, 1);
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(content(installed("bin/prog")), "program");
    EXPECT_TRUE(QFile::exists(installed("lib/gen000.ggg")));
    EXPECT_FALSE(QFile::exists(installed("daten/appl.sqlite")));  // DATA was not ticked
    const QByteArray config = content(installed("lib/genere.ggg"));
    EXPECT_TRUE(config.contains("$G_COMPANY     Nordlicht             # User oder Firmenname \r\n"));
    EXPECT_TRUE(config.contains("$G_PATH_WORK     " + target().toUtf8() + "\\daten\\         # Arbeitsverzeichnis \r\n"));
    EXPECT_TRUE(config.contains("$G_LANGUAGE     " + w->Language().toUtf8() + "             # Sprachkz \r\n"));

    const platform::os::RegistryFile aliases = platform::os::RegistryFile::load(machine.file("aliases.conf"));
    EXPECT_EQ(platform::os::nativePath(aliases.aliases.value("qkuRtuiqq")), installed("daten/System/system.sqlite"));
    EXPECT_EQ(platform::os::nativePath(aliases.aliases.value("vxadaten")), installed("daten/appl.sqlite"));
    EXPECT_FALSE(aliases.settings.contains("general-user-code"));

    EXPECT_EQ(w->Lbl_Info->text(), "Fertig");
    EXPECT_FALSE(w->Btn_Start->isEnabled());
    ASSERT_NE(w->InfoWindow(), nullptr);
    EXPECT_TRUE(w->InfoWindow()->isVisible());
    EXPECT_EQ(w->InfoWindow()->windowTitle(), "Information");
    EXPECT_EQ(w->InfoWindow()->CloseButton()->text(), "Ok");
    EXPECT_EQ(w->InfoWindow()->size(), QSize(480, 400));
    EXPECT_TRUE(w->InfoWindow()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->InfoWindow()->Text()->toPlainText(), "Willkommen bei Voxa");
    w->InfoWindow()->CloseButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->InfoWindow(), nullptr);
}

// A company name copied from a letter comes with the line's break: it is
// installed on one line, as a typed name is.
TEST_F(InstallerTest, PastedCompanyWithItsLineBreakIsInstalledOnOneLine)
{
    auto w = window();
    QGuiApplication::clipboard()->setText(QStringLiteral("Nordlicht\r\n"));
    w->EDTI_Company->paste();
    w->Btn_StartClick();

    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_TRUE(content(installed("lib/genere.ggg")).contains("$G_COMPANY     Nordlicht              # User oder Firmenname \r\n"));
    EXPECT_TRUE(QFile::exists(installed("lib/gen000.ggg")));
    EXPECT_EQ(w->Lbl_Info->text(), "Fertig");
}

// The agreement and information windows come up on the screen whose work
// area centres them, also when that screen does not lie at the desktop's
// corner (a second run of these tests has it left of and above the corner).
TEST(InstallerWindows, ComeUpOnItsScreen)
{
    const TestDir dir;
    const QString text = dir.write(QStringLiteral("text.txt"), "Willkommen");
    vxa001::GInfoShowWin info;
    info.ShowInfo(text);
    EXPECT_TRUE(LiesOnThePrimaryScreen(info));
    TVxa001licf agreement;
    agreement.LoadAgreement(text);
    EXPECT_TRUE(LiesOnThePrimaryScreen(agreement));
}

TEST_F(InstallerTest, InstalledTreeStartsWithItsPathsAndGeneralUser)
{
    {
        auto w = window("24681357");
        w->EDTI_Company->setText("Nordlicht");
        w->Btn_StartClick();
        ASSERT_FALSE(w->Btn_Start->isEnabled());
    }
    EXPECT_FALSE(content(machine.file("aliases.conf")).contains("24681357"));
    EXPECT_FALSE(content(installed("lib/genere.ggg")).contains("24681357"));

    QDir().mkpath(installed("bin"));
    QDir::setCurrent(installed("bin"));
    SysIniStart(nullptr, "000001");
    EXPECT_FALSE(SysIniTerminateRequested());
    EXPECT_EQ(QDir::cleanPath(platform::os::nativePath(G_PATH_LOCAL)), machine.file("suite"));
    EXPECT_EQ(QDir::cleanPath(platform::os::nativePath(G_PATH_WORK)), installed("daten"));
    EXPECT_EQ(QDir::cleanPath(platform::os::nativePath(G_PATH_APPL)), installed("bin"));
    EXPECT_EQ(platform::os::nativePath(platform::os::registry().aliasPath(G_DB_APPL)), installed("daten/appl.sqlite"));
    EXPECT_TRUE(IsGeneralUser("24681357"));
    EXPECT_FALSE(IsGeneralUser("0"));
}

TEST_F(InstallerTest, FolderTheConfigurationCannotNameIsRefusedBeforeAnythingIsCopied)
{
    // Before, the tree was copied and reported finished, and its programs
    // started with the paths cut at the blank, or empty after the "#".
    const struct {
        const char *folder;
        bool update;
    } cases[] = {
        {"Mein Ordner/voxa", false},
        {"a#b/voxa", false},
        {"a$HOME$x/voxa", false},
        {"q\"d/voxa", false},
        {"alt mit Blank", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        testUi()->clear();
        const QString folder = machine.file(QString::fromUtf8(c.folder));
        if (c.update)
            machine.write(QString::fromUtf8(c.folder) + "/lib/genere.ggg", "$G_COMPANY     Alt\n");
        const QStringList before = QDir(machine.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        auto w = window();
        w->EDTI_Dir->setText(platform::os::windowsPath(folder));
        w->EDTI_Company->setText("Nordlicht");
        w->Btn_StartClick();

        ASSERT_EQ(shown().size(), 1);
        EXPECT_TRUE(shown().first().contains(platform::os::windowsPath(folder)));
        EXPECT_TRUE(shown().first().contains(InLanguage("nichts kopiert", "Nothing was copied")));
        EXPECT_EQ(QDir(machine.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        EXPECT_FALSE(QFile::exists(folder + "/bin/prog"));
        EXPECT_EQ(content(machine.file("aliases.conf")), "# empty\n");
        EXPECT_TRUE(w->Btn_Start->isEnabled());
        EXPECT_EQ(w->InfoWindow(), nullptr);
        if (c.update) {
            EXPECT_EQ(content(folder + "/lib/genere.ggg"), "$G_COMPANY     Alt\n");
        }
    }
}

TEST_F(InstallerTest, FolderWithUmlautsIsInstalledAndStartsWithItsPaths)
{
    const QString folder = machine.file(QStringLiteral("Übergröße/voxa"));
    {
        auto w = window();
        w->EDTI_Dir->setText(platform::os::windowsPath(folder));
        w->EDTI_Company->setText("Nordlicht");
        w->Btn_StartClick();
        EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
        EXPECT_FALSE(w->Btn_Start->isEnabled());
    }
    QDir::setCurrent(folder + "/bin");
    SysIniStart(nullptr, "000001");
    EXPECT_FALSE(SysIniTerminateRequested());
    EXPECT_EQ(QDir::cleanPath(platform::os::nativePath(G_PATH_WORK)), folder + "/daten");
    EXPECT_EQ(QDir::cleanPath(platform::os::nativePath(G_PATH_APPL)), folder + "/bin");
}

TEST_F(InstallerTest, RefusedAgreementInstallsNothingAndLeavesTheWindowOpen)
{
    accept = false;
    auto w = window();
    w->EDTI_Company->setText("Nordlicht");
    w->Btn_StartClick();
    EXPECT_EQ(agreementShown, 1);
    EXPECT_FALSE(QFile::exists(installed("")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Btn_Start->isEnabled());
    EXPECT_EQ(content(machine.file("aliases.conf")), "# empty\n");
    EXPECT_EQ(w->InfoWindow(), nullptr);
}

// An agreement text that cannot be read is said by the text-file error and
// ends the Start; the installer comes back instead of staying hidden.
TEST_F(InstallerTest, AnUnreadableAgreementLeavesTheWindowOpen)
{
    for (const char *language : {"00", "01"})
        QFile::remove(medium.file(QStringLiteral("lib/hlp/agreement%1.rtf").arg(language)));
    auto w = window();
    w->SetAgreementRunner(RunAgreement);
    w->EDTI_Company->setText("Nordlicht");
    EXPECT_THROW(w->Btn_StartClick(), GAbort);
    ASSERT_EQ(shown().size(), 1) << shown().join('|').toStdString();
    EXPECT_TRUE(shown().first().contains("agreement")) << shown().first().toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Btn_Start->isEnabled());
    EXPECT_FALSE(QFile::exists(installed("")));
}

TEST_F(InstallerTest, MissingCompanyShowsMessage011InRedAndInstallsNothing)
{
    auto w = window();
    w->EDTI_Company->setText("   ");
    w->Btn_StartClick();
    EXPECT_EQ(w->Lbl_Info->text(), "Bitte Firmennamen eingeben");
    EXPECT_EQ(w->Lbl_Info->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(QFile::exists(installed("")));
    EXPECT_TRUE(w->Btn_Start->isEnabled());

    // Given then, the next Start installs and the line turns black again.
    w->EDTI_Company->setText("Nordlicht");
    w->Btn_StartClick();
    EXPECT_EQ(w->Lbl_Info->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_TRUE(QFile::exists(installed("bin/prog")));
}

TEST_F(InstallerTest, ExistingFolderIsAnUpdateWithoutAgreement)
{
    machine.write("suite/lib/genere.ggg", "$G_COMPANY     Alt\n$G_DB_SYS     qkuRtuiqq\n");
    auto w = window();
    EXPECT_TRUE(w->UpdateMode());
    EXPECT_EQ(w->Label1->text(), "Update");
    EXPECT_EQ(w->RE_Info->toPlainText(), "Neue Programme");
    w->EDTI_Company->setText("Nordlicht");
    w->Btn_StartClick();
    EXPECT_EQ(agreementShown, 0);
    EXPECT_EQ(content(installed("bin/prog")), "program");
    EXPECT_FALSE(QFile::exists(installed("lib/gen000.ggg")));  // not in the update's file list
    EXPECT_EQ(content(installed("lib/genere.ggg")),
              "$G_COMPANY     Nordlicht             # User oder Firmenname \r\n$G_DB_SYS     qkuRtuiqq\r\n");
    EXPECT_FALSE(w->Btn_Start->isEnabled());
}

TEST_F(InstallerTest, LeavingTheFolderFieldSwitchesTheFileListButKeepsTheCheckList)
{
    auto w = window();
    w->CheckList().item(0)->setCheckState(Qt::Unchecked);
    QDir().mkpath(installed(""));
    w->EDTI_DirExit();
    EXPECT_TRUE(w->UpdateMode());
    EXPECT_EQ(w->Label1->text(), "Update");
    ASSERT_GE(w->FileList().Count(), 1);
    EXPECT_EQ(w->FileList().Items(0)->Value.toString(), "Neue Programme");
    EXPECT_EQ(w->CheckList().item(0)->checkState(), Qt::Unchecked);

    w->EDTI_Dir->setText(target() + "\\neu");
    w->EDTI_DirExit();
    EXPECT_FALSE(w->UpdateMode());
    EXPECT_EQ(w->Label1->text(), "Neuinstallation");
    EXPECT_EQ(w->FileList().Items(0)->Value.toString(), "Die Programme");
}

TEST_F(InstallerTest, DestroyingTheWindowWithTheFocusInTheFolderFieldRunsNoFolderHandler)
{
    // Destroying a shown window takes the focus from the folder field. The
    // field's handler must not run then: the window's own parts are already
    // gone. The folder names an installation, so the handler would switch
    // the mode and read the other file list.
    auto w = window();
    QApplication::setActiveWindow(w.get());
    w->EDTI_Dir->setFocus();
    ASSERT_TRUE(w->EDTI_Dir->hasFocus());
    QDir().mkpath(installed(""));
    w->EDTI_Dir->setText(target());
    w.reset();
    EXPECT_EQ(shown(), QStringList());
}

TEST_F(InstallerTest, FolderChoiceGivesTheSuiteFolderAndItsMode)
{
    auto w = window();
    testUi()->answerFile("D:\\Apps");
    w->Btn_DirClick();
    EXPECT_EQ(w->EDTI_Dir->text(), "D:\\Apps\\Voxa");
    ASSERT_EQ(testUi()->requests().size(), 1);
    EXPECT_EQ(testUi()->requests().first().kind, GUiRequest::Folder);
    EXPECT_EQ(testUi()->requests().first().text, "Auswahl Installationsverzeichnis");

    // A cancelled dialog leaves the field.
    w->Btn_DirClick();
    EXPECT_EQ(w->EDTI_Dir->text(), "D:\\Apps\\Voxa");

    // Choosing the folder of an installation makes the run an update at once.
    QDir().mkpath(machine.file("Voxa"));
    testUi()->answerFile(machine.path());
    w->Btn_DirClick();
    EXPECT_EQ(w->EDTI_Dir->text(), platform::os::windowsPath(machine.file("Voxa")));
    EXPECT_TRUE(w->UpdateMode());
    EXPECT_EQ(w->Label1->text(), "Update");
}

// A chosen folder whose name holds "\" cannot be named in the suite's form.
// Before, its "\" became a separator, and the tree went to another folder
// ("back" with "slash" below it) while the run reported it installed.
TEST_F(InstallerTest, ChosenFolderWithABackslashIsRefused)
{
    auto w = window();
    w->EDTI_Dir->setText("D:\\Apps\\Voxa");
    const QString chosen = machine.file("back\\slash");
    QDir().mkpath(chosen);
    testUi()->answerFile(chosen);
    w->Btn_DirClick();
    EXPECT_EQ(w->EDTI_Dir->text(), "D:\\Apps\\Voxa");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().contains(chosen));
}

TEST_F(InstallerTest, RelativeFolderIsInstalledBelowTheCurrentDirectoryAndNamedSo)
{
    auto w = window();
    w->EDTI_Dir->setText("neu\\");
    w->EDTI_Company->setText("Nordlicht");
    w->Btn_StartClick();
    const QString folder = platform::os::windowsPath(medium.file("neu"));
    EXPECT_EQ(w->EDTI_Dir->text(), folder);
    EXPECT_EQ(content(medium.file("neu/bin/prog")), "program");
    EXPECT_TRUE(content(medium.file("neu/lib/genere.ggg")).contains("$G_PATH_LOCAL     " + folder.toUtf8() + "\\ "));
    EXPECT_EQ(platform::os::nativePath(platform::os::RegistryFile::load(machine.file("aliases.conf")).aliases.value("vxadaten")),
              medium.file("neu/daten/appl.sqlite"));
}

TEST_F(InstallerTest, EmptyFolderCopiesAndWritesNothing)
{
    auto w = window();
    w->EDTI_Company->setText("Nordlicht");
    w->EDTI_Dir->setText("  ");
    w->Btn_StartClick();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().contains(InLanguage("nichts kopiert", "nothing was copied")));
    EXPECT_TRUE(w->Btn_Start->isEnabled());
    EXPECT_EQ(content(machine.file("aliases.conf")), "# empty\n");
    EXPECT_EQ(w->InfoWindow(), nullptr);
}

TEST_F(InstallerTest, ConfigurationMissingFromTheCopyStopsTheRunBeforeTheAliases)
{
    QFile::remove(medium.file("lib/genere.ggg"));
    auto w = window();
    w->EDTI_Company->setText("Nordlicht");
    EXPECT_THROW(w->Btn_StartClick(), GAbort);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().contains("genere.ggg"));
    EXPECT_EQ(content(machine.file("aliases.conf")), "# empty\n");
    // Start is given back, so the run can be made again after the cause is mended.
    EXPECT_TRUE(w->Btn_Start->isEnabled());
}

// A new installation stopped halfway left a folder that the next run took
// for an installation to update: the update's file list never brought the
// configuration files and databases, so the next run failed on the missing
// configuration file, or said it had finished with aliases naming databases
// that were not there.
TEST_F(InstallerTest, NewInstallationStoppedHalfwayIsInstalledAnewByTheNextRun)
{
    medium.write("modules.txt", "[INIT]\nGRUPPEONDIR=0\nPATHDESTINATION=" + target().toUtf8()
                                    + "\n[BASE]\nprogs=1\nconfig=1\n[DATA]\ndata=1\n");
    struct Stop {
        const char *what;
        std::function<void(ButtonWatchingUi &)> before;  // makes the first run stop
        std::function<void(ButtonWatchingUi &)> mend;    // takes the cause away
    };
    const Stop stops[] = {
        {"the configuration file cannot be read",
         [this](ButtonWatchingUi &) {
             QFile::rename(medium.file("lib/genere.ggg"), medium.file("genere.away"));
         },
         [this](ButtonWatchingUi &) {
             QFile::rename(medium.file("genere.away"), medium.file("lib/genere.ggg"));
         }},
        // The exception at the copy's message stands for the program killed
        // in the middle of the copy.
        {"killed during the copy",
         [this](ButtonWatchingUi &ui) {
             medium.write("modulesall.txt", "[progs]\nDIR=.\\bin\nprog=.\\bin\n[config]\nDIR=.\\lib\n"
                                            "late.txt=.\\lib\n*.*=.\\lib\n[data]\nDIR=.\\daten\n*.*=.\\daten\n");
             ui.atMessage = [] { throw std::runtime_error("killed"); };
         },
         [this](ButtonWatchingUi &ui) {
             medium.write("lib/late.txt", "late");
             ui.atMessage = nullptr;
         }},
    };
    for (const Stop &stop : stops) {
        SCOPED_TRACE(stop.what);
        QDir(installed("")).removeRecursively();
        WatchingUiScope ui;
        stop.before(*ui.watching);
        {
            auto w = window();
            w->EDTI_Company->setText("Nordlicht");
            EXPECT_ANY_THROW(w->Btn_StartClick());
        }
        ASSERT_TRUE(QFileInfo(installed("bin")).isDir());
        EXPECT_EQ(content(machine.file("aliases.conf")), "# empty\n");
        stop.mend(*ui.watching);
        ui.watching->clear();

        auto w = window();
        EXPECT_FALSE(w->UpdateMode());
        w->EDTI_Company->setText("Nordlicht");
        w->Btn_StartClick();
        EXPECT_EQ(ui.watching->messageTexts(), QStringList());
        EXPECT_EQ(content(installed("daten/appl.sqlite")), "data");
        EXPECT_TRUE(content(installed("lib/genere.ggg")).contains("$G_COMPANY     Nordlicht "));
        EXPECT_EQ(platform::os::nativePath(
                      platform::os::RegistryFile::load(machine.file("aliases.conf")).aliases.value("vxadaten")),
                  installed("daten/appl.sqlite"));
        EXPECT_EQ(w->Lbl_Info->text(), "Fertig");
        // Finished now: the folder is an installation to update.
        EXPECT_TRUE(IsUpdateFolder(target()));
        machine.write("aliases.conf", "# empty\n");
    }
}

// A run that missed a file or could not write the aliases ends, but not as
// finished: the status line says in red what is missing, and the folder
// stays a new installation for the next run, which installs it whole.
TEST_F(InstallerTest, RunThatMissedAFileOrTheAliasesIsIncompleteAndInstalledAnew)
{
    struct Failure {
        const char *what;
        const char *german;
        const char *english;
        std::function<void()> before;  // makes the first run miss something
        std::function<void()> mend;    // takes the cause away
    };
    const Failure failures[] = {
        {"a file cannot be copied", "Installation unvollständig: 1 Datei(en) nicht kopiert",
         "Installation incomplete: 1 file(s) not copied",
         [this] { QFile::rename(medium.file("bin/prog"), medium.file("prog.away")); },
         [this] { QFile::rename(medium.file("prog.away"), medium.file("bin/prog")); }},
        {"the aliases cannot be written", "Installation unvollständig: die Datenbank-Aliase nicht geschrieben",
         "Installation incomplete: the database aliases not written",
         [this] {
             QFile::remove(machine.file("aliases.conf"));
             QDir().mkpath(machine.file("aliases.conf"));
         },
         [this] {
             QDir().rmdir(machine.file("aliases.conf"));
             machine.write("aliases.conf", "# empty\n");
         }},
    };
    for (const Failure &failure : failures) {
        SCOPED_TRACE(failure.what);
        QDir(installed("")).removeRecursively();
        testUi()->clear();
        failure.before();
        {
            auto w = window();
            w->EDTI_Company->setText("Nordlicht");
            w->Btn_StartClick();
            EXPECT_EQ(shown().size(), 1);
            EXPECT_EQ(w->Lbl_Info->text(), w->Language() == "01" ? failure.english : failure.german);
            EXPECT_EQ(w->Lbl_Info->palette().color(QPalette::WindowText), QColor(Qt::red));
            EXPECT_FALSE(w->Btn_Start->isEnabled());
            EXPECT_NE(w->InfoWindow(), nullptr);
            EXPECT_TRUE(content(installed("lib/genere.ggg")).contains("Nordlicht"));
        }
        EXPECT_FALSE(IsUpdateFolder(target()));
        failure.mend();
        testUi()->clear();

        auto w = window();
        EXPECT_FALSE(w->UpdateMode());
        w->EDTI_Company->setText("Nordlicht");
        w->Btn_StartClick();
        EXPECT_EQ(shown(), QStringList());
        EXPECT_EQ(content(installed("bin/prog")), "program");
        EXPECT_EQ(w->Lbl_Info->text(), "Fertig");
        EXPECT_TRUE(IsUpdateFolder(target()));
        machine.write("aliases.conf", "# empty\n");
    }
}

TEST_F(InstallerTest, CancelDuringTheCopyStopsTheRunAndLeavesAFolderToInstallAnew)
{
    // The message of a file that cannot be copied comes while the copy runs;
    // the user presses Cancel then.
    medium.write("modulesall.txt", "[progs]\nDIR=.\\bin\nmissing.bin=.\\bin\nprog=.\\bin\n"
                                   "[config]\nDIR=.\\lib\n*.*=.\\lib\n");
    WatchingUiScope ui;
    auto w = window();
    ui.watching->atMessage = [&w] { w->Btn_Cancel->click(); };
    w->EDTI_Company->setText("Nordlicht");
    w->Btn_StartClick();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(content(installed("bin/prog")), "<missing>");
    EXPECT_FALSE(QFile::exists(installed("lib/genere.ggg")));
    EXPECT_EQ(content(machine.file("aliases.conf")), "# empty\n");
    EXPECT_EQ(w->InfoWindow(), nullptr);
    EXPECT_FALSE(IsUpdateFolder(target()));

    ui.watching->atMessage = nullptr;
    medium.write("bin/missing.bin", "found");
    auto again = window();
    EXPECT_FALSE(again->UpdateMode());
    again->EDTI_Company->setText("Nordlicht");
    again->Btn_StartClick();
    EXPECT_EQ(content(installed("bin/prog")), "program");
    EXPECT_TRUE(content(installed("lib/genere.ggg")).contains("$G_COMPANY     Nordlicht "));
    EXPECT_TRUE(IsUpdateFolder(target()));
}

TEST_F(InstallerTest, StartIsOffWhileTheCopyRunsAndAFailedFileDoesNotStopIt)
{
    medium.write("modulesall.txt", "[progs]\nDIR=.\\bin\nmissing.bin=.\\bin\nprog=.\\bin\n"
                                   "[config]\nDIR=.\\lib\n*.*=.\\lib\n");
    WatchingUiScope ui;
    auto w = window();
    ui.watching->button = w->Btn_Start;
    w->EDTI_Company->setText("Nordlicht");
    w->Btn_StartClick();
    ASSERT_EQ(ui.watching->messageTexts().size(), 1);
    EXPECT_TRUE(ui.watching->messageTexts().first().contains("missing.bin"));
    EXPECT_EQ(ui.watching->enabledAtMessage, QList<bool>({false}));
    EXPECT_EQ(content(installed("bin/prog")), "program");
    EXPECT_FALSE(w->Btn_Start->isEnabled());
    EXPECT_NE(w->InfoWindow(), nullptr);
}

TEST_F(InstallerTest, FolderStaysWhileTheCopyRuns)
{
    // The folder exists once the first file is in it: leaving the folder
    // field then would make the run an update and swap the file list.
    medium.write("modulesall.txt", "[progs]\nDIR=.\\bin\nprog=.\\bin\nmissing.bin=.\\bin\n"
                                   "[config]\nDIR=.\\lib\n*.*=.\\lib\n");
    WatchingUiScope ui;
    auto w = window();
    ui.watching->inputs = {w->EDTI_Dir, w->Btn_Dir};
    w->EDTI_Company->setText("Nordlicht");
    w->Btn_StartClick();
    ASSERT_EQ(ui.watching->messageTexts().size(), 1);
    EXPECT_TRUE(ui.watching->enabledInputsAtMessage.isEmpty());
    EXPECT_TRUE(QFile::exists(installed("lib/gen000.ggg")));
    EXPECT_TRUE(w->EDTI_Dir->isEnabled());
    EXPECT_TRUE(w->Btn_Dir->isEnabled());
}

// The run takes the ticks and the company as they were at Start: a tick
// clicked while the copy's message is up copies no module more, and the
// company cannot be emptied past its check.
TEST_F(InstallerTest, TicksAndCompanyStayWhileTheCopyRuns)
{
    medium.write("modulesall.txt", "[progs]\nDIR=.\\bin\nmissing.bin=.\\bin\nprog=.\\bin\n"
                                   "[config]\nDIR=.\\lib\n*.*=.\\lib\n[data]\nDIR=.\\daten\n*.*=.\\daten\n");
    WatchingUiScope ui;
    auto w = window();
    ASSERT_EQ(w->CheckList().item(1)->checkState(), Qt::Unchecked);
    ui.watching->inputs = {w->CheckListBox1, w->EDTI_Company};
    ui.watching->atMessage = [&] { ClickTickBox(*w->CheckListBox1, 1); };
    w->EDTI_Company->setText("Nordlicht");
    w->Btn_StartClick();

    ASSERT_EQ(ui.watching->messageTexts().size(), 1);
    EXPECT_TRUE(ui.watching->enabledInputsAtMessage.isEmpty());
    EXPECT_EQ(w->CheckList().item(1)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(QFile::exists(installed("daten/appl.sqlite")));
    EXPECT_TRUE(QFile::exists(installed("lib/gen000.ggg")));
    // After the run the list takes clicks again.
    EXPECT_TRUE(w->CheckListBox1->isEnabled());
    EXPECT_TRUE(w->EDTI_Company->isEnabled());
    ClickTickBox(*w->CheckListBox1, 1);
    EXPECT_EQ(w->CheckList().item(1)->checkState(), Qt::Checked);
}

TEST_F(InstallerTest, RegistryThatCannotBeWrittenIsShownAndTheRunEnds)
{
    QFile::remove(machine.file("aliases.conf"));
    QDir().mkpath(machine.file("aliases.conf"));
    auto w = window();
    w->EDTI_Company->setText("Nordlicht");
    w->Btn_StartClick();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().contains("aliases.conf"));
    EXPECT_TRUE(content(installed("lib/genere.ggg")).contains("Nordlicht"));
    EXPECT_FALSE(w->Btn_Start->isEnabled());
    EXPECT_NE(w->InfoWindow(), nullptr);
    QDir().rmdir(machine.file("aliases.conf"));
    machine.write("aliases.conf", "");
}

TEST_F(InstallerTest, ExceptionsAreShownInAPlainMessageBox)
{
    auto w = window();
    HandleException(std::runtime_error("Etwas ging schief"));
    EXPECT_EQ(shown(), QStringList({"Etwas ging schief"}));
}

TEST_F(InstallerTest, MissingMessageFileEndsTheCreation)
{
    QFile::remove(medium.file("MessagesInst00.txt"));
    QFile::remove(medium.file("MessagesInst01.txt"));
    EXPECT_THROW(TGVxa001 w, GAbort);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().contains("MessagesInst"));
}

TEST_F(InstallerTest, CheckListClickShowsThatModulesComment)
{
    medium.write("modulesall.txt", "[progs]\nComment=Die Programme\n[data]\nComment=Die Daten\n");
    auto w = window();
    w->CheckListBox1Click(w->CheckList().index(1, 0));
    EXPECT_EQ(w->RE_Info->toPlainText(), "Die Daten");
}

TEST_F(InstallerTest, WalkingTheCheckListByKeysShowsTheCommentOfTheModuleReached)
{
    medium.write("modulesall.txt", "[progs]\nComment=Die Programme\n[data]\nComment=Die Daten\n");
    auto w = window();
    const auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(w->CheckListBox1, &event);
    };
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_EQ(w->CheckListBox1->currentIndex().row(), 1);
    EXPECT_EQ(w->RE_Info->toPlainText(), "Die Daten");
    press(Qt::Key_Up);
    EXPECT_EQ(w->RE_Info->toPlainText(), "Die Programme");
}

TEST(AgreementTest, ButtonsSetTheAnswer)
{
    TestDir dir;
    dir.write("agreement.rtf", "{\\rtf1 Lizenz {\\b fett}}");
    TVxa001licf window;
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.Button1()->text(), "ACCEPT");
    EXPECT_EQ(window.Button2()->text(), "NOT ACCEPT");
    window.LoadAgreement(platform::os::windowsPath(dir.file("agreement.rtf")));
    EXPECT_EQ(window.Text()->toPlainText(), "Lizenz fett");
    EXPECT_TRUE(window.Text()->isReadOnly());
    EXPECT_FALSE(window.Accept());
    window.Button1Click();
    EXPECT_TRUE(window.Accept());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    window.Button2Click();
    EXPECT_FALSE(window.Accept());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

// A paragraph longer than the window is wide breaks into lines that fit the
// text field: nothing of it lies beyond the right edge.
TEST(AgreementTest, LongLinesBreakAtTheWidthOfTheField)
{
    TestDir dir;
    dir.write("agreement.rtf", "{\\rtf1 " + QByteArray("With ACCEPT you agree to the terms of use. ").repeated(8) + "}");
    TVxa001licf window;
    window.LoadAgreement(platform::os::windowsPath(dir.file("agreement.rtf")));
    window.show();
    QApplication::processEvents();
    const QTextEdit &text = *window.Text();
    EXPECT_EQ(text.horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(text.document()->size().width(), text.viewport()->width());
    EXPECT_EQ(text.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(text.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(InfoWindowTest, MissingTextShowsTheFileErrorAndNoWindow)
{
    testUi()->clear();
    vxa001::GInfoShowWin window;
    EXPECT_THROW(window.ShowInfo("\\no\\such\\voxastart00.rtf"), GAbort);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().first().contains("voxastart00.rtf"));
}

}  // namespace
