// The number-series editor over a real installation: list files, series
// files and the combined file in temporary directories, the window driven
// by its commands.

#include "gfrmnrdat.h"

#include "gdatagrid.h"
#include "gdsadmparam.h"
#include "gerrors.h"
#include "ghlpview.h"
#include "gexceptionhandler.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gpinputvirtual.h"
#include "gsoftkey.h"
#include "gvardefinition.h"
#include "jbmprtest.h"

#include "platform/os/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

class NrDatTest : public JobProgramTest {
protected:
    void SetUp() override
    {
        JobProgramTest::SetUp();
        drw.SetIniNames();
        drw.SetActive(true);
        vars.SetDRW(&drw);
        listDir = lists.path() + QLatin1Char('/');
        sourceDir = sources.path() + QLatin1Char('/');
        setVariable("$GVXAPATH_NRDAT", listDir);
        setVariable("$GVXANRDAT", "series.lst");
        setVariable("$GVXAFILESRCPATH", sourceDir);
        setVariable("$GVXAFILEDSTPATH", listDir);
        setVariable("$FILESRCPRE", "");
        setVariable("$FILESRCSUF", "");
        setVariable("$FILESRCEXT", "txt");
        setVariable("SIMNACHFAHRPROZ", "0");
        m_runner = SetNrDatRunner([this](GFRMNrDat &window) {
            ++modalRuns;
            if (script)
                script(window);
        });
    }
    void TearDown() override
    {
        SetNrDatRunner(m_runner);
        drw.SetActive(false);
        JobProgramTest::TearDown();
    }

    void setVariable(const char *name, const QString &value)
    {
        ASSERT_TRUE(vars.SetVariable(QString::fromLatin1(name), value)) << name;
    }

    // A started window over the installation.
    std::unique_ptr<GFRMNrDat> startedWindow()
    {
        auto window = std::make_unique<GFRMNrDat>();
        window->SetDRW(&drw);
        window->SetVarServ(&vars);
        window->Activate();
        return window;
    }

    static QStringList column(const GFRMNrDat &window, int col)
    {
        QStringList cells;
        for (int row = 1; row < window.LTDG_NrDat()->RowCount(); ++row)
            cells.append(window.LTDG_NrDat()->Cells(col, row));
        return cells;
    }

    static QString listLine(const QString &name, const QString &text)
    {
        return name.leftJustified(80, QLatin1Char(' ')) + text.leftJustified(80, QLatin1Char(' '));
    }

    GDRW drw;
    GVARDefinition vars;
    TestDir lists;
    TestDir sources;
    QString listDir;
    QString sourceDir;
    int modalRuns = 0;
    std::function<void(GFRMNrDat &)> script;

private:
    GFRMNrDatRunner m_runner;
};

