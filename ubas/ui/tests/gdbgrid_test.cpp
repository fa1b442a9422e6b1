// The data grid on an installation: a table channel's rows read as the grid
// needs them, the cursor kept on the grid's row and followed when the window
// moves it, edits posted through the channel and failed posts reported, the
// layout from GRID and COLUMNFIELD sections, the saved column layout, the
// drawing of pictures and memos, and Enter.

#include "gdbgrid.h"

#include "cputimer.h"
#include "ggridpanes.h"
#include "gridinstallation.h"

#include "platform/db/database.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

using gridtest::GridInstallation;
using platform::db::DataSet;

const QString kUsage = QStringLiteral("001001");
const QString kMaster = QStringLiteral("DBG-GRIDROWSCOL");
const QString kSection = QStringLiteral("COLUMNFIELD");

enum Column { colId, colName, colDay, colAmount, colNote, colPic };

QByteArray redPicture()
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

class DBGridTest : public GridInstallation {
protected:
    void SetUp() override
    {
        GridInstallation::SetUp();
        appl->exec(QStringLiteral("CREATE TABLE \"gridrows\" (\"id\" INTEGER NOT NULL, \"name\" VARCHAR(30),"
                                  " \"day\" DATE, \"amount\" DOUBLE, \"note\" TEXT, \"pic\" GRAPHIC,"
                                  " PRIMARY KEY (\"id\")) WITHOUT ROWID"));
        appl->invalidateCatalogue();
        grid = std::make_unique<GDBGrid>(&window);
        grid->SetDRW(drw.get());
        grid->setGeometry(0, 0, 500, 300);
        window.resize(500, 300);
    }
    void TearDown() override
    {
        grid.reset();
        GridInstallation::TearDown();
    }

