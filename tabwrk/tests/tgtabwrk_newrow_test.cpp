// The table editor's new row: a row CREATE could not post at once stays in
// the grid, is completed in the grid's cells and posted when the grid is
// left, or discarded by DELETE.

#include "tabwrkfixture.h"

#include "gdatasetmodel.h"
#include "gdbgrid.h"
#include "gmessagebar.h"
#include "ubasini.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <vector>

namespace {

using TabwrkNewRow = TabwrkFixture;
using State = platform::db::DataSet::State;

const QString kAlias = QStringLiteral("vxadaten");

platform::db::DataSet *editDataSet(TGTabwrk &w)
{
    return w.DRW()->ChannelDataSource(w.EditChannel())->DataSet();
}

int columnOf(TGTabwrk &w, const QString &field)
{
    const QList<GDBGridColumn> &columns = w.Grid()->DataModel()->Columns();
    for (int c = 0; c < columns.size(); ++c)
        if (columns.at(c).FieldName == field)
            return c;
    return -1;
}

QString cell(TGTabwrk &w, int row, const QString &field)
{
    GDataSetModel *model = w.Grid()->DataModel();
    return model->index(row, columnOf(w, field)).data().toString();
}

// Types the text into the cell: what the cell's editor hands over.
void type(TGTabwrk &w, int row, const QString &field, const QString &text)
{
    GDataSetModel *model = w.Grid()->DataModel();
    const QModelIndex index = model->index(row, columnOf(w, field));
    ASSERT_TRUE(index.flags().testFlag(Qt::ItemIsEditable)) << field.toStdString() << " in row " << row;
    ASSERT_TRUE(model->setData(index, text)) << field.toStdString() << " in row " << row;
}

// Types the text into the cell's editor and ends it with Enter.
void typeAndEnter(TGTabwrk &w, int row, const QString &field, const QString &text)
{
    GDBGrid *grid = w.Grid();
    const QModelIndex index = grid->model()->index(row, columnOf(w, field));
    grid->setCurrentIndex(index);
    grid->edit(index);
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr) << field.toStdString();
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Has the grid go to the cell as a click does.
void goTo(TGTabwrk &w, int row, const QString &field)
{
    w.Grid()->setCurrentIndex(w.Grid()->model()->index(row, columnOf(w, field)));
    QCoreApplication::processEvents();
}

// Types the text into the editor of the cell the grid stands on and ends it
// with Enter.
void typeIntoCurrentCell(TGTabwrk &w, const QString &text)
{
    GDBGrid *grid = w.Grid();
    grid->edit(grid->currentIndex());
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

void leaveGrid(TGTabwrk &w)
{
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(w.Grid(), &out);
    QCoreApplication::processEvents();
}

void addRow(const QString &values)
{
    platform::db::Connection::openAlias(kAlias)->exec(
        QStringLiteral("INSERT INTO \"atab000\" (\"tab\", \"tab_arg\", \"lfdnr\", \"funktion\") VALUES ") + values);
}

class TabwrkNewRowOnCode : public TabwrkNewRow {
protected:
    // The code table with one row, open in the window, CREATE pressed: the
    // copied key exists, so the new row waits in the grid.
    TGTabwrk &createOnOneRow()
    {
        addRow(QStringLiteral("('AB001', 'X', 1, 'eins')"));
        TGTabwrk &w = open(kAlias, QStringLiteral("atab000"));
        w.show();
        QCoreApplication::processEvents();
        w.GSoftkey1SoftKeyPress(5);
        QCoreApplication::processEvents();
        return w;
    }
    int rows(const QString &where = QStringLiteral("1 = 1"))
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\" WHERE ") + where, kAlias);
    }
};

class TabwrkHelpValue : public TabwrkNewRow {
protected:
    // The code table with the rows, open in the window with the grid
    // focused, and the value ("hilfe" by default) put into the first row's
    // field (its function by default) as a value taken from the table help
    // is: the row stays in edit.
    TGTabwrk &openWithHelpValue(const QString &rows, const char *field = "funktion",
                                const QString &value = QStringLiteral("hilfe"))
    {
        addRow(rows);
        TGTabwrk &w = open(kAlias, QStringLiteral("atab000"));
        w.show();
        QCoreApplication::processEvents();
        w.Grid()->setFocus();
        w.DBBGrid1Enter();
        w.Grid()->setCurrentIndex(w.Grid()->model()->index(0, columnOf(w, field)));
        platform::db::DataSet *ds = editDataSet(w);
        ds->edit();
        ds->setValue(ds->fieldIndex(QLatin1String(field)), value);
        return w;
    }
    int rowsWhere(const QString &where)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\" WHERE ") + where, kAlias);
    }
};

