// Change stamps (what kept read results are checked against) and commits
// that do not wait for the disk.

#include "dbtest.h"

using namespace dbtest;

namespace {

class ChangeStampTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db->exec("CREATE TABLE t (a INTEGER)");
    }

    // A commit by another connection, as another process makes it.
    void commitElsewhere(const char *sql)
    {
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close_v2(other);
    }

    int synchronous() { return db->selectAll("PRAGMA synchronous").value(0).value(0).toInt(); }
};

}  // namespace

TEST_F(ChangeStampTest, ReadsKeepTheStampAndEveryCommitChangesIt)
{
    const ChangeStamp before = db->changeStamp();
    db->selectAll("SELECT * FROM t");
    EXPECT_EQ(db->changeStamp(), before);

    db->exec("INSERT INTO t VALUES (?)", {1});
    const ChangeStamp own = db->changeStamp();
    EXPECT_NE(own, before);

    commitElsewhere("INSERT INTO t VALUES (2)");
    const ChangeStamp other = db->changeStamp();
    EXPECT_NE(other, own);
    EXPECT_EQ(db->changeStamp(), other);

    // A statement that changed no row still counts as a write of ours.
    db->exec("DELETE FROM t WHERE a = ?", {99});
    EXPECT_NE(db->changeStamp(), other);
}

// A table's stamp stays while rows of other tables are written through
// cursors; raw statements, rollbacks and triggers that write elsewhere may
// have changed any table and change every stamp.
TEST_F(ChangeStampTest, ATablesStampStaysWhileOnlyOtherTablesRowsAreWritten)
{
    db->exec("CREATE TABLE u (a INTEGER)");
    const auto insertRow = [&](const char *table, int value) {
        TableCursor cursor(db, table);
        cursor.open();
        cursor.insert();
        cursor.setValue("a", value);
        cursor.post();
    };
    const ChangeStamp t = db->changeStamp("t");
    const ChangeStamp u = db->changeStamp("u");
    const ChangeStamp whole = db->changeStamp();
    insertRow("u", 1);
    EXPECT_EQ(db->changeStamp("t"), t);
    EXPECT_EQ(db->changeStamp("T.db"), t);
    EXPECT_NE(db->changeStamp("u"), u);
    EXPECT_NE(db->changeStamp(), whole);

    // So does a transaction that writes only rows of u: taking the write
    // lock is no write.
    const ChangeStamp beforeTransaction = db->changeStamp("t");
    {
        WriteTransaction transaction(db);
        insertRow("u", 6);
        transaction.commit();
    }
    EXPECT_EQ(db->changeStamp("t"), beforeTransaction);

    const ChangeStamp beforeExec = db->changeStamp("t");
    db->exec("INSERT INTO u VALUES (?)", {2});
    EXPECT_NE(db->changeStamp("t"), beforeExec);

    // A row write of u whose trigger writes t is t's change too.
    db->exec("CREATE TRIGGER copy AFTER INSERT ON u BEGIN INSERT INTO t VALUES (new.a); END");
    const ChangeStamp beforeTrigger = db->changeStamp("t");
    insertRow("u", 3);
    EXPECT_NE(db->changeStamp("t"), beforeTrigger);
    EXPECT_EQ(db->selectAll("SELECT count(*) FROM t").value(0).value(0).toInt(), 1);

    const ChangeStamp beforeRollback = db->changeStamp("t");
    db->begin();
    db->rollback();
    EXPECT_NE(db->changeStamp("t"), beforeRollback);

    // A view's stamp follows every write: its rows come from other tables.
    db->exec("CREATE VIEW tv AS SELECT a FROM t");
    const ChangeStamp view = db->changeStamp("tv");
    insertRow("t", 5);
    EXPECT_NE(db->changeStamp("tv"), view);

    // Another program's commit to any table changes every stamp.
    const ChangeStamp beforeOther = db->changeStamp("t");
    commitElsewhere("INSERT INTO u VALUES (4)");
    EXPECT_NE(db->changeStamp("t"), beforeOther);
}

TEST_F(ChangeStampTest, ANewConnectionToTheFileNeverMatchesTheOldOne)
{
    const ChangeStamp old = db->changeStamp();
    db.reset();
    Connection::closeUnused();
    db = Connection::open(path());
    EXPECT_NE(db->changeStamp(), old);
}

TEST_F(ChangeStampTest, QuickCommitsLastAsLongAsTheGuard)
{
    const int full = synchronous();
    ASSERT_GE(full, 2);
    {
        const QuickCommits quick(db);
        EXPECT_EQ(synchronous(), 1);
        db->exec("INSERT INTO t VALUES (?)", {1});
    }
    EXPECT_EQ(synchronous(), full);
    EXPECT_EQ(db->selectAll("SELECT count(*) FROM t").value(0).value(0).toInt(), 1);

    // Inside a transaction the commit that counts comes later: nothing changes.
    db->begin();
    {
        const QuickCommits quick(db);
        EXPECT_EQ(synchronous(), full);
    }
    db->commit();
    EXPECT_EQ(synchronous(), full);

    // No connection, nothing to do.
    const QuickCommits none(nullptr);
}

TEST_F(ChangeStampTest, ARunningWalkDoesNotHideAnotherProgramsCommit)
{
    db->exec("INSERT INTO t VALUES (1), (2), (3)");
    TableCursor walk(db, "t");
    walk.open();
    walk.first();
    const ChangeStamp before = db->changeStamp();
    commitElsewhere("INSERT INTO t VALUES (4)");
    EXPECT_NE(db->changeStamp(), before);
    // The walk goes on where it was.
    walk.next();
    EXPECT_EQ(walk.value("a").toInt(), 2);

    // Inside a transaction no stamp matches another.
    db->begin();
    EXPECT_NE(db->changeStamp(), db->changeStamp());
    db->rollback();
}