    void fill(int rows)
    {
        appl->begin();
        for (int i = 1; i <= rows; ++i)
            appl->exec(QStringLiteral("INSERT INTO gridrows (id, name, day, amount) VALUES (?, ?, ?, ?)"),
                       {i, QStringLiteral("Row %1").arg(i), QStringLiteral("2024-01-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                        i * 1.5});
        appl->commit();
    }

    // The table on channel seAct00, opened on its first row, shown by the grid.
    int openTable()
    {
        GSearch s;
        s.SetSearch(seAct00, 0, 1, 1, 0, 1);
        drw->OpenChannelAs(nullptr, "vxadaten", "gridrows", "none", s, atTable);
        channel = s.Kanal;
        grid->SetDataSource(drw->ChannelDataSource(channel));
        window.show();
        QCoreApplication::processEvents();
        return channel;
    }

    // The cell's editor, opened as the user opens it on the current cell.
    QLineEdit *openEditor(int row, int column)
    {
        grid->setFocus();
        const QModelIndex cellIndex = grid->model()->index(row, column);
        grid->setCurrentIndex(cellIndex);
        grid->edit(cellIndex);
        return grid->viewport()->findChild<QLineEdit *>();
    }

    // The window puts the first row into edit and "Pending" into its name.
    bool editFirstRowAsTheWindow()
    {
        GSearch edit;
        edit.SetSearch(seAct00, 0, 7, 0, 1, 1);
        drw->DBSSearch(edit);
        const bool set = drw->SetFieldValue(channel, "name", -1, "Pending");
        QCoreApplication::processEvents();
        return set;
    }

    DataSet *dataSet() const { return grid->DataModel()->BoundDataSet(); }
    QVariant cursorValue(const QString &field) const { return drw->GetFieldValue(channel, field, -1); }
    QString cell(int row, int column) const { return grid->model()->index(row, column).data().toString(); }
    QString stored(int id, const QString &field) const
    {
        const QList<QVariantList> rows =
            appl->selectAll(QStringLiteral("SELECT \"%1\" FROM gridrows WHERE id = ?").arg(field), {id});
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.first().first().toString();
    }

    void navigate(int dir)
    {
        GSearch s;
        s.SetSearch(seAct00, 0, 1, dir, 1, 1);
        drw->DBSSearch(s);
    }

    void findId(int id)
    {
        GSQLParam &par = drw->SqlPar;
        par.ClearSqlParam();
        par.Mode = QStringLiteral("S0000");
        par.SrcTable.append(QStringLiteral("gridrows"));
        par.DestField.append(QStringLiteral("id"));
        par.FieldVal.AddValue(id);
        drw->SetKeyFromValues(channel);
        GSearch s;
        s.SetSearch(seAct00, 0, 1, 3, 1, 1);
        drw->DBSSearch(s);
        ASSERT_TRUE(s.RecordFound);
    }

    QWidget window;
    std::unique_ptr<GDBGrid> grid;
    int channel = -1;
};

// ---- Rows and the cursor ----

TEST_F(DBGridTest, LargeTableOpensWithoutReadingItAll)
{
    fill(10000);
    openTable();
    GDataSetModel *model = grid->DataModel();

    EXPECT_GT(model->rowCount(), 0);
    EXPECT_LT(model->rowCount(), 1000) << "only the rows the grid shows, and a batch";
    EXPECT_TRUE(model->canFetchMore());
    ASSERT_EQ(model->columnCount(), 6) << "one column per field";
    EXPECT_EQ(model->headerData(colName, Qt::Horizontal).toString(), "name");
    EXPECT_EQ(cell(0, colName), "Row 1");
    EXPECT_EQ(cell(0, colDay), "02.01.2024");
    EXPECT_EQ(cursorValue("id").toInt(), 1) << "the cursor stands on the grid's row";

    for (int i = 0; i < 3; ++i) {
        grid->scrollToBottom();
        QCoreApplication::processEvents();
    }
    const int read = model->rowCount();
    EXPECT_GT(read, GDataSetModel::kFetchBatch);
    EXPECT_LT(read, 10000);
    EXPECT_EQ(cursorValue("id").toInt(), 1) << "reading on puts the cursor back";

    grid->setCurrentIndex(model->index(read - 5, colName));
    EXPECT_EQ(cursorValue("id").toInt(), read - 4);
    grid->setCurrentIndex(model->index(3, colName));
    EXPECT_EQ(cursorValue("id").toInt(), 4);
    EXPECT_EQ(model->headerData(3, Qt::Vertical).toString(), QString(QChar(0x25B6))) << "the indicator";
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

// The grid's headers measure a section once per text: their size hints are
// the ones plain headers on the same model give, also after the font, the
// rows and the cursor's row changed.
TEST_F(DBGridTest, HeadersAreAsWideAndHighAsPlainHeaders)
{
    fill(300);
    openTable();
    QHeaderView plainTitles(Qt::Horizontal);
    QHeaderView plainRows(Qt::Vertical);
    const std::pair<QHeaderView *, QHeaderView *> pairs[] = {{grid->horizontalHeader(), &plainTitles},
                                                             {grid->verticalHeader(), &plainRows}};
    for (const auto &[ours, plain] : pairs) {
        plain->setModel(grid->model());
        plain->setFont(ours->font());
    }
    const auto expectPlainSizes = [&](const char *when) {
        for (const auto &[ours, plain] : pairs)
            EXPECT_EQ(ours->sizeHint(), plain->sizeHint())
                << when << (ours->orientation() == Qt::Horizontal ? " titles" : " rows");
    };
    expectPlainSizes("opened");
    QFont large = grid->font();
    large.setPointSize(large.pointSize() * 3);
    for (const auto &[ours, plain] : pairs) {
        ours->setFont(large);
        plain->setFont(large);
    }
    expectPlainSizes("larger font");
    EXPECT_GT(grid->verticalHeader()->sizeHint().height(), 30) << "measured in the larger font";
    appl->exec(QStringLiteral("DELETE FROM gridrows WHERE id > 2"));
    openTable();
    ASSERT_EQ(grid->DataModel()->rowCount(), 2);
    grid->setCurrentIndex(grid->model()->index(1, colName));
    expectPlainSizes("two rows");
}

TEST_F(DBGridTest, GridFollowsTheCursorTheWindowMoves)
{
    fill(10000);
    openTable();
    for (int i = 0; i < 3; ++i)
        navigate(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->currentIndex().row(), 3);
    EXPECT_EQ(cursorValue("id").toInt(), 4);

    findId(5001);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->currentIndex().row(), 5000);
    EXPECT_EQ(cell(5000, colName), "Row 5001");
    EXPECT_EQ(cursorValue("id").toInt(), 5001);
    EXPECT_LT(grid->DataModel()->rowCount(), 10000);

    navigate(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

TEST_F(DBGridTest, RowsWrittenElsewhereAreReadAnew)
{
    fill(20);
    openTable();
    // Another writer on the same channel: a row goes, the window re-reads.
    appl->exec(QStringLiteral("DELETE FROM gridrows WHERE id = 1"));
    navigate(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->DataModel()->rowCount(), 19);
    EXPECT_EQ(cell(0, colName), "Row 2");
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

// Rows another writer deleted stay in the grid while the cursor's row is
// still there; moving onto one of them finds the rows changed and reads
// them anew, so the grid shows no row that is gone and its row is the
// cursor's.
TEST_F(DBGridTest, MovingOntoARowDeletedElsewhereReadsTheRowsAnew)
{
    const struct {
        const char *deleted;
        int clicked;
        QStringList names;
    } cases[] = {
        {"id >= 3", 3, {"Row 1", "Row 2"}},
        {"id = 2", 1, {"Row 1", "Row 3", "Row 4", "Row 5"}},
        {"id <> 1", 4, {"Row 1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.deleted);
        appl->exec(QStringLiteral("DELETE FROM gridrows"));
        fill(5);
        grid->SetDataSource(nullptr);
        openTable();
        ASSERT_EQ(grid->model()->rowCount(), 5);
        appl->exec(QStringLiteral("DELETE FROM gridrows WHERE ") + QString::fromLatin1(c.deleted));

        grid->setCurrentIndex(grid->model()->index(c.clicked, colName));
        QCoreApplication::processEvents();

        QStringList names;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            names.append(cell(row, colName));
        EXPECT_EQ(names, c.names);
        const int row = grid->currentIndex().row();
        ASSERT_GE(row, 0);
        EXPECT_EQ(cursorValue("name").toString(), cell(row, colName));
    }
}

TEST_F(DBGridTest, QueryChannelShowsTheSelectRunLast)
{
    fill(30);
    GSearch s;
    const auto select = [&](const QString &text) {
        drw->SqlPar.ClearSqlParam();
        drw->SqlPar.Mode = QStringLiteral("Memo");
        drw->SqlPar.FieldVal.AddValue(text);
        s.SetSearch(seAct01, 0, 2, 0, 0, 0);
        drw->DefineChannel(nullptr, s, "vxadaten", "", "none", atQuery);
        QCoreApplication::processEvents();
    };
    select(QStringLiteral("SELECT id, name FROM gridrows WHERE id <= 5 ORDER BY id"));
    grid->SetDataSource(drw->ChannelDataSource(s.Kanal));
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->DataModel()->rowCount(), 5);
    EXPECT_EQ(grid->DataModel()->columnCount(), 2);

    select(QStringLiteral("SELECT id, name, amount FROM gridrows WHERE id > 27 ORDER BY id DESC"));
    EXPECT_EQ(grid->DataModel()->rowCount(), 3);
    EXPECT_EQ(grid->DataModel()->columnCount(), 3);
    EXPECT_EQ(cell(0, 1), "Row 30");
    EXPECT_TRUE(grid->DataModel()->AtEnd());
}

// A query's statement runs only forward: the grid reads up to the row the
// window went to, and steps back to a row by running it again, on the row
// of each step.
TEST_F(DBGridTest, QueryChannelFollowsTheCursorToItsLastRowAndBack)
{
    fill(700);
    GSearch s;
    drw->SqlPar.ClearSqlParam();
    drw->SqlPar.Mode = QStringLiteral("Memo");
    drw->SqlPar.FieldVal.AddValue(QStringLiteral("SELECT id, name FROM gridrows ORDER BY id"));
    s.SetSearch(seAct01, 0, 2, 0, 0, 0);
    drw->DefineChannel(nullptr, s, "vxadaten", "", "none", atQuery);
    channel = s.Kanal;
    grid->SetDataSource(drw->ChannelDataSource(channel));
    window.show();
    QCoreApplication::processEvents();
    GDataSetModel *model = grid->DataModel();
    ASSERT_LT(model->rowCount(), 700);

    GSearch last;
    last.SetSearch(seAct01, 0, 1, 6, 1, 1);
    drw->DBSSearch(last);
    QCoreApplication::processEvents();
    EXPECT_EQ(model->rowCount(), 700);
    EXPECT_EQ(model->CurrentRow(), 699);
    EXPECT_EQ(cell(699, 0), "700");
    EXPECT_EQ(cursorValue("id").toInt(), 700);

    for (const int row : {698, 650, 300, 299, 0, 512}) {
        grid->setCurrentIndex(model->index(row, 1));
        EXPECT_EQ(cursorValue("id").toInt(), row + 1) << row;
        EXPECT_EQ(model->CurrentRow(), row);
    }
    EXPECT_EQ(model->rowCount(), 700);
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

// ---- Editing ----

TEST_F(DBGridTest, EditingACellPostsThroughTheChannel)
{
    fill(10);
    openTable();
    QSignalSpy changed(drw->ChannelDataSource(channel), &GDataSource::changed);
    formatSettings().decimalMark = QLatin1Char(',');
    QAbstractItemModel *model = grid->model();

    EXPECT_TRUE(model->setData(model->index(2, colName), "Renamed"));
    EXPECT_TRUE(model->setData(model->index(2, colDay), "15.03.2024"));
    EXPECT_TRUE(model->setData(model->index(2, colAmount), "12,5"));

    EXPECT_EQ(stored(3, "name"), "Renamed");
    EXPECT_EQ(stored(3, "day"), "2024-03-15");
    EXPECT_EQ(stored(3, "amount").toDouble(), 12.5);
    EXPECT_EQ(cell(2, colName), "Renamed");
    EXPECT_EQ(cell(2, colAmount), "12,5");
    EXPECT_EQ(cursorValue("id").toInt(), 3) << "the cursor stands on the edited row";
    EXPECT_EQ(dataSet()->state(), DataSet::State::Browse);
    EXPECT_GE(changed.count(), 3) << "the other controls on the source are told";
    QCoreApplication::processEvents();
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
    EXPECT_EQ(grid->currentIndex().row(), 2);
}

TEST_F(DBGridTest, ChangedKeyOrdersTheRowAnew)
{
    fill(5);
    openTable();
    QAbstractItemModel *model = grid->model();
    ASSERT_TRUE(model->setData(model->index(0, colId), "99"));
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(0, colName), "Row 2");
    EXPECT_EQ(cell(4, colName), "Row 1");
    EXPECT_EQ(grid->currentIndex().row(), 4);
    EXPECT_EQ(cursorValue("id").toInt(), 99);
}

struct FailedEditCase {
    const char *name;
    int column;
    const char *text;
    const char *reason;  // a part of the message
};

class FailedEditTest : public DBGridTest, public ::testing::WithParamInterface<FailedEditCase> {};

TEST_P(FailedEditTest, FailedPostIsReportedAndNothingChanges)
{
    const FailedEditCase &c = GetParam();
    fill(10);
    openTable();
    QAbstractItemModel *model = grid->model();
    const QString before = cell(0, c.column);
    const QString storedBefore = stored(1, grid->DataModel()->Columns().at(c.column).FieldName);

    EXPECT_FALSE(model->setData(model->index(0, c.column), QString::fromUtf8(c.text)));
    QCoreApplication::processEvents();

    const QStringList messages = testUi()->messageTexts();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QString::fromUtf8(c.reason), Qt::CaseInsensitive))
        << messages.first().toStdString();
    EXPECT_EQ(cell(0, c.column), before);
    EXPECT_EQ(stored(1, grid->DataModel()->Columns().at(c.column).FieldName), storedBefore);
    EXPECT_EQ(dataSet()->state(), DataSet::State::Browse) << "the failed edit is cancelled";
    EXPECT_TRUE(model->setData(model->index(1, colName), "Next edit works"));
    EXPECT_EQ(stored(2, "name"), "Next edit works");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedEditTest,
    ::testing::Values(FailedEditCase{"TextTooLong", colName, "This name is much longer than thirty characters", "name"},
                      FailedEditCase{"DuplicateKey", colId, "2", "Key violation"},
                      FailedEditCase{"NoDate", colDay, "31.02.2024", "31.02.2024"},
                      FailedEditCase{"NoNumber", colAmount, "abc", "abc"}),
    [](const auto &info) { return std::string(info.param.name); });

// Rows of another table shown while the grid was scrolled away from its
// current row start at that table's current row, also when it has the same
// number as the row before: the place kept over rows read anew is the
// place in the same rows.
TEST_F(DBGridTest, AnotherTableShowsItsCurrentRowWhereverTheGridWasScrolled)
{
    appl->exec(QStringLiteral("CREATE TABLE \"gridmore\" AS SELECT * FROM \"gridrows\" WHERE 0"));
    fill(200);
    appl->exec(QStringLiteral("INSERT INTO \"gridmore\" SELECT * FROM \"gridrows\""));
    appl->invalidateCatalogue();
    for (const bool sameChannel : {false, true}) {
        SCOPED_TRACE(sameChannel);
        openTable();
        grid->setCurrentIndex(grid->model()->index(0, colName));
        QCoreApplication::processEvents();
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        ASSERT_LT(grid->visualRect(grid->model()->index(0, colName)).bottom(), 0);
        GSearch s;
        s.SetSearch(sameChannel ? seAct00 : seAct01, 0, 1, 1, 0, 1);
        drw->OpenChannelAs(nullptr, "vxadaten", "gridmore", "none", s, atTable);
        if (!sameChannel)
            grid->SetDataSource(drw->ChannelDataSource(s.Kanal));
        QCoreApplication::processEvents();
        ASSERT_EQ(grid->DataModel()->BoundDataSet(), drw->ChannelTable(s.Kanal));
        EXPECT_EQ(grid->currentIndex().row(), 0);
        EXPECT_EQ(grid->currentIndex().column(), colName);
        EXPECT_GE(grid->visualRect(grid->model()->index(0, colName)).top(), 0) << "the current row is shown";
    }
}

TEST_F(DBGridTest, RowTheWindowEditsIsLeftAlone)
{
    fill(10);
    openTable();
    ASSERT_TRUE(editFirstRowAsTheWindow());

    grid->setCurrentIndex(grid->model()->index(5, colName));
    EXPECT_EQ(dataSet()->state(), DataSet::State::Edit) << "the window's row is not posted";
    EXPECT_EQ(cursorValue("name").toString(), "Pending");
    EXPECT_FALSE(grid->model()->setData(grid->model()->index(5, colName), "Grid edit"));
    QCoreApplication::processEvents();
    EXPECT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_EQ(stored(6, "name"), "Row 6");

    GSearch cancel;
    cancel.SetSearch(seAct00, 0, 8, 0, 1, 1);
    drw->DBSSearch(cancel);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->currentIndex().row(), 0) << "the grid follows the cursor again";
    EXPECT_EQ(stored(1, "name"), "Row 1");
}

// A value typed into a cell of the very row the window holds in edit goes
// into that row beside the window's value; the window's post stores both.
TEST_F(DBGridTest, ACellOfTheRowTheWindowEditsTakesTheTypedValue)
{
    fill(10);
    openTable();
    ASSERT_TRUE(editFirstRowAsTheWindow());

    const QString dayBefore = stored(1, "day");
    EXPECT_TRUE(grid->model()->setData(grid->model()->index(0, colDay), "15.03.2024"));
    EXPECT_EQ(dataSet()->state(), DataSet::State::Edit) << "the window posts its row";
    EXPECT_EQ(cell(0, colDay), "15.03.2024");
    EXPECT_EQ(cell(0, colName), "Pending");
    EXPECT_EQ(stored(1, "day"), dayBefore) << "nothing is stored yet";

    GSearch post;
    post.SetSearch(seAct00, 0, 5, 0, 1, 1);
    drw->DBSSearch(post);
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(1, "name"), "Pending");
    EXPECT_EQ(stored(1, "day"), "2024-03-15");
}

// The cell of the row the window edits shows the stored value while the
// row holds the window's: typing the stored value back is a change, and the
// window's post stores it.
TEST_F(DBGridTest, TheStoredValueTypedBackOverTheWindowsValueIsStored)
{
    fill(10);
    openTable();
    const QString before = stored(1, "name");
    ASSERT_TRUE(editFirstRowAsTheWindow());

    EXPECT_TRUE(grid->model()->setData(grid->model()->index(0, colName), before));
    EXPECT_EQ(cursorValue("name").toString(), before);
    GSearch post;
    post.SetSearch(seAct00, 0, 5, 0, 1, 1);
    drw->DBSSearch(post);
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(1, "name"), before);
}

// A row the window inserts is shown after the rows read; its cells fill the
// insert buffer, and the post or cancel brings back the table as it stands.
TEST_F(DBGridTest, RowTheWindowInsertsIsShownAndFilledInItsCells)
{
    formatSettings().decimalMark = QLatin1Char(',');
    for (const int op : {5, 8}) {  // post, cancel
        SCOPED_TRACE(op);
        fill(3);
        openTable();
        QAbstractItemModel *model = grid->model();
        GSearch insert;
        insert.SetSearch(seAct00, 0, 3, 1, 1, 1);
        drw->DBSSearch(insert);
        QCoreApplication::processEvents();
        ASSERT_EQ(model->rowCount(), 4);
        EXPECT_EQ(cell(3, colId), "");
        EXPECT_EQ(grid->currentIndex().row(), 3);

        EXPECT_TRUE(model->setData(model->index(3, colId), "9"));
        EXPECT_TRUE(model->setData(model->index(3, colAmount), "2,5"));
        EXPECT_FALSE(model->setData(model->index(3, colDay), "31.02.2024"));
        QCoreApplication::processEvents();
        EXPECT_EQ(testUi()->messageTexts().size(), 1);
        testUi()->clear();
        EXPECT_EQ(dataSet()->state(), DataSet::State::Insert);
        EXPECT_EQ(cursorValue("id").toInt(), 9);
        EXPECT_EQ(cell(3, colAmount), "2,5");
        EXPECT_EQ(stored(9, "id"), "<none>") << "nothing is written before the post";

        GSearch end;
        end.SetSearch(seAct00, 0, op, 0, 1, 1);
        drw->DBSSearch(end);
        QCoreApplication::processEvents();
        EXPECT_EQ(dataSet()->state(), DataSet::State::Browse);
        EXPECT_EQ(stored(9, "amount"), op == 5 ? "2.5" : "<none>");
        ASSERT_EQ(model->rowCount(), op == 5 ? 4 : 3);
        EXPECT_EQ(cell(model->rowCount() - 1, colId), op == 5 ? "9" : "3");
        appl->exec(QStringLiteral("DELETE FROM gridrows"));
    }
    EXPECT_EQ(testUi()->messageTexts(), QStringList());
}

TEST_F(DBGridTest, ReadOnlyGridTakesNoEdit)
{
    fill(3);
    openTable();
    grid->SetReadOnly(true);
    const QModelIndex index = grid->model()->index(0, colName);
    EXPECT_FALSE(grid->model()->flags(index).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(grid->model()->setData(index, "No"));
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(stored(1, "name"), "Row 1");
    grid->SetReadOnly(false);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, colNote)).testFlag(Qt::ItemIsEditable))
        << "memo fields are not edited in the grid";
}

