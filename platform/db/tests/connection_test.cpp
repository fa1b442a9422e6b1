#include "dbtest.h"
#include "platform/db/filesystem.h"
#include "platform/os/registryfile.h"

#include <QDir>
#include <QElapsedTimer>

using namespace dbtest;

namespace {

class ConnectionTest : public DbTest {};

QString text(const std::shared_ptr<Connection> &db, const QString &sql)
{
    return db->selectAll(sql).value(0).value(0).toString();
}

}  // namespace

TEST_F(ConnectionTest, OneConnectionPerFileWhateverTheSpelling)
{
    const auto same = Connection::open(dir.path() + QStringLiteral("/./test.sqlite"));
    EXPECT_EQ(same.get(), db.get());
    EXPECT_EQ(db->filePath(), QFileInfo(path()).canonicalFilePath());

    const auto other = Connection::open(dir.file("other.sqlite"), true);
    EXPECT_NE(other.get(), db.get());
}

TEST_F(ConnectionTest, ConnectionEndsWithItsLastUser)
{
    db->exec("CREATE TABLE t (a INTEGER)");
    sqlite3 *first = db->handle();
    std::weak_ptr<Connection> watch = db;
    db.reset();
    EXPECT_TRUE(watch.expired());
    db = Connection::open(path());
    EXPECT_TRUE(db->tableExists("t"));
    Q_UNUSED(first);
}

TEST_F(ConnectionTest, MissingFileWithoutCreateNamesTheFile)
{
    const QString missing = dir.file("nothing-here.sqlite");
    try {
        Connection::open(missing);
        FAIL() << "opened a missing file";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("does not exist")) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_THROW(Connection::open(dir.file("no-dir/x.sqlite"), true), DbError);
}

TEST_F(ConnectionTest, EmptyFileWithoutCreateNamesTheFileAndStaysEmpty)
{
    const QString empty = dir.write("empty.sqlite", QByteArray());
    try {
        Connection::open(empty);
        FAIL() << "opened an empty file";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(empty)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("is empty")) << e.message().toStdString();
    }
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    // Made on purpose, a new database may start from an empty file.
    EXPECT_TRUE(Connection::open(empty, true)->tableNames().isEmpty());
}

TEST_F(ConnectionTest, SettingsOfEveryConnection)
{
    EXPECT_EQ(text(db, "PRAGMA journal_mode"), "wal");  // the temporary directory is local
    EXPECT_EQ(text(db, "PRAGMA busy_timeout"), "5000");
    // LIKE regards case.
    EXPECT_EQ(text(db, "SELECT 'Abc' LIKE 'abc'"), "0");
    EXPECT_EQ(text(db, "SELECT 'Abc' LIKE 'Ab%'"), "1");
}

TEST_F(ConnectionTest, NetworkFileSystemsKeepTheRollbackJournal)
{
    struct Case {
        unsigned long type;
        bool network;
    };
    const Case cases[] = {
        {0x6969, true},       {0x517B, true},       {0xFF534D42, true}, {0xFE534D42, true},
        {0x65735546, true},   {0xEF53, false},      {0x01021994, false}, {0x58465342, false},
        {0x9123683E, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isNetworkFileSystemType(c.type), c.network) << std::hex << c.type;
    EXPECT_FALSE(isOnNetworkFileSystem(dir.path()));
}

TEST_F(ConnectionTest, RefusesAttachDetachAndExtensions)
{
    const QString other = dir.file("other.sqlite");
    const QStringList refused = {
        QStringLiteral("ATTACH DATABASE '%1' AS other").arg(other),
        QStringLiteral("DETACH DATABASE other"),
        QStringLiteral("SELECT load_extension('/usr/lib/x86_64-linux-gnu/libsqlite3.so.0')"),
    };
    for (const QString &sql : refused) {
        try {
            db->exec(sql);
            ADD_FAILURE() << "ran " << sql.toStdString();
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains("not authorized")) << e.message().toStdString();
        }
        EXPECT_THROW(db->selectAll(sql), DbError) << sql.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(other));
    // The C-level switch is off too.
    int enabled = -1;
    sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, -1, &enabled);
    EXPECT_EQ(enabled, 0);
}

TEST_F(ConnectionTest, DoubleQuotesNameColumnsNeverStrings)
{
    db->exec("CREATE TABLE t (abc VARCHAR(10))");
    db->exec("INSERT INTO t VALUES ('x')");
    try {
        db->selectAll("SELECT \"abd\" FROM t");
        FAIL() << "a double-quoted string was taken as a literal";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains("no such column")) << e.message().toStdString();
    }
    EXPECT_THROW(db->selectAll("SELECT \"abc\""), DbError);
    EXPECT_EQ(text(db, "SELECT \"abc\" FROM t"), "x");
    EXPECT_THROW(db->exec("CREATE TABLE u (a VARCHAR(5) CHECK (a <> \"text\"))"), DbError);
}