TEST_F(NrDatTest, AListLoadsIntoTheGridAndIsSavedBackUnchanged)
{
    const QByteArray content = (listLine("S1001.txt", "first series") + "\r\n" + listLine("S1002.txt", "") + "\r\n"
                                + listLine("", "") + "\r\n")
                                   .toUtf8();
    lists.write(QStringLiteral("series.lst"), content);
    script = [&](GFRMNrDat &window) {
        window.Activate();
        EXPECT_EQ(window.Input(GFRMNrDat::kStateFile)->Caption(), "series.lst");
        EXPECT_EQ(window.FocusState(), GFRMNrDat::kStateFile);
        EXPECT_EQ(window.Edit()->InputVirtual(), window.Input(GFRMNrDat::kStateFile));
        EXPECT_EQ(window.Softkey()->SoftAct(), "NRDAT01");
        EXPECT_EQ(column(window, 0), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(column(window, 1), (QStringList{"S1001.txt", "S1002.txt", ""}));
        EXPECT_EQ(column(window, 2), (QStringList{"first series", "", ""}));
        window.Command(GFRMNrDat::kCmdExecute);
        EXPECT_TRUE(window.Finished());
        EXPECT_EQ(window.result(), QDialog::Accepted);
    };
    EXPECT_EQ(RunNrDatEditor(nullptr, &drw, &vars), 0);
    EXPECT_EQ(modalRuns, 1);
    EXPECT_EQ(readFile(listDir + "series.lst").toUtf8(), content);
    EXPECT_FALSE(QFile::exists(listDir + "Serie.txt"));
}

// Saving while a cell's editor is still open on typed text saves that text.
TEST_F(NrDatTest, SavingTakesTheTextStillInTheCellEditor)
{
    lists.write(QStringLiteral("series.lst"), listLine("S1001.txt", "").toUtf8());
    auto window = startedWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    GDataGrid *grid = window->LTDG_NrDat();
    grid->SetOptions(grid->Options() | GGridOption::Editing);
    grid->setCurrentIndex(grid->model()->index(1, 2));
    grid->edit(grid->currentIndex());
    QWidget *cellEditor = grid->indexWidget(grid->currentIndex());
    ASSERT_NE(cellEditor, nullptr);
    QTest::keyClicks(cellEditor, QStringLiteral("zweite Spalte"));
    window->Command(GFRMNrDat::kCmdExecute);
    EXPECT_EQ(readFile(listDir + "series.lst").trimmed(), listLine("S1001.txt", "zweite Spalte").trimmed());
}

// Esc is none of the window's commands: the edited list stays open.
TEST_F(NrDatTest, EscLeavesTheWindowOpen)
{
    auto window = startedWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->LTDG_NrDat()->SetCells(1, 1, QStringLiteral("S1009.txt"));
    for (QWidget *target : {static_cast<QWidget *>(window->Edit()), static_cast<QWidget *>(window->LTDG_NrDat())}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible()) << target->metaObject()->className();
        EXPECT_FALSE(window->Finished());
    }
    EXPECT_EQ(window->LTDG_NrDat()->Cells(1, 1), "S1009.txt");
}

TEST_F(NrDatTest, ListsOfAnyLineEndLoadLineByLineAndSaveBack)
{
    const QString saved = listLine("S1001.txt", "") + "\r\n" + listLine("S1002.txt", "zwei") + "\r\n"
        + listLine("S1003.txt", "") + "\r\n";
    const QByteArray second = listLine("S1002.txt", "zwei").toUtf8();
    for (const QByteArray &content : {"S1001.txt\r" + second + "\rS1003.txt", "S1001.txt\n" + second + "\nS1003.txt\n",
                                      "S1001.txt\r\n" + second + "\r\nS1003.txt"}) {
        lists.write(QStringLiteral("series.lst"), content);
        auto window = startedWindow();
        EXPECT_EQ(column(*window, 0), (QStringList{"1", "2", "3"})) << content.toStdString();
        EXPECT_EQ(column(*window, 1), (QStringList{"S1001.txt", "S1002.txt", "S1003.txt"})) << content.toStdString();
        EXPECT_EQ(column(*window, 2), (QStringList{"", "zwei", ""})) << content.toStdString();
        window->Command(GFRMNrDat::kCmdExecute);
        EXPECT_TRUE(window->Finished());
        EXPECT_EQ(readFile(listDir + "series.lst"), saved) << content.toStdString();
    }
}

TEST_F(NrDatTest, AMissingListIsCreatedEmptyAndABangEmptiesAnExistingOne)
{
    {
        auto window = startedWindow();
        EXPECT_TRUE(QFile::exists(listDir + "series.lst"));
        EXPECT_EQ(column(*window, 0), QStringList{"1"});
        EXPECT_EQ(column(*window, 1), QStringList{""});
    }
    lists.write(QStringLiteral("old.lst"), (listLine("S1.txt", "") + "\r\n").toUtf8());
    setVariable("$GVXANRDAT", "old!.lst");
    auto window = startedWindow();
    EXPECT_EQ(window->Input(GFRMNrDat::kStateFile)->Caption(), "old.lst");
    EXPECT_EQ(window->Edit()->text(), "old.lst");
    EXPECT_EQ(column(*window, 1), QStringList{""});
    EXPECT_EQ(readFile(listDir + "old.lst"), "");
}

// A "!" of a folder in the list's name is part of that folder: the list
// there is read as it is, and the field keeps the name it was read by.
// Before, the field lost that "!" and named another list to save to.
TEST_F(NrDatTest, ABangOfAFolderInTheListNameStaysInTheName)
{
    lists.write(QStringLiteral("sub!/series.lst"), (listLine("S1.txt", "") + "\r\n").toUtf8());
    setVariable("$GVXANRDAT", "sub!/series.lst");
    auto window = startedWindow();
    EXPECT_EQ(window->Input(GFRMNrDat::kStateFile)->Caption(), "sub!/series.lst");
    EXPECT_EQ(column(*window, 1), QStringList{"S1.txt"});
    EXPECT_FALSE(QFileInfo::exists(listDir + "sub"));
}