// ---- Enter ----

struct EnterCase {
    const char *name;
    GINDirGrid direction;
    int fromRow, fromColumn;
    int toRow, toColumn;
};

class EnterTest : public DBGridTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterTest, EnterMovesByTheInputDirection)
{
    const EnterCase &c = GetParam();
    fill(3);
    openTable();
    grid->SetInpDir(c.direction);
    grid->setCurrentIndex(grid->model()->index(c.fromRow, c.fromColumn));

    QTest::keyClick(grid.get(), Qt::Key_Return);

    EXPECT_EQ(grid->currentIndex().row(), c.toRow);
    EXPECT_EQ(grid->currentIndex().column(), c.toColumn);
    EXPECT_EQ(cursorValue("id").toInt(), c.toRow + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnterTest,
                         ::testing::Values(EnterCase{"ColumnNext", ingCol, 0, 0, 0, 1},
                                           EnterCase{"ColumnWrapsToNextRow", ingCol, 0, colPic, 1, 0},
                                           EnterCase{"ColumnStaysAtTheEnd", ingCol, 2, colPic, 2, colPic},
                                           EnterCase{"RowNext", ingRow, 0, 1, 1, 1},
                                           EnterCase{"RowStaysAtTheEnd", ingRow, 2, 1, 2, 1},
                                           EnterCase{"None", ingNone, 1, 1, 1, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DBGridTest, EnterInTheEditorPostsAndMovesOn)
{
    fill(3);
    openTable();
    QLineEdit *editor = openEditor(0, colName);
    ASSERT_NE(editor, nullptr);
    editor->setText("Typed");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();

    EXPECT_EQ(stored(1, "name"), "Typed");
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->currentIndex().column(), colDay);
}

// Rows copied from elsewhere (a text, a spreadsheet) pasted into a cell: the
// cell keeps one line, as a typed value does, and the tabs between columns.
struct PasteCase {
    const char *name;
    QString pasted;
    QString stored;
};

class PasteTest : public DBGridTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, PastedTextIsStoredOnOneLine)
{
    fill(1);
    openTable();
    QLineEdit *editor = openEditor(0, colName);
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QGuiApplication::clipboard()->setText(GetParam().pasted);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();

