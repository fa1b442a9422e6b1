// The help viewer on the offscreen platform: list help filled, searched by
// typed keys and taken over; file and colour help answered by the test UI
// service; take-over commands and their Return.

#include "ghlpview.h"
#include "gprint.h"
#include "gprintfile.h"

#include "gdatagrid.h"
#include "ghlpfldlist.h"
#include "guiservice.h"
#include "gdatasetmodel.h"
#include "gdbgrid.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "gmsgwin.h"
#include "gsoftkey.h"
#include "gsoftkeyhelp.h"
#include "ubasini.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "gridcellsfit.h"
#include "savedframeworkvalues.h"
#include "testinstallation.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

// The records the print window got: each as name=value pairs in order.
QList<QStringList> printedRecords(GPrint &window)
{
    QList<QStringList> records;
    for (int i = 0; window.Datas() && i < window.Datas()->Count(); ++i) {
        QStringList pairs;
        const GParams *record = window.Datas()->Items(i);
        for (int j = 0; j < record->Count(); ++j)
            pairs.append(record->Items(j)->Name + QLatin1Char('=') + ValueToText(record->Items(j)->Value));
        records.append(pairs);
    }
    return records;
}

}  // namespace

namespace {

class HelpViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testUi()->clear();
        m_before = SetHlpViewRunner([this](GHLPView &view) {
            ++modalRuns;
            if (script)
                script(view);
        });
    }
    void TearDown() override
    {
        SetHlpViewRunner(m_before);
        testUi()->clear();
    }

    // A list definition with these values and a grid of the given columns.
    void prepareList(const QStringList &values, int columns)
    {
        view.SetHlpList(&list);
        view.SetHlpType(hlptList);
        for (const QString &value : values)
            list.HlpValList.AddValue(value);
        view.ListGrid()->SetColCount(columns);
        view.PrepareHelp();
    }

    QStringList row(int index) const
    {
        QStringList cells;
        for (int col = 0; col < view.ListGrid()->ColCount(); ++col)
            cells.append(view.ListGrid()->Cells(col, index));
        return cells;
    }

    QWidget owner;
    GHLPFldList list;
    GHLPView view {&owner};
    int modalRuns = 0;
    std::function<void(GHLPView &)> script;

private:
    GHLPViewRunner m_before;
};

TEST_F(HelpViewTest, ListWithMorePartsThanColumnsTakesItsFirstEntryAsHeading)
{
    prepareList({"Code%%Name%%Town", "A1%%Anna%%Bern", "B2%%Berta%%Chur"}, 2);
    ASSERT_EQ(view.ListGrid()->ColCount(), 3);
    EXPECT_EQ(view.ListGrid()->Cells(2, 0), "Town");
    EXPECT_EQ(view.ListGrid()->RowCount(), 3);
    EXPECT_EQ(row(1), (QStringList {"A1", "Anna", "Bern"}));
    EXPECT_EQ(row(2), (QStringList {"B2", "Berta", "Chur"}));
    EXPECT_TRUE(view.Modal());
}

TEST_F(HelpViewTest, ListWithMatchingColumnsKeepsEveryEntryAsRow)
{
    list.Separator = ";";
    prepareList({"A1;Anna", "B2;Berta"}, 2);
    EXPECT_EQ(view.ListGrid()->RowCount(), 3);
    EXPECT_EQ(row(1), (QStringList {"A1", "Anna"}));
    EXPECT_EQ(row(2), (QStringList {"B2", "Berta"}));
}

// Values without a heading line: the list takes as many columns as the first
// value has parts, unless a layout of its own says otherwise.
TEST_F(HelpViewTest, ListWithoutHeadingKeepsItsFirstValueAsRow)
{
    view.SetHlpList(&list);
    view.SetHlpType(hlptList);
    for (const char *value : {"A1%%Anna%%Bern", "B2%%Berta%%Chur"})
        list.HlpValList.AddValue(QString::fromLatin1(value));
    view.ListWithoutHeading();
    view.PrepareHelp();
    ASSERT_EQ(view.ListGrid()->ColCount(), 3);
    EXPECT_EQ(view.ListGrid()->RowCount(), 3);
    EXPECT_EQ(row(1), (QStringList {"A1", "Anna", "Bern"}));
    EXPECT_EQ(row(2), (QStringList {"B2", "Berta", "Chur"}));
}

// No column set sizes these columns: each is as wide as its widest entry, so
// no value shows cut (its text has the cell less the style's text margins
// and the grid line), and the short ones keep the grid's default width.
TEST_F(HelpViewTest, ListColumnsWithoutAColumnSetFitTheirValues)
{
    prepareList({"gadm000%%Parameter store of the framework", "ghlp0003%%x", "S%%y"}, 2);
    view.show();
    QApplication::processEvents();
    const GDataGrid &grid = *view.ListGrid();
    for (int col = 0; col < 2; ++col)
        EXPECT_GE(grid.ColWidths(col), grid.DefaultColWidth());
    EXPECT_TRUE(CellsFitTheirColumns(grid, 1));
}

TEST_F(HelpViewTest, TypedKeysWithinOneSecondBuildOneSearchText)
{
    prepareList({"AA%%1", "AB%%2", "BA%%3"}, 2);
    struct Case {
        char key;
        int time;
        const char *text;
        int row;
    } const cases[] = {
        {'A', 10000, "A", 1},
        {'B', 10800, "AB", 2},   // within a second: appended
        {'B', 12000, "B", 3},    // more than a second later: anew
        {'a', 12100, "B", 3},    // not a key code of the search
    };
    for (const Case &c : cases) {
        view.TypeKey(c.key, c.time);
        EXPECT_EQ(view.SearchText(), c.text) << c.key << " " << c.time;
        EXPECT_EQ(view.ListGrid()->Row(), c.row) << c.key << " " << c.time;
    }
}