TEST_F(NrDatTest, AListThatCannotBeOpenedIsReportedAndTheGridStays)
{
    lists.write(QStringLiteral("series.lst"), (listLine("S1.txt", "") + "\r\n").toUtf8());
    auto window = startedWindow();
    testUi()->clear();
    window->Edit()->setText(QStringLiteral("no-such-dir/x.lst"));
    window->Command(GFRMNrDat::kCmdEnter);
    ASSERT_EQ(messageWindows.size(), 1);
    EXPECT_TRUE(messageWindows[0].endsWith("\n" + listDir + "no-such-dir/x.lst")) << messageWindows[0].toStdString();
    EXPECT_EQ(column(*window, 1), QStringList{"S1.txt"});
    // Enter goes on from the field the text was typed in.
    EXPECT_EQ(window->FocusState(), GFRMNrDat::kStateFrom);
}

// The new list is written beside the old one and replaces it only when all
// of it is out: a save that fails (here on a name the list cannot hold; a
// full disk alike) leaves the old list, not the lines before the failure.
TEST_F(NrDatTest, ASaveThatFailsKeepsTheListItWouldReplace)
{
    const QByteArray content = (listLine("S1.txt", "") + "\r\n" + listLine("S2.txt", "") + "\r\n").toUtf8();
    lists.write(QStringLiteral("series.lst"), content);
    auto window = startedWindow();
    testUi()->clear();
    window->LTDG_NrDat()->SetCells(1, 2, QStringLiteral("S2\n.txt"));
    EXPECT_THROW(window->SaveNrFile(), GAbort);
    EXPECT_FALSE(window->Finished());
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts()[0].startsWith("WriteLine on File: " + listDir + "series.lst"))
        << testUi()->messageTexts()[0].toStdString();
    EXPECT_EQ(readFile(listDir + "series.lst").toUtf8(), content);
    EXPECT_EQ(QDir(listDir).entryList(QDir::Files), QStringList{"series.lst"});
}

// A list that is a link to a list kept elsewhere stays that link: the save
// writes the file it names, which another installation may share, and that
// file keeps its rights.
TEST_F(NrDatTest, AListThatIsALinkIsSavedIntoTheFileItNames)
{
    TestDir shared;
    const QByteArray content = (listLine("S1.txt", "") + "\r\n").toUtf8();
    shared.write(QStringLiteral("shared.lst"), content);
    const QFile::Permissions rights = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(shared.path() + "/shared.lst", rights));
    ASSERT_TRUE(QFile::link(shared.path() + "/shared.lst", listDir + "series.lst"));
    auto window = startedWindow();
    window->LTDG_NrDat()->SetCells(1, 1, QStringLiteral("S9.txt"));
    window->SaveNrFile();
    EXPECT_TRUE(QFileInfo(listDir + "series.lst").isSymLink());
    EXPECT_TRUE(readFile(shared.path() + "/shared.lst").startsWith("S9.txt"))
        << readFile(shared.path() + "/shared.lst").toStdString();
    // Without the user flags, which repeat the owner's.
    EXPECT_EQ(QFile::permissions(shared.path() + "/shared.lst") & ~QFile::Permissions(0x0F00), rights);
    EXPECT_EQ(QDir(listDir).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"series.lst"});
}

