// The split-field editor on a code table of the application alias.

#include "tabwrkfixture.h"

#include "gdatagrid.h"
#include "gdslog.h"
#include "gerrors.h"
#include "gformatsettings.h"
#include "gmessagebar.h"
#include "gmrkvonbis.h"
#include "gsoftkey.h"
#include "gsoftkeyhelp.h"
#include "helpvalues.h"
#include "otherprogram.h"
#include "qtb_splitfld.h"
#include "testdatabases.h"
#include "ubasfkt.h"

#include <QApplication>
#include <QTest>

namespace {

class SplitFieldEditor : public TabwrkFixture {
protected:
    void SetUp() override
    {
        TabwrkFixture::SetUp();
        // Two pieces of "funktion": columns 1-4 and 6-8.
        database()->exec(QStringLiteral(
            "INSERT INTO \"gadm000\" (\"username\", \"verwend\", \"master\", \"lfdnr\", \"slave\", \"inival\") VALUES "
            "('ADMIN', 'REC000', 'AB001', 10, 'COLUMNFIELD', 'HEADLINE=NAME' || char(13) || char(10) || 'VON=1' || "
            "char(13) || char(10) || 'BIS=4'), "
            "('ADMIN', 'REC000', 'AB001', 20, 'COLUMNFIELD', 'HEADLINE=CODE' || char(13) || char(10) || 'VON=6' || "
            "char(13) || char(10) || 'BIS=8')"));
        database(kAppl)->exec(QStringLiteral(
            "INSERT INTO \"atab000\" (\"tab\", \"tab_arg\", \"lfdnr\", \"funktion\") VALUES "
            "('AB001', 'K1', 1, 'abcd xyz rest'), ('AB001', 'K1', 2, 'efgh uvw'), ('AB002', 'K9', 1, 'other')"));
        open(kAppl, QStringLiteral("atab000"));
    }

    std::unique_ptr<QTB_SPLITFLD> editor(const QString &tab, QString toTab = QString())
    {
        if (toTab.isEmpty())
            toTab = tab;
        auto e = std::make_unique<QTB_SPLITFLD>(window.get());
        e->SetDRW(window->DRW());
        e->SetVarServ(window->VarServ());
        e->SetIMGList(window->Images());
        e->SetLOG(window->Log());
        GMRKVonBis marks;
        marks.SetDRW(window->DRW());
        marks.Search.SetSearch(seAct00, 0, 1, 1, 5, 0);
        marks.InitMarks(0);
        marks.MVon.PutValue(0, tab);
        marks.MVon.PutValue(1, QStringLiteral(" "));
        marks.MVon.PutValue(2, 0);
        marks.MBis.PutValue(0, toTab);
        marks.MBis.PutValue(1, QStringLiteral("\u00FC\u00FC"));
        marks.MBis.PutValue(2, 9999);
        e->SetMrkVB(marks);
        e->TableName = QStringLiteral("atab000");
        e->AliasName = kAppl;
        e->Prepare();
        return e;
    }

    // A configured column of the tab code's layout.
    void addColumn(const QString &tab, int lfdnr, const QString &headline, int von, int bis)
    {
        database()->exec(QStringLiteral("INSERT INTO \"gadm000\" (\"username\", \"verwend\", \"master\", \"lfdnr\", "
                                        "\"slave\", \"inival\") VALUES ('ADMIN', 'REC000', ?, ?, 'COLUMNFIELD', ?)"),
                         {tab, lfdnr, QStringLiteral("HEADLINE=%1\r\nVON=%2\r\nBIS=%3").arg(headline).arg(von).arg(bis)});
    }

    QString funktion(const QString &arg, int lfdnr)
    {
        const auto rows = database(kAppl)->selectAll(
            QStringLiteral("SELECT \"funktion\" FROM \"atab000\" WHERE \"tab\" = 'AB001' AND \"tab_arg\" = ? AND "
                           "\"lfdnr\" = ?"),
            {arg, lfdnr});
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.first().value(0).toString();
    }

    QStringList changeLogs()
    {
        QStringList texts;
        for (const auto &row : database(kAppl)->selectAll(
                 QStringLiteral("SELECT \"LOGTEXT\" FROM \"glog001\" WHERE \"LOGNAME\" = 'CHANGE-TBADMIN' "
                                "ORDER BY \"LOGNR\"")))
            texts.append(row.value(0).toString());
        return texts;
    }

    QStringList trimmedChangeLogs()
    {
        QStringList logs = changeLogs();
        for (QString &log : logs)
            log = log.trimmed();
        return logs;
    }

