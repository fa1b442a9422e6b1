// The table editor driven by mouse and keys together: clicks into other
// rows, the memo and soft keys while a cell editor or the memo editor holds
// typed text.

#include "tabwrkfixture.h"

#include "gdatasetmodel.h"
#include "gdbgrid.h"
#include "gsoftkey.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

constexpr int kRows = 30;
constexpr int kTxtColumn = 1;

QWidget *focused()
{
    return QApplication::focusWidget();
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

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