TEST_F(NrDatTest, TheScanTakesTheFilesOfTheRangeAfterTheRowsThere)
{
    setVariable("$FILESRCPRE", "  PX");
    setVariable("$FILESRCEXT", " txt");
    for (const char *name : {"PX1001.txt", "PX1005.txt", "PX1009.TXT", "PX1010.txt", "QX1005.txt", "PX1006.dat"})
        sources.write(QString::fromLatin1(name), "line\r\n");
    lists.write(QStringLiteral("series.lst"), (listLine("KEPT.txt", "") + "\r\n").toUtf8());
    auto window = startedWindow();
    window->Input(GFRMNrDat::kStateFrom)->SetCaption(QStringLiteral("1002"));
    window->Input(GFRMNrDat::kStateTo)->SetCaption(QStringLiteral("1009"));
    window->ScanSeriesFiles();
    // The loaded row keeps its entry; every taken file adds a row.
    EXPECT_EQ(column(*window, 1), (QStringList{"KEPT.txt", "PX1005.txt", "PX1009.TXT", ""}));
    EXPECT_EQ(column(*window, 0), (QStringList{"1", "2", "3", "4"}));
    window->ScanSeriesFiles();
    EXPECT_EQ(column(*window, 1),
              (QStringList{"KEPT.txt", "PX1005.txt", "PX1009.TXT", "PX1005.txt", "PX1009.TXT", ""}));
}

TEST_F(NrDatTest, AnEmptyExtensionTakesEveryExtension)
{
    setVariable("$FILESRCEXT", "");
    for (const char *name : {"1003.txt", "1004.dat", "1005"})
        sources.write(QString::fromLatin1(name), "line\r\n");
    auto window = startedWindow();
    window->Input(GFRMNrDat::kStateFrom)->SetCaption(QStringLiteral("1000"));
    window->Input(GFRMNrDat::kStateTo)->SetCaption(QStringLiteral("1999"));
    window->ScanSeriesFiles();
    EXPECT_EQ(column(*window, 1), (QStringList{"1003.txt", "1004.dat", "1005", ""}));
}

TEST_F(NrDatTest, EnterMovesThroughTheFieldsAndScansInTheToFieldEvenUnchanged)
{
    sources.write(QStringLiteral("2001.txt"), "line\r\n");
    auto window = startedWindow();
    window->Command(GFRMNrDat::kCmdEnter);
    EXPECT_EQ(window->FocusState(), GFRMNrDat::kStateFrom);
    window->Edit()->setText(QStringLiteral("2000"));
    window->Command(GFRMNrDat::kCmdEnter);
    EXPECT_EQ(window->Input(GFRMNrDat::kStateFrom)->Caption(), "2000");
    EXPECT_EQ(window->FocusState(), GFRMNrDat::kStateTo);
    window->Edit()->setText(QStringLiteral("2999"));
    window->Command(GFRMNrDat::kCmdEnter);
    EXPECT_EQ(window->FocusState(), GFRMNrDat::kStateGrid);
    EXPECT_EQ(window->Edit()->InputVirtual(), nullptr);
    EXPECT_EQ(column(*window, 1), (QStringList{"2001.txt", ""}));
    window->Command(GFRMNrDat::kCmdUp);  // nothing in the grid
    EXPECT_EQ(window->FocusState(), GFRMNrDat::kStateGrid);
    window->Command(GFRMNrDat::kCmdSwitch);
    EXPECT_EQ(window->FocusState(), GFRMNrDat::kStateFrom);
    window->Command(GFRMNrDat::kCmdDown);
    EXPECT_EQ(window->FocusState(), GFRMNrDat::kStateTo);
    window->Command(GFRMNrDat::kCmdEnter);
    EXPECT_EQ(column(*window, 1), (QStringList{"2001.txt", "2001.txt", ""}));
    EXPECT_EQ(window->FocusState(), GFRMNrDat::kStateGrid);
    window->Command(GFRMNrDat::kCmdSwitch);
    EXPECT_EQ(window->FocusState(), GFRMNrDat::kStateFrom);
    window->Command(GFRMNrDat::kCmdSwitch);
    EXPECT_EQ(window->FocusState(), GFRMNrDat::kStateGrid);
}

TEST_F(NrDatTest, UpGoesBackAndFromTheListFieldToTheGrid)
{
    auto window = startedWindow();
    struct Step {
        int command;
        int state;
    } const steps[] = {
        {GFRMNrDat::kCmdDown, GFRMNrDat::kStateFrom}, {GFRMNrDat::kCmdDown, GFRMNrDat::kStateTo},
        {GFRMNrDat::kCmdUp, GFRMNrDat::kStateFrom},   {GFRMNrDat::kCmdUp, GFRMNrDat::kStateFile},
        {GFRMNrDat::kCmdUp, GFRMNrDat::kStateGrid},
    };
    for (const Step &step : steps) {
        window->Command(step.command);
        EXPECT_EQ(window->FocusState(), step.state) << step.command;
    }
}