// The bar's keys are timed on a clock that only runs forward: two keys
// typed at once belong together whatever the wall clock shows meanwhile.
TEST_F(HelpViewTest, BarKeysTypedAtOnceJoinWhenTheWallClockWrapsOrSteps)
{
    for (const char *value : {"AA%%1", "AB%%2", "BA%%3"})
        list.HlpValList.AddValue(QString::fromLatin1(value));
    struct Case {
        const char *name;
        QDateTime first;
        QDateTime second;
    } const cases[] = {
        {"over midnight", QDateTime(QDate(2026, 12, 26), QTime(23, 59, 59, 900)),
         QDateTime(QDate(2026, 12, 27), QTime(0, 0, 0, 100))},
        {"set back an hour", QDateTime(QDate(2026, 12, 27), QTime(10, 0, 0, 500)),
         QDateTime(QDate(2026, 12, 27), QTime(9, 0, 0, 600))},
        {"set forward an hour", QDateTime(QDate(2026, 12, 27), QTime(10, 0, 0, 500)),
         QDateTime(QDate(2026, 12, 27), QTime(11, 0, 0, 600))},
        {"set back a day", QDateTime(QDate(2026, 12, 27), QTime(0, 0, 0, 100)),
         QDateTime(QDate(2026, 12, 26), QTime(0, 0, 0, 200))},
    };
    for (const Case &c : cases) {
        GHLPView fresh(&owner);
        fresh.SetHlpList(&list);
        fresh.SetHlpType(hlptList);
        fresh.ListGrid()->SetColCount(2);
        fresh.PrepareHelp();
        GSoftkey *bar = fresh.Softkey();
        {
            const platform::os::FixedClock clock(c.first);
            bar->OnKeyPress()(bar, 'A');
        }
        {
            const platform::os::FixedClock clock(c.second);
            bar->OnKeyPress()(bar, 'B');
        }
        EXPECT_EQ(fresh.SearchText(), "AB") << c.name;
        EXPECT_EQ(fresh.ListGrid()->Row(), 2) << c.name;
    }
}

TEST_F(HelpViewTest, EnterTakesTheFirstColumnOfTheCurrentRow)
{
    prepareList({"AA%%1", "BB%%2"}, 2);
    script = [](GHLPView &v) {
        v.ListGrid()->SetRow(2);
        v.Command(GHLPView::kCmdEnter);
    };
    view.ExecuteHelp();
    EXPECT_EQ(modalRuns, 1);
    EXPECT_TRUE(view.Finished());
    EXPECT_EQ(view.Return(), 1);
    EXPECT_EQ(view.VA_SelectedValue().toString(), "BB");
}

TEST_F(HelpViewTest, CancelAndEscCloseWithoutValue)
{
    for (int command : {GHLPView::kCmdCancel, GHLPView::kCmdEsc}) {
        prepareList({"AA%%1"}, 2);
        view.HLPParams().HlpNr = 5;
        view.HLPParams().Fach = "F";
        view.Command(command);
        EXPECT_TRUE(view.Finished()) << command;
        EXPECT_EQ(view.Return(), 0) << command;
        EXPECT_EQ(view.HLPParams().HlpNr, 0) << command;
        EXPECT_TRUE(view.HLPParams().Fach.isEmpty()) << command;
        list.HlpValList.Clear();
    }
}

TEST_F(HelpViewTest, FileHelpReturnsThePartTheDefinitionAsksFor)
{
    struct Case {
        const char *returnType;
        const char *expected;
    } const cases[] = {
        {"FILEONLY", "report"},
        {"FILE", "report.lst"},
        {"PATH", "C:\\x"},
        {"", "C:\\x\\report.lst"},
    };
    for (const Case &c : cases) {
        list.Pal().Clear();
        list.Pal().AddParam("PATH", QString(), "C:\\lists\\");
        list.Pal().AddParam("EXTENSION", QString(), "*.lst");
        if (*c.returnType)
            list.Pal().AddParam("RETURNTYPE", QString(), QString::fromLatin1(c.returnType));
        view.SetHlpList(&list);
        view.SetHlpType(hlptFile);
        testUi()->clear();
        testUi()->answerFile("C:\\x\\report.lst");
        view.PrepareHelp();
        view.ExecuteHelp();
        EXPECT_EQ(view.Return(), 1) << c.returnType;
        EXPECT_EQ(view.VA_SelectedValue().toString(), c.expected) << c.returnType;
        ASSERT_EQ(testUi()->requests().size(), 1);
        EXPECT_EQ(testUi()->requests().first().directory, "C:\\lists\\");
        EXPECT_EQ(testUi()->requests().first().filter, "*.lst");
    }
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(modalRuns, 0);
}

TEST_F(HelpViewTest, CancelledFileDialogLeavesMinusOneAndShowsNoViewer)
{
    const QString savedWork = G_PATH_WORK;
    G_PATH_WORK = "C:\\work\\";
    view.SetHlpList(&list);
    view.SetHlpType(hlptFile);
    view.ExecuteHelp();
    G_PATH_WORK = savedWork;
    EXPECT_EQ(view.Return(), -1);
    EXPECT_FALSE(view.isVisible());
    ASSERT_EQ(testUi()->requests().size(), 1);
    EXPECT_EQ(testUi()->requests().first().directory, "C:\\work\\");
    EXPECT_EQ(testUi()->requests().first().filter, "*.*");
}

