// The string grid on an installation: settings from a GRID section, columns
// from COLUMNFIELD sections with titles from the message table, extra fixed
// columns, shared parameter trees, row removal and the fixed cells.

#include "gdatagrid.h"

#include "ggridpanes.h"
#include "ggridsection.h"
#include "gridinstallation.h"
#include "ubasfkt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <cmath>

namespace {

using gridtest::GridInstallation;

const QString kUsage = QStringLiteral("001001");

// The width of n characters in a font of point size 8.
int chars8(int n)
{
    return int(std::lround(8.49 * n));
}

class DataGridTest : public GridInstallation {
protected:
    void SetUp() override
    {
        GridInstallation::SetUp();
        grid = std::make_unique<GDataGrid>(&window);
        grid->SetDRW(drw.get());
        QFont font = grid->font();
        font.setPointSize(8);
        grid->SetGridFont(font);
    }
    void TearDown() override
    {
        grid.reset();
        GridInstallation::TearDown();
    }

    QWidget window;
    std::unique_ptr<GDataGrid> grid;
};

TEST_F(DataGridTest, GridSectionSetsEverySetting)
{
    addParams("ADMIN", kUsage, "LIST", 10, "GRID",
              {"FIXEDCOLS=2", "FIXEDROW=1", "FIXEDCOLOR=$0000FF", "BEGINCOL=DGCAFTERFIXED", "ROWHEIGHT=18",
               "COLWIDTH=50", "COLCOUNT=6", "ROWCOUNT=9", "BGCOLOR=$00FF00", "OPTIONS=DGEDITING,DGROWSELECT,DGTABS",
               "FONTNAME=Courier New", "FONTSIZE=10", "FONTSTYLE=fsBold", "FONTCOLOR=$FF0000", "CTL3D=FALSE"});

    GSectionTree *tree = grid->LoadGridParams(kUsage, "LIST", "GRID");

    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree, grid->Store().TREObject()) << "the grid's own tree is handed out";
    EXPECT_EQ(grid->FixedCols(), 2);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->FixedColor(), GColor(0x0000FF));
    EXPECT_EQ(grid->BeginCol(), dgcAfterFixed);
    EXPECT_EQ(grid->DefaultRowHeight(), 18);
    EXPECT_EQ(grid->DefaultColWidth(), 50);
    EXPECT_EQ(grid->ColWidths(5), 50);
    EXPECT_EQ(grid->ColCount(), 6);
    EXPECT_EQ(grid->RowCount(), 9);
    EXPECT_EQ(grid->Color(), GColor(0x00FF00));
    EXPECT_EQ(grid->Options(), GGridOption::Editing | GGridOption::RowSelect | GGridOption::Tabs);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(grid->tabKeyNavigation());
    EXPECT_FALSE(grid->showGrid()) << "no line option given";
    EXPECT_NE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid->font().family(), "Courier New");
    EXPECT_EQ(grid->font().pointSize(), 10);
    EXPECT_TRUE(grid->font().bold());
    EXPECT_EQ(grid->GridFont().Color, GColor(0xFF0000));
    EXPECT_FALSE(grid->Ctl3D());
    EXPECT_EQ(grid->model()->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red))
        << "fixed cells in the fixed colour";
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

struct ColCountCase {
    const char *name;
    QStringList lines;
    int expectedCount;
    bool message;
};

class ColCountTest : public DataGridTest, public ::testing::WithParamInterface<ColCountCase> {};