    EXPECT_EQ(stored(1, "name"), GetParam().stored);
    EXPECT_EQ(cell(0, colName), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasteTest,
    ::testing::Values(PasteCase{"Lines", "First\nSecond\n", "First Second"},
                      PasteCase{"WindowsLines", "First\r\nSecond", "First Second"},
                      PasteCase{"SpreadsheetRow", "A\tB\tC", "A\tB\tC"},
                      PasteCase{"ParagraphSeparator", QStringLiteral("One\u2029Two"), "One Two"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Layout ----

TEST_F(DBGridTest, ColumnsFromSectionsWithTitlesAndWidths)
{
    fill(3);
    addMessage("TB001", "NAME", "Customer%HThe customer's name");
    addMessage("TB001", "AMOUNT", "Amount");
    addParams("ADMIN", kUsage, kMaster, 10, kSection, {"FIELDNAME=name", "HEADLINE=NAME", "WIDTH=120"});
    addParams("ADMIN", kUsage, kMaster, 20, kSection, {"FIELDNAME=amount", "HEADLINE=AMOUNT", "WIDTH=70"});
    addParams("ADMIN", kUsage, kMaster, 30, kSection, {"FIELDNAME=day", "HEADLINE=NODAY"});
    addParams("ADMIN", kUsage, kMaster, 40, kSection, {"FIELDNAME=id", "WIDTH=33"});
    addParams("ADMIN", kUsage, kMaster, 50, kSection, {"FIELDNAME=gone", "WIDTH=20"});
    openTable();

    ASSERT_TRUE(grid->LoadColumnParams(kUsage, kMaster, kSection));

    GDataSetModel *model = grid->DataModel();
    ASSERT_EQ(model->columnCount(), 5);
    EXPECT_TRUE(model->Customised());
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Customer") << "the text before %H";
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Amount");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), notFound("TB001", "NODAY"));
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "id") << "no HEADLINE: the field's name";
    EXPECT_EQ(grid->ColumnWidth(0), 120);
    EXPECT_EQ(grid->ColumnWidth(1), 70);
    EXPECT_EQ(grid->ColumnWidth(2), grid->DefaultColWidth());
    EXPECT_EQ(grid->ColumnWidth(3), 33);
    EXPECT_EQ(cell(1, 0), "Row 2");
    EXPECT_EQ(model->FieldOf(4), -1) << "a field the data set does not have";
    EXPECT_EQ(cell(1, 4), "");

    // Rows read anew keep the layout's widths.
    grid->SetDataSource(drw->ChannelDataSource(channel));
    EXPECT_EQ(grid->ColumnWidth(0), 120);
    EXPECT_EQ(grid->ColumnWidth(3), 33);

    EXPECT_FALSE(grid->LoadColumnParams(kUsage, "NOSUCHSET", kSection));
    EXPECT_FALSE(model->Customised());
    EXPECT_EQ(model->columnCount(), 6) << "without a set, one column per field";
}

namespace {

// Counts the drawings of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

}  // namespace

// The layout's widths reach the view's geometry at once, and the cells are
// drawn once for them; the window's activation draws the cells again only
// where active and inactive colours differ.
TEST_F(DBGridTest, WidthsAndActivationDrawTheCellsOnlyWhenTheyLookOtherwise)
{
    fill(40);
    addParams("ADMIN", kUsage, kMaster, 10, kSection, {"FIELDNAME=name", "WIDTH=300"});
    addParams("ADMIN", kUsage, kMaster, 20, kSection, {"FIELDNAME=amount", "WIDTH=250"});
    addParams("ADMIN", kUsage, kMaster, 30, kSection, {"FIELDNAME=id", "WIDTH=200"});
    window.show();
    openTable();
    ASSERT_TRUE(grid->LoadColumnParams(kUsage, kMaster, kSection));
    EXPECT_EQ(grid->horizontalHeader()->length(), 750);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 750 - grid->viewport()->width())
        << "the scroll range follows the widths without waiting for the view's timer";

    PaintCounter paints(grid->viewport());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 1);

    paints.count = 0;
    for (const QEvent::Type type : {QEvent::WindowDeactivate, QEvent::WindowActivate}) {
        QEvent activation(type);
        QCoreApplication::sendEvent(grid->viewport(), &activation);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(paints.count, 0) << "the same colours active and inactive";

    QPalette colours = grid->palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::darkGray);
    grid->setPalette(colours);
    QCoreApplication::processEvents();
    paints.count = 0;
    QEvent deactivation(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(grid->viewport(), &deactivation);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 1) << "the selection changes its colour";
}

TEST_F(DBGridTest, GridSectionSetsEverySetting)
{
    addParams("ADMIN", kUsage, "TABEDIT", 10, "GRID",
              {"FIXEDCOLS=1", "FIXEDROW=1", "FIXEDCOLOR=$00FFFF", "ROWHEIGHT=22", "COLWIDTH=80", "COLCOUNT=3",
               "ROWCOUNT=4", "BGCOLOR=$00FF00", "AUTODISPLAYMEMO=False", "AUTODISPLAYIMAGE=0",
               "OPTIONS=DGTITLES,DGROWSELECT", "READONLY=True", "FONTNAME=Courier New", "FONTSIZE=9",
               "TITLE_FONTNAME=Arial", "TITLE_FONTSIZE=12", "TITLE_FONTSTYLE=fsItalic", "TITLE_FONTCOLOR=$0000FF",
               "CTL3D=FALSE"});
    fill(3);
    openTable();

    ASSERT_TRUE(grid->LoadGridParams(kUsage, "TABEDIT", "GRID"));

    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->FixedPanes()->Cols(), 1);
    EXPECT_EQ(grid->FixedColor(), GColor(0x00FFFF));
    EXPECT_EQ(grid->DefaultRowHeight(), 22);
    EXPECT_EQ(grid->DefaultColWidth(), 80);
    EXPECT_EQ(grid->ColumnWidth(2), 80);
    EXPECT_EQ(grid->Color(), GColor(0x00FF00));
    EXPECT_FALSE(grid->AutoDisplayMemo());
    EXPECT_FALSE(grid->AutoDisplayImage());
    EXPECT_EQ(grid->Options(), GDBGridOption::Titles | GDBGridOption::RowSelect);
    EXPECT_TRUE(grid->verticalHeader()->isHidden()) << "no indicator";
    EXPECT_FALSE(grid->horizontalHeader()->isHidden());
    EXPECT_TRUE(grid->ReadOnly());
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid->font().family(), "Courier New");
    EXPECT_EQ(grid->font().pointSize(), 9);
    EXPECT_EQ(grid->TitleFont().family(), "Arial");
    EXPECT_EQ(grid->TitleFont().pointSize(), 12);
    EXPECT_TRUE(grid->TitleFont().italic());
    EXPECT_EQ(grid->TitleFont().Color, GColor(0x0000FF));
    EXPECT_EQ(grid->horizontalHeader()->font().pointSize(), 12);
    EXPECT_FALSE(grid->Ctl3D());
    EXPECT_EQ(grid->DataModel()->columnCount(), 6) << "COLCOUNT gives a data grid no columns";
    EXPECT_EQ(testUi()->messageTexts(), QStringList());