TEST_F(HelpViewTest, ColourHelpReturnsEightUpperCaseHexDigits)
{
    view.SetHlpType(hlptColor);
    testUi()->answerColour(0x0000FF);
    view.ExecuteHelp();
    EXPECT_EQ(view.Return(), 1);
    EXPECT_EQ(view.VA_SelectedValue().toString(), "$000000FF");
    EXPECT_FALSE(view.isVisible());
}

// The dialog starts with the colour the value names; no value starts black.
TEST_F(HelpViewTest, ColourDialogStartsWithTheColourOfTheValue)
{
    struct Case {
        const char *value;
        int initial;
    } const cases[] = {{"", 0}, {"$00FF0000", 0xFF0000}, {"$000000FF", 0x0000FF}};
    for (const Case &c : cases) {
        testUi()->clear();
        view.SetHlpType(hlptColor);
        view.SetVA_SelectedValue(QString::fromLatin1(c.value));
        testUi()->answerColour(0x00FF00);
        view.ExecuteHelp();
        ASSERT_EQ(testUi()->requests().size(), 1) << c.value;
        EXPECT_EQ(testUi()->requests().first().kind, GUiRequest::Colour) << c.value;
        EXPECT_EQ(testUi()->requests().first().defaultButton, c.initial) << c.value;
        EXPECT_EQ(view.VA_SelectedValue().toString(), "$0000FF00") << c.value;
    }
}

// With the debug option every cell the typed search compares is shown.
TEST_F(HelpViewTest, DebugOptionShowsEveryComparedCell)
{
    const bool saved = G_DBG_APLOPTION;
    G_DBG_APLOPTION = true;
    prepareList({"AA%%1", "AB%%2", "BA%%3"}, 2);
    view.TypeKey('B', 10000);
    G_DBG_APLOPTION = saved;
    EXPECT_EQ(view.ListGrid()->Row(), 3);
    EXPECT_EQ(view.MessageBar()->MessagePanel()->text(), "Cell:BAVal:B");
}

TEST_F(HelpViewTest, CancelledColourDialogShowsTheViewer)
{
    view.SetHlpType(hlptColor);
    view.ExecuteHelp();
    EXPECT_EQ(view.Return(), -1);
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(modalRuns, 0);
}

TEST_F(HelpViewTest, InformationLineNamesTheListTypeOrTheTableLookup)
{
    list.ListType = "LST01";
    view.SetHlpList(&list);
    view.SetHlpType(hlptList);
    EXPECT_EQ(view.InfoLine(), "Listtype: LST01");

    list.Verwend = "000100";
    list.Master = "ADR";
    list.Slave = "PLZ";
    list.DstTable = QStringList {"ZIPS"};
    list.DstFieldComp = QStringList {"LAND", "ORT"};
    list.DstFieldVal.AddValue("CH");
    list.DstFieldVal.AddValue("Bern");
    view.SetHlpType(hlptTable);
    EXPECT_EQ(view.InfoLine(),
              "Verwend: 000100 Master: ADR Slave: PLZ  --- Tables: ZIPS Fields: LAND = CH ; ORT = Bern ; ");
}

TEST_F(HelpViewTest, InformCommandWithoutPicturesReportsInsteadOfThrowing)
{
    const QString savedLocal = G_PATH_LOCAL;
    TestDir empty;
    G_PATH_LOCAL = empty.path() + "/";
    view.Command(GHLPView::kCmdInform);
    G_PATH_LOCAL = savedLocal;
    EXPECT_EQ(view.InfoWindow(), nullptr);
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
}

TEST_F(HelpViewTest, CallHelpOpensTheGivenFileWithoutTopic)
{
    ClearRecordedHelpRequests();
    view.CallHelp("X:\\lib\\hlp\\own.chm");
    GHelpRequest expected;
    expected.HelpFile = "X:\\lib\\hlp\\own.chm";
    ASSERT_EQ(RecordedHelpRequests().size(), 1);
    EXPECT_TRUE(RecordedHelpRequests().first() == expected);
    ClearRecordedHelpRequests();
}

TEST(HelpViewPlacement, TakesTheOwnersBoundsOrTheLowerHalfOfATallOwner)
{
    struct Case {
        QRect owner;
        QRect expected;
    } const cases[] = {
        {QRect(10, 20, 800, 600), QRect(10, 320, 800, 300)},
        {QRect(10, 20, 500, 350), QRect(10, 20, 500, 350)},
        {QRect(10, 20, 200, 100), QRect(10, 20, GHLPView::kMinWidth, 100)},
    };
    for (const Case &c : cases) {
        QWidget owner;
        owner.setGeometry(c.owner);
        GHLPView view(&owner);
        EXPECT_EQ(view.geometry(), c.expected) << c.owner.width() << "x" << c.owner.height();
    }
}

TEST_F(HelpViewTest, ShownViewerStaysInsideTheWorkArea)
{
    const GRect saved = G_WORK_AREA;
    G_WORK_AREA = GRect {0, 0, 1000, 700};
    view.setGeometry(100, 500, 400, 300);
    prepareList({"AA%%1"}, 2);
    view.ExecuteHelp();
    G_WORK_AREA = saved;
    EXPECT_LE(view.geometry().bottom(), 700);
    EXPECT_GE(view.geometry().top(), 0);
}

TEST_F(HelpViewTest, ViewerNeverGetsNarrowerThanItsMinimum)
{
    view.resize(120, 200);
    view.show();
    view.resize(120, 200);
    EXPECT_GE(view.width(), GHLPView::kMinWidth);
}

}  // namespace