TEST_P(ColCountTest, ColCountNeverBelowFixedCols)
{
    const ColCountCase &c = GetParam();
    addParams("ADMIN", kUsage, "LIST", 10, "GRID", c.lines);
    grid->SetColCount(8);

    ASSERT_NE(grid->LoadGridParams(kUsage, "LIST", "GRID"), nullptr);

    EXPECT_EQ(grid->ColCount(), c.expectedCount);
    const QStringList expected = c.message ? QStringList{"Noch verbessern - ColCount darf nicht kleiner als FixedCols sein!!!"}
                                           : QStringList();
    EXPECT_EQ(testUi()->messageTexts(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColCountTest,
    ::testing::Values(ColCountCase{"Given", {"FIXEDCOLS=2", "COLCOUNT=4"}, 4, false},
                      ColCountCase{"MissingGivesFixedPlusOne", {"FIXEDCOLS=2"}, 3, false},
                      ColCountCase{"EqualToFixedStays", {"FIXEDCOLS=2", "COLCOUNT=2"}, 2, false},
                      ColCountCase{"BelowFixedIsCorrected", {"FIXEDCOLS=3", "COLCOUNT=1"}, 4, true},
                      // A count beyond any layout is held to the greatest one.
                      ColCountCase{"BeyondTheGreatestIsHeld", {"COLCOUNT=2000000000"}, GGridSection::kGreatestCount,
                                   false},
                      ColCountCase{"FixedBeyondTheGreatestIsHeld", {"FIXEDCOLS=2147483647", "COLCOUNT=5"},
                                   GGridSection::kGreatestCount + 1, true}),
    [](const auto &info) { return std::string(info.param.name); });

// Rows, heights and widths a layout asks for beyond the greatest are held
// to it: no grid of millions of cells or of a million pixels.
TEST_F(DataGridTest, RowsAndSizesBeyondTheGreatestAreHeld)
{
    addParams("ADMIN", kUsage, "LIST", 10, "GRID",
              {"FIXEDROW=2000000000", "ROWCOUNT=2000000000", "ROWHEIGHT=2000000000", "COLWIDTH=2147483647"});
    ASSERT_NE(grid->LoadGridParams(kUsage, "LIST", "GRID"), nullptr);
    EXPECT_EQ(grid->FixedRows(), GGridSection::kGreatestCount);
    EXPECT_EQ(grid->RowCount(), GGridSection::kGreatestCount);
    EXPECT_EQ(grid->DefaultRowHeight(), kGreatestLayoutExtent);
    EXPECT_EQ(grid->DefaultColWidth(), kGreatestLayoutExtent);
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

TEST_F(DataGridTest, WithoutSetNothingChanges)
{
    grid->SetColCount(7);
    grid->SetFixedCols(2);

    EXPECT_EQ(grid->LoadGridParams(kUsage, "NOSUCHSET", "GRID"), nullptr);
    EXPECT_EQ(grid->LoadColumnParams(kUsage, "NOSUCHSET", "COLUMNFIELD"), nullptr);

    EXPECT_EQ(grid->ColCount(), 7);
    EXPECT_EQ(grid->FixedCols(), 2);
    EXPECT_EQ(grid->Columns().Count(), 0);
}

TEST_F(DataGridTest, BadValuesAreSkippedWithAMessage)
{
    addParams("ADMIN", kUsage, "LIST", 10, "GRID", {"FIXEDCOLS=two", "FIXEDCOLOR=notacolour", "ROWHEIGHT=17"});
    grid->SetFixedCols(1);

    ASSERT_NE(grid->LoadGridParams(kUsage, "LIST", "GRID"), nullptr);

    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->FixedColor(), GCLBTNFACE);
    EXPECT_EQ(grid->DefaultRowHeight(), 17) << "the good keys are still read";
    const QStringList messages = testUi()->messageTexts();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.at(0).contains("FIXEDCOLS")) << messages.at(0).toStdString();
    EXPECT_TRUE(messages.at(1).contains("FIXEDCOLOR")) << messages.at(1).toStdString();
}

// The message about a bad value is the framework's own, in the user's language.
TEST_F(DataGridTest, BadValueMessageIsInTheUsersLanguage)
{
    addParams("ADMIN", kUsage, "LIST", 10, "GRID", {"FIXEDCOLS=two", "FIXEDCOLOR=notacolour", "READONLY=maybe"});
    struct Case {
        const char *language;
        QStringList messages;
    };
    const Case cases[] = {
        {"00",
         {"Gitterabschnitt GRID: der Wert \"two\" des Schlüssels FIXEDCOLS ist keine ganze Zahl; die Einstellung "
          "bleibt, wie sie war.",
          "Gitterabschnitt GRID: der Wert \"notacolour\" des Schlüssels FIXEDCOLOR ist keine Farbe; die Einstellung "
          "bleibt, wie sie war.",
          "Gitterabschnitt GRID: der Wert \"maybe\" des Schlüssels READONLY ist kein Wahrheitswert; die Einstellung "
          "bleibt, wie sie war."}},
        {"01",
         {"Grid section GRID: the value \"two\" of key FIXEDCOLS is no whole number; the setting is left as it was.",
          "Grid section GRID: the value \"notacolour\" of key FIXEDCOLOR is no colour; the setting is left as it "
          "was.",
          "Grid section GRID: the value \"maybe\" of key READONLY is no truth value; the setting is left as it was."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        G_LANGUAGE = QString::fromLatin1(c.language);
        testUi()->clear();
        ASSERT_NE(grid->LoadGridParams(kUsage, "LIST", "GRID"), nullptr);
        EXPECT_EQ(testUi()->messageTexts(), c.messages);
    }
}

TEST_F(DataGridTest, ColumnsFromSectionsWithTitlesWidthsAndRecords)
{
    addMessage("T0000", "CUSTNO", "No.");
    addMessage("T0000", "CUSTNAME", "Name of the customer%HThe customer's name");
    addParams("ADMIN", kUsage, "S0000", 10, "COLUMNFIELD",
              {"HEADLINE=CUSTNO", "VON=11", "BIS=30", "VERWEND=001001", "MASTER=HLPSET", "SLAVE=CUSTNO",
               "FELDHELP=12", "CONTEXTHELP=4711"});
    addParams("ADMIN", kUsage, "S0000", 20, "COLUMNFIELD", {"HEADLINE=CUSTNAME", "WIDTH=3"});
    addParams("ADMIN", kUsage, "S0000", 30, "COLUMNFIELD", {"HEADLINE=MISSING", "WIDTH=40"});
    addParams("ADMIN", kUsage, "S0000", 40, "COLUMNFIELD", {"WIDTH=2"});
    grid->SetFixedCols(0);

    GSectionTree *tree = grid->LoadColumnParams(kUsage, "S0000", "COLUMNFIELD");

    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->Cells(0, 0), "No.");
    EXPECT_EQ(grid->Cells(1, 0), "Name of the customer%HThe customer's name") << "a string-grid title keeps %H";
    EXPECT_EQ(grid->Cells(2, 0), notFound("T0000", "MISSING"));
    EXPECT_EQ(grid->Cells(3, 0), "") << "no HEADLINE, no title";

    EXPECT_EQ(grid->ColWidths(0), chars8(20)) << "VON 11 to BIS 30 without WIDTH: 20 characters";
    EXPECT_EQ(grid->ColWidths(1), chars8(41)) << "at least the title's length";
    EXPECT_EQ(grid->ColWidths(2), chars8(40));
    EXPECT_EQ(grid->ColWidths(3), chars8(5)) << "at least five characters";

    ASSERT_EQ(grid->Columns().Count(), 4);
    const GDGColumnObjects *first = grid->Columns().Items(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->HlpData.HlpVerwend, "001001");
    EXPECT_EQ(first->HlpData.HlpMaster, "HLPSET");
    EXPECT_EQ(first->HlpData.HlpSlave, "CUSTNO");
    EXPECT_EQ(first->HlpData.HlpFldNb, 12);
    EXPECT_EQ(first->HlpData.HlpConNb, 4711);
    EXPECT_EQ(first->IPImage.Num1, 11);
    EXPECT_EQ(first->IPImage.Num2, 30);
    EXPECT_EQ(first->IPImage.Num3, 20);
    const GDGColumnObjects *second = grid->Columns().Items(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->IPImage.Num3, 1) << "no piece: 0 - 0 + 1";
    EXPECT_EQ(grid->ColObjects(), grid->Columns().Items(3)) << "the entry last built";
    EXPECT_EQ(grid->HlpData(), &grid->Columns().Items(3)->HlpData);
    EXPECT_EQ(grid->IPImage(), &grid->Columns().Items(3)->IPImage);
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

// Pieces and widths beyond four digits are held to 9999 characters: the
// piece's length (BIS - VON + 1) and the width stay whole numbers instead of
// running over.
TEST_F(DataGridTest, PiecesAndWidthsBeyondFourDigitsAreHeldToThem)
{
    addParams("ADMIN", kUsage, "S0000", 10, "COLUMNFIELD", {"VON=-2", "BIS=2147483647"});
    addParams("ADMIN", kUsage, "S0000", 20, "COLUMNFIELD", {"VON=-2147483647", "BIS=2147483647"});
    addParams("ADMIN", kUsage, "S0000", 30, "COLUMNFIELD", {"WIDTH=2147483647"});
    grid->SetFixedCols(0);

    ASSERT_NE(grid->LoadColumnParams(kUsage, "S0000", "COLUMNFIELD"), nullptr);
    ASSERT_EQ(grid->Columns().Count(), 3);
    const GDGColumnObjects *first = grid->Columns().Items(0);
    EXPECT_EQ(first->IPImage.Num1, -2);
    EXPECT_EQ(first->IPImage.Num2, 9999);
    EXPECT_EQ(first->IPImage.Num3, 10002);
    EXPECT_EQ(grid->ColWidths(0), chars8(10002));
    const GDGColumnObjects *second = grid->Columns().Items(1);
    EXPECT_EQ(second->IPImage.Num3, 19999);
    EXPECT_EQ(grid->ColWidths(1), chars8(5)) << "VON + BIS is 0: the title's five characters";
    EXPECT_EQ(grid->ColWidths(2), chars8(9999));
}

TEST_F(DataGridTest, ExtraFixedColumnsComeFirst)
{
    for (int i = 1; i <= 3; ++i)
        addParams("ADMIN", kUsage, "S0000", i * 10, "COLUMNFIELD", {QStringLiteral("WIDTH=%1").arg(i * 10)});
    grid->SetFixedExtern(2);

    ASSERT_NE(grid->LoadColumnParams(kUsage, "S0000", "COLUMNFIELD"), nullptr);

    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->FixedCols(), 2);
    ASSERT_EQ(grid->Columns().Count(), 5);
    EXPECT_EQ(grid->Columns().Items(0), nullptr);
    EXPECT_EQ(grid->Columns().Items(1), nullptr);
    EXPECT_NE(grid->Columns().Items(2), nullptr);
    EXPECT_EQ(grid->ColWidths(0), chars8(5));
    EXPECT_EQ(grid->ColWidths(1), chars8(30));
    EXPECT_EQ(grid->ColWidths(2), chars8(10));
    EXPECT_EQ(grid->ColWidths(4), chars8(30));
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(3, 1)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(3, 2)).testFlag(Qt::ItemIsEditable));
}

