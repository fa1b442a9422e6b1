// The data-set model over a table cursor alone: rows it shows after edits
// that order a row anew, and what it keeps of the rows it has read.

#include "gdatasetmodel.h"

#include "gdrw.h"
#include "tempdir.h"

#include "platform/db/database.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <malloc.h>

namespace {

using platform::db::Connection;
using platform::db::TableCursor;

// The bytes the process holds on its heap, large blocks included.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The table "m" on its first row, with a data source over it.
struct OpenTable {
    explicit OpenTable(const std::shared_ptr<Connection> &db) : cursor(db, QStringLiteral("m"))
    {
        cursor.open();
        cursor.first();
        source.SetDataSet(&cursor);
    }
    TableCursor cursor;
    GDataSource source;
};

QVariantList shown(const GDataSetModel &model)
{
    QVariantList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row, 0), GDataSetModel::RawValueRole));
    return values;
}

}  // namespace

// A cell edit that changes the key moves the row; when it lands beside a
// row that shows the same values, the rows are still read anew, so that
// the grid shows each row once, in its place, and the next edit goes to the
// row the user sees.
TEST(GDataSetModelTest, AnEditThatMovesARowBesideItsTwinShowsTheRowsAnew)
{
    TestDir dir;
    {
        auto db = Connection::open(dir.file("m.sqlite"), true);
        db->exec(QStringLiteral("CREATE TABLE m (k SMALLINT, PRIMARY KEY (k))"));
        db->exec(QStringLiteral("INSERT INTO m (rowid, k) VALUES (1, NULL), (3, NULL), (4, 5), (2, 7)"));
        db->invalidateCatalogue();
        OpenTable m(db);
        TableCursor &cursor = m.cursor;
        GDataSource &source = m.source;
        GDataSetModel model;
        model.SetDataSource(&source);
        ASSERT_EQ(shown(model), (QVariantList{QVariant(), QVariant(), qint64(5), qint64(7)}));

        // The row of 7 (rowid 2) goes between the two rows without key.
        ASSERT_TRUE(model.setData(model.index(3, 0), QString()));
        QCoreApplication::processEvents();
        EXPECT_EQ(shown(model), (QVariantList{QVariant(), QVariant(), QVariant(), qint64(5)}));
        EXPECT_EQ(model.CurrentRow(), 1);

        ASSERT_TRUE(model.setData(model.index(3, 0), QStringLiteral("6")));
        QCoreApplication::processEvents();
        const auto stored = db->selectAll(QStringLiteral("SELECT rowid, k FROM m ORDER BY rowid"));
        ASSERT_EQ(stored.size(), 4);
        EXPECT_TRUE(stored.at(1).at(1).isNull());
        EXPECT_EQ(stored.at(3).at(1).toLongLong(), 6);
        cursor.close();
    }
    Connection::closeUnused();
}

// The grid keeps every row it has read, and a jump to a far row reads every
// row before it: of a memo it keeps what its cell shows, the first line, so
// a table with long memos can be walked to its end without holding them all.
TEST(GDataSetModelTest, RowsReadKeepOfAMemoOnlyTheLineItsCellShows)
{
    constexpr int kRows = 200;
    const QString body(100000, QLatin1Char('x'));
    TestDir dir;
    {
        auto db = Connection::open(dir.file("m.sqlite"), true);
        db->exec(QStringLiteral("CREATE TABLE m (k INTEGER NOT NULL, note MEMO, PRIMARY KEY (k)) WITHOUT ROWID"));
        db->begin();
        for (int k = 1; k <= kRows; ++k)
            db->exec(QStringLiteral("INSERT INTO m (k, note) VALUES (?, ?)"),
                     {k, QStringLiteral("Row %1\r\n").arg(k) + body});
        db->exec(QStringLiteral("INSERT INTO m (k, note) VALUES (?, NULL)"), {kRows + 1});
        db->commit();
        db->invalidateCatalogue();
        OpenTable m(db);
        TableCursor &cursor = m.cursor;
        GDataSource &source = m.source;
        GDataSetModel model;
        const size_t before = heapInUse();
        model.SetDataSource(&source);
        cursor.last();
        model.Resync();
        const size_t after = heapInUse();
        const size_t held = after > before ? after - before : 0;
        ASSERT_EQ(model.rowCount(), kRows + 1);
        EXPECT_EQ(model.CurrentRow(), kRows);
        // The memos are 20 MB of text; their first lines a few kilobytes.
        EXPECT_LT(held, size_t(4) << 20) << held;

        const QModelIndex first = model.index(0, 1);
        EXPECT_EQ(model.data(first, Qt::DisplayRole).toString(), "(Memo)");
        const auto line = [&](int row) {
            return model.data(model.index(row, 1), GDataSetModel::RawValueRole).toString().toStdString();
        };
        EXPECT_EQ(line(0), "Row 1");
        EXPECT_EQ(line(kRows - 1), "Row 200");
        EXPECT_EQ(line(kRows), "");

        // The rows read are still known as the data set's rows: back to
        // the first one and on to the next, nothing is read anew.
        model.SetCurrentRow(0);
        EXPECT_EQ(cursor.value(0).toInt(), 1);
        model.SetCurrentRow(1);
        EXPECT_EQ(cursor.value(0).toInt(), 2);
        EXPECT_EQ(model.rowCount(), kRows + 1);
        cursor.close();
    }
    Connection::closeUnused();
}

// A table keyed by a text field, which reads as a memo, is walked to a far
// row by its key: the key of a row is its memo when the row kept it whole
// (a row keyed "" is found only for that key), and a key of two lines is
// walked to by steps.
TEST(GDataSetModelTest, AFarRowOfATableKeyedByAMemoIsFoundByItsKey)
{
    TestDir dir;
    {
        auto db = Connection::open(dir.file("m.sqlite"), true);
        db->exec(QStringLiteral("CREATE TABLE m (k TEXT NOT NULL, v INTEGER, PRIMARY KEY (k)) WITHOUT ROWID"));
        db->begin();
        db->exec(QStringLiteral("INSERT INTO m VALUES ('', -1), ('key00150\nzwei', -2)"));
        for (int k = 0; k < 300; ++k)
            db->exec(QStringLiteral("INSERT INTO m VALUES (?, ?)"), {QStringLiteral("key%1").arg(k, 5, 10, QLatin1Char('0')), k});
        db->commit();
        db->invalidateCatalogue();
        OpenTable m(db);
        GDataSetModel model;
        QStringList failures;
        QObject::connect(&model, &GDataSetModel::failed, [&](const QString &text) { failures.append(text); });
        model.SetDataSource(&m.source);
        m.cursor.last();
        model.Resync();
        ASSERT_EQ(model.rowCount(), 302);
        // Row 0 is the key "", row 152 the key of two lines.
        for (const auto &[row, value] : {std::pair{100, 99}, std::pair{152, -2}, std::pair{250, 248}, std::pair{0, -1}}) {
            model.SetCurrentRow(row);
            QCoreApplication::processEvents();
            EXPECT_EQ(model.CurrentRow(), row);
            EXPECT_EQ(m.cursor.value(1).toInt(), value) << row;
        }
        EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('|')).toStdString();
        m.cursor.close();
    }
    Connection::closeUnused();
}