namespace {

// Documentation help over the documentation table of an installation.
class HelpViewTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        G_DB_SYS = QStringLiteral("qkuRtuiqq");
        G_DB_APPL = QStringLiteral("vxadaten");
        G_DB_ACT = QStringLiteral("vxadaten");
        G_TAB_SYS = QStringLiteral("gtab000");
        G_DOC_SYS = QStringLiteral("gdoc000");
        G_LANGUAGE = QStringLiteral("01");
        G_DB_ERROR = 0;
        testUi()->clear();
        sys = platform::db::Connection::open(installation.file(QStringLiteral("daten/System/system.sqlite")));
        addDocument("HELP", "TABWRK", "MAIN", 100, "Line 1\nLine 2");
        addDocument("HELP", "TABWRK", "CTX", 200, "{\\rtf1\\ansi {\\b Bold} text}");
        addDocument("HELP", "TABWRK", "CTX2", 201, "\r\n {\\rtf1\\ansi {\\b Bold} text}");
        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->SetActive(true);
        view = std::make_unique<GHLPView>(&owner);
        view->SetDRW(drw.get());
    }
    void TearDown() override
    {
        view.reset();
        drw->SetActive(false);
        drw.reset();
        sys.reset();
        testUi()->clear();
    }

    void addDocument(const char *archiv, const char *regal, const char *fach, int number, const char *text)
    {
        sys->exec(QStringLiteral("INSERT INTO gdoc000 (archiv, regal, fach, sprache, HLPNR, DOCTEXT) "
                                 "VALUES (?, ?, ?, '01', ?, ?)"),
                  {QString::fromLatin1(archiv), QString::fromLatin1(regal), QString::fromLatin1(fach), number,
                   QString::fromLatin1(text)});
    }

    SavedFrameworkValues savedValues;
    TestInstallation installation;
    std::shared_ptr<platform::db::Connection> sys;
    std::unique_ptr<GDRW> drw;
    QWidget owner;
    std::unique_ptr<GHLPView> view;
};

struct TextCase {
    const char *what;
    GHLPType type;
    int hlpNr;
    int conNr;
    const char *fach;
    const char *caption;
    const char *text;
};

const TextCase kTextCases[] = {
    {"field help by number", hlptFieldText, 100, 0, "", "Help for the field", "Line 1\nLine 2"},
    {"context help as rich text", hlptConText, 0, 200, "", "Help for the topic", "Bold text"},
    {"rich text after a blank line", hlptConText, 0, 201, "", "Help for the topic", "Bold text"},
    {"field help by address", hlptFieldText, 0, 0, "MAIN", "Help for the field", "Line 1\nLine 2"},
    {"a number without document", hlptFieldText, 999, 0, "", "Help for the field", "NOT FOUND"},
};

TEST_F(HelpViewTextTest, ShowsTheDocumentationTextNonModally)
{
    for (const TextCase &c : kTextCases) {
        GHLPParams &params = view->HLPParams();
        params.Source = seSysDoc;
        params.HlpNr = c.hlpNr;
        params.ConNr = c.conNr;
        params.Archiv = "HELP";
        params.Regal = "TABWRK";
        params.Fach = QString::fromLatin1(c.fach);
        view->SetHlpType(c.type);
        view->PrepareHelp();
        view->ExecuteHelp();
        EXPECT_FALSE(view->Modal()) << c.what;
        EXPECT_TRUE(view->isVisible()) << c.what;
        EXPECT_TRUE(view->HLPREdit()->isVisible()) << c.what;
        EXPECT_EQ(view->windowTitle(), c.caption) << c.what;
        EXPECT_EQ(view->Softkey()->SoftAct(), "HLP01") << c.what;
        EXPECT_EQ(view->HLPREdit()->toPlainText(), c.text) << c.what;
        view->Command(GHLPView::kCmdEsc);
        EXPECT_FALSE(view->isVisible()) << c.what;
        EXPECT_EQ(view->Return(), 0) << c.what;
    }
}

TEST_F(HelpViewTextTest, TextBackgroundComesFromTheViewersParameterSet)
{
    G_USERGRP = "ADMIN";
    sys->exec(QStringLiteral("INSERT INTO gadm000 (username, verwend, master, lfdnr, slave, inival) VALUES "
                             "('ADMIN', '000000', 'HLPBOX', 1, 'GRID', 'ROWS=5'), "
                             "('ADMIN', '000000', 'HLPBOX', 2, 'SETTINGS', 'FONT=Arial\r\nBGCOLOR=$0000FF')"));
    view->HLPParams().HlpNr = 100;
    view->SetHlpType(hlptFieldText);
    view->PrepareHelp();
    view->ExecuteHelp();
    EXPECT_EQ(view->HLPREdit()->palette().color(QPalette::Base), QColor(255, 0, 0));
}

TEST_F(HelpViewTextTest, InformationLineNamesTheDocument)
{
    view->HLPParams().HlpNr = 100;
    view->SetHlpType(hlptFieldText);
    view->PrepareHelp();
    EXPECT_EQ(view->InfoLine(), "HlpNr: 100 Archiv: HELP Regal: TABWRK Fach: MAIN");
    view->Command(GHLPView::kCmdHelp);
    EXPECT_EQ(view->MessageBar()->MessagePanel()->text(), view->InfoLine());
}