    // The change record of a cell of tab code AB001: argument and number,
    // the column, and the values before and after.
    static QString changeRecord(QTB_SPLITFLD &e, const QString &key, int col, const QString &change)
    {
        return QStringLiteral("Alias;Table;Tab;Arg;Folgenr;Feld;Alt;Neu\r\nvxadaten;atab000;AB001;") + key +
               QLatin1Char(';') + e.LTDG_SPLFLD()->Cells(col, 0) + QLatin1Char(';') + change;
    }

    // Edits a cell as the grid's editor does: open, type, leave.
    static void edit(QTB_SPLITFLD &e, int col, int row, const QString &text)
    {
        e.GetEditText(col, row);
        e.LTDG_SPLFLD()->SetCells(col, row, text);
    }

    // The editor shown without waiting, its cell editor open on the first
    // piece of the first row; null when the window did not come up.
    std::unique_ptr<QTB_SPLITFLD> shownOnFirstPiece()
    {
        auto e = editor(QStringLiteral("AB001"));
        e->ViewModal = false;
        e->show();
        if (!QTest::qWaitForWindowExposed(e.get()))
            return nullptr;
        e->LTDG_SPLFLD()->setFocus();
        e->LTDG_SPLFLD()->setCurrentIndex(e->LTDG_SPLFLD()->model()->index(1, 3));
        return e;
    }

    const QString kAppl = QStringLiteral("vxadaten");
};

TEST_F(SplitFieldEditor, ShowsThePiecesOfTheRangesRows)
{
    auto e = editor(QStringLiteral("AB001"));
    GDataGrid *grid = e->LTDG_SPLFLD();
    EXPECT_EQ(e->windowTitle(), "TestHeadLine");
    EXPECT_EQ(grid->Cells(0, 0), "AB001");
    ASSERT_EQ(grid->RowCount(), 3);
    ASSERT_EQ(grid->ColCount(), 5);
    const QStringList first{"1", "K1", "1", "abcd", "xyz"};
    const QStringList second{"2", "K1", "2", "efgh", "uvw"};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(grid->Cells(c, 1), first.at(c)) << c;
        EXPECT_EQ(grid->Cells(c, 2), second.at(c)) << c;
    }
    EXPECT_EQ(e->CSFK_SPLFLD()->SoftAct(), "TABWR03");
}

TEST_F(SplitFieldEditor, TakesTheOwnersLowerHalfInsideTheWorkArea)
{
    struct Case {
        const char *what;
        GRect area;
        QRect owner;
        QRect expected;
    };
    const Case cases[] = {
        {"fits: the lower half as it is", {0, 0, 1600, 1200}, {100, 100, 1000, 600}, {100, 400, 1000, 300}},
        {"an owner reaching below the area: moved up by the overflow", {0, 0, 1600, 1200},
         {100, 800, 1000, 600}, {100, 900, 1000, 300}},
        {"a work area on a screen left of the desktop's corner", {-1280, -1024, 0, 0},
         {-1200, -1000, 1000, 600}, {-1200, -700, 1000, 300}},
    };
    for (const Case &c : cases) {
        G_WORK_AREA = c.area;
        window->setGeometry(c.owner);
        auto e = editor(QStringLiteral("AB001"));
        EXPECT_EQ(e->geometry(), c.expected) << c.what;
    }
}

TEST_F(SplitFieldEditor, ReadsTheRangeWithoutMovingTheCallersTable)
{
    window->GEDSetCursor(QStringLiteral("AB001;K1;1"));
    auto e = editor(QStringLiteral("AB001"));
    ASSERT_EQ(e->LTDG_SPLFLD()->RowCount(), 3);
    GDRW *drw = window->DRW();
    EXPECT_EQ(drw->GetFieldValue(window->EditChannel(), QStringLiteral("tab_arg"), -1).toString().trimmed(), "K1");
    EXPECT_EQ(drw->GetFieldValue(window->EditChannel(), QStringLiteral("lfdnr"), -1).toInt(), 1);
    EXPECT_EQ(drw->GetChannelTable(SourceChannel(seVBSource)), "atab000");
}

TEST_F(SplitFieldEditor, ARangeWithoutRowsShowsOnlyTheTitles)
{
    auto e = editor(QStringLiteral("AB777"));
    GDataGrid *grid = e->LTDG_SPLFLD();
    EXPECT_EQ(grid->Cells(0, 0), "AB777");
    EXPECT_TRUE(grid->Cells(0, 1).isEmpty());
    EXPECT_TRUE(grid->Cells(1, 1).isEmpty());
}