TEST_F(NrDatTest, NextPlaceOnTheLastGridRowAddsANumberedRow)
{
    auto window = startedWindow();
    window->Command(GFRMNrDat::kCmdSwitch);
    ASSERT_EQ(window->FocusState(), GFRMNrDat::kStateGrid);
    window->LTDG_NrDat()->SetRow(1);
    window->Command(GFRMNrDat::kCmdDown);
    EXPECT_EQ(column(*window, 0), (QStringList{"1", "2"}));
    EXPECT_EQ(window->LTDG_NrDat()->Row(), 2);
    window->LTDG_NrDat()->SetRow(1);
    window->Command(GFRMNrDat::kCmdDown);
    EXPECT_EQ(window->LTDG_NrDat()->RowCount(), 3);
}

TEST_F(NrDatTest, DeletingRowsRenumbersTheRest)
{
    lists.write(QStringLiteral("series.lst"),
                (listLine("A.txt", "") + "\r\n" + listLine("B.txt", "") + "\r\n" + listLine("C.txt", "")).toUtf8());
    auto window = startedWindow();
    ASSERT_EQ(column(*window, 1), (QStringList{"A.txt", "B.txt", "C.txt"}));
    window->LTDG_NrDat()->SetRow(2);
    window->Command(GFRMNrDat::kCmdDelete);
    EXPECT_EQ(column(*window, 1), (QStringList{"A.txt", "C.txt"}));
    EXPECT_EQ(column(*window, 0), (QStringList{"1", "2"}));

    lists.write(QStringLiteral("one.lst"), (listLine("ONLY.txt", "x") + "\r\n").toUtf8());
    ASSERT_EQ(window->FocusState(), GFRMNrDat::kStateFile);
    window->Edit()->setText(QStringLiteral("one.lst"));
    window->Command(GFRMNrDat::kCmdEnter);
    ASSERT_EQ(column(*window, 1), QStringList{"ONLY.txt"});
    window->LTDG_NrDat()->SetRow(1);
    window->DeleteRow();
    EXPECT_EQ(column(*window, 0), QStringList{"1"});
    EXPECT_EQ(column(*window, 1), QStringList{""});
    EXPECT_EQ(column(*window, 2), QStringList{""});
}

TEST_F(NrDatTest, TheCombinedFileRepeatsAShareOfMarkedLines)
{
    platform::os::FixedClock clock(QDateTime(QDate(2026, 12, 26), QTime(10, 0)));
    QStringList lines;
    for (int i = 1; i <= 10; ++i)
        lines.append(QStringLiteral("LINE%1").arg(i, 2, 10, QLatin1Char('0')).leftJustified(110, QLatin1Char('.')));
    lines[9] = QStringLiteral("SHORT");
    sources.write(QStringLiteral("S1.txt"), (lines.join("\r\n") + "\r\n").toUtf8());
    sources.write(QStringLiteral("S2.txt"), "ONE\r\n");
    lists.write(QStringLiteral("series.lst"),
                (listLine("S1.txt", "") + "\r\n" + listLine(" S2.txt", "") + "\r\n" + listLine("", "") + "\r\n"
                 + listLine("S3-after-the-gap.txt", ""))
                    .toUtf8());
    lists.write(QStringLiteral("Serie.txt"), "from an earlier build\r\n");
    setVariable("SIMNACHFAHRPROZ", "25");
    auto window = startedWindow();
    window->BuildSerieFile();
    const QStringList combined = readFile(listDir + "Serie.txt").split("\r\n");
    // 10 lines, d = whole part of 10 * 25 / 100 + 0.999 = 3 marked copies;
    // then the one line of the second file and its one copy (0.25 + 0.999).
    ASSERT_EQ(combined.size(), 10 + 3 + 1 + 1 + 1) << combined.join("|").toStdString();
    EXPECT_EQ(combined.mid(0, 10), lines);
    QStringList originals;
    for (const QString &copy : combined.mid(10, 3)) {
        ASSERT_EQ(copy.size(), 110 > 103 && !copy.startsWith("SHORT") ? 110 : 103) << copy.toStdString();
        EXPECT_EQ(copy.at(102), QLatin1Char('1'));
        QString original = copy;
        original[102] = copy.startsWith("SHORT") ? QLatin1Char(' ') : QLatin1Char('.');
        originals.append(copy.startsWith("SHORT") ? QStringLiteral("SHORT") : original);
    }
    for (const QString &original : originals)
        EXPECT_TRUE(lines.contains(original)) << original.toStdString();
    QStringList sorted = originals;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(originals, sorted);  // in ascending line order
    EXPECT_EQ(combined[13], "ONE");
    EXPECT_EQ(combined[14], "ONE" + QString(99, QLatin1Char(' ')) + "1");
    EXPECT_EQ(combined[15], "");
}