// Values without a heading line over an installation's column layout of
// another count: every value stays a row to pick, the first one too.
TEST_F(HelpViewTextTest, ListWithoutHeadingKeepsItsFirstValueOverAColumnLayout)
{
    sys->exec(QStringLiteral("INSERT INTO gadm000 (username, verwend, master, lfdnr, slave, inival) VALUES "
                             "('ADMIN', '000000', 'NOHEAD', 10, 'COLUMNFIELD', 'WIDTH=5'), "
                             "('ADMIN', '000000', 'NOHEAD', 20, 'COLUMNFIELD', 'WIDTH=5')"));
    G_USERGRP = "ADMIN";
    const QList<QStringList> cases = {{"A1%%Anna%%Bern", "B2%%Berta%%Chur"}, {"A1%%Anna%%Bern"}, {"A1"}, {}};
    for (const QStringList &values : cases) {
        SCOPED_TRACE(values.join('|').toStdString());
        GHLPFldList list;
        list.ListType = "NOHEAD";
        for (const QString &value : values)
            list.HlpValList.AddValue(value);
        GHLPView listView(&owner);
        listView.SetDRW(drw.get());
        listView.SetHlpList(&list);
        listView.SetHlpType(hlptList);
        listView.ListWithoutHeading();
        listView.PrepareHelp();
        ASSERT_EQ(listView.ListGrid()->RowCount(), values.size() + 1);
        for (int i = 0; i < values.size(); ++i)
            EXPECT_EQ(listView.ListGrid()->Cells(0, i + 1), values.at(i).section("%%", 0, 0));
        if (values.isEmpty())
            continue;
        EXPECT_EQ(listView.ListGrid()->ColCount(), values.first().split("%%").size());
        listView.Command(GHLPView::kCmdEnter);
        EXPECT_EQ(listView.Return(), 1);
        EXPECT_EQ(listView.VA_SelectedValue().toString(), "A1");
    }
}

}  // namespace

namespace {

// Table help over an application table of an installation.
class HelpViewTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        G_DB_SYS = QStringLiteral("qkuRtuiqq");
        G_DB_APPL = QStringLiteral("vxadaten");
        G_DB_ACT = QStringLiteral("vxadaten");
        G_TAB_SYS = QStringLiteral("gtab000");
        G_LANGUAGE = QStringLiteral("01");
        G_DB_ERROR = 0;
        G_DB_ERRTEXT.clear();
        sys = platform::db::Connection::open(installation.file(QStringLiteral("daten/System/system.sqlite")));
        appl = platform::db::Connection::open(installation.file(QStringLiteral("daten/appl.sqlite")));
        appl->exec(QStringLiteral("CREATE TABLE \"kunden\" (\"kdnr\" VARCHAR(10) NOT NULL, \"name\" VARCHAR(40), "
                                  "\"land\" VARCHAR(2), PRIMARY KEY (\"kdnr\")) WITHOUT ROWID"));
        for (const auto &[kdnr, name, land] : {std::tuple{"K002", "Huber", "CH"}, std::tuple{"K001", "Meier", "DE"},
                                               std::tuple{"K003", "Keller", "CH"}, std::tuple{"L001", "Lang", "CH"}})
            appl->exec(QStringLiteral("INSERT INTO kunden VALUES (?, ?, ?)"),
                       {QString::fromLatin1(kdnr), QString::fromLatin1(name), QString::fromLatin1(land)});
        appl->invalidateCatalogue();
        sys->exec(QStringLiteral("INSERT INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES ('PTB00', 'KUNDEN', 0, "
                                 "'vxadaten')"));
        drw = std::make_unique<GDRW>();
        drw->SetIniNames();
        drw->SetActive(true);
        var.SetDRW(drw.get());
        view = std::make_unique<GHLPView>(&owner);
        view->SetDRW(drw.get());
        view->SetVarServ(&var);
        view->HLPParams().Source = seSysVal;
        view->SetHlpList(&list);
        view->SetHlpType(hlptTable);
        list.DstTable = QStringList {"kunden"};
        list.DstFields = QStringList {"kdnr", "name"};
        testUi()->clear();
        m_msgRunner = SetMsgWinRunner([this](GMsgWin &window) {
            shownMessages.append(window.MsgTxt() ? window.MsgTxt()->Number : -1);
            window.Prepare();
            shownTexts.append(window.MsgTxt() ? window.MsgTxt()->Text : QString());
            if (msgScript)
                msgScript(window);
            if (!window.Finished())
                window.Command(msgCommand);
        });
        m_viewRunner = SetHlpViewRunner([this](GHLPView &v) {
            if (script)
                script(v);
        });
    }
    void TearDown() override
    {
        SetMsgWinRunner(m_msgRunner);
        SetHlpViewRunner(m_viewRunner);
        view.reset();
        drw->SetActive(false);
        drw.reset();
        sys.reset();
        appl.reset();
        testUi()->clear();
    }

    // The first column of every row the lookup found, in order.
    QStringList foundKeys() const
    {
        QStringList keys;
        platform::db::QueryCursor *query = drw->ChannelQuery(view->TableChannel());
        if (!query || !query->isOpen())
            return keys;
        for (query->first(); !query->eof(); query->next())
            keys.append(query->value(0).toString());
        query->first();
        return keys;
    }

    SavedFrameworkValues savedValues;
    TestInstallation installation;
    std::shared_ptr<platform::db::Connection> sys;
    std::shared_ptr<platform::db::Connection> appl;
    std::unique_ptr<GDRW> drw;
    GVARDefinition var;
    GHLPFldList list;
    QWidget owner;
    std::unique_ptr<GHLPView> view;
    QList<int> shownMessages;
    QStringList shownTexts;
    std::function<void(GMsgWin &)> msgScript;
    int msgCommand = GMsgWin::kCmdCancel;
    std::function<void(GHLPView &)> script;

private:
    GMsgWinRunner m_msgRunner;
    GHLPViewRunner m_viewRunner;
};

TEST_F(HelpViewTableTest, WithoutCompareFieldsListsEveryRowSortedByTheFirstField)
{
    view->PrepareHelp();
    EXPECT_EQ(foundKeys(), (QStringList {"K001", "K002", "K003", "L001"}));
    EXPECT_TRUE(view->Modal());
    EXPECT_TRUE(shownMessages.isEmpty());
}

