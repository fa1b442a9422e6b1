#include "dbtest.h"

using namespace dbtest;

namespace {

class StatementCacheTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db->exec("CREATE TABLE t (a INTEGER)");
        for (int i = 1; i <= 3; ++i)
            db->exec("INSERT INTO t VALUES (?)", {i});
    }
    Connection::Private &cp() { return ConnectionAccess::of(*db); }
    StatementCache &cache() { return *cp().statements; }

    static const inline QString kSelect = QStringLiteral("SELECT a FROM t WHERE a >= ? ORDER BY a");
};

}  // namespace

TEST_F(StatementCacheTest, StatementComesBackResetWithoutBindings)
{
    sqlite3_stmt *handle = nullptr;
    {
        Statement first = cp().prepare(kSelect);
        handle = first.get();
        first.bind(1, 2);
        ASSERT_TRUE(first.step());  // left in the middle of its rows
        EXPECT_EQ(first.column(0).toInt(), 2);
    }
    const int kept = cache().size();
    Statement again = cp().prepare(kSelect);
    EXPECT_EQ(cache().size(), kept - 1);
    EXPECT_EQ(again.get(), handle);
    EXPECT_EQ(sqlite3_stmt_busy(again.get()), 0);
    // No value is left bound: a >= NULL holds for no row.
    EXPECT_FALSE(again.step());
    again.reset();
    again.bind(1, 3);
    ASSERT_TRUE(again.step());
    EXPECT_EQ(again.column(0).toInt(), 3);
    EXPECT_FALSE(again.step());
}

TEST_F(StatementCacheTest, UsersAtTheSameTimeGetStatementsOfTheirOwn)
{
    Statement one = cp().prepare(kSelect);
    Statement two = cp().prepare(kSelect);
    EXPECT_NE(one.get(), two.get());
    one.bind(1, 1);
    two.bind(1, 3);
    ASSERT_TRUE(one.step());
    ASSERT_TRUE(two.step());
    EXPECT_EQ(one.column(0).toInt(), 1);
    EXPECT_EQ(two.column(0).toInt(), 3);
    ASSERT_TRUE(one.step());
    EXPECT_EQ(one.column(0).toInt(), 2);
}

TEST_F(StatementCacheTest, SchemaChangeDropsTheKeptStatements)
{
    { Statement kept = cp().prepare(QStringLiteral("SELECT * FROM t")); }
    Statement lent = cp().prepare(kSelect);
    EXPECT_GE(cache().size(), 1);

    db->createTable(codeTable());
    EXPECT_EQ(cache().size(), 0);
    lent = Statement();  // prepared before the change: not kept
    EXPECT_EQ(cache().size(), 0);

    db->exec("ALTER TABLE t ADD COLUMN b INTEGER");
    db->invalidateCatalogue();
    Statement fresh = cp().prepare(QStringLiteral("SELECT * FROM t"));
    EXPECT_EQ(fresh.columnCount(), 2);
}

TEST_F(StatementCacheTest, KeepsTheMostRecentlyUsedUpToTheLimit)
{
    cache().clear();
    const int texts = StatementCache::kLimit + 1;
    for (int i = 0; i < texts; ++i)
        Statement s = cp().prepare(QStringLiteral("SELECT %1").arg(i));
    EXPECT_EQ(cache().size(), StatementCache::kLimit);
    {
        Statement newest = cp().prepare(QStringLiteral("SELECT %1").arg(texts - 1));
        EXPECT_EQ(cache().size(), StatementCache::kLimit - 1);  // it was kept
    }
    Statement oldest = cp().prepare(QStringLiteral("SELECT 0"));
    EXPECT_EQ(cache().size(), StatementCache::kLimit);  // it was not
}

TEST_F(StatementCacheTest, NothingIsLeftUnfinalizedWhenTheCacheEnds)
{
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    auto own = std::make_shared<StatementCache>(raw);
    { Statement kept = own->take(QStringLiteral("SELECT 1")); }
    Statement lent = own->take(QStringLiteral("SELECT 2"));
    own.reset();
    lent = Statement();
    // sqlite3_close refuses a database with statements not finalized.
    EXPECT_EQ(sqlite3_close(raw), SQLITE_OK);
}

TEST_F(StatementCacheTest, QueriesFromTheCacheKeepWhatMakesThemEditable)
{
    db->createTable(codeTable());
    db->exec("CREATE TABLE other (tab VARCHAR(5) PRIMARY KEY, name VARCHAR(20)) WITHOUT ROWID");
    db->exec("INSERT INTO codes VALUES ('A', 'a', 1, 'x')");
    db->exec("INSERT INTO other VALUES ('A', 'first')");
    const struct {
        const char *sql;
        bool editable;
    } cases[] = {
        {"SELECT c.tab, c.tab_arg, c.lfdnr FROM codes c JOIN other o ON o.tab = c.tab", false},
        {"SELECT tab, tab_arg, lfdnr FROM codes WHERE tab IN (SELECT tab FROM other)", false},
        {"SELECT tab, tab_arg, lfdnr, funktion FROM codes", true},
        {"SELECT * FROM t", true},
    };
    for (const auto &c : cases) {
        for (int round = 1; round <= 2; ++round) {  // prepared, then from the cache
            QueryCursor q(db);
            q.setSql(c.sql);
            q.open();
            EXPECT_EQ(q.editable(), c.editable) << c.sql << " round " << round;
            q.first();
            EXPECT_FALSE(q.eof()) << c.sql;
        }
    }
}