TEST_F(NrDatTest, SeriesFilesOfAnyLineEndGiveTheCombinedFileTheirLines)
{
    platform::os::FixedClock clock(QDateTime(QDate(2026, 12, 26), QTime(10, 0)));
    sources.write(QStringLiteral("S1.txt"), "A1\rA2\rA3");
    sources.write(QStringLiteral("S2.txt"), "B1\nB2");
    lists.write(QStringLiteral("series.lst"),
                (listLine("S1.txt", "") + "\r\n" + listLine("S2.txt", "") + "\r\n").toUtf8());
    setVariable("SIMNACHFAHRPROZ", "1");
    auto window = startedWindow();
    window->BuildSerieFile();
    const QStringList combined = readFile(listDir + "Serie.txt").split("\r\n");
    // Each file's lines, then one marked copy of one of them (1 % gives 1).
    ASSERT_EQ(combined.size(), 3 + 1 + 2 + 1 + 1) << combined.join("|").toStdString();
    EXPECT_EQ(combined.mid(0, 3), (QStringList{"A1", "A2", "A3"}));
    EXPECT_TRUE(QRegularExpression("^A[123] {100}1$").match(combined[3]).hasMatch()) << combined[3].toStdString();
    EXPECT_EQ(combined.mid(4, 2), (QStringList{"B1", "B2"}));
    EXPECT_TRUE(QRegularExpression("^B[12] {100}1$").match(combined[6]).hasMatch()) << combined[6].toStdString();
    EXPECT_EQ(combined[7], "");
}

TEST_F(NrDatTest, NoSharePercentageAddsNoCopiesAndABadOneFails)
{
    sources.write(QStringLiteral("S1.txt"), "A\r\nB\r\n");
    lists.write(QStringLiteral("series.lst"), (listLine("S1.txt", "") + "\r\n").toUtf8());
    auto window = startedWindow();
    window->BuildSerieFile();
    EXPECT_EQ(readFile(listDir + "Serie.txt"), "A\r\nB\r\n");
    setVariable("SIMNACHFAHRPROZ", "viel");
    EXPECT_THROW(window->BuildSerieFile(), GConvertError);
    // So does a share of more copies than can be counted; the file stays.
    setVariable("SIMNACHFAHRPROZ", "1e12");
    EXPECT_THROW(window->BuildSerieFile(), GConvertError);
    EXPECT_EQ(readFile(listDir + "Serie.txt"), "A\r\nB\r\n");
}

TEST_F(NrDatTest, SavingBuildsTheCombinedFileWhenTheSettingIsOn)
{
    sources.write(QStringLiteral("S1.txt"), "A\r\n");
    lists.write(QStringLiteral("series.lst"), (listLine("S1.txt", "") + "\r\n").toUtf8());
    auto window = startedWindow();
    EXPECT_FALSE(window->CombinedSeries());
    window->SetCombinedSeries(true);
    window->Command(GFRMNrDat::kCmdExecute);
    EXPECT_TRUE(window->Finished());
    EXPECT_EQ(readFile(listDir + "Serie.txt"), "A\r\n");
}

// The combined file of the build before stays as it was, rather than the
// lines of the series files before the missing one.
TEST_F(NrDatTest, AMissingSeriesFileEndsTheBuildWithTheFileErrorBox)
{
    sources.write(QStringLiteral("S1.txt"), "A\r\n");
    lists.write(QStringLiteral("series.lst"),
                (listLine("S1.txt", "") + "\r\n" + listLine("GONE.txt", "") + "\r\n").toUtf8());
    lists.write(QStringLiteral("Serie.txt"), "from an earlier build\r\n");
    auto window = startedWindow();
    testUi()->clear();
    EXPECT_THROW(window->BuildSerieFile(), GAbort);
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts()[0].startsWith("ReadLine on File: ")) << testUi()->messageTexts()[0].toStdString();
    EXPECT_EQ(readFile(listDir + "Serie.txt"), "from an earlier build\r\n");
}