TEST_F(HelpViewTableTest, CompareFieldsWithoutOperatorCompareEqual)
{
    list.DstFieldComp = QStringList {"land", "name"};
    list.DstFieldOp = QStringList {"sqequal"};
    list.DstFieldVal.AddValue("CH");
    list.DstFieldVal.AddValue("Keller");
    view->PrepareHelp();
    EXPECT_EQ(foundKeys(), (QStringList {"K003"}));

    list.DstFieldComp = QStringList {"kdnr"};
    list.DstFieldOp = QStringList {"sqgreat"};
    list.DstFieldVal.Clear();
    list.DstFieldVal.AddValue("K002");
    view->PrepareHelp();
    EXPECT_EQ(foundKeys(), (QStringList {"K003", "L001"}));
}

TEST_F(HelpViewTableTest, EnterTakesTheSelectedFieldOfTheCurrentRecord)
{
    view->PrepareHelp();
    script = [](GHLPView &v) {
        v.DataGrid()->setCurrentIndex(v.DataGrid()->model()->index(1, 1));
        v.Command(GHLPView::kCmdEnter);
    };
    view->ExecuteHelp();
    EXPECT_EQ(view->Return(), 1);
    EXPECT_EQ(view->VA_SelectedValue().toString(), "Huber");
}

TEST_F(HelpViewTableTest, EscClosesWithoutValue)
{
    view->PrepareHelp();
    script = [](GHLPView &v) { v.Command(GHLPView::kCmdEsc); };
    view->ExecuteHelp();
    EXPECT_TRUE(view->Finished());
    EXPECT_EQ(view->Return(), 0);
    EXPECT_FALSE(view->VA_SelectedValue().isValid());
}

TEST_F(HelpViewTableTest, TypedKeysMoveToTheNearestRecord)
{
    view->PrepareHelp();
    view->TypeKey('K', 5000);
    view->TypeKey('0', 5100);
    view->TypeKey('0', 5200);
    view->TypeKey('3', 5300);
    EXPECT_EQ(view->SearchText(), "K003");
    view->Command(GHLPView::kCmdExecute);
    EXPECT_EQ(view->VA_SelectedValue().toString(), "K003");
}

// Keys typed on the shown grid search; they never edit the table that is
// looked up, and Enter takes the record the search found.
TEST_F(HelpViewTableTest, TypedKeysOnTheGridSearchAndLeaveTheTableAsItWas)
{
    view->PrepareHelp();
    script = [](GHLPView &v) {
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
        ASSERT_TRUE(v.DataGrid()->hasFocus());
        QTest::keyClicks(v.DataGrid(), QStringLiteral("lh"));
        EXPECT_TRUE(v.DataGrid()->hasFocus());
        QTest::keyClick(v.DataGrid(), Qt::Key_Return);
    };
    view->ExecuteHelp();
    EXPECT_EQ(view->Return(), 1);
    EXPECT_EQ(view->VA_SelectedValue().toString(), "L001");
    view.reset();
    QStringList keys;
    for (const auto &row : appl->selectAll(QStringLiteral("SELECT kdnr, name FROM kunden ORDER BY kdnr")))
        keys.append(row.value(0).toString() + QLatin1Char(' ') + row.value(1).toString());
    EXPECT_EQ(keys, (QStringList {"K001 Meier", "K002 Huber", "K003 Keller", "L001 Lang"}));
}

// A letter typed on the grid finds the first record it begins; the grid's
// own search does not move on from there to the next such record.
TEST_F(HelpViewTableTest, ALetterTypedOnTheGridTakesTheFirstRecordItBegins)
{
    view->PrepareHelp();
    script = [](GHLPView &v) {
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
        QTest::keyClick(v.DataGrid(), Qt::Key_K);
        EXPECT_EQ(v.SearchText(), "K");
        QTest::keyClick(v.DataGrid(), Qt::Key_Return);
    };
    view->ExecuteHelp();
    EXPECT_EQ(view->VA_SelectedValue().toString(), "K001");
}

TEST_F(HelpViewTableTest, TableWithoutAliasWarnsAndStillLooksUp)
{
    sys->exec(QStringLiteral("DELETE FROM gtab000 WHERE tab = 'PTB00' AND tab_arg = 'KUNDEN'"));
    view->PrepareHelp();
    ASSERT_FALSE(shownMessages.isEmpty());
    EXPECT_EQ(shownMessages.first(), 34);
    EXPECT_TRUE(shownTexts.first().contains("kunden")) << shownTexts.first().toStdString();
    EXPECT_EQ(var.GetVariable("GVXATABLEMSG").toString(), "kunden");
    // The table cannot be opened without its alias: the statement window
    // follows instead of an exception.
    EXPECT_EQ(shownMessages.size(), 2);
    EXPECT_EQ(view->TableChannel(), -1);
}

TEST_F(HelpViewTableTest, FailingStatementOffersTheSqlWindowUntilTheUserGivesUp)
{
    list.DstFields = QStringList {"nosuch"};
    view->PrepareHelp();
    EXPECT_EQ(shownMessages.size(), 1);
    EXPECT_EQ(view->TableChannel(), -1);
    script = [](GHLPView &v) { v.Command(GHLPView::kCmdEnter); };
    view->ExecuteHelp();
    EXPECT_EQ(view->Return(), 0);
}

