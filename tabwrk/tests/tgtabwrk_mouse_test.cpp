// The table editor driven by mouse and keys together: clicks into other
// rows, the memo and soft keys while a cell editor or the memo editor holds
// typed text, double clicks and wheel turns, checked step by step against
// what the rows and the window should then hold.

#include "tabwrkfixture.h"

#include "gdatasetmodel.h"
#include "gdbgrid.h"
#include "gsoftkey.h"

#include "mixedinput.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <random>

namespace {

using mixedinput::focused;
using mixedinput::settle;
using mixedinput::doubleClick;

constexpr int kRows = 30;
constexpr int kTxtColumn = 1;
constexpr int kMemoColumn = 2;

// What the rows and the window should hold.
struct Expected {
    enum Focus { inGrid, inCell, inMemo };
    QStringList txt;   // stored, by row
    QStringList memo;  // stored, by row
    int row = 0;
    int column = kTxtColumn;
    Focus focus = inGrid;
    int editRow = -1;
    QString editText;
    QString memoShown;  // what the memo editor shows
    bool memoChanged = false;

    // The cell editor's text goes to the row it was opened on.
    void closeCell(bool keep)
    {
        if (focus == inCell && keep)
            txt[editRow] = editText;
        if (focus == inCell)
            focus = inGrid;
    }
    void leaveMemo()
    {
        if (focus == inMemo && memoChanged)
            memo[row] = memoShown;
        memoChanged = false;
        if (focus == inMemo)
            focus = inGrid;
    }
    void goTo(int to, int toColumn)
    {
        row = to;
        column = toColumn;
        memoShown = memo[row];
    }
};

void typeText(const QString &text)
{
    for (const QChar c : text) {
        QTest::keyClick(focused(), c.toLatin1());
        settle();
    }
}

QPoint cellCentre(GDBGrid *grid, int row, int column)
{
    return grid->visualRect(grid->model()->index(row, column)).center();
}

// The rows wholly shown in the grid.
QList<int> shownRows(GDBGrid *grid)
{
    QList<int> rows;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const QRect cell = grid->visualRect(grid->model()->index(r, kTxtColumn));
        if (cell.top() >= 0 && cell.bottom() < grid->viewport()->height())
            rows.append(r);
    }
    return rows;
}

class TabwrkMouse : public TabwrkFixture {
protected:
    void SetUp() override
    {
        TabwrkFixture::SetUp();
        database()->exec(QStringLiteral("CREATE TABLE \"notes\" (\"nr\" INTEGER NOT NULL, \"txt\" VARCHAR(20), "
                                        "\"memo\" MEMO, PRIMARY KEY (\"nr\")) WITHOUT ROWID"));
        database()->invalidateCatalogue();
    }

    // The rows t1/m1 ... t30/m30 anew, and the window on them shown and
    // active, as the program opens it, with the first text cell clicked.
    TGTabwrk &openNotes()
    {
        window.reset();
        database()->exec(QStringLiteral("DELETE FROM \"notes\""));
        for (int r = 1; r <= kRows; ++r)
            database()->exec(QStringLiteral("INSERT INTO \"notes\" VALUES (?, ?, ?)"),
                             {r, QStringLiteral("t%1").arg(r), QStringLiteral("m%1").arg(r)});
        window = std::make_unique<TGTabwrk>();
        G_DB_ACT = QStringLiteral("qkuRtuiqq");
        window->EdtiAlias()->SetCaption(G_DB_ACT);
        window->EdtiTable()->SetCaption(QStringLiteral("notes"));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_NE(window->MemoEditor(), nullptr);
        QTest::mouseClick(window->Grid()->viewport(), Qt::LeftButton, {}, cellCentre(window->Grid(), 0, kTxtColumn));
        settle();
        return *window;
    }

    // The window on the rows with CREATE clicked on the second row: its key
    // exists, so the new row waits after the rows for its key.
    TGTabwrk &openWithNewRow()
    {
        TGTabwrk &w = openNotes();
        QTest::mouseClick(w.Grid()->viewport(), Qt::LeftButton, {}, cellCentre(w.Grid(), 1, kTxtColumn));
        QTest::mouseClick(w.Softkeys()->Key(5), Qt::LeftButton);
        settle();
        return w;
    }

    // The stored column of the row with that number.
    QString stored(const char *column, int nr)
    {
        return database()
            ->selectAll(QStringLiteral("SELECT \"%1\" FROM \"notes\" WHERE \"nr\" = %2")
                            .arg(QLatin1String(column))
                            .arg(nr))
            .value(0)
            .value(0)
            .toString();
    }
};

}  // namespace

