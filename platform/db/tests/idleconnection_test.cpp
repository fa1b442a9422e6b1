#include "dbtest.h"

#include <QFileInfo>
#include <QTest>
#include <QThread>

using namespace dbtest;

namespace {

// A connection whose last user let go stays open for a while; a temporary
// table tells whether a new user got the same connection.
class IdleConnectionTest : public DbTest {
protected:
    void TearDown() override
    {
        DbTest::TearDown();
        setIdleCloseTime(5000);
    }
    void mark() { db->exec("CREATE TEMP TABLE probe (a INTEGER)"); }
    static bool hasProbe(const std::shared_ptr<Connection> &c)
    {
        return !c->selectAll("SELECT name FROM temp.sqlite_schema WHERE name = 'probe'").isEmpty();
    }
    bool sameConnection() { return hasProbe(db); }
    void reopen()
    {
        db.reset();
        db = Connection::open(path());
    }
};

}  // namespace

TEST_F(IdleConnectionTest, NextUserFindsTheConnectionOpen)
{
    mark();
    reopen();
    EXPECT_TRUE(sameConnection());
}

TEST_F(IdleConnectionTest, CloseUnusedClosesIdleConnectionsOnly)
{
    mark();
    const auto other = Connection::open(dir.file("other.sqlite"), true);
    other->exec("CREATE TEMP TABLE probe (a INTEGER)");
    db.reset();
    Connection::closeUnused();
    db = Connection::open(path());
    EXPECT_FALSE(sameConnection());
    EXPECT_EQ(Connection::open(dir.file("other.sqlite")).get(), other.get());
    EXPECT_TRUE(hasProbe(other));
}

TEST_F(IdleConnectionTest, ClosedAfterTheIdleTime)
{
    setIdleCloseTime(30);
    db->exec("CREATE TABLE t (a INTEGER)");
    db->exec("INSERT INTO t VALUES (1)");
    ASSERT_TRUE(QFileInfo::exists(path() + "-wal"));
    db.reset();
    // With an event loop the connection closes by itself, which
    // checkpoints the WAL and removes it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !QFileInfo::exists(path() + "-wal"); }, 30000));

    // Without one, the next opening closes what has been idle too long.
    db = Connection::open(path());
    mark();
    db.reset();
    QThread::msleep(60);
    db = Connection::open(path());
    EXPECT_FALSE(sameConnection());
}

TEST_F(IdleConnectionTest, LastUserLeavesNoTransactionOpen)
{
    db->exec("CREATE TABLE t (a INTEGER)");
    db->begin();
    db->begin();
    db->exec("INSERT INTO t VALUES (1)");
    reopen();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(db->selectAll("SELECT count(*) FROM t").value(0).value(0).toInt(), 0);
    db->begin();
    db->exec("INSERT INTO t VALUES (2)");
    db->commit();
    EXPECT_EQ(db->selectAll("SELECT count(*) FROM t").value(0).value(0).toInt(), 1);
}

TEST_F(IdleConnectionTest, NextUserGetsTheDefaultBusyTimeout)
{
    db->setBusyTimeout(20);
    reopen();
    EXPECT_EQ(db->selectAll("PRAGMA busy_timeout").value(0).value(0).toInt(), 5000);
}

TEST_F(IdleConnectionTest, SchemaChangedByAnotherProgramMeanwhile)
{
    db->createTable(codeTable());
    EXPECT_EQ(db->table("codes").fields.size(), 4);
    db.reset();
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "ALTER TABLE codes ADD COLUMN extra VARCHAR(8)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    db = Connection::open(path());
    const TableDef &def = db->table("codes");
    ASSERT_EQ(def.fields.size(), 5);
    EXPECT_EQ(def.fields.at(4).name, "extra");
    EXPECT_EQ(def.fields.at(4).size, 8);
}

TEST_F(IdleConnectionTest, FileReplacedUnderTheSameName)
{
    db->exec("CREATE TABLE old_one (a INTEGER)");
    mark();
    db.reset();
    const QString fresh = dir.file("fresh.sqlite");
    sqlite3 *made = nullptr;
    ASSERT_EQ(sqlite3_open(fresh.toUtf8().constData(), &made), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(made, "CREATE TABLE new_one (a INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(made);
    ASSERT_TRUE(QFile::remove(path()));
    QFile::remove(path() + "-wal");
    QFile::remove(path() + "-shm");
    ASSERT_TRUE(QFile::rename(fresh, path()));
    db = Connection::open(path());
    EXPECT_FALSE(sameConnection());
    EXPECT_TRUE(db->tableExists("new_one"));
    EXPECT_FALSE(db->tableExists("old_one"));
}

TEST_F(IdleConnectionTest, LinkTurnedToAnotherFileOpensThatFile)
{
    db->exec("CREATE TABLE first_file (a INTEGER)");
    const auto second = Connection::open(dir.file("second.sqlite"), true);
    second->exec("CREATE TABLE second_file (a INTEGER)");
    const QString link = dir.file("current.sqlite");
    ASSERT_TRUE(QFile::link(path(), link));
    for (int round = 1; round <= 2; ++round) {
        const auto viaLink = Connection::open(link);
        EXPECT_EQ(viaLink.get(), db.get()) << round;
        EXPECT_EQ(viaLink->filePath(), QFileInfo(path()).canonicalFilePath());
    }
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(dir.file("second.sqlite"), link));
    const auto viaLink = Connection::open(link);
    EXPECT_EQ(viaLink.get(), second.get());
    EXPECT_TRUE(viaLink->tableExists("second_file"));
}