TEST_F(HelpViewTableTest, StatementWindowOffersTheLookupThatFailed)
{
    // The builder refuses an unknown field before it writes a statement; the
    // window still shows what the definition asked for, ready to correct.
    list.DstFields = QStringList {"nosuch", "name"};
    list.DstFieldComp = QStringList {"land", "name"};
    list.DstFieldOp = QStringList {"sqnequal"};
    list.DstFieldVal.AddValue("DE");
    list.DstFieldVal.AddValue("O'Neill");
    list.DstFieldSort = QStringList {"kdnr"};
    QStringList offered;
    msgScript = [&](GMsgWin &window) {
        ASSERT_NE(window.SqlEdit(), nullptr);
        offered.append(window.SqlEdit()->toPlainText());
    };
    view->PrepareHelp();
    EXPECT_EQ(offered, QStringList {"SELECT nosuch,name FROM kunden WHERE (land <> 'DE') AND (name = 'O''Neill') "
                                    "ORDER BY nosuch,kdnr"});

    // Run unchanged after the user mended the field name, it finds its rows.
    offered.clear();
    msgCommand = GMsgWin::kCmdExecute;
    msgScript = [&](GMsgWin &window) {
        offered.append(window.SqlEdit()->toPlainText());
        if (offered.size() > 1) {
            window.Command(GMsgWin::kCmdCancel);
            return;
        }
        window.SqlEdit()->setPlainText(offered.first().replace("nosuch", "kdnr").replace("O''Neill", "Keller"));
    };
    view->PrepareHelp();
    EXPECT_EQ(offered.size(), 1);
    EXPECT_EQ(foundKeys(), (QStringList {"K003"}));
}

// A lookup that was built but failed when it ran is offered with the values
// it compared with written in: the window shows the statement that ran, and
// a corrected one still compares with the values the user left in it.
TEST_F(HelpViewTableTest, StatementWindowShowsTheValuesOfALookupThatFailedToRun)
{
    // A pattern longer than the engine takes fails only when the rows are read.
    const QString pattern = QStringLiteral("K") + QString(50000, QLatin1Char('%'));
    list.DstFieldComp = QStringList {"land", "name"};
    list.DstFieldOp = QStringList {"sqequal", "sqlike"};
    list.DstFieldVal.AddValue("CH");
    list.DstFieldVal.AddValue(pattern);
    QStringList offered;
    msgCommand = GMsgWin::kCmdExecute;
    msgScript = [&](GMsgWin &window) {
        ASSERT_NE(window.SqlEdit(), nullptr);
        offered.append(window.SqlEdit()->toPlainText());
        if (offered.size() > 1) {
            window.Command(GMsgWin::kCmdCancel);
            return;
        }
        window.SqlEdit()->setPlainText(QString(offered.first()).replace(pattern, QStringLiteral("K%")));
    };
    view->PrepareHelp();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.first(), QStringLiteral(R"(SELECT "kdnr","name" FROM "kunden" WHERE ("land" = 'CH') )"
                                              R"(AND ("name" LIKE '%1') ORDER BY "kdnr")")
                                   .arg(pattern));
    EXPECT_EQ(foundKeys(), (QStringList {"K003"}));
}

TEST_F(HelpViewTableTest, StatementWindowOffersTheLookupWhenTheTableCannotBeOpened)
{
    sys->exec(QStringLiteral("DELETE FROM gtab000 WHERE tab = 'PTB00' AND tab_arg = 'KUNDEN'"));
    QStringList offered;
    msgScript = [&](GMsgWin &window) {
        if (window.SqlEdit())
            offered.append(window.SqlEdit()->toPlainText());
    };
    view->PrepareHelp();
    EXPECT_EQ(offered, QStringList {"SELECT kdnr,name FROM kunden WHERE (kdnr > ' ') ORDER BY kdnr"});
}

TEST_F(HelpViewTableTest, CorrectedStatementFromTheSqlWindowFillsTheGrid)
{
    list.DstFields = QStringList {"nosuch"};
    msgCommand = GMsgWin::kCmdExecute;
    msgScript = [](GMsgWin &window) {
        ASSERT_NE(window.SqlEdit(), nullptr);
        // A second window would mean the corrected statement failed.
        if (window.SqlEdit()->toPlainText().startsWith("SELECT kdnr FROM")) {
            ADD_FAILURE() << window.MsgTxt()->Text.toStdString();
            window.Command(GMsgWin::kCmdCancel);
            return;
        }
        window.SqlEdit()->setPlainText("SELECT kdnr FROM kunden WHERE kdnr < 'K003' ORDER BY kdnr");
    };
    view->PrepareHelp();
    EXPECT_EQ(shownMessages.size(), 1);
    EXPECT_EQ(foundKeys(), (QStringList {"K001", "K002"}));
    script = [](GHLPView &v) { v.Command(GHLPView::kCmdEnter); };
    view->ExecuteHelp();
    EXPECT_EQ(view->Return(), 1);
    EXPECT_EQ(view->VA_SelectedValue().toString(), "K001");
}

}  // namespace


