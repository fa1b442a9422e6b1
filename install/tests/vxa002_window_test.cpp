// The update tool's window in an installation laid out from the medium, its
// lists in the installation's data folder, copying from an update source in
// a temporary directory.

#include "vxa000.h"
#include "vxa002.h"
#include "vxa002hlp.h"

#include "buttonwatchingui.h"
#include "gerrors.h"
#include "guiservice.h"
#include "savedframeworkvalues.h"
#include "tempdir.h"
#include "testinstallation.h"

#include "platform/db/database.h"
#include "platform/os/paths.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDirIterator>
#include <QKeyEvent>
#include <QListView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItem>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

QByteArray content(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList tree(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

const QByteArray messages = "000=Dateien kopieren\n002=Zielverzeichnis\n003=Module\n004=Auswahl\n005=Start\n"
                            "006=Ende\n007=Bereit\nPROGS=Programme\n";

class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testUi()->clear();
        for (const char *language : {"00", "01"}) {
            installation.write(QStringLiteral("lib/MessagesUpd%1.txt").arg(language), messages);
            installation.write(QStringLiteral("lib/hlp/fchelp%1.rtf").arg(language),
                               QStringLiteral("{\\rtf1 Hilfe %1}").arg(language).toUtf8());
        }
        installation.write("daten/UpdCopySelection.txt",
                           "# copy selections\n[Full]\nMODULES=fullmod.txt\nallfiles=fullfiles.txt\nother=x\n"
                           "[Full]\nALLFILES=fullfiles2.txt\n[  ]\nMODULES=none.txt\n[Patch]\nModules=patchmod.txt\n"
                           "ALLFILES=patchfiles.txt\n");
        installation.write("daten/fullmod.txt", "[INIT]\nGRUPPEONDIR=1\nPATHDESTINATION=" + destination().toUtf8()
                                                    + "\nPATHSOURCE=" + source().toUtf8()
                                                    + "\n[PROGS]\nprogs=1\n[DOCS]\nACTIVE=0\ndocs=1\n");
        installation.write("daten/fullfiles2.txt", "[progs]\nComment=Alle Programme\nDIR=.\\bin\n*.*=.\\bin\n"
                                                   "[docs]\nDIR=.\\doc\nread.me=.\\doc\n");
        installation.write("daten/patchmod.txt", "[INIT]\nPATHDESTINATION=" + destination().toUtf8() + "\\patch"
                                                     + "\nPATHSOURCE=" + source().toUtf8() + "\n[PROGS]\nfix=1\n");
        installation.write("daten/patchfiles.txt", "[fix]\nComment=Nur die Korrektur\nDIR=.\\bin\nfix.bin=.\\bin\n");
        updateSource.write("bin/prog1", "one");
        updateSource.write("bin/sub/prog2", "two");
        updateSource.write("bin/fix.bin", "fix");
        updateSource.write("doc/read.me", "doc");
    }

    QString destination() const { return platform::os::windowsPath(target.path()); }
    QString source() const { return platform::os::windowsPath(updateSource.path()); }
    QStringList shown() const { return testUi()->messageTexts(); }

    SavedFrameworkValues savedValues;
    TestInstallation installation;
    TestDir updateSource;
    TestDir target;
};

