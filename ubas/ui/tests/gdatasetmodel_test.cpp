// The data-set model over a table cursor alone: rows it shows after edits
// that order a row anew.

#include "gdatasetmodel.h"

#include "gdrw.h"
#include "tempdir.h"

#include "platform/db/database.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using platform::db::Connection;
using platform::db::TableCursor;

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
        TableCursor cursor(db, QStringLiteral("m"));
        cursor.open();
        cursor.first();
        GDataSource source;
        source.SetDataSet(&cursor);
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