TEST_F(HelpViewTest, PrintOfAListPassesItsHeadingsAndRowsOfColumnsUpTo18)
{
    QStringList heading;
    QStringList first;
    for (int column = 0; column < 20; ++column) {
        heading.append(QStringLiteral("H%1").arg(column));
        first.append(QStringLiteral("v%1").arg(column));
    }
    prepareList({heading.join("%%"), first.join("%%")}, 19);  // the first value is the heading
    for (int column = 0; column < 19; ++column)
        view.ListGrid()->SetCells(column, 0, heading.at(column));  // as the column settings name them
    view.HeadLineExtern = QStringLiteral("Towns");
    QList<QStringList> printed;
    QStringList keys;
    const GPrintRunner before = SetPrintRunner([&](GPrint &window) {
        printed = printedRecords(window);
        keys = {window.PRT_File()->PrtVerwend, window.PRT_File()->PrtMaster, window.PRT_File()->PrtMasterDef,
                window.PRT_File()->PrtSlave};
    });
    view.Command(GHLPView::kCmdPrint);
    SetPrintRunner(before);

    EXPECT_EQ(keys, (QStringList {"000000", "PRTHELP", "PRTHELP", "FIELDLIST"}));
    ASSERT_EQ(printed.size(), 2);
    ASSERT_EQ(printed.at(0).size(), 20);
    EXPECT_EQ(printed.at(0).first(), "FIX001=Towns");
    EXPECT_EQ(printed.at(0).at(1), "FIELDNAME000=H0");
    EXPECT_EQ(printed.at(0).last(), "FIELDNAME018=H18");
    ASSERT_EQ(printed.at(1).size(), 19);
    EXPECT_EQ(printed.at(1).first(), "FIELD000=v0");
    EXPECT_EQ(printed.at(1).last(), "FIELD018=v18");
    EXPECT_FALSE(view.Finished());
}

TEST_F(HelpViewTableTest, PrintOfATablePassesItsFieldNamesAndEveryRecord)
{
    view->PrepareHelp();
    view->HLPParams().PrtSlave = QStringLiteral("  ");
    view->HLPParams().PrtMaster = QStringLiteral("CUSTOMERS");
    QList<QStringList> printed;
    QString slave;
    QString master;
    const GPrintRunner before = SetPrintRunner([&](GPrint &window) {
        printed = printedRecords(window);
        slave = window.PRT_File()->PrtSlave;
        master = window.PRT_File()->PrtMaster;
    });
    view->Command(GHLPView::kCmdPrint);
    SetPrintRunner(before);

    EXPECT_EQ(master, "CUSTOMERS");
    EXPECT_EQ(slave, "FIELDLIST");  // blank keys take their defaults
    ASSERT_EQ(printed.size(), 5);
    EXPECT_EQ(printed.at(0), (QStringList {"FIX001=", "FIELDNAME000=kdnr", "FIELDNAME001=name"}));
    EXPECT_EQ(printed.at(1), (QStringList {"FIELD000=K001", "FIELD001=Meier"}));
    EXPECT_EQ(printed.at(4), (QStringList {"FIELD000=L001", "FIELD001=Lang"}));
}

// Printing walks every record of the table; the user's record stays the
// current one, so Enter afterwards takes the record chosen before.
TEST_F(HelpViewTableTest, PrintingKeepsTheChosenRecord)
{
    view->PrepareHelp();
    int printedCount = 0;
    const GPrintRunner before = SetPrintRunner([&](GPrint &window) { printedCount = int(printedRecords(window).size()); });
    script = [](GHLPView &v) {
        v.DataGrid()->setCurrentIndex(v.DataGrid()->model()->index(1, 1));
        v.Command(GHLPView::kCmdPrint);
        v.Command(GHLPView::kCmdEnter);
    };
    view->ExecuteHelp();
    SetPrintRunner(before);
    EXPECT_EQ(printedCount, 5);
    EXPECT_EQ(view->Return(), 1);
    EXPECT_EQ(view->VA_SelectedValue().toString(), "Huber");
    EXPECT_EQ(view->DataGrid()->currentIndex().row(), 1);
}

TEST_F(HelpViewTextTest, PrintOfADocumentPassesItsNumberAndTextAsRichText)
{
    GHLPParams &params = view->HLPParams();
    params.Source = seSysDoc;
    params.HlpNr = 100;
    params.Archiv = "HELP";
    params.Regal = "TABWRK";
    view->SetHlpType(hlptFieldText);
    view->PrepareHelp();
    QList<QStringList> printed;
    QByteArray stream;
    QString slave;
    const GPrintRunner before = SetPrintRunner([&](GPrint &window) {
        printed = printedRecords(window);
        stream = window.Datas()->Items(0)->Items(2)->Stream;
        slave = window.PRT_File()->PrtSlave;
    });
    view->Command(GHLPView::kCmdPrint);
    SetPrintRunner(before);

    EXPECT_EQ(slave, "DOKU");
    ASSERT_EQ(printed.size(), 1);
    ASSERT_EQ(printed.at(0).size(), 3);
    EXPECT_TRUE(printed.at(0).at(0).startsWith("TXT_HLPNR="));
    EXPECT_EQ(printed.at(0).at(1), "HLPNR=100");
    EXPECT_EQ(printed.at(0).at(2), "TEXT_HLP=---{\\rtf--");
    EXPECT_TRUE(stream.startsWith("{\\rtf"));
    EXPECT_TRUE(stream.contains("Line 1"));
}

// A list of one column (aliases, tables) with its title line: a value is
// taken over like from any other list.
TEST_F(HelpViewTest, OneColumnListTakesItsValueOver)
{
    for (const int columns : {1, 0}) {
        GHLPFldList oneColumn;
        GHLPView single(&owner);
        single.SetHlpList(&oneColumn);
        single.SetHlpType(hlptList);
        for (const char *value : {"ALIAS", "qkuRtuiqq", "vxadaten"})
            oneColumn.HlpValList.AddValue(QString::fromLatin1(value));
        single.ListGrid()->SetColCount(columns);
        single.PrepareHelp();
        single.ListGrid()->SetRow(2);
        const QString shown = single.ListGrid()->Cells(0, 2);
        EXPECT_TRUE(shown == "qkuRtuiqq" || shown == "vxadaten") << columns;
        single.Command(GHLPView::kCmdEnter);
        EXPECT_EQ(single.Return(), 1) << columns;
        EXPECT_EQ(single.VA_SelectedValue().toString(), shown) << columns;
    }
}