// Back in the grid from the memo editor, whose text was written to the row,
// typing goes into the cell the user left, not into the row's key.
TEST_F(TabwrkMouse, AfterTheMemoWasWrittenTypingGoesOnInTheCellLeft)
{
    TGTabwrk &w = openNotes();
    GDBGrid *grid = w.Grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, kTxtColumn));
    settle();
    QTest::mouseClick(w.Softkeys()->Key(10), Qt::LeftButton);
    settle();
    ASSERT_TRUE(w.MemoEditor()->hasFocus());
    QTest::keyClick(focused(), Qt::Key_End, Qt::ControlModifier);
    typeText(QStringLiteral("xy"));
    QTest::mouseClick(w.Softkeys()->Key(10), Qt::LeftButton);
    settle();
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), kTxtColumn);
    typeText(QStringLiteral("ab"));
    QTest::keyClick(focused(), Qt::Key_Return);
    settle();
    EXPECT_EQ(stored("memo", 2), "m2xy");
    EXPECT_EQ(stored("txt", 2), "ab");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"notes\"")), kRows);
    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << qPrintable(testUi()->messageTexts().join(" | "));
}

// With the current row scrolled out of sight, a click from the memo editor
// into a row shown writes the memo to its own row and lands on the row
// clicked.
TEST_F(TabwrkMouse, AClickFromTheMemoLandsOnTheRowClickedWhenTheCurrentRowIsScrolledAway)
{
    TGTabwrk &w = openNotes();
    GDBGrid *grid = w.Grid();
    QTest::mouseClick(w.MemoEditor()->viewport(), Qt::LeftButton, {}, QPoint(60, 5));
    settle();
    QTest::keyClick(focused(), Qt::Key_End, Qt::ControlModifier);
    typeText(QStringLiteral("xy"));
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    settle();
    const QList<int> rows = shownRows(grid);
    ASSERT_FALSE(rows.contains(0));
    const int target = rows.at(rows.size() / 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, target, kTxtColumn));
    settle();
    EXPECT_EQ(grid->currentIndex().row(), target);
    EXPECT_EQ(w.MemoEditor()->toPlainText(), QStringLiteral("m%1").arg(target + 1));
    EXPECT_EQ(stored("memo", 1), "m1xy");
}

// Another table opened while the grid is scrolled away from its current
// row shows that table's current row, not the place of the table before.
TEST_F(TabwrkMouse, AnotherTableShowsItsOwnCurrentRow)
{
    database()->exec(QStringLiteral("CREATE TABLE \"more\" AS SELECT * FROM \"notes\" WHERE 0"));
    TGTabwrk &w = openNotes();
    database()->exec(QStringLiteral("INSERT INTO \"more\" SELECT * FROM \"notes\""));
    database()->invalidateCatalogue();
    GDBGrid *grid = w.Grid();
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    settle();
    ASSERT_FALSE(shownRows(grid).contains(0));
    w.EdtiTable()->SetCaption(QStringLiteral("more"));
    w.MSetTable();
    settle();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_TRUE(shownRows(grid).contains(0));
}

// A tab taken on the input line waits for the grid to be positioned on it;
// a click on a row positions the grid instead, and Enter there goes on to
// the next row, not to the row of that tab.
TEST_F(TabwrkMouse, AClickedRowTakesThePlaceOfATabTypedBefore)
{
    TGTabwrk &w = openNotes();
    GDBGrid *grid = w.Grid();
    QTest::mouseClick(w.EdtiTab(), Qt::LeftButton);
    settle();
    typeText(QStringLiteral("7"));
    QTest::keyClick(focused(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(w.KeyChanged());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 2, kTxtColumn));
    settle();
    EXPECT_FALSE(w.KeyChanged());
    QTest::keyClick(focused(), Qt::Key_Return);
    settle();
    EXPECT_EQ(grid->currentIndex().row(), 3);
    EXPECT_EQ(w.MemoEditor()->toPlainText(), "m4");
}