TEST_F(SplitFieldEditor, SavingPadsAndCutsThePiecesIntoTheirColumns)
{
    auto e = editor(QStringLiteral("AB001"));
    edit(*e, 3, 1, QStringLiteral("ABCDEFG"));  // longer than its four columns
    edit(*e, 4, 2, QStringLiteral("q"));        // shorter than its three
    EXPECT_TRUE(e->Changed());
    e->SoftKeyPress(11);
    EXPECT_EQ(funktion(QStringLiteral("K1"), 1), "ABCD xyz rest");
    EXPECT_EQ(funktion(QStringLiteral("K1"), 2), "efgh q");
    // Rows outside the range are untouched.
    EXPECT_EQ(database(kAppl)->selectAll(QStringLiteral("SELECT \"funktion\" FROM \"atab000\" WHERE \"tab\" = 'AB002'"))
                  .value(0)
                  .value(0)
                  .toString(),
              "other");
}

// A range without rows shows the titles and the tab code only, also for a
// tab code with a column layout.
TEST_F(SplitFieldEditor, ARangeWithoutRowsShowsNoEmptyRows)
{
    addColumn(QStringLiteral("AB003"), 10, QStringLiteral("NAME"), 1, 4);
    auto e = editor(QStringLiteral("AB003"));
    GDataGrid *grid = e->LTDG_SPLFLD();
    EXPECT_EQ(grid->Cells(0, 0), "AB003");
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->RowCount(), grid->FixedRows());
}

// A range that reaches into the next tab code shows its rows too; saving
// writes each row back under its own tab code, not over the row of the
// first one with the same argument and number.
TEST_F(SplitFieldEditor, RowsOfAnotherTabCodeInTheRangeAreSavedUnderTheirOwn)
{
    database(kAppl)->exec(QStringLiteral("INSERT INTO \"atab000\" (\"tab\", \"tab_arg\", \"lfdnr\", \"funktion\") "
                                         "VALUES ('AB002', 'K1', 1, 'efgh two')"));
    auto e = editor(QStringLiteral("AB001"), QStringLiteral("AB002"));
    ASSERT_EQ(e->LTDG_SPLFLD()->RowCount() - e->LTDG_SPLFLD()->FixedRows(), 4);
    edit(*e, 3, 1, QStringLiteral("NEW"));
    e->SoftKeyPress(11);
    const auto rows = database(kAppl)->selectAll(
        QStringLiteral("SELECT \"tab\", \"tab_arg\", \"lfdnr\", \"funktion\" FROM \"atab000\" ORDER BY 1, 2, 3"));
    QStringList stored;
    for (const auto &row : rows)
        stored.append(row.value(0).toString() + '/' + row.value(1).toString() + '/' + row.value(2).toString() + '/' +
                      row.value(3).toString());
    EXPECT_EQ(stored.join(" | ").toStdString(),
              "AB001/K1/1/NEW  xyz rest | AB001/K1/2/efgh uvw | AB002/K1/1/efgh two | AB002/K9/1/other");
}

// Rows of two tab codes with the same argument and number are two cells
// for the change log too: each change is logged under its own row's tab code.
TEST_F(SplitFieldEditor, AChangeInARowOfAnotherTabCodeIsLoggedUnderIt)
{
    database(kAppl)->exec(QStringLiteral("INSERT INTO \"atab000\" (\"tab\", \"tab_arg\", \"lfdnr\", \"funktion\") "
                                         "VALUES ('AB002', 'K1', 1, 'efgh two')"));
    auto e = editor(QStringLiteral("AB001"), QStringLiteral("AB002"));
    ASSERT_EQ(e->LTDG_SPLFLD()->Cells(1, 3), "K1");
    ASSERT_EQ(e->LTDG_SPLFLD()->Cells(2, 3), "1");
    edit(*e, 3, 1, QStringLiteral("wxyz"));
    edit(*e, 3, 3, QStringLiteral("ijkl"));
    e->GetEditText(4, 1);
    const QString head = QStringLiteral("Alias;Table;Tab;Arg;Folgenr;Feld;Alt;Neu\r\nvxadaten;atab000;");
    const QString title = e->LTDG_SPLFLD()->Cells(3, 0);
    QStringList logs = changeLogs();
    for (QString &log : logs)
        log = log.trimmed();
    EXPECT_EQ(logs.join(" | ").toStdString(),
              QStringList({head + "AB001;K1;1;" + title + ";abcd;wxyz", head + "AB002;K1;1;" + title + ";efgh;ijkl"})
                  .join(" | ")
                  .toStdString());
}