TEST_F(ConnectionTest, ExecBindsParametersAndCountsChanges)
{
    db->exec("CREATE TABLE t (a INTEGER, b VARCHAR(20))");
    const quint64 before = db->writeCount();
    EXPECT_EQ(db->exec("INSERT INTO t VALUES (?, ?)", {1, "it's; DROP TABLE t"}), 1);
    EXPECT_EQ(db->exec("INSERT INTO t VALUES (?, ?)", {2, QVariant()}), 1);
    EXPECT_GT(db->writeCount(), before);
    EXPECT_EQ(db->exec("UPDATE t SET a = a + 10"), 2);
    const auto rows = db->selectAll("SELECT a, b FROM t ORDER BY a");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toLongLong(), 11);
    EXPECT_EQ(rows[0][1].toString(), "it's; DROP TABLE t");
    EXPECT_TRUE(rows[1][1].isNull());
    EXPECT_THROW(db->exec("INSERT INTO t VALUES (?, ?)", {1, 2, 3}), DbError);
    EXPECT_THROW(db->exec("INSERT INTO nowhere VALUES (1)"), DbError);
}

// A script whose statement fails takes back the statements run before it;
// one that handles transactions itself keeps doing so.
TEST_F(ConnectionTest, AFailingScriptLeavesNothingHalfDone)
{
    db->exec("CREATE TABLE t (a INTEGER PRIMARY KEY)");
    const QStringList failing = {
        QStringLiteral("INSERT INTO t VALUES (1); SELEC 2"),
        QStringLiteral("INSERT INTO t VALUES (1);\n-- note\nINSERT INTO nowhere VALUES (2)"),
        QStringLiteral("INSERT INTO t VALUES (1); INSERT INTO t VALUES (2); INSERT INTO t VALUES (1)"),
    };
    for (const QString &sql : failing) {
        EXPECT_THROW(db->exec(sql), DbError) << sql.toStdString();
        EXPECT_EQ(text(db, "SELECT count(*) FROM t"), "0") << sql.toStdString();
        EXPECT_TRUE(sqlite3_get_autocommit(db->handle())) << sql.toStdString();
    }
    EXPECT_EQ(db->exec("INSERT INTO t VALUES (1); INSERT INTO t VALUES (2);"), 1);
    EXPECT_EQ(text(db, "SELECT count(*) FROM t"), "2");

    // Statements before the script's own transaction are kept; it commits
    // or rolls back as written.
    db->exec("DELETE FROM t; PRAGMA user_version = 7; BEGIN; INSERT INTO t VALUES (5); COMMIT");
    EXPECT_EQ(text(db, "SELECT group_concat(a) FROM t"), "5");
    EXPECT_EQ(text(db, "PRAGMA user_version"), "7");
    db->exec("INSERT INTO t VALUES (6); BEGIN; INSERT INTO t VALUES (7); ROLLBACK");
    EXPECT_EQ(text(db, "SELECT group_concat(a) FROM t"), "5,6");

    // Inside a transaction of the caller the script is part of it.
    db->begin();
    EXPECT_THROW(db->exec("INSERT INTO t VALUES (8); SELEC 9"), DbError);
    db->rollback();
    EXPECT_EQ(text(db, "SELECT group_concat(a) FROM t"), "5,6");
}

TEST_F(ConnectionTest, TransactionsNest)
{
    db->exec("CREATE TABLE t (a INTEGER)");
    db->begin();
    db->begin();
    EXPECT_TRUE(db->inTransaction());
    db->exec("INSERT INTO t VALUES (1)");
    db->commit();
    EXPECT_TRUE(db->inTransaction());
    db->commit();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(text(db, "SELECT count(*) FROM t"), "1");

    db->begin();
    db->exec("INSERT INTO t VALUES (2)");
    db->rollback();
    EXPECT_EQ(text(db, "SELECT count(*) FROM t"), "1");

    // An inner rollback dooms the outer transaction.
    db->begin();
    db->exec("INSERT INTO t VALUES (3)");
    db->begin();
    db->rollback();
    db->exec("INSERT INTO t VALUES (4)");
    EXPECT_THROW(db->commit(), DbError);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(text(db, "SELECT count(*) FROM t"), "1");
    EXPECT_THROW(db->commit(), DbError);
}

TEST_F(ConnectionTest, WriteTransactionHoldsTheLockAndLeavesAnOuterOneAlone)
{
    db->exec("CREATE TABLE t (a INTEGER)");
    {
        WriteTransaction transaction(db);
        db->exec("INSERT INTO t VALUES (1)");
        // The write lock is held from the start: another writer is refused.
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_BUSY);
        sqlite3_close(other);
        transaction.commit();
    }
    {
        WriteTransaction transaction(db);
        db->exec("INSERT INTO t VALUES (2)");
    }  // not committed: rolled back
    EXPECT_EQ(text(db, "SELECT group_concat(a) FROM t"), "1");

    // Inside the caller's transaction it neither commits nor rolls back.
    db->begin();
    {
        WriteTransaction transaction(db);
        db->exec("INSERT INTO t VALUES (3)");
    }
    EXPECT_TRUE(db->inTransaction());
    db->commit();
    EXPECT_EQ(text(db, "SELECT group_concat(a) FROM t"), "1,3");
}