    EXPECT_FALSE(grid->LoadGridParams(kUsage, "NOSUCHSET", "GRID"));
    EXPECT_EQ(grid->DefaultRowHeight(), 22) << "no set: nothing changes";
}

// ---- Saving the layout ----

TEST_F(DBGridTest, SavedLayoutReplacesOnlyTheGroupsRowsAndReadsBack)
{
    fill(3);
    for (int i = 1; i <= 7; ++i)
        addParams("SALES", kUsage, kMaster, i * 10, kSection, {"FIELDNAME=old", "WIDTH=10"});
    addParams("ADMIN", kUsage, kMaster, 10, kSection, {"FIELDNAME=name", "WIDTH=99"});
    addParams("OTHER", kUsage, kMaster, 10, kSection, {"FIELDNAME=day", "WIDTH=98"});
    addParams("SALES", kUsage, "DBG-OTHERCOL", 10, kSection, {"FIELDNAME=x"});
    addMessage("TB001", "NAME", "Customer");
    openTable();
    grid->SetColumnWidth(colId, 30);
    grid->SetColumnWidth(colName, 140);
    grid->SetColumnWidth(colDay, 75);
    grid->SetColumnWidth(colAmount, 60);
    grid->SetColumnWidth(colNote, 200);
    grid->SetColumnWidth(colPic, 45);
    grid->DataModel()->SetColumns(QList<GDBGridColumn>(grid->DataModel()->Columns().mid(0, 5)));
    ASSERT_EQ(grid->DataModel()->columnCount(), 5);

    ASSERT_TRUE(grid->SaveColumnParams(kUsage, kMaster, kSection));

    const QList<QVariantList> rows = paramRows(kUsage, kMaster);
    QStringList groups;
    for (const QVariantList &row : rows)
        groups << row.at(0).toString();
    EXPECT_EQ(groups, (QStringList{"ADMIN", "OTHER", "SALES", "SALES", "SALES", "SALES", "SALES"}))
        << "the other groups keep their layouts";
    const QStringList fields = {"id", "name", "day", "amount", "note"};
    const QList<int> widths = {30, 140, 75, 60, 200};
    for (int i = 0; i < 5; ++i) {
        const QVariantList &row = rows.at(2 + i);
        EXPECT_EQ(row.at(1).toInt(), (i + 1) * 10);
        EXPECT_EQ(row.at(2).toString(), kSection);
        EXPECT_EQ(row.at(3).toString(), "HDLFCL");
        EXPECT_EQ(row.at(4).toString(), QStringLiteral("FIELDNAME=%1\r\nHEADLINE=%1\r\nWIDTH=%2\r\n")
                                             .arg(fields.at(i))
                                             .arg(widths.at(i)));
    }
    EXPECT_EQ(paramRows(kUsage, "DBG-OTHERCOL").size(), 1);
    EXPECT_EQ(testUi()->messageTexts(), QStringList());

    GDBGrid reread(&window);
    reread.SetDRW(drw.get());
    reread.SetDataSource(drw->ChannelDataSource(channel));
    ASSERT_TRUE(reread.LoadColumnParams(kUsage, kMaster, kSection));
    ASSERT_EQ(reread.DataModel()->columnCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(reread.DataModel()->Columns().at(i).FieldName, fields.at(i));
        EXPECT_EQ(reread.ColumnWidth(i), widths.at(i));
    }
    EXPECT_EQ(reread.DataModel()->headerData(1, Qt::Horizontal).toString(), "Customer");
    EXPECT_EQ(reread.DataModel()->headerData(0, Qt::Horizontal).toString(), notFound("TB001", "id"));
}