// A piece cut to its columns never keeps a letter without the accent that
// follows it as a mark of its own: the record would hold another letter.
TEST_F(SplitFieldEditor, ACutPieceKeepsNoLetterWithoutItsAccent)
{
    auto e = editor(QStringLiteral("AB001"));
    edit(*e, 3, 1, QStringLiteral("ABCe\u0301"));  // five units for four columns
    e->SoftKeyPress(11);
    EXPECT_EQ(funktion(QStringLiteral("K1"), 1), "ABC  xyz rest");
}

// A column given only its last position (VON missing, so 0) holds the
// value from its first position on; saving it writes exactly those
// positions and leaves the rest of the value where it was.
TEST_F(SplitFieldEditor, AColumnWithoutFirstPositionKeepsTheRestOfTheValueInPlace)
{
    database()->exec(QStringLiteral("UPDATE \"gadm000\" SET \"inival\" = 'HEADLINE=NAME' || char(13) || char(10) || "
                                    "'BIS=4' WHERE \"master\" = 'AB001' AND \"lfdnr\" = 10"));
    auto e = editor(QStringLiteral("AB001"));
    EXPECT_EQ(e->LTDG_SPLFLD()->Cells(3, 1), "abcd");
    edit(*e, 4, 1, QStringLiteral("XYZ"));
    edit(*e, 3, 2, QStringLiteral("EFGHIJ"));
    e->SoftKeyPress(11);
    EXPECT_EQ(funktion(QStringLiteral("K1"), 1), "abcd XYZ rest");
    EXPECT_EQ(funktion(QStringLiteral("K1"), 2), "EFGH uvw");
}

// Columns may overlap. A piece typed into one is saved as typed: the other,
// left as it was, does not write its old text back over the positions
// they share.
TEST_F(SplitFieldEditor, AnEditedPieceIsNotOverwrittenByAnOverlappingColumnLeftAsItWas)
{
    addColumn(QStringLiteral("AB001"), 30, QStringLiteral("WIDE"), 3, 12);
    auto e = editor(QStringLiteral("AB001"));
    ASSERT_EQ(e->LTDG_SPLFLD()->Cells(5, 1), "cd xyz res");
    ASSERT_EQ(e->LTDG_SPLFLD()->Cells(5, 2), "gh uvw");
    edit(*e, 3, 1, QStringLiteral("ABCD"));
    edit(*e, 5, 2, QStringLiteral("GH UVW"));
    e->SoftKeyPress(11);
    EXPECT_EQ(funktion(QStringLiteral("K1"), 1), "ABCD xyz rest");
    EXPECT_EQ(funktion(QStringLiteral("K1"), 2), "efGH UVW");
}

// A column whose last position lies before its first has no piece: it shows
// nothing, rather than the rest of the value, which its save would not write.
TEST_F(SplitFieldEditor, AColumnEndingBeforeItStartsShowsNothing)
{
    database()->exec(QStringLiteral("UPDATE \"gadm000\" SET \"inival\" = 'HEADLINE=CODE' || char(13) || char(10) || "
                                    "'VON=6' || char(13) || char(10) || 'BIS=2' WHERE \"master\" = 'AB001' AND "
                                    "\"lfdnr\" = 20"));
    auto e = editor(QStringLiteral("AB001"));
    EXPECT_EQ(e->LTDG_SPLFLD()->Cells(4, 1), "");
    e->SoftKeyPress(11);
    EXPECT_EQ(funktion(QStringLiteral("K1"), 1), "abcd xyz rest");
}

// A piece cut at its last column keeps whole characters: a character made
// of two UTF-16 units is left out rather than cut in half.
TEST_F(SplitFieldEditor, ACutPieceKeepsWholeCharacters)
{
    auto e = editor(QStringLiteral("AB001"));
    edit(*e, 3, 1, QStringLiteral("\u00E4\u00F6\u00FC\U0001F600"));  // cut within the last character
    edit(*e, 4, 1, QStringLiteral("\U0001F600z"));                    // fits: three positions
    edit(*e, 3, 2, QStringLiteral("\u00DF\U0001F600\u00E9!"));         // cut after four positions
    e->SoftKeyPress(11);
    EXPECT_EQ(funktion(QStringLiteral("K1"), 1), QStringLiteral("\u00E4\u00F6\u00FC  \U0001F600z rest"));
    EXPECT_EQ(funktion(QStringLiteral("K1"), 2), QStringLiteral("\u00DF\U0001F600\u00E9 uvw"));
}