// The field help puts its value into the stored row and leaves the row in
// edit; a value typed into another cell of that row afterwards goes into the
// same row, and Enter stores both.
TEST_F(TabwrkHelpValue, AValueTypedAfterTheFieldHelpsValueIsStoredWithIt)
{
    TGTabwrk &w = openWithHelpValue(QStringLiteral("('AB001', 'X', 1, 'eins')"));
    ASSERT_EQ(editDataSet(w)->state(), State::Edit);

    typeAndEnter(w, 0, "tab_arg", "Y");
    EXPECT_EQ(cell(w, 0, "tab_arg"), "Y");
    EXPECT_EQ(cell(w, 0, "funktion"), "hilfe");
    w.GSoftkey1SoftKeyPress(998);
    QCoreApplication::processEvents();
    EXPECT_EQ(editDataSet(w)->state(), State::Browse);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\" WHERE \"tab_arg\" = 'Y' AND "
                                   "\"funktion\" = 'hilfe'"),
                    kAlias),
              1);
}

// A value typed into another row after one taken from the field help: the
// row the help changed is stored when the grid goes on, and the typed value
// in its own row.
TEST_F(TabwrkHelpValue, AValueTypedInAnotherRowAfterTheFieldHelpsValueIsStoredToo)
{
    TGTabwrk &w = openWithHelpValue(QStringLiteral("('AB001', 'X', 1, 'eins'), ('AB002', 'X', 1, 'zwei')"));
    testUi()->clear();

    typeAndEnter(w, 1, "funktion", "getippt");
    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << testUi()->messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cell(w, 1, "funktion"), "getippt");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\" WHERE \"tab\" = 'AB001' AND "
                                   "\"funktion\" = 'hilfe'"),
                    kAlias),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\" WHERE \"tab\" = 'AB002' AND "
                                   "\"funktion\" = 'getippt'"),
                    kAlias),
              1);
}

// Typing the row's stored value back over the one taken from the field
// help: the typed value is the one stored.
TEST_F(TabwrkHelpValue, TypingTheStoredValueBackOverTheFieldHelpsValueStoresIt)
{
    TGTabwrk &w = openWithHelpValue(QStringLiteral("('AB001', 'X', 1, 'eins')"));
    typeAndEnter(w, 0, "funktion", "eins");
    w.GSoftkey1SoftKeyPress(998);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(w, 0, "funktion").toStdString(), "eins");
    EXPECT_EQ(rowsWhere(QStringLiteral("\"funktion\" = 'eins'")), 1);
}

// The field help gave the first row a key that sorts it after the others:
// the grid goes on to the row the user chose, which the post moved to
// another place, and the typed value goes into that row.
TEST_F(TabwrkHelpValue, TheRowChosenAfterAHelpKeyThatMovesTheRowIsTheOneTypedInto)
{
    TGTabwrk &w = openWithHelpValue(
        QStringLiteral("('AB001', 'X', 1, 'eins'), ('AB002', 'X', 1, 'zwei'), ('AB003', 'X', 1, 'drei')"), "tab",
        QStringLiteral("ZZ999"));
    testUi()->clear();

    goTo(w, 1, "funktion");
    EXPECT_EQ(cell(w, w.Grid()->currentIndex().row(), "tab").toStdString(), "AB002");
    typeIntoCurrentCell(w, QStringLiteral("getippt"));
    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << testUi()->messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rowsWhere(QStringLiteral("\"tab\" = 'ZZ999' AND \"funktion\" = 'eins'")), 1);
    EXPECT_EQ(rowsWhere(QStringLiteral("\"tab\" = 'AB002' AND \"funktion\" = 'getippt'")), 1);
    EXPECT_EQ(rowsWhere(QStringLiteral("\"funktion\" = 'getippt'")), 1);
}