// A list names series files of the source directory; a name that leads out
// of it ends the build, and no other file's lines reach the combined file.
TEST_F(NrDatTest, ASeriesNameLeavingTheSourceDirectoryEndsTheBuild)
{
    sources.write(QStringLiteral("S1.txt"), "A\r\n");
    lists.write(QStringLiteral("secret.txt"), "SECRET\r\n");
    const QString outside = "..\\" + QFileInfo(lists.path()).fileName() + "\\secret.txt";
    for (const QString &name : {outside, QString(outside).replace('\\', '/')}) {
        lists.write(QStringLiteral("series.lst"),
                    (listLine("S1.txt", "") + "\r\n" + listLine(name, "") + "\r\n").toUtf8());
        lists.write(QStringLiteral("Serie.txt"), "from an earlier build\r\n");
        auto window = startedWindow();
        EXPECT_THROW(window->BuildSerieFile(), GConvertError) << name.toStdString();
        EXPECT_EQ(readFile(listDir + "Serie.txt"), "from an earlier build\r\n") << name.toStdString();
    }
}

TEST_F(NrDatTest, CancelClosesAndStopsTheJob)
{
    auto window = startedWindow();
    window->Command(GFRMNrDat::kCmdCancel);
    EXPECT_TRUE(window->Finished());
    EXPECT_EQ(AbortCode, 4);
}

// Esc is no command of the window: it neither closes it nor stops the job.
TEST_F(NrDatTest, EscKeepsTheWindowOpenAndTheCancelKeyClosesIt)
{
    GFRMNrDat window;
    window.SetDRW(&drw);
    window.SetVarServ(&vars);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QWidget *target : {static_cast<QWidget *>(window.Edit()), static_cast<QWidget *>(window.LTDG_NrDat())}) {
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible()) << target->metaObject()->className();
        EXPECT_FALSE(window.Finished());
    }
    EXPECT_EQ(AbortCode, 0);
    QTest::keyClick(window.Edit(), Qt::Key_F4);
    EXPECT_TRUE(window.Finished());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(AbortCode, 4);
}

TEST_F(NrDatTest, FieldHelpPicksAFileForTheListField)
{
    GDSAdmParam store;
    store.SetDRW(&drw);
    const auto write = [&](const QString &master, const QString &section, const QStringList &lines,
                           const QString &type) {
        store.UserName = QStringLiteral("ADMIN");
        store.Verwend = QStringLiteral("000000");
        store.Master = master;
        store.Lfdnr = 1;
        store.Slave = section;
        store.IniValue = lines;
        store.IniTyp = type;
        ASSERT_TRUE(store.WriteParamRecord(0)) << G_DB_ERRTEXT.toStdString();
    };
    write(QStringLiteral("IPSERIEVON"), QStringLiteral("HELP"),
          {QStringLiteral("VERWEND=000000"), QStringLiteral("MASTER=NRFILEHELP"), QStringLiteral("SLAVE=FILES")},
          QString());
    write(QStringLiteral("NRFILEHELP"), QStringLiteral("FILES"), {QStringLiteral("EXTENSION=*.txt")},
          QStringLiteral("HLPFIELDFILE"));
    auto window = startedWindow();
    // The list field has no help: its help command is off.
    EXPECT_EQ(window->Softkey()->SKeyMode().at(0), QLatin1Char('1'));
    window->Command(GFRMNrDat::kCmdDown);
    ASSERT_EQ(window->FocusState(), GFRMNrDat::kStateFrom);
    EXPECT_EQ(window->Softkey()->SKeyMode().at(0), QLatin1Char('0'));
    testUi()->answerFile(QStringLiteral("\\data\\series\\1234.txt"));
    window->Command(GFRMNrDat::kCmdHelp);
    EXPECT_EQ(window->Edit()->text(), "1234.txt");
}

}  // namespace