// Arguments differing only by a leading blank are different keys: each row
// is shown and written back under its own.
TEST_F(SplitFieldEditor, AnArgumentWithALeadingBlankKeepsItsRow)
{
    database(kAppl)->exec(QStringLiteral(
        "INSERT INTO \"atab000\" (\"tab\", \"tab_arg\", \"lfdnr\", \"funktion\") VALUES ('AB001', ' K1', 1, "
        "'lead xyz')"));
    auto e = editor(QStringLiteral("AB001"));
    GDataGrid *grid = e->LTDG_SPLFLD();
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Cells(1, 1), " K1");
    EXPECT_EQ(grid->Cells(3, 1), "lead");
    edit(*e, 3, 1, QStringLiteral("LEAD"));
    e->SoftKeyPress(11);
    EXPECT_EQ(funktion(QStringLiteral(" K1"), 1), "LEAD xyz");
    EXPECT_EQ(funktion(QStringLiteral("K1"), 1), "abcd xyz rest");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\""), kAppl), 4);
}

TEST_F(SplitFieldEditor, ARowMissingInTheTableIsWrittenAsBlanksWithThePieces)
{
    auto e = editor(QStringLiteral("AB001"));
    database(kAppl)->exec(QStringLiteral("DELETE FROM \"atab000\" WHERE \"tab_arg\" = 'K1' AND \"lfdnr\" = 2"));
    edit(*e, 3, 2, QStringLiteral("neu"));
    e->SaveRows();
    const QString written = funktion(QStringLiteral("K1"), 2);
    // Trailing blanks are not kept by the table; the pieces stand in place.
    EXPECT_EQ(written, "neu  uvw");
}

// F11 while the cell editor is still open on typed text saves that text too.
TEST_F(SplitFieldEditor, SavingTakesTheTextStillInTheCellEditor)
{
    auto e = shownOnFirstPiece();
    ASSERT_TRUE(e);
    GDataGrid *grid = e->LTDG_SPLFLD();
    QWidget *cellEditor = QApplication::focusWidget();  // selecting the cell opened its editor
    ASSERT_NE(cellEditor, nullptr);
    ASSERT_NE(cellEditor, grid);
    QTest::keyClick(cellEditor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cellEditor, QStringLiteral("WXYZ"));
    QTest::keyClick(cellEditor, Qt::Key_F11);
    EXPECT_EQ(funktion(QStringLiteral("K1"), 1), "WXYZ xyz rest");
    EXPECT_FALSE(e->isVisible());
}

// Alt+F1 from the open cell editor, and from the table editor's own window,
// asks for the suite's help at map id 200 of the configured language.
TEST_F(SplitFieldEditor, AltF1AsksForTheSuitesHelpFromEveryWindow)
{
    G_PATH_LOCAL = QStringLiteral("X:\\");
    G_LANGUAGE = QStringLiteral("01");
    const GHelpStarter before = SetSoftkeyHelpStarter(RecordingHelpStarter());
    ClearRecordedHelpRequests();
    auto e = shownOnFirstPiece();
    ASSERT_TRUE(e);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::AltModifier);
    e->hide();
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_F1, Qt::AltModifier);
    SetSoftkeyHelpStarter(before);
    const GHelpRequest help{200, QStringLiteral("X:\\lib\\hlp\\zuradov01.chm")};
    EXPECT_EQ(RecordedHelpRequests(), QList<GHelpRequest>({help, help}));
    EXPECT_EQ(HelpCommandLine(help), QStringLiteral("hh.exe -mapid 200 X:\\lib\\hlp\\zuradov01.chm"));
    ClearRecordedHelpRequests();
}