// Two rows that the grid shows alike, their key not among the columns, whose
// memos differ after the first line: after a help key moves the row held in
// edit, the grid goes on to the one the user chose, not to the other.
TEST_F(TabwrkNewRow, OfRowsWhoseMemosDifferAfterTheFirstLineTheOneChosenIsTypedInto)
{
    auto db = platform::db::Connection::openAlias(kAlias);
    db->exec(QStringLiteral("CREATE TABLE \"memo000\" (\"nr\" INTEGER NOT NULL, \"name\" VARCHAR(10), "
                            "\"note\" MEMO, PRIMARY KEY (\"nr\")) WITHOUT ROWID"));
    db->exec(QStringLiteral("INSERT INTO \"memo000\" VALUES (1, 'A', 'eins'), (2, 'B', 'gleich\r\nzwei'), "
                            "(3, 'B', 'gleich\r\ndrei')"));
    db->invalidateCatalogue();
    TGTabwrk &w = open(kAlias, QStringLiteral("memo000"));
    w.show();
    QCoreApplication::processEvents();
    w.Grid()->DataModel()->SetColumns({{QStringLiteral("name"), QStringLiteral("name")},
                                       {QStringLiteral("note"), QStringLiteral("note")}});
    w.Grid()->setFocus();
    w.DBBGrid1Enter();
    w.Grid()->setCurrentIndex(w.Grid()->model()->index(0, columnOf(w, "name")));
    platform::db::DataSet *ds = editDataSet(w);
    ds->edit();
    ds->setValue(ds->fieldIndex(QStringLiteral("nr")), 9);
    testUi()->clear();

    goTo(w, 1, "name");
    typeIntoCurrentCell(w, QStringLiteral("Z"));
    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << testUi()->messageTexts().join(QLatin1Char('|')).toStdString();
    const auto names = db->selectAll(QStringLiteral("SELECT \"nr\", \"name\" FROM \"memo000\" ORDER BY \"nr\""));
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names.at(0).at(1).toString().toStdString(), "Z");
    EXPECT_EQ(names.at(1).at(1).toString().toStdString(), "B");
    EXPECT_EQ(names.at(2).at(0).toInt(), 9);
}

// A table without key holding two rows of the same values: after the row
// held in edit is posted, the grid goes on to the one of them the user
// chose, not to its twin, and the typed value goes into that row.
TEST_F(TabwrkNewRow, OfTwinRowsTheOneChosenAfterAPostedEditIsTheOneTypedInto)
{
    auto db = platform::db::Connection::openAlias(kAlias);
    db->exec(QStringLiteral("CREATE TABLE \"twin000\" (\"name\" VARCHAR(10), \"n\" INTEGER)"));
    db->exec(QStringLiteral("INSERT INTO \"twin000\" VALUES ('B', 2), ('A', 1), ('A', 1)"));
    db->invalidateCatalogue();
    TGTabwrk &w = open(kAlias, QStringLiteral("twin000"));
    w.show();
    QCoreApplication::processEvents();
    w.Grid()->setFocus();
    w.DBBGrid1Enter();
    w.Grid()->setCurrentIndex(w.Grid()->model()->index(0, columnOf(w, "name")));
    platform::db::DataSet *ds = editDataSet(w);
    ds->edit();
    ds->setValue(ds->fieldIndex(QStringLiteral("name")), QStringLiteral("C"));
    testUi()->clear();

    goTo(w, 2, "name");
    EXPECT_EQ(w.Grid()->currentIndex().row(), 2);
    typeIntoCurrentCell(w, QStringLiteral("Z"));
    EXPECT_TRUE(testUi()->messageTexts().isEmpty()) << testUi()->messageTexts().join(QLatin1Char('|')).toStdString();
    const auto names = db->selectAll(QStringLiteral("SELECT \"name\" FROM \"twin000\" ORDER BY rowid"));
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names.at(0).at(0).toString().toStdString(), "C");
    EXPECT_EQ(names.at(1).at(0).toString().toStdString(), "A");
    EXPECT_EQ(names.at(2).at(0).toString().toStdString(), "Z");
}

