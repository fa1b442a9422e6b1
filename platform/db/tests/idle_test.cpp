#include "dbtest.h"

#include <QTest>
#include <functional>

using namespace dbtest;

namespace {

// Cursors left standing in the middle of a walk, while another user writes.
class IdleTest : public DbTest, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db->exec(QStringLiteral("PRAGMA journal_mode=%1").arg(GetParam()));
        db->createTable(codeTable());
        for (int i = 1; i <= 10; ++i)
            db->exec("INSERT INTO codes VALUES ('A', ?, ?, 'x')", {QString("%1").arg(i, 2, 10, QChar('0')), i});
        ConnectionAccess::of(*db).idleMs = 30;
        ASSERT_EQ(sqlite3_open_v2(path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    void TearDown() override
    {
        sqlite3_close(other);
        DbTest::TearDown();
    }
    int otherInserts(int nr)
    {
        const QByteArray sql = QStringLiteral("INSERT INTO codes VALUES ('B', 'b', %1, 'theirs')").arg(nr).toUtf8();
        return sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr);
    }
    qint64 count() { return db->selectAll("SELECT count(*) FROM codes")[0][0].toLongLong(); }
    // Runs the event loop until the idle release has let the statements go
    // (two ticks without a step), however late a loaded machine runs the timer.
    bool idle()
    {
        return QTest::qWaitFor([this] { return !ConnectionAccess::of(*db).idleArmed; }, 30000);
    }

    sqlite3 *other = nullptr;
};

}  // namespace

TEST_P(IdleTest, IdleCursorsLetGoOfTheirStatements)
{
    TableCursor table(db, "codes");
    table.open();
    table.first();
    table.next();
    QueryCursor query(db);
    query.setSql("SELECT lfdnr FROM codes WHERE tab = 'A' ORDER BY lfdnr");
    query.open();
    query.first();
    query.next();

    const bool wal = QByteArray(GetParam()) == "wal";
    const int before = otherInserts(100);
    if (wal) {
        // The other user's row is written, but not seen while the
        // statements hold their snapshot ...
        EXPECT_EQ(before, SQLITE_OK);
        EXPECT_EQ(count(), 10);
    } else {
        // ... or, with a rollback journal, cannot even be written.
        EXPECT_EQ(before & 0xff, SQLITE_BUSY);
    }
    ASSERT_TRUE(idle());
    if (!wal) {
        EXPECT_EQ(otherInserts(100), SQLITE_OK);
    }
    EXPECT_EQ(count(), 11);

    // Both cursors go on where they stood.
    table.next();
    EXPECT_EQ(table.value("lfdnr").toInt(), 3);
    EXPECT_EQ(table.recNo(), 3);
    query.next();
    EXPECT_EQ(query.value("lfdnr").toInt(), 3);
    EXPECT_EQ(query.recNo(), 3);
}

INSTANTIATE_TEST_SUITE_P(Journals, IdleTest, ::testing::Values("wal", "delete"));

TEST_F(DbTest, WritesSucceedWhileOwnCursorsHoldAnOutdatedSnapshot)
{
    db->createTable(codeTable());
    for (int i = 1; i <= 5; ++i)
        db->exec("INSERT INTO codes VALUES ('A', 'a', ?, 'x')", {i});
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);

    TableCursor table(db, "codes");
    table.open();
    QueryCursor query(db);
    query.setSql("SELECT * FROM codes ORDER BY tab, lfdnr");
    query.open();
    // Each way of writing, with both cursors standing mid-walk on a snapshot
    // that the other user's commit has just outdated.
    const std::function<void()> writes[] = {
        [&] { db->exec("INSERT INTO codes VALUES ('C', 'c', 1, 'mine')"); },
        [&] {
            table.edit();
            table.setValue("funktion", "mine");
            table.post();
        },
        [&] {
            query.edit();
            query.setValue("funktion", "mine too");
            query.post();
        },
        [&] {
            db->begin();
            db->exec("INSERT INTO codes VALUES ('C', 'c', 2, 'mine')");
            db->commit();
        },
    };
    int nr = 0;
    for (const auto &write : writes) {
        SCOPED_TRACE(nr);
        table.first();
        table.next();
        query.first();
        query.next();
        const QByteArray sql = QStringLiteral("INSERT INTO codes VALUES ('B', 'b', %1, 'theirs')").arg(++nr).toUtf8();
        ASSERT_EQ(sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_NO_THROW(write());
        table.next();
        EXPECT_EQ(table.value("lfdnr").toInt(), 3);
        query.next();
        EXPECT_EQ(query.value("lfdnr").toInt(), 3);
    }
    EXPECT_EQ(db->selectAll("SELECT count(*) FROM codes WHERE tab = 'B'")[0][0].toInt(), 4);
    sqlite3_close(other);
}