// Esc gives up the open cell's edit, as the grid does; the editor itself
// stays open on the edits taken, which F11 then saves.
TEST_F(SplitFieldEditor, EscKeepsTheEditorOpenOnItsEdits)
{
    auto e = shownOnFirstPiece();
    ASSERT_TRUE(e);
    GDataGrid *grid = e->LTDG_SPLFLD();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("WXYZ"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // taken; the editor opens on the next row
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("verworfen"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // the open cell's edit is given up
    ASSERT_EQ(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(e->Changed());
    QTest::keyClick(grid, Qt::Key_F11);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(funktion(QStringLiteral("K1"), 1), "WXYZ xyz rest");
    EXPECT_EQ(funktion(QStringLiteral("K1"), 2), "efgh uvw");
}

// The cell editor opened once more on the cell just edited, without moving
// away, goes on from the edit not yet logged: the change is logged once,
// from the value the piece was read as to the one it ends as, and not at
// all when it ends as it was read.
TEST_F(SplitFieldEditor, ACellEditedAgainInPlaceIsLoggedFromItsValueAsRead)
{
    const struct {
        const char *what;
        QString typedAgain;  // empty: the second opening is left with Esc
        QStringList logged;
        QString saved;
    } cases[] = {
        {"typed back to the value read", QStringLiteral("abcd"), {}, QStringLiteral("abcd xyz rest")},
        {"typed to a third value", QStringLiteral("qqqq"), {QStringLiteral("abcd;qqqq")},
         QStringLiteral("qqqq xyz rest")},
        {"given up with Esc", QString(), {QStringLiteral("abcd;XXXX")}, QStringLiteral("XXXX xyz rest")},
    };
    for (const auto &c : cases) {
        database(kAppl)->exec(QStringLiteral("DELETE FROM \"glog001\""));
        database(kAppl)->exec(QStringLiteral("UPDATE \"atab000\" SET \"funktion\" = 'abcd xyz rest' WHERE "
                                             "\"tab_arg\" = 'K1' AND \"lfdnr\" = 1"));
        auto e = shownOnFirstPiece();
        ASSERT_TRUE(e) << c.what;
        GDataGrid *grid = e->LTDG_SPLFLD();
        const QModelIndex cell = grid->currentIndex();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("XXXX"));
        // The cell editor takes the text and closes, as when the focus leaves
        // it; the cell stays the current one.
        QWidget *cellEditor = grid->indexWidget(cell);
        ASSERT_NE(cellEditor, nullptr) << c.what;
        grid->CommitEdit();
        emit grid->itemDelegate()->closeEditor(cellEditor);
        ASSERT_EQ(grid->indexWidget(cell), nullptr) << c.what;
        ASSERT_EQ(grid->currentIndex(), cell) << c.what;
        ASSERT_EQ(grid->Cells(3, 1), "XXXX") << c.what;
        grid->edit(cell);  // opened again, as a double click on it does
        ASSERT_NE(QApplication::focusWidget(), grid) << c.what;
        if (c.typedAgain.isEmpty()) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("yyy"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            grid->setCurrentIndex(grid->model()->index(2, 3));  // on to the next row
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), c.typedAgain);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // taken; on to the next row
        }
        QStringList expected;
        for (const QString &change : c.logged)
            expected.append(changeRecord(*e, QStringLiteral("K1;1"), 3, change));
        EXPECT_EQ(trimmedChangeLogs(), expected) << c.what << ": " << trimmedChangeLogs().join(QLatin1Char('|')).toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        EXPECT_EQ(funktion(QStringLiteral("K1"), 1), c.saved) << c.what;
        EXPECT_EQ(trimmedChangeLogs(), expected) << c.what << ": the save logs nothing more";
    }
}

TEST_F(SplitFieldEditor, CancelWritesNothingButEarlierEditsAreLogged)
{
    auto e = editor(QStringLiteral("AB001"));
    edit(*e, 3, 1, QStringLiteral("wxyz"));
    e->GetEditText(4, 1);  // the editor opens on the next cell: the change is logged
    e->SoftKeyPress(4);
    EXPECT_EQ(funktion(QStringLiteral("K1"), 1), "abcd xyz rest");
    const QStringList logs = changeLogs();
    ASSERT_EQ(logs.size(), 1);
    const QString title = e->LTDG_SPLFLD()->Cells(3, 0);
    EXPECT_EQ(logs.first().trimmed(), QStringLiteral("Alias;Table;Tab;Arg;Folgenr;Feld;Alt;Neu\r\n"
                                                     "vxadaten;atab000;AB001;K1;1;") +
                                          title + QStringLiteral(";abcd;wxyz"));
}

// FUNKTN saves the edit still open in the last cell, and logs it as the
// ones before it; a save the database refused first logs it only once.
TEST_F(SplitFieldEditor, SavingLogsTheLastEditOnce)
{
    database(kAppl)->setBusyTimeout(20);
    auto e = editor(QStringLiteral("AB001"));
    edit(*e, 3, 1, QStringLiteral("wxyz"));
    edit(*e, 4, 2, QStringLiteral("q"));
    {
        DatabaseWriteLock lock(installation.file(QStringLiteral("daten/appl.sqlite")));
        e->SoftKeyPress(11);
    }
    ASSERT_NE(e->result(), QDialog::Accepted);
    e->SoftKeyPress(11);
    ASSERT_EQ(e->result(), QDialog::Accepted);
    EXPECT_EQ(funktion(QStringLiteral("K1"), 2), "efgh q");
    EXPECT_EQ(trimmedChangeLogs(),
              (QStringList {changeRecord(*e, QStringLiteral("K1;1"), 3, QStringLiteral("abcd;wxyz")),
                            changeRecord(*e, QStringLiteral("K1;2"), 4, QStringLiteral("uvw;q"))}));
}