TEST_F(UpdateTest, CreationListsTheSelectionsAndLoadsTheFirst)
{
    TGVxa002 w;
    EXPECT_EQ(w.size(), QSize(695, 471));
    EXPECT_EQ(w.windowTitle(), "Dateien kopieren");
    EXPECT_EQ(w.Label1->text(), "Dateien kopieren");
    EXPECT_EQ(w.Lbl_Dir->text(), "Zielverzeichnis");
    EXPECT_EQ(w.Btn_Cancel->text(), "Ende");
    EXPECT_EQ(w.Btn_Help->text(), "Help");
    EXPECT_EQ(w.Lbl_CopyFunction->text(), "Kopierfunktion");
    EXPECT_EQ(w.Lbl_Info->text(), "");

    ASSERT_EQ(w.CBX_Selection->count(), 2);
    EXPECT_EQ(w.CBX_Selection->itemText(0), "Full");
    EXPECT_EQ(w.CBX_Selection->itemText(1), "Patch");
    EXPECT_EQ(w.CBX_Selection->currentText(), "Full");
    // Keys in any case; of a repeated key the last entry counts.
    EXPECT_EQ(w.ModuleFile(), "fullmod.txt");
    EXPECT_EQ(w.AllFilesFile(), "fullfiles2.txt");
    EXPECT_TRUE(w.GroupFolder());
    EXPECT_EQ(w.EDTI_Dir->text(), destination());
    EXPECT_EQ(w.SourceFolder(), source());
    ASSERT_EQ(w.CheckList().rowCount(), 2);
    EXPECT_EQ(w.CheckList().item(0)->text(), "Programme");
    EXPECT_EQ(w.CheckList().item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.RE_Info->toPlainText(), "Alle Programme");
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
}

TEST_F(UpdateTest, StartCopiesTheTickedModulesIntoTheirFoldersAndCanRunAgain)
{
    TGVxa002 w;
    w.EDTI_Dir->setText(destination() + "\\  ");
    w.Btn_StartClick();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    const QStringList once = tree(target.path());
    EXPECT_EQ(once, QStringList({"PROGS/bin/fix.bin", "PROGS/bin/prog1", "PROGS/bin/sub/prog2"}));
    EXPECT_EQ(content(target.file("PROGS/bin/sub/prog2")), "two");
    EXPECT_EQ(w.EDTI_Dir->text(), destination());
    EXPECT_EQ(w.Lbl_Info->text(), "Bereit");

    updateSource.write("bin/prog1", "one, newer");
    w.Btn_StartClick();
    EXPECT_EQ(tree(target.path()), once);
    EXPECT_EQ(content(target.file("PROGS/bin/prog1")), "one, newer");
    EXPECT_TRUE(w.Btn_Start->isEnabled());
}

TEST_F(UpdateTest, StartIsOffOnlyWhileTheCopyRuns)
{
    installation.write("daten/fullfiles2.txt", "[progs]\nDIR=.\\bin\nmissing.bin=.\\bin\nprog1=.\\bin\n");
    WatchingUiScope ui;
    {
        TGVxa002 w;
        ui.watching->button = w.Btn_Start;
        w.Btn_StartClick();
        EXPECT_EQ(ui.watching->enabledAtMessage, QList<bool>({false}));
        EXPECT_TRUE(w.Btn_Start->isEnabled());
        EXPECT_EQ(content(target.file("PROGS/bin/prog1")), "one");
    }
}

TEST_F(UpdateTest, SelectionAndDestinationStayWhileTheCopyRuns)
{
    installation.write("daten/fullfiles2.txt", "[progs]\nDIR=.\\bin\nmissing.bin=.\\bin\nprog1=.\\bin\n");
    WatchingUiScope ui;
    TGVxa002 w;
    ui.watching->inputs = {w.CBX_Selection, w.EDTI_Dir, w.Btn_Dir};
    // While the copy's message is up the user presses Down in the selection
    // list, which chooses "Patch" when the list takes keys.
    ui.watching->atMessage = [&] {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(w.CBX_Selection, &down);
    };
    w.Btn_StartClick();

    ASSERT_EQ(ui.watching->messageTexts().size(), 1);
    EXPECT_TRUE(ui.watching->enabledInputsAtMessage.isEmpty());
    // The copy went on with the lists it started with.
    EXPECT_EQ(w.CBX_Selection->currentText(), "Full");
    EXPECT_EQ(w.ModuleFile(), "fullmod.txt");
    EXPECT_EQ(tree(target.path()), QStringList({"PROGS/bin/prog1"}));
    for (QWidget *input : ui.watching->inputs)
        EXPECT_TRUE(input->isEnabled());
}