TEST_F(DataGridTest, ReloadingReplacesTheColumns)
{
    for (int i = 1; i <= 3; ++i)
        addParams("ADMIN", kUsage, "THREE", i * 10, "COLUMNFIELD", {"WIDTH=6"});
    for (int i = 1; i <= 2; ++i)
        addParams("ADMIN", kUsage, "TWO", i * 10, "COLUMNFIELD", {"WIDTH=7"});

    ASSERT_NE(grid->LoadColumnParams(kUsage, "THREE", "COLUMNFIELD"), nullptr);
    ASSERT_NE(grid->LoadColumnParams(kUsage, "TWO", "COLUMNFIELD"), nullptr);

    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->Columns().Count(), 2);
    EXPECT_EQ(grid->ColWidths(1), chars8(7));
}

TEST_F(DataGridTest, SharedTreeIsReadAndTheOwnTreeComesBack)
{
    addMessage("T0000", "PART", "Part");
    addParams("ADMIN", kUsage, "LIST", 10, "GRID", {"FIXEDCOLS=0", "FIXEDROW=1", "COLCOUNT=2"});
    addParams("ADMIN", kUsage, "LIST", 20, "COLUMNFIELD", {"HEADLINE=PART"});
    addParams("ADMIN", kUsage, "LIST", 30, "COLUMNFIELD", {"HEADLINE=PART"});
    GDataGrid other(&window);
    other.SetDRW(drw.get());
    GSectionTree *shared = other.LoadGridParams(kUsage, "LIST", "GRID");
    ASSERT_NE(shared, nullptr);
    GSectionTree *own = grid->Store().TREObject();

    EXPECT_EQ(grid->LoadGridParams(kUsage, "LIST", "GRID", shared), shared);
    EXPECT_EQ(grid->LoadColumnParams(kUsage, "LIST", "COLUMNFIELD", shared), shared);

    EXPECT_EQ(grid->Store().TREObject(), own);
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->Cells(0, 0), "Part");
    EXPECT_EQ(grid->Cells(1, 0), "Part");
    // A tree without the section is no set.
    EXPECT_EQ(grid->LoadGridParams(kUsage, "LIST", "NOSECTION", shared), nullptr);
}