// A save refused at a later row has written the rows before it: the last
// edit, made in such a row, is in the table and so in the change log, also
// when the editor is then given up with CANCEL.
TEST_F(SplitFieldEditor, ALastEditSavedBeforeARefusedRowIsLogged)
{
    database(kAppl)->exec(QStringLiteral("CREATE TRIGGER refuse_second BEFORE UPDATE ON atab000 WHEN old.lfdnr = 2 "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto e = editor(QStringLiteral("AB001"));
    edit(*e, 4, 2, QStringLiteral("q"));
    edit(*e, 3, 1, QStringLiteral("wxyz"));
    e->SoftKeyPress(11);
    ASSERT_NE(e->result(), QDialog::Accepted);
    e->SoftKeyPress(4);
    EXPECT_EQ(funktion(QStringLiteral("K1"), 1), "wxyz xyz rest");
    EXPECT_EQ(funktion(QStringLiteral("K1"), 2), "efgh uvw");
    // The edit of the second row was logged when the editor left its cell.
    EXPECT_EQ(trimmedChangeLogs(),
              (QStringList {changeRecord(*e, QStringLiteral("K1;2"), 4, QStringLiteral("uvw;q")),
                            changeRecord(*e, QStringLiteral("K1;1"), 3, QStringLiteral("abcd;wxyz"))}));
}

// Keys of the shown editor: CANCEL closes it, Esc does nothing, so the
// edits made are still there to save.
TEST_F(SplitFieldEditor, EscLeavesTheEditorOpenWithItsEditsAndCancelClosesIt)
{
    auto e = editor(QStringLiteral("AB001"));
    e->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.get()));
    edit(*e, 3, 1, QStringLiteral("wxyz"));
    QTest::keyClick(e->LTDG_SPLFLD(), Qt::Key_Escape);
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(e->Changed());
    QTest::keyClick(e->LTDG_SPLFLD(), Qt::Key_F4);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(e->result(), QDialog::Rejected);
    EXPECT_EQ(funktion(QStringLiteral("K1"), 1), "abcd xyz rest");
}

TEST_F(SplitFieldEditor, ANonNumericSequenceNumberStopsTheSave)
{
    auto e = editor(QStringLiteral("AB001"));
    edit(*e, 3, 1, QStringLiteral("1111"));
    edit(*e, 3, 2, QStringLiteral("2222"));
    e->LTDG_SPLFLD()->SetCells(2, 2, QStringLiteral("x"));
    EXPECT_THROW(e->SaveRows(), GConvertError);
    EXPECT_EQ(funktion(QStringLiteral("K1"), 1), "1111 xyz rest");
    EXPECT_EQ(funktion(QStringLiteral("K1"), 2), "efgh uvw");
}

// A save the database refuses (locked by another program, or read-only)
// keeps the editor open on the edited pieces and says why in its bar; once
// the table takes writes again the same save stores them.
TEST_F(SplitFieldEditor, ARefusedSaveKeepsTheEditsAndTheEditorOpen)
{
    const QString applFile = installation.file(QStringLiteral("daten/appl.sqlite"));
    const struct {
        const char *what;
        std::function<std::shared_ptr<void>()> refuse;
        const char *reason;
    } cases[] = {
        {"locked",
         [&] { return std::make_shared<DatabaseWriteLock>(applFile); },
         "locked"},
        {"read-only",
         [this] {
             database(kAppl)->exec(QStringLiteral("PRAGMA query_only = ON"));
             return std::shared_ptr<void>(nullptr, [this](void *) {
                 database(kAppl)->exec(QStringLiteral("PRAGMA query_only = OFF"));
             });
         },
         "readonly"},
    };
    database(kAppl)->setBusyTimeout(20);
    for (const auto &c : cases) {
        auto e = editor(QStringLiteral("AB001"));
        edit(*e, 3, 1, QStringLiteral("WXYZ"));
        {
            const auto refusal = c.refuse();
            e->SoftKeyPress(11);
        }
        EXPECT_NE(e->result(), QDialog::Accepted) << c.what;
        EXPECT_TRUE(e->Changed()) << c.what;
        EXPECT_EQ(e->LTDG_SPLFLD()->Cells(3, 1), "WXYZ") << c.what;
        EXPECT_EQ(funktion(QStringLiteral("K1"), 1), "abcd xyz rest") << c.what;
        const QString bar = e->CMSG_SPLFLD()->MessagePanel()->text();
        EXPECT_TRUE(bar.contains(QLatin1String(c.reason))) << c.what << ": " << bar.toStdString();

        e->SoftKeyPress(11);
        EXPECT_EQ(e->result(), QDialog::Accepted) << c.what;
        EXPECT_EQ(funktion(QStringLiteral("K1"), 1), "WXYZ xyz rest") << c.what;
        database(kAppl)->exec(QStringLiteral(
            "UPDATE \"atab000\" SET \"funktion\" = 'abcd xyz rest' WHERE \"tab_arg\" = 'K1' AND \"lfdnr\" = 1"));
    }
}