// The field help gave the first row the key of another row: the post that
// the grid's going on runs is refused, the row stays in edit for the user to
// correct, and the grid goes back to it, so typing goes nowhere else.
TEST_F(TabwrkHelpValue, ARefusedPostOnGoingToAnotherRowKeepsTheGridOnTheEditedRow)
{
    TGTabwrk &w = openWithHelpValue(QStringLiteral("('AB001', 'X', 1, 'eins'), ('AB002', 'X', 1, 'zwei')"), "tab",
                                    QStringLiteral("AB002"));
    testUi()->clear();

    w.Grid()->setCurrentIndex(w.Grid()->model()->index(1, columnOf(w, "funktion")));
    QCoreApplication::processEvents();
    EXPECT_EQ(editDataSet(w)->state(), State::Edit);
    EXPECT_EQ(w.Grid()->currentIndex().row(), 0);
    EXPECT_EQ(w.Grid()->DataModel()->CurrentRow(), 0);
    EXPECT_EQ(rowsWhere(QStringLiteral("1 = 1")), 2);
    EXPECT_EQ(rowsWhere(QStringLiteral("\"tab\" = 'AB001'")), 1);
}

TEST_F(TabwrkNewRowOnCode, TheNewRowIsShownAfterTheRowsAndCompletedInTheGrid)
{
    TGTabwrk &w = createOnOneRow();
    ASSERT_EQ(editDataSet(w)->state(), State::Insert);
    GDataSetModel *model = w.Grid()->DataModel();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(cell(w, 0, "funktion"), "eins");
    EXPECT_EQ(cell(w, 1, "tab"), "AB001");
    EXPECT_EQ(cell(w, 1, "lfdnr"), "1");
    EXPECT_EQ(cell(w, 1, "port"), G_PORT) << "the stamps of the refused post are in the row";
    EXPECT_EQ(w.Grid()->currentIndex().row(), 1);
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), QString(QChar(0x25B6)));

    type(w, 1, "lfdnr", "2");
    type(w, 1, "funktion", "zwei");
    EXPECT_EQ(editDataSet(w)->state(), State::Insert) << "the cells fill the new row; it is not posted yet";
    EXPECT_EQ(editDataSet(w)->value(QStringLiteral("lfdnr")).toInt(), 2);
    EXPECT_EQ(cell(w, 1, "lfdnr"), "2");
    EXPECT_EQ(rows(), 1);

    leaveGrid(w);
    EXPECT_EQ(editDataSet(w)->state(), State::Browse);
    EXPECT_EQ(rows(QStringLiteral("\"lfdnr\" = 2 AND \"funktion\" = 'zwei' AND \"port\" = '") + G_PORT +
                   QStringLiteral("' AND \"datum_first\" <> ''")),
              1);
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(cell(w, 0, "funktion"), "eins");
    EXPECT_EQ(cell(w, 1, "funktion"), "zwei");
    EXPECT_EQ(w.Grid()->currentIndex().row(), 1) << "the grid stands on the row just posted";
}

// Enter in the cell's editor posts the row with the text just typed.
TEST_F(TabwrkNewRowOnCode, EnterInTheCellsEditorPostsTheRowWithTheTypedKey)
{
    TGTabwrk &w = createOnOneRow();
    typeAndEnter(w, 1, "funktion", "zwei");
    EXPECT_EQ(editDataSet(w)->state(), State::Insert) << "the key still exists";
    EXPECT_EQ(cell(w, 1, "funktion"), "zwei");
    typeAndEnter(w, 1, "lfdnr", "2");
    EXPECT_EQ(editDataSet(w)->state(), State::Browse);
    EXPECT_EQ(rows(QStringLiteral("\"lfdnr\" = 2 AND \"funktion\" = 'zwei' AND \"port\" = '") + G_PORT +
                   QStringLiteral("'")),
              1);
    EXPECT_EQ(w.Grid()->DataModel()->rowCount(), 2);
}

// The focus going into a cell's editor stays in the grid: the row is not
// posted under the editor just opened, with a key already corrected, but
// once its text is in.
TEST_F(TabwrkNewRowOnCode, OpeningACellsEditorDoesNotPostTheNewRow)
{
    TGTabwrk &w = createOnOneRow();
    type(w, 1, "lfdnr", "2");
    GDBGrid *grid = w.Grid();
    const QModelIndex index = grid->model()->index(1, columnOf(w, "funktion"));
    grid->setCurrentIndex(index);
    grid->edit(index);
    QCoreApplication::processEvents();
    EXPECT_EQ(editDataSet(w)->state(), State::Insert);
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr) << "the editor stays open";
    editor->setText("zwei");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(editDataSet(w)->state(), State::Browse);
    EXPECT_EQ(rows(QStringLiteral("\"lfdnr\" = 2 AND \"funktion\" = 'zwei'")), 1);
}