namespace {

TEST_F(NrDatTest, WhileItRunsItsHandlerShowsExceptionsInTheMessageWindow)
{
    auto window = startedWindow();
    HandleException(GConvertError(QStringLiteral("'viel' is not a valid floating point value")));
    ASSERT_EQ(messageWindows.size(), 1);
    EXPECT_EQ(messageWindows[0], "'viel' is not a valid floating point value");
    HandleException(GAbort());
    EXPECT_EQ(messageWindows.size(), 1);
    window.reset();
    // Gone with the window: the default shows the next one in a box.
    testUi()->clear();
    HandleException(GConvertError(QStringLiteral("later")));
    EXPECT_EQ(messageWindows.size(), 1);
    EXPECT_EQ(testUi()->messageTexts(), QStringList{"later"});
}

TEST_F(NrDatTest, AClickOnTheGridGivesItTheFocusAndTheListsHelpNumber)
{
    auto window = startedWindow();
    GDataGrid *grid = window->LTDG_NrDat();
    emit grid->clicked(grid->model()->index(1, 1));
    EXPECT_EQ(window->FocusState(), GFRMNrDat::kStateGrid);
    EXPECT_EQ(window->FieldHelpNumber(), GFRMNrDat::kGridHelpNumber);
    EXPECT_EQ(window->Edit()->InputVirtual(), nullptr);
    window->Command(GFRMNrDat::kCmdFieldText);
    ASSERT_NE(window->TextView(), nullptr);
    GHLPView *view = window->TextView();
    EXPECT_EQ(view->HlpType(), hlptFieldText);
    EXPECT_EQ(view->HLPParams().HlpNr, GFRMNrDat::kGridHelpNumber);
    window->Command(GFRMNrDat::kCmdContextText);
    // The viewer is kept once it is opened.
    EXPECT_EQ(window->TextView(), view);
    EXPECT_EQ(view->HlpType(), hlptConText);
}

// A click anywhere in the grid gives it the focus, on a cell or on the
// empty area below the last row: the grid's place follows, so the editor
// leaves the field and the commands act on the grid.
TEST_F(NrDatTest, AMouseClickInTheGridMakesItTheFocusedPlace)
{
    GFRMNrDat window;
    window.SetDRW(&drw);
    window.SetVarServ(&vars);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    GDataGrid *grid = window.LTDG_NrDat();
    const QRect lastRow = grid->visualRect(grid->model()->index(grid->RowCount() - 1, 1));
    const struct {
        const char *where;
        QPoint at;
    } clicks[] = {
        {"empty area", QPoint(lastRow.center().x(), lastRow.bottom() + 40)},
        {"cell", lastRow.center()},
    };
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.where);
        // SWITCH goes from a field to the grid and from the grid to the "from" field.
        if (window.FocusState() != GFRMNrDat::kStateGrid)
            window.Command(GFRMNrDat::kCmdSwitch);
        window.Command(GFRMNrDat::kCmdSwitch);
        ASSERT_EQ(window.FocusState(), GFRMNrDat::kStateFrom);
        ASSERT_LT(c.at.y(), grid->viewport()->height());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_TRUE(grid->hasFocus());
        EXPECT_EQ(window.FocusState(), GFRMNrDat::kStateGrid);
        EXPECT_EQ(window.FieldHelpNumber(), GFRMNrDat::kGridHelpNumber);
        EXPECT_EQ(window.Edit()->InputVirtual(), nullptr);
    }
}

TEST_F(NrDatTest, APictureOfTheWindow)
{
    lists.write(QStringLiteral("series.lst"),
                (listLine("S1001.txt", "first series") + "\r\n" + listLine("S1002.txt", "")).toUtf8());
    GFRMNrDat window;
    window.SetDRW(&drw);
    window.SetVarServ(&vars);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.width(), 1020);
    EXPECT_EQ(window.LTDG_NrDat()->Cells(1, 2), "S1002.txt");
    QDir().mkpath(QStringLiteral(VOXA_SCREENSHOT_DIR));
    EXPECT_TRUE(window.grab().save(QStringLiteral(VOXA_SCREENSHOT_DIR) + QStringLiteral("/nrdat.png")));
    // F10 lies on SWITCH: from the list field to the grid.
    ASSERT_EQ(window.FocusState(), GFRMNrDat::kStateFile);
    QTest::keyClick(&window, Qt::Key_F10);
    EXPECT_EQ(window.FocusState(), GFRMNrDat::kStateGrid);
}

}  // namespace