TEST_F(SplitFieldEditor, WritesItsStartAndEndRecords)
{
    {
        auto e = editor(QStringLiteral("AB001"));
    }
    const auto rows = database(kAppl)->selectAll(QStringLiteral(
        "SELECT \"LOGNAME\", \"LOGAPPLICATION\", \"LOGCOMPONENT\", \"LOGTEXT\" FROM \"glog001\" WHERE "
        "\"LOGCOMPONENT\" LIKE 'QTB_SPLITFLD%' ORDER BY \"LOGNR\""));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), "START");
    EXPECT_EQ(rows[0][1].toString(), "001001-qtb003");
    EXPECT_TRUE(rows[0][3].toString().contains(QStringLiteral("\u00C4ndern von: AB001")));
    EXPECT_EQ(rows[1][0].toString(), "END");
    EXPECT_EQ(rows[1][3].toString().trimmed(), "Ende qtb003");
}

// Another program changes rows of the range while the editor is open: a
// save keeps those changes in every piece the user left as it was read,
// in the edited row and in the rows not touched.
TEST_F(SplitFieldEditor, SavingKeepsWhatAnotherProgramChangedInPiecesLeftAsTheyWere)
{
    auto e = editor(QStringLiteral("AB001"));
    runAsOtherProgram(installation.file(QStringLiteral("daten/appl.sqlite")),
                      "UPDATE atab000 SET funktion = 'abcd XYZ rest' WHERE tab_arg = 'K1' AND lfdnr = 1;"
                      "UPDATE atab000 SET funktion = 'EFGH UVW' WHERE tab_arg = 'K1' AND lfdnr = 2;");
    edit(*e, 3, 1, QStringLiteral("ABCD"));
    e->SoftKeyPress(11);
    EXPECT_EQ(funktion(QStringLiteral("K1"), 1), "ABCD XYZ rest");
    EXPECT_EQ(funktion(QStringLiteral("K1"), 2), "EFGH UVW");
}

// A value picked from table help for a piece is laid into the code-table
// value as the windows show it.
TEST_F(SplitFieldEditor, AValueOfEachKindPickedForAPieceIsSavedAsShown)
{
    formatSettings().decimalMark = QLatin1Char(',');
    helpvalues::createTable();
    database()->exec(QStringLiteral("INSERT INTO \"gadm000\" (\"username\", \"verwend\", \"master\", \"lfdnr\", "
                                    "\"slave\", \"inival\") VALUES ('ADMIN', 'REC000', 'AB001', 30, 'COLUMNFIELD', ?)"),
                     {QStringLiteral("HEADLINE=WERT\r\nVON=10\r\nBIS=29\r\nVERWEND=HLP02\r\nMASTER=SPLITPICK\r\n"
                                     "SLAVE=WERT")});
    const GHLPViewRunner before = SetHlpViewRunner([](GHLPView &view) { helpvalues::pick(view); });
    for (const helpvalues::Kind &kind : helpvalues::kinds()) {
        SCOPED_TRACE(kind.field);
        database()->exec(QStringLiteral("DELETE FROM gadm000 WHERE verwend = 'HLP02' AND master = 'SPLITPICK'"));
        helpvalues::defineHelp(window->DRW(), QStringLiteral("HLP02"), QStringLiteral("SPLITPICK"),
                               QStringLiteral("WERT"), 10, QLatin1String(kind.field));
        auto e = editor(QStringLiteral("AB001"));
        e->LTDG_SPLFLD()->setCurrentIndex(e->LTDG_SPLFLD()->model()->index(1, 5));
        e->SelectCell(5, 1);
        e->SoftKeyPress(1);
        e->SoftKeyPress(11);
        EXPECT_EQ(funktion(QStringLiteral("K1"), 1), QStringLiteral("abcd xyz ") + kind.shown);
    }
    SetHlpViewRunner(before);
}

}  // namespace