// One grid shows table after table: each load reads the group's own layout
// of that table, also after a table for which only "ADMIN" or nobody had one,
// and a layout just saved comes back on the next load.
TEST_F(DBGridTest, EachLoadReadsTheGroupsOwnLayout)
{
    fill(3);
    addParams("SALES", kUsage, kMaster, 10, kSection, {"FIELDNAME=name", "WIDTH=111"});
    addParams("ADMIN", kUsage, kMaster, 10, kSection, {"FIELDNAME=day", "WIDTH=99"});
    addParams("ADMIN", kUsage, "DBG-ADMINONLYCOL", 10, kSection, {"FIELDNAME=amount", "WIDTH=98"});
    openTable();
    const auto loaded = [&](const QString &master) {
        EXPECT_TRUE(grid->LoadColumnParams(kUsage, master, kSection));
        const QList<GDBGridColumn> &columns = grid->DataModel()->Columns();
        return columns.isEmpty() ? QStringLiteral("<none>")
                                 : columns.first().FieldName + QLatin1Char(' ') + QString::number(grid->ColumnWidth(0));
    };
    EXPECT_EQ(loaded(kMaster), "name 111");
    EXPECT_EQ(loaded("DBG-ADMINONLYCOL"), "amount 98");
    EXPECT_EQ(loaded(kMaster), "name 111");

    grid->SetColumnWidth(0, 140);
    ASSERT_TRUE(grid->SaveColumnParams(kUsage, kMaster, kSection));
    EXPECT_EQ(loaded("DBG-ADMINONLYCOL"), "amount 98");
    EXPECT_EQ(loaded(kMaster), "name 140");
}