TEST_F(TabwrkNewRowOnCode, ATextOfTheWrongKindIsReportedAndTheRowStaysOpen)
{
    TGTabwrk &w = createOnOneRow();
    testUi()->clear();
    GDataSetModel *model = w.Grid()->DataModel();
    EXPECT_FALSE(model->setData(model->index(1, columnOf(w, "lfdnr")), "zwei"));
    QCoreApplication::processEvents();
    const QStringList shown = testUi()->messageTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains("zwei")) << shown.first().toStdString();
    EXPECT_EQ(cell(w, 1, "lfdnr"), "1");
    EXPECT_EQ(editDataSet(w)->state(), State::Insert);
    EXPECT_TRUE(model->setData(model->index(1, columnOf(w, "lfdnr")), "2"));
    leaveGrid(w);
    EXPECT_EQ(rows(), 2);
}

TEST_F(TabwrkNewRowOnCode, ASecondCreateCopiesTheRowJustPosted)
{
    TGTabwrk &w = createOnOneRow();
    type(w, 1, "lfdnr", "2");
    leaveGrid(w);
    ASSERT_EQ(rows(), 2);

    w.GSoftkey1SoftKeyPress(5);
    QCoreApplication::processEvents();
    ASSERT_EQ(editDataSet(w)->state(), State::Insert);
    ASSERT_EQ(w.Grid()->DataModel()->rowCount(), 3);
    EXPECT_EQ(cell(w, 2, "lfdnr"), "2");
    type(w, 2, "lfdnr", "3");
    leaveGrid(w);
    EXPECT_EQ(rows(QStringLiteral("\"lfdnr\" = 3 AND \"tab\" = 'AB001' AND \"tab_arg\" = 'X'")), 1);
    EXPECT_EQ(w.Grid()->DataModel()->rowCount(), 3);
    EXPECT_EQ(cell(w, 2, "lfdnr"), "3");
}

TEST_F(TabwrkNewRowOnCode, DeleteDiscardsTheNewRowAndNoStoredOne)
{
    TGTabwrk &w = createOnOneRow();
    answers = {0};  // Yes
    w.GSoftkey1SoftKeyPress(8);
    QCoreApplication::processEvents();
    EXPECT_EQ(editDataSet(w)->state(), State::Browse);
    EXPECT_EQ(rows(), 1);
    ASSERT_EQ(w.Grid()->DataModel()->rowCount(), 1);
    EXPECT_EQ(cell(w, 0, "funktion"), "eins");
    // The bar says the record went, as for any delete: the new record did.
    EXPECT_TRUE(w.MessageBar()->MessagePanel()->text().contains("gelöscht"));

    // A stored row still goes with its message.
    answers = {0};
    w.GSoftkey1SoftKeyPress(8);
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(w.MessageBar()->MessagePanel()->text().contains("gelöscht"));
}

TEST_F(TabwrkNewRowOnCode, AnotherTablePostsTheCompletedRow)
{
    TGTabwrk &w = createOnOneRow();
    type(w, 1, "lfdnr", "2");
    w.EdtiTable()->SetCaption(QStringLiteral("gfra000"));
    w.EDTI_TableChange();
    EXPECT_EQ(rows(QStringLiteral("\"lfdnr\" = 2 AND \"port\" = '") + G_PORT + QStringLiteral("'")), 1);
    EXPECT_EQ(w.DRW()->GetChannelTable(w.EditChannel()), "gfra000");
    EXPECT_EQ(editDataSet(w)->state(), State::Browse);
}