TEST_F(UpdateTest, WindowClosedDuringTheCopyEndsItBeforeTheNextFile)
{
    // The message of a file that cannot be copied comes while the copy runs;
    // the user closes the window then.
    installation.write("daten/fullfiles2.txt", "[progs]\nDIR=.\\bin\nmissing.bin=.\\bin\nprog1=.\\bin\n"
                                               "*.*=.\\bin\n");
    WatchingUiScope ui;
    TGVxa002 w;
    w.show();
    ui.watching->atMessage = [&w] { w.close(); };
    w.Btn_StartClick();
    EXPECT_EQ(ui.watching->messageTexts().size(), 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(tree(target.path()), QStringList());
}

// A tick clicked while the copy's message is up does not change the run:
// the module left out at Start stays out.
TEST_F(UpdateTest, TicksStayWhileTheCopyRuns)
{
    installation.write("daten/fullfiles2.txt", "[progs]\nDIR=.\\bin\nmissing.bin=.\\bin\nprog1=.\\bin\n"
                                               "[docs]\nDIR=.\\doc\nread.me=.\\doc\n");
    WatchingUiScope ui;
    TGVxa002 w;
    w.show();
    ASSERT_EQ(w.CheckList().item(1)->checkState(), Qt::Unchecked);
    ui.watching->inputs = {w.CheckListBox1};
    ui.watching->atMessage = [&] { ClickTickBox(*w.CheckListBox1, 1); };
    w.Btn_StartClick();

    ASSERT_EQ(ui.watching->messageTexts().size(), 1);
    EXPECT_TRUE(ui.watching->enabledInputsAtMessage.isEmpty());
    EXPECT_EQ(w.CheckList().item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(tree(target.path()), QStringList({"PROGS/bin/prog1"}));
    EXPECT_TRUE(w.CheckListBox1->isEnabled());
    ClickTickBox(*w.CheckListBox1, 1);
    EXPECT_EQ(w.CheckList().item(1)->checkState(), Qt::Checked);
}

TEST_F(UpdateTest, WalkingTheCheckListByKeysShowsTheCommentOfTheModuleReached)
{
    installation.write("daten/fullfiles2.txt", "[progs]\nComment=Alle Programme\nDIR=.\\bin\n*.*=.\\bin\n"
                                               "[docs]\nComment=Die Texte\nDIR=.\\doc\nread.me=.\\doc\n");
    TGVxa002 w;
    const auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(w.CheckListBox1, &event);
    };
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_EQ(w.CheckListBox1->currentIndex().row(), 1);
    EXPECT_EQ(w.RE_Info->toPlainText(), "Die Texte");
    press(Qt::Key_Up);
    EXPECT_EQ(w.RE_Info->toPlainText(), "Alle Programme");
}

TEST_F(UpdateTest, ChangingTheSelectionReloadsListsAndSettings)
{
    TGVxa002 w;
    w.CBX_Selection->setCurrentIndex(1);
    w.CBX_SelectionChange();
    EXPECT_EQ(w.ModuleFile(), "patchmod.txt");
    EXPECT_EQ(w.AllFilesFile(), "patchfiles.txt");
    EXPECT_EQ(w.EDTI_Dir->text(), destination() + "\\patch");
    // The patch has no module folders, whatever the selection before had.
    EXPECT_FALSE(w.GroupFolder());
    ASSERT_EQ(w.CheckList().rowCount(), 1);
    EXPECT_EQ(w.RE_Info->toPlainText(), "Nur die Korrektur");
    EXPECT_EQ(w.FileList().Count(), 3);

    w.Btn_StartClick();
    EXPECT_EQ(tree(target.path()), QStringList({"patch/bin/fix.bin"}));
}

TEST_F(UpdateTest, FolderChoiceGoesIntoTheFieldUnchanged)
{
    TGVxa002 w;
    testUi()->answerFile(target.path());
    w.Btn_DirClick();
    EXPECT_EQ(w.EDTI_Dir->text(), target.path());
    ASSERT_EQ(testUi()->requests().size(), 1);
    EXPECT_EQ(testUi()->requests().first().text, "Auswahl Installationsverzeichnis");
    w.Btn_DirClick();
    EXPECT_EQ(w.EDTI_Dir->text(), target.path());
}

// As in the installer, a chosen folder whose name holds "\" is refused:
// the copy would have gone to the folders its "\" seems to separate.
TEST_F(UpdateTest, ChosenFolderWithABackslashIsRefused)
{
    TGVxa002 w;
    w.EDTI_Dir->setText(target.path());
    const QString chosen = target.path() + "/back\\slash";
    testUi()->answerFile(chosen);
    w.Btn_DirClick();
    EXPECT_EQ(w.EDTI_Dir->text(), target.path());
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().first().contains(chosen));
}