struct FailedSaveCase {
    const char *name;
    const char *group;
    QString section;
    bool active;
    // The message in German; empty: only its beginning is known.
    QString message;
};

class FailedSaveTest : public DBGridTest, public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSaveTest, FailedSaveKeepsTheEarlierLayoutAndSaysSo)
{
    const FailedSaveCase &c = GetParam();
    fill(3);
    for (int i = 1; i <= 3; ++i)
        addParams("SALES", kUsage, kMaster, i * 10, kSection, {"FIELDNAME=old", "WIDTH=10"});
    addParams("OTHER", kUsage, kMaster, 10, kSection, {"FIELDNAME=day"});
    openTable();
    const QList<QVariantList> before = paramRows(kUsage, kMaster);
    G_USERGRP = QString::fromUtf8(c.group);
    G_DB_ERROR = 0;
    G_LANGUAGE = QStringLiteral("00");
    GDRW inactive;
    if (!c.active)
        grid->SetDRW(&inactive);

    EXPECT_FALSE(grid->SaveColumnParams(kUsage, kMaster, c.section));
    QCoreApplication::processEvents();
    grid->SetDRW(drw.get());

    EXPECT_EQ(paramRows(kUsage, kMaster), before);
    const QStringList messages = testUi()->messageTexts();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith("Das Spaltenlayout wurde nicht gespeichert: ")) << messages.first().toStdString();
    if (!c.message.isEmpty()) {
        EXPECT_EQ(messages.first(), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedSaveTest,
                         ::testing::Values(FailedSaveCase{"RowCannotBeWritten", "SALES", QString(41, QLatin1Char('X')),
                                                          true, QString()},
                                           FailedSaveCase{"NoUserGroup", "", kSection, true,
                                                          "Das Spaltenlayout wurde nicht gespeichert: keine Benutzergruppe"},
                                           FailedSaveCase{"InactiveReaderWriter", "SALES", kSection, false,
                                                          "Das Spaltenlayout wurde nicht gespeichert: der Datenzugriff "
                                                          "ist nicht aktiv"}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Drawing ----

struct MemoCase {
    const char *name;
    QString memo;
    int cellExtra;  // the cell's width beyond "..." and the expected line
    QString expected;
};

class MemoCellTest : public ::testing::TestWithParam<MemoCase> {};

TEST_P(MemoCellTest, MemoLineFitsBesideTheEllipsis)
{
    const MemoCase &c = GetParam();
    QFont font;
    font.setPointSize(9);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance("...") + metrics.horizontalAdvance(c.expected) + c.cellExtra;

    const QString line = GDBGrid::MemoCellLine(c.memo, metrics, width);

    EXPECT_EQ(line, c.expected);
    EXPECT_LT(metrics.horizontalAdvance(line), width - metrics.horizontalAdvance("...")) << "strictly narrower";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoCellTest,
    ::testing::Values(MemoCase{"FitsWhole", "Short", 1, "Short"},
                      MemoCase{"FirstLineOnly", "First\r\nSecond line", 1, "First"},
                      MemoCase{"LongerIsCut", "A rather long memo text", 1, "A rather"},
                      MemoCase{"EmptyShowsOnlyTheEllipsis", "", 5, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MemoCell, ExactlyAsWideAsTheRoomIsCut)
{
    QFont font;
    font.setPointSize(9);
    const QFontMetrics metrics(font);
    const QString text = "Memo text";
    const int width = metrics.horizontalAdvance("...") + metrics.horizontalAdvance(text);
    const QString line = GDBGrid::MemoCellLine(text, metrics, width);
    EXPECT_LT(line.size(), text.size());
    EXPECT_TRUE(text.startsWith(line));
    EXPECT_EQ(GDBGrid::MemoCellLine(text, metrics, width + 1), text);
}

// A first line of many thousand characters is cut as taking off one
// character at a time cuts it, without measuring it that often: the grid's
// drawing must not stall on such a memo.
TEST(MemoCell, VeryLongFirstLineIsCutQuicklyAndAsOneCharacterAtATimeWould)
{
    QFont font;
    font.setPointSize(9);
    const QFontMetrics metrics(font);
    const auto cutOneByOne = [&](QString line, int cellWidth) {
        const int room = cellWidth - metrics.horizontalAdvance("...");
        while (!line.isEmpty() && metrics.horizontalAdvance(line) >= room)
            line.chop(1);
        return line;
    };
    const struct {
        const char *name;
        QString piece;
    } texts[] = {{"Latin", "Memo text, "}, {"Umlauts", QString::fromUtf8("Grüße äöü ß, ")},
                 {"OutsideTheBmp", QString::fromUtf8("a😀b𝄞 ")}};
    for (const auto &t : texts) {
        const QString line = t.piece.repeated(20000 / int(t.piece.size()));
        for (const int cellWidth : {0, 20, 57, 300}) {
            SCOPED_TRACE(std::string(t.name) + " " + std::to_string(cellWidth));
            ThreadCpuTimer clock;
            clock.start();
            const QString cut = GDBGrid::MemoCellLine(line + "\nsecond line", metrics, cellWidth);
            EXPECT_LT(clock.elapsed(), 2000);
            // The one-by-one cut of a beginning already too wide is the cut of the whole line.
            EXPECT_EQ(cut, cutOneByOne(line.left(400), cellWidth));
            EXPECT_FALSE(!cut.isEmpty() && cut.back().isHighSurrogate());
        }
    }
}

TEST(PictureCell, WidthKeepsTheAspect)
{
    struct Case {
        QSize picture;
        int cellHeight;
        int width;
    };
    for (const Case &c : {Case{{100, 50}, 20, 40}, Case{{50, 100}, 20, 10}, Case{{30, 30}, 17, 17},
                          Case{{0, 0}, 20, 0}, Case{{7, 3}, 10, 23}})
        EXPECT_EQ(GDBGrid::PictureCellWidth(c.picture, c.cellHeight), c.width) << c.picture.width() << "x"
                                                                                << c.picture.height();
}

class PictureDrawingTest : public DBGridTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PictureDrawingTest, PictureIsDrawnWhenAsked)
{
    appl->exec("INSERT INTO gridrows (id, name, note, pic) VALUES (1, 'With picture', 'Line one\nLine two', ?)",
               {redPicture()});
    openTable();
    grid->SetAutoDisplayImage(GetParam());
    grid->SetColumnWidth(colPic, 80);
    QCoreApplication::processEvents();

    const QRect cellRect = grid->visualRect(grid->model()->index(0, colPic));
    ASSERT_TRUE(cellRect.isValid());
    const QImage shot = grid->viewport()->grab().toImage();
    const QColor pixel = shot.pixelColor(cellRect.left() + 3, cellRect.center().y());
    EXPECT_EQ(pixel == QColor(Qt::red), GetParam()) << pixel.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, PictureDrawingTest, ::testing::Bool());

}  // namespace