// ---- Rows ----

struct RowCase {
    const char *name;
    int rows;       // data rows below the one fixed row, filled "r1", "r2", ...
    int deleteRow;  // -1: ClearRows
    QStringList expected;  // column 1 of the data rows afterwards
};

class RowTest : public DataGridTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowTest, RowsGoAsExpected)
{
    const RowCase &c = GetParam();
    grid->SetFixedRows(1);
    grid->SetRowCount(c.rows + 1);
    grid->SetCells(1, 0, "title");
    for (int r = 1; r <= c.rows; ++r)
        grid->SetCells(1, r, QStringLiteral("r%1").arg(r));

    if (c.deleteRow < 0)
        grid->ClearRows();
    else
        grid->DeleteRow(c.deleteRow);

    QStringList texts;
    for (int r = 1; r < grid->RowCount(); ++r)
        texts << grid->Cells(1, r);
    EXPECT_EQ(texts, c.expected);
    EXPECT_EQ(grid->Cells(1, 0), "title");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowTest,
    ::testing::Values(RowCase{"MiddleRowMovesTheOthersUp", 4, 2, {"r1", "r3", "r4"}},
                      RowCase{"LastRow", 3, 3, {"r1", "r2"}},
                      RowCase{"OnlyDataRowIsEmptied", 1, 1, {""}},
                      RowCase{"FixedRowStays", 2, 0, {"r1", "r2"}},
                      RowCase{"RowOutsideStays", 2, 9, {"r1", "r2"}},
                      RowCase{"ClearKeepsTheFirstDataRow", 4, -1, {"r1"}},
                      RowCase{"ClearOfOneRow", 1, -1, {"r1"}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Fixed cells ----

TEST_F(DataGridTest, FixedCellsStayWhileTheOthersScroll)
{
    grid->SetColCount(30);
    grid->SetRowCount(60);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    window.resize(300, 200);
    grid->setGeometry(0, 0, 300, 200);
    window.show();
    QCoreApplication::processEvents();

    const QModelIndex fixed = grid->model()->index(0, 4);
    EXPECT_EQ(grid->model()->flags(fixed), Qt::NoItemFlags) << "no selection, no editing";
    GFixedPanes *panes = grid->FixedPanes();
    ASSERT_TRUE(panes->ColumnPane()->isVisible());
    ASSERT_TRUE(panes->RowPane()->isVisible());
    EXPECT_EQ(panes->ColumnPane()->width(), grid->ColWidths(0));
    EXPECT_EQ(panes->RowPane()->height(), grid->RowHeights(0));

    const QModelIndex far = grid->model()->index(50, 25);
    grid->setCurrentIndex(far);
    grid->scrollTo(far);
    QCoreApplication::processEvents();

    EXPECT_GT(grid->horizontalScrollBar()->value(), 0);
    EXPECT_GT(grid->verticalScrollBar()->value(), 0);
    const QRect cell = grid->visualRect(far);
    EXPECT_GE(cell.left(), grid->ColWidths(0)) << "not under the fixed column";
    EXPECT_GE(cell.top(), grid->RowHeights(0)) << "not under the fixed row";
    EXPECT_EQ(panes->ColumnPane()->verticalScrollBar()->value(), grid->verticalScrollBar()->value());
    EXPECT_EQ(panes->RowPane()->horizontalScrollBar()->value(), grid->horizontalScrollBar()->value());
    EXPECT_EQ(panes->CornerPane()->horizontalScrollBar()->value(), 0);
}

// A line break pasted into an editable cell becomes a blank, as in the fields;
// the value goes on one line into the fixed-column text it is a piece of.
TEST_F(DataGridTest, PastedLinesStayOnOneLineInTheCell)
{
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetOptions(grid->Options() | GGridOption::Editing);
    window.resize(300, 200);
    grid->setGeometry(0, 0, 300, 200);
    window.show();
    grid->setFocus();
    QCoreApplication::processEvents();

    const QModelIndex cell = grid->model()->index(1, 1);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("Street 1\r\n12345 Town\tDE"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();

    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("Street 1 12345 Town\tDE"));
}

}  // namespace