TEST_F(UpdateTest, HelpShowsTheLanguagesHelpFile)
{
    TGVxa002 w;
    w.Btn_HelpClick();
    TGVxa002Hlp *help = w.HelpWindow();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "FilesCopy - Help");
    EXPECT_EQ(help->size(), QSize(710, 813));
    EXPECT_EQ(help->RE_Help()->toPlainText(), "Hilfe " + w.Language());
    EXPECT_EQ(TGVxa002Hlp::HelpFile("00"), "..\\lib\\hlp\\fchelp00.rtf");

    // Without the file the error is shown over a text emptied first.
    QFile::remove(installation.file("lib/hlp/fchelp" + w.Language() + ".rtf"));
    EXPECT_THROW(w.Btn_HelpClick(), GAbort);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().contains("fchelp"));
    EXPECT_TRUE(help->RE_Help()->toPlainText().isEmpty());
}

TEST_F(UpdateTest, SelectionFileWithoutSelectionsLeavesEverythingEmpty)
{
    installation.write("daten/UpdCopySelection.txt", "# nothing yet\n");
    TGVxa002 w;
    EXPECT_EQ(w.CBX_Selection->count(), 0);
    EXPECT_EQ(w.CheckList().rowCount(), 0);
    EXPECT_EQ(w.EDTI_Dir->text(), "");
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(UpdateTest, SelectionWithoutListNamesLoadsNoLists)
{
    installation.write("daten/UpdCopySelection.txt", "[Leer]\nNOTE=no lists\n");
    TGVxa002 w;
    EXPECT_EQ(w.CBX_Selection->count(), 1);
    EXPECT_EQ(w.CheckList().rowCount(), 0);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(UpdateTest, MissingConfigurationEndsTheProgramWithTheStartUpsMessageOnly)
{
    QFile::remove(installation.file("lib/gen000.ggg"));
    TGVxa002 w;
    EXPECT_TRUE(SysIniTerminateRequested());
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().startsWith("ini- File nicht da: "));
    EXPECT_EQ(w.CBX_Selection->count(), 0);
}

TEST_F(UpdateTest, MissingListShowsTheTextFileError)
{
    QFile::remove(installation.file("daten/fullfiles2.txt"));
    EXPECT_THROW(TGVxa002 w, GAbort);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().first().contains("fullfiles2.txt"));
}

}  // namespace