// CHANGE from the memo editor writes the memo and opens the editor of the
// cell of the same row; typing there goes into that row.
TEST_F(TabwrkMouse, ChangeFromTheMemoOpensTheCellEditorOnTheSameRow)
{
    TGTabwrk &w = openNotes();
    GDBGrid *grid = w.Grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 4, kTxtColumn));
    settle();
    QTest::mouseClick(w.MemoEditor()->viewport(), Qt::LeftButton, {}, QPoint(60, 5));
    settle();
    QTest::keyClick(focused(), Qt::Key_End, Qt::ControlModifier);
    typeText(QStringLiteral("xy"));
    QTest::mouseClick(w.Softkeys()->Key(6), Qt::LeftButton);
    settle();
    EXPECT_EQ(stored("memo", 5), "m5xy");
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->currentIndex().row(), 4);
    ASSERT_NE(qobject_cast<QLineEdit *>(focused()), nullptr);
    QTest::keyClick(focused(), Qt::Key_End);
    typeText(QStringLiteral("z"));
    QTest::keyClick(focused(), Qt::Key_Return);
    settle();
    EXPECT_EQ(stored("txt", 5), "t5z");
}

// A new row whose copied key the database refused is completed by typing
// into its cells: opening a cell's editor does not post the row yet (which
// dropped the editor with the text being typed); Enter, or the focus
// leaving the grid from the editor, posts it with all that was typed.
TEST_F(TabwrkMouse, ANewRowCompletedByTypingIsPostedWithEveryTypedText)
{
    for (const bool byEnter : {true, false}) {
        TGTabwrk &w = openWithNewRow();
        GDBGrid *grid = w.Grid();
        const int added = kRows;
        ASSERT_EQ(grid->model()->rowCount(), kRows + 1) << "the copied key exists: the row waits in the grid";
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, added, 0));
        settle();
        typeText(QStringLiteral("99"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, added, kTxtColumn));
        settle();
        typeText(QStringLiteral("neu"));
        EXPECT_TRUE(grid->IsEditing()) << byEnter;
        if (byEnter)
            QTest::keyClick(focused(), Qt::Key_Return);
        else
            QTest::mouseClick(w.MemoEditor()->viewport(), Qt::LeftButton, {}, QPoint(60, 5));
        settle();
        EXPECT_EQ(stored("txt", 99), "neu") << byEnter;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"notes\"")), kRows + 1) << byEnter;
        EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << qPrintable(testUi()->messageTexts().join(" | "));
        testUi()->clear();
    }
}

// While a new row waits for its key, a click on another row leaves the grid
// on the new row: what is typed next goes into it, not into a row that
// cannot take it.
TEST_F(TabwrkMouse, AClickElsewhereLeavesTheGridOnTheWaitingNewRow)
{
    TGTabwrk &w = openWithNewRow();
    GDBGrid *grid = w.Grid();
    const int added = kRows;
    ASSERT_EQ(grid->model()->rowCount(), kRows + 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 0, kTxtColumn));
    settle();
    EXPECT_EQ(grid->currentIndex().row(), added);
    typeText(QStringLiteral("zz"));
    QTest::keyClick(focused(), Qt::Key_Return);
    settle();
    EXPECT_EQ(grid->model()->index(added, kTxtColumn).data().toString(), "zz");
    EXPECT_EQ(grid->model()->index(0, kTxtColumn).data().toString(), "t1");
    EXPECT_EQ(stored("txt", 1), "t1");
    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << qPrintable(testUi()->messageTexts().join(" | "));
}