// A write that fills the disk makes SQLite end the transaction itself: the
// commit then says that nothing of it was stored (not that no transaction
// is open), and the connection is out of the transaction.
TEST_F(ConnectionTest, TransactionTheEngineEndedIsReportedAsRolledBack)
{
    db->exec("CREATE TABLE t (a TEXT)");
    db->exec("INSERT INTO t VALUES ('kept')");
    const int pages = text(db, "PRAGMA page_count").toInt();
    db->exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 2));
    db->begin();
    bool full = false;
    for (int i = 0; i < 200 && !full; ++i) {
        try {
            db->exec("INSERT INTO t VALUES (?)", {QString(4000, QLatin1Char('x'))});
        } catch (const DbError &) {
            full = true;
        }
    }
    ASSERT_TRUE(full) << "the page limit was never reached";
    if (!sqlite3_get_autocommit(db->handle()))
        GTEST_SKIP() << "this SQLite keeps the transaction open after a full disk";
    try {
        db->commit();
        ADD_FAILURE() << "the commit succeeded";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("rolled back"))) << error.message().toStdString();
    }
    EXPECT_FALSE(db->inTransaction());
    db->exec("PRAGMA max_page_count = 1000000");
    EXPECT_EQ(text(db, "SELECT group_concat(a) FROM t"), "kept");
}

TEST_F(ConnectionTest, LockedDatabaseSaysSoAfterTheTimeout)
{
    db->exec("CREATE TABLE t (a INTEGER)");
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr), SQLITE_OK);

    db->setBusyTimeout(200);
    QElapsedTimer timer;
    timer.start();
    try {
        db->exec("INSERT INTO t VALUES (2)");
        FAIL() << "wrote into a locked database";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains("locked")) << e.message().toStdString();
        EXPECT_EQ(e.code() & 0xff, SQLITE_BUSY);
    }
    EXPECT_GE(timer.elapsed(), 150);
    EXPECT_THROW(db->begin(), DbError);
    EXPECT_FALSE(db->inTransaction());

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(db->exec("INSERT INTO t VALUES (2)"), 1);
    EXPECT_EQ(text(db, "SELECT count(*) FROM t"), "2");
}

TEST_F(ConnectionTest, AliasesComeFromTheRegistry)
{
    db->exec("CREATE TABLE t (a INTEGER)");
    const QString registryFile = dir.write("aliases.conf", QStringLiteral("[aliases]\nVOXA_SYS=%1\nTEXTS=%2\n"
                                                                          "ON_DRIVE=X:\\test.sqlite\n[drives]\nX=%2\n")
                                                               .arg(path(), dir.path())
                                                               .toUtf8());
    const QByteArray saved = qgetenv("VOXA_ALIASES");
    qputenv("VOXA_ALIASES", registryFile.toUtf8());
    platform::os::reloadRegistry();

    EXPECT_EQ(Connection::openAlias("VOXA_SYS").get(), db.get());
    EXPECT_EQ(Connection::openAlias("voxa_sys").get(), db.get());
    // A path on a drive lies where the drive map puts the drive.
    EXPECT_EQ(Connection::openAlias("ON_DRIVE").get(), db.get());
    try {
        Connection::openAlias("NOPE");
        FAIL() << "opened an unknown alias";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), "Unknown alias: NOPE");
    }
    try {
        Connection::openAlias("TEXTS");
        FAIL() << "opened a directory as a database";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith("Alias TEXTS names a directory of text files")) << e.message().toStdString();
    }
    // A name is never taken as a path.
    EXPECT_THROW(Connection::openAlias(path()), DbError);

    // A registry damaged below its first lines: the message names the file.
    dir.write("aliases.conf", QStringLiteral("[aliases]\nVOXA_SYS=%1\n").arg(path()).toUtf8() + "\x89\x01garbage\n");
    platform::os::reloadRegistry();
    EXPECT_EQ(Connection::openAlias("VOXA_SYS").get(), db.get());
    try {
        Connection::openAlias("VXADATEN");
        FAIL() << "opened an unknown alias";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), "Unknown alias: VXADATEN (the alias registry " + registryFile
                                   + " cannot be read from line 3 on)");
    }

    if (saved.isNull())
        qunsetenv("VOXA_ALIASES");
    else
        qputenv("VOXA_ALIASES", saved);
    platform::os::reloadRegistry();
}