TEST_F(TabwrkNewRow, ANewRowInATableWithoutRowsIsCompletedInTheGrid)
{
    TGTabwrk &w = open(kAlias, QStringLiteral("atab000"));
    w.show();
    ASSERT_EQ(w.Grid()->DataModel()->rowCount(), 0);
    w.GSoftkey1SoftKeyPress(5);
    QCoreApplication::processEvents();
    ASSERT_EQ(editDataSet(w)->state(), State::Insert) << "the key is empty: the row waits for it";
    ASSERT_EQ(w.Grid()->DataModel()->rowCount(), 1);
    type(w, 0, "tab", "AB001");
    type(w, 0, "tab_arg", "Y");
    type(w, 0, "lfdnr", "7");
    leaveGrid(w);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"atab000\" WHERE \"tab\" = 'AB001' AND \"tab_arg\" = 'Y' "
                                   "AND \"lfdnr\" = 7 AND \"port\" = '") +
                        G_PORT + QStringLiteral("'"),
                    kAlias),
              1);
    ASSERT_EQ(w.Grid()->DataModel()->rowCount(), 1);
    EXPECT_EQ(cell(w, 0, "tab_arg"), "Y");
}

TEST_F(TabwrkNewRow, ANewRowInATableWithoutAKeyIsCompletedInTheGrid)
{
    auto db = database(kAlias);
    db->exec(QStringLiteral("CREATE TABLE \"notiz\" (\"text\" VARCHAR(20) NOT NULL, \"port\" VARCHAR(10))"));
    db->exec(QStringLiteral("INSERT INTO \"notiz\" VALUES ('alt', NULL)"));
    db->invalidateCatalogue();
    TGTabwrk &w = open(kAlias, QStringLiteral("notiz"));
    w.show();
    w.GSoftkey1SoftKeyPress(5);
    QCoreApplication::processEvents();
    ASSERT_EQ(editDataSet(w)->state(), State::Insert) << "the text must be given";
    ASSERT_EQ(w.Grid()->DataModel()->rowCount(), 2);
    type(w, 1, "text", "neu");
    leaveGrid(w);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"notiz\" WHERE \"text\" = 'neu' AND \"port\" = '") + G_PORT +
                        QStringLiteral("'"),
                    kAlias),
              1);
    EXPECT_EQ(w.Grid()->DataModel()->rowCount(), 2);
}

// Whatever ends or keeps the row a refused post left open, the grid shows
// the stored rows and the new row only while the data set still holds it.
TEST_F(TabwrkNewRowOnCode, TheGridFollowsEveryWayOutOfTheNewRow)
{
    const std::vector<std::pair<const char *, std::function<void(TGTabwrk &)>>> ways = {
        {"seek", [](TGTabwrk &w) { w.GEDSetCursor(QStringLiteral("AB001;X")); }},
        {"create again", [](TGTabwrk &w) { w.GSoftkey1SoftKeyPress(5); }},
        {"first page", [](TGTabwrk &w) { w.InitFirstPage(); }},
        {"save", [](TGTabwrk &w) { w.TBLRecordSave(); }},
        {"grid height", [](TGTabwrk &w) { w.GSoftkey1SoftKeyPress(9); }},
        {"reload", [](TGTabwrk &w) { w.GSoftkey1SoftKeyPress(31); }},
    };
    for (const auto &[name, way] : ways) {
        SCOPED_TRACE(name);
        platform::db::Connection::openAlias(kAlias)->exec(QStringLiteral("DELETE FROM \"atab000\""));
        TGTabwrk &w = createOnOneRow();
        ASSERT_EQ(editDataSet(w)->state(), State::Insert);
        way(w);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const int stored = rows();
        const bool open = editDataSet(w)->state() == State::Insert;
        EXPECT_EQ(w.Grid()->DataModel()->rowCount(), stored + (open ? 1 : 0)) << "open " << open;
        window.reset();
    }
}

// Enter in the cell's editor, and the window goes before the post it asked
// for: the window's end posts the row with the text typed, and the post
// asked for never runs on the window gone.
TEST_F(TabwrkNewRowOnCode, EnterAndTheWindowGoneBeforeItsPost)
{
    TGTabwrk &w = createOnOneRow();
    GDBGrid *grid = w.Grid();
    const QModelIndex index = grid->model()->index(1, columnOf(w, "lfdnr"));
    grid->setCurrentIndex(index);
    grid->edit(index);
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText("5");
    QTest::keyClick(editor, Qt::Key_Return);
    window.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(rows(QStringLiteral("\"lfdnr\" = 5")), 1);
}

}  // namespace