namespace {

// The tree the demo and the tests lay out from the medium brings the update
// tool's lists, messages and help.
TEST(UpdateInstallationTest, TreeLaidOutFromTheMediumOffersItsCopySelection)
{
    testUi()->clear();
    SavedFrameworkValues savedValues;
    TestInstallation installation;
    TGVxa002 w;
    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << testUi()->messageTexts().join("|").toStdString();
    EXPECT_EQ(w.CBX_Selection->count(), 1);
    EXPECT_EQ(w.CheckList().rowCount(), 2);
    w.Btn_HelpClick();
    EXPECT_FALSE(w.HelpWindow()->RE_Help()->toPlainText().isEmpty());
}

// The comment of each module on the medium comes from the message file of the
// tool's language, as its name does, not from the file list's own text.
TEST(UpdateInstallationTest, ModuleCommentsOfTheMediumFollowTheLanguage)
{
    testUi()->clear();
    SavedFrameworkValues savedValues;
    TestInstallation installation;
    TGVxa002 w;
    GParams messages;
    ReadMessageFile(QStringLiteral("..\\lib\\"), QStringLiteral("Upd"), w.Language(), messages);
    ASSERT_EQ(w.CheckList().rowCount(), 2);
    for (int row = 0; row < w.CheckList().rowCount(); ++row) {
        const QModelIndex index = w.CheckList().index(row, 0);
        w.CheckListBox1Click(index);
        const QString group = row == 0 ? QStringLiteral("bin") : QStringLiteral("lib");
        const QString comment = MessageText(messages, group + QStringLiteral("Comment"));
        EXPECT_NE(comment, group + QStringLiteral("Comment"));
        EXPECT_EQ(w.RE_Info->toPlainText(), comment) << row;
    }
}

// An update from a medium laid out like the installation medium renews the
// programs, pictures and help texts and leaves what the office made: its
// tables and rows, the configuration and the copy selections.
TEST(UpdateInstallationTest, UpdateKeepsTheDataAndTheConfigurationOfTheInstallation)
{
    testUi()->clear();
    SavedFrameworkValues savedValues;
    TestInstallation installation;
    auto appl = platform::db::Connection::openAlias(QStringLiteral("vxadaten"));
    appl->exec(QStringLiteral("CREATE TABLE KUNDE (PNUMMER INTEGER PRIMARY KEY, NAME VARCHAR(30))"));
    appl->exec(QStringLiteral("INSERT INTO KUNDE VALUES (1, 'Anna')"));
    appl.reset();
    const QByteArray config = content(installation.file("lib/genere.ggg")) + "# set by the office\r\n";
    installation.write("lib/genere.ggg", config);

    TestDir medium;
    for (const char *file : {"bin/kln000", "lib/pictures/neu.png", "lib/hlp/fchelp00.rtf", "lib/genere.ggg",
                             "daten/appl.sqlite", "daten/System/system.sqlite"})
        medium.write(QString::fromLatin1(file), QByteArray("new ") + file);
    QByteArray modules = content(installation.file("daten/updmodules.txt"));
    modules.replace("PATHSOURCE=\\media\\cdrom", "PATHSOURCE=" + platform::os::windowsPath(medium.path()).toUtf8());
    installation.write("daten/updmodules.txt", modules);

    TGVxa002 w;
    ASSERT_EQ(w.CheckList().rowCount(), 2);
    for (int row = 0; row < w.CheckList().rowCount(); ++row)
        w.CheckList().item(row)->setCheckState(Qt::Checked);
    w.Btn_StartClick();
    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << testUi()->messageTexts().join("|").toStdString();

    EXPECT_EQ(content(installation.file("bin/kln000")), "new bin/kln000");
    EXPECT_EQ(content(installation.file("lib/pictures/neu.png")), "new lib/pictures/neu.png");
    EXPECT_EQ(content(installation.file("lib/hlp/fchelp00.rtf")), "new lib/hlp/fchelp00.rtf");
    EXPECT_EQ(content(installation.file("lib/genere.ggg")), config);
    EXPECT_EQ(content(installation.file("daten/updmodules.txt")), modules);
    const auto rows = platform::db::Connection::openAlias(QStringLiteral("vxadaten"))
                          ->selectAll(QStringLiteral("SELECT NAME FROM KUNDE"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), "Anna");
}

}  // namespace