// Random runs of clicks on cells, double clicks, typing, Enter and Escape,
// clicks into the memo, on row titles and the scroll bar, wheel turns and
// soft keys, each checked against the rows stored and the window shown.
TEST_F(TabwrkMouse, MixedClicksAndKeysKeepEveryTypedTextWithItsRow)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        TGTabwrk &w = openNotes();
        Expected expected;
        for (int r = 1; r <= kRows; ++r) {
            expected.txt.append(QStringLiteral("t%1").arg(r));
            expected.memo.append(QStringLiteral("m%1").arg(r));
        }
        expected.memoShown = expected.memo.first();
        GDBGrid *grid = w.Grid();
        GRichEdit *memo = w.MemoEditor();
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        QStringList steps;
        for (int step = 0; step < 60; ++step) {
            const int action = pick(18);
            QString done;
            switch (action) {
            case 0:
            case 1: {  // a click on a cell of a row shown
                const QList<int> rows = shownRows(grid);
                const int row = rows.at(pick(int(rows.size())));
                const int column = pick(3) == 0 ? kMemoColumn : kTxtColumn;
                done = QStringLiteral("click %1,%2").arg(row).arg(column);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
                expected.closeCell(true);
                expected.leaveMemo();
                expected.goTo(row, column);
                break;
            }
            case 2: {  // a double click on a text cell, then the caret to the end; on a memo cell
                const QList<int> rows = shownRows(grid);
                const int row = rows.at(pick(int(rows.size())));
                if (pick(4) == 0) {
                    done = QStringLiteral("double click %1,%2").arg(row).arg(kMemoColumn);
                    doubleClick(grid->viewport(), cellCentre(grid, row, kMemoColumn));
                    expected.closeCell(true);
                    expected.leaveMemo();
                    expected.goTo(row, kMemoColumn);
                    break;
                }
                done = QStringLiteral("double click %1").arg(row);
                doubleClick(grid->viewport(), cellCentre(grid, row, kTxtColumn));
                settle();
                QTest::keyClick(focused(), Qt::Key_End);
                expected.closeCell(true);
                expected.leaveMemo();
                expected.goTo(row, kTxtColumn);
                expected.focus = Expected::inCell;
                expected.editRow = row;
                expected.editText = expected.txt[row];
                break;
            }
            case 3:
            case 4: {  // typing
                const QString text = QString(QChar('a' + pick(26))) + QChar('a' + pick(26));
                if (expected.focus == Expected::inGrid && expected.column != kTxtColumn)
                    break;  // a letter there looks for a row
                done = QStringLiteral("type ") + text;
                if (expected.focus == Expected::inMemo)
                    QTest::keyClick(focused(), Qt::Key_End, Qt::ControlModifier);
                typeText(text);
                if (expected.focus == Expected::inGrid) {
                    expected.focus = Expected::inCell;
                    expected.editRow = expected.row;
                    expected.editText = text;
                } else if (expected.focus == Expected::inCell) {
                    expected.editText += text;
                } else {
                    expected.memoShown += text;
                    expected.memoChanged = true;
                }
                break;
            }
            case 5: {  // Enter
                if (expected.focus == Expected::inMemo)
                    break;
                done = QStringLiteral("enter");
                QTest::keyClick(focused(), Qt::Key_Return);
                const int from = expected.focus == Expected::inCell ? expected.editRow : expected.row;
                expected.closeCell(true);
                expected.goTo(std::min(from + 1, kRows - 1), expected.column);
                break;
            }
            case 6: {  // Escape
                done = QStringLiteral("escape");
                QTest::keyClick(focused(), Qt::Key_Escape);
                expected.closeCell(false);
                break;
            }
            case 7: {  // a click into the memo editor
                done = QStringLiteral("click memo");
                QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(60, 5));
                expected.closeCell(true);
                expected.focus = Expected::inMemo;
                break;
            }
            case 8: {  // the wheel over the grid
                const bool down = pick(2) == 0;
                done = down ? QStringLiteral("wheel down") : QStringLiteral("wheel up");
                const QPoint at = grid->viewport()->rect().center();
                QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(grid->viewport(), &wheel);
                break;
            }
            case 9: {  // the soft key that switches between grid and memo
                done = QStringLiteral("soft key 10");
                QTest::mouseClick(w.Softkeys()->Key(10), Qt::LeftButton);
                if (expected.focus == Expected::inMemo) {
                    expected.leaveMemo();
                } else {
                    expected.closeCell(true);
                    expected.focus = Expected::inMemo;
                }
                break;
            }
            case 10: {  // the soft key that opens the cell's editor, then the caret to the end
                done = QStringLiteral("soft key 6");
                QTest::mouseClick(w.Softkeys()->Key(6), Qt::LeftButton);
                settle();
                if (expected.focus != Expected::inCell && expected.column == kTxtColumn) {
                    QTest::keyClick(focused(), Qt::Key_End);
                    expected.leaveMemo();
                    expected.focus = Expected::inCell;
                    expected.editRow = expected.row;
                    expected.editText = expected.txt[expected.row];
                }
                break;
            }
            case 11: {  // a click on a row's title, which the grid takes the focus with
                const QList<int> rows = shownRows(grid);
                const int row = rows.at(pick(int(rows.size())));
                done = QStringLiteral("row title %1").arg(row);
                QHeaderView *header = grid->verticalHeader();
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                                  QPoint(header->width() / 2, header->sectionViewportPosition(row) + 5));
                expected.closeCell(true);
                expected.leaveMemo();
                break;
            }
            case 12: {  // a click on the scroll bar, a page down or up
                QScrollBar *bar = grid->verticalScrollBar();
                const bool down = pick(2) == 0;
                done = down ? QStringLiteral("page down") : QStringLiteral("page up");
                QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, down ? bar->height() - 20 : 20));
                expected.closeCell(true);
                expected.leaveMemo();
                break;
            }
            case 13: {  // the jump to the tab input and back to the grid
                done = QStringLiteral("soft key 11 twice");
                QTest::mouseClick(w.Softkeys()->Key(11), Qt::LeftButton);
                settle();
                QTest::mouseClick(w.Softkeys()->Key(11), Qt::LeftButton);
                expected.closeCell(true);
                expected.leaveMemo();
                break;
            }
            case 15: {  // a click on a key of the argument list, which goes to its row
                QListWidget *list = w.ArgList();
                const int item = 1 + pick(kRows);
                list->scrollToItem(list->item(item));
                done = QStringLiteral("argument %1").arg(item);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(item)).center());
                settle();
                expected.closeCell(true);
                expected.leaveMemo();
                expected.goTo(item - 1, expected.column);
                ASSERT_EQ(grid->currentIndex().row(), expected.row) << qPrintable(mixedinput::trail(seed, steps));
                ASSERT_EQ(memo->toPlainText(), expected.memoShown) << qPrintable(mixedinput::trail(seed, steps));
                // Back into the grid, on the memo column of the first row shown.
                const int row = shownRows(grid).first();
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, kMemoColumn));
                expected.goTo(row, kMemoColumn);
                break;
            }
            case 16:
            case 17: {  // a key typed on the tab input and taken with Enter; then Enter on the
                        // tab argument, which goes to its row, or a click on a cell shown
                const int key = 1 + pick(kRows);
                const bool toRow = action == 16;
                done = toRow ? QStringLiteral("tab %1 and enter twice").arg(key)
                             : QStringLiteral("tab %1 and enter, click").arg(key);
                QTest::mouseClick(w.EdtiTab(), Qt::LeftButton);
                settle();
                expected.closeCell(true);
                expected.leaveMemo();
                QTest::keyClick(focused(), Qt::Key_End);
                QTest::keyClick(focused(), Qt::Key_Home, Qt::ShiftModifier);
                typeText(QString::number(key));
                QTest::keyClick(focused(), Qt::Key_Return);
                settle();
                if (toRow) {
                    QTest::keyClick(focused(), Qt::Key_Return);
                    expected.goTo(key - 1, expected.column);
                } else {
                    const QList<int> rows = shownRows(grid);
                    const int row = rows.at(pick(int(rows.size())));
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, kTxtColumn));
                    expected.goTo(row, kTxtColumn);
                }
                break;
            }
            case 14: {  // the row marked as range start and unmarked again
                done = QStringLiteral("soft key 2 twice");
                QTest::mouseClick(w.Softkeys()->Key(2), Qt::LeftButton);
                settle();
                QTest::mouseClick(w.Softkeys()->Key(2), Qt::LeftButton);
                break;
            }
            }
            if (!mixedinput::endStep(steps, done))
                continue;
            const QString trail = mixedinput::trail(seed, steps);
            const auto rows = database()->selectAll(
                QStringLiteral("SELECT \"nr\", \"txt\", \"memo\" FROM \"notes\" ORDER BY \"nr\""));
            ASSERT_EQ(rows.size(), kRows) << qPrintable(trail);
            for (int r = 0; r < kRows; ++r) {
                ASSERT_EQ(rows.at(r).value(1).toString(), expected.txt.at(r)) << "row " << r << " " << qPrintable(trail);
                ASSERT_EQ(rows.at(r).value(2).toString(), expected.memo.at(r)) << "row " << r << " " << qPrintable(trail);
            }
            ASSERT_EQ(grid->currentIndex().row(), expected.row) << qPrintable(trail);
            ASSERT_EQ(grid->currentIndex().column(), expected.column) << qPrintable(trail);
            ASSERT_EQ(grid->IsEditing(), expected.focus == Expected::inCell) << qPrintable(trail);
            ASSERT_EQ(memo->toPlainText(), expected.memoShown) << qPrintable(trail);
            const QWidget *want = expected.focus == Expected::inMemo ? static_cast<QWidget *>(memo) : grid;
            ASSERT_TRUE(focused() == want || (expected.focus == Expected::inCell && focused()->parentWidget() == grid->viewport()))
                << qPrintable(focused()->objectName()) << " " << qPrintable(trail);
            if (expected.focus == Expected::inCell) {
                auto *line = qobject_cast<QLineEdit *>(focused());
                ASSERT_NE(line, nullptr) << qPrintable(trail);
                ASSERT_EQ(line->text(), expected.editText) << qPrintable(trail);
            }
            for (int r = 0; r < kRows; ++r)
                ASSERT_EQ(grid->model()->index(r, kTxtColumn).data().toString(), expected.txt.at(r))
                    << "row " << r << " " << qPrintable(trail);
        }
    }
}

