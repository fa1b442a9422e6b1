#include "cputimer.h"
#include "dbtest.h"

using namespace dbtest;

namespace {

class QueryCursorTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db->createTable(codeTable());
        db->begin();
        for (int i = 1; i <= 20; ++i)
            db->exec("INSERT INTO codes VALUES (?, ?, ?, ?)",
                     {i <= 10 ? "A" : "B", QString("arg%1").arg(i, 2, 10, QChar('0')), i,
                      i % 2 ? QString("Odd %1").arg(i) : QString("even %1").arg(i)});
        db->commit();
    }
};

}  // namespace

TEST_F(QueryCursorTest, SelectWithParametersWalksBothWays)
{
    QueryCursor q(db);
    q.setSql("SELECT tab_arg, lfdnr FROM codes WHERE tab = ? AND lfdnr >= ? ORDER BY lfdnr", {"A", 3});
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(q.fields().size(), 2);
    EXPECT_EQ(q.fields()[0].type, FieldType::String);
    EXPECT_EQ(q.fields()[0].size, 40);
    EXPECT_EQ(q.fields()[1].type, FieldType::Integer);
    EXPECT_EQ(walk(q, "lfdnr"), QStringList({"3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(walk(q, "lfdnr", true), QStringList({"10", "9", "8", "7", "6", "5", "4", "3"}));
    EXPECT_EQ(q.recordCount(), 8);

    q.first();
    q.next();
    q.next();
    EXPECT_EQ(q.recNo(), 3);
    q.prior();
    EXPECT_EQ(q.value("lfdnr").toInt(), 4);
    EXPECT_EQ(q.recNo(), 2);
    q.next();
    q.next();
    EXPECT_EQ(q.value(1).toInt(), 6);
    q.last();
    EXPECT_EQ(q.recNo(), 8);
    EXPECT_TRUE(q.eof());
}

TEST_F(QueryCursorTest, EmptyResultAndErrors)
{
    QueryCursor q(db);
    q.setSql("SELECT * FROM codes WHERE tab = ?", {"none"});
    q.open();
    q.first();
    EXPECT_TRUE(q.bof());
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recordCount(), 0);

    q.setSql("SELECT * FROM nowhere");
    EXPECT_THROW(q.open(), DbError);
    EXPECT_FALSE(q.isOpen());
    q.setSql("DELETE FROM codes");
    EXPECT_THROW(q.open(), DbError);  // not a select
    EXPECT_EQ(db->selectAll("SELECT count(*) FROM codes")[0][0].toInt(), 20);
}

// A select opened from a text that holds a further statement is refused:
// the statement after it would never run. Blanks, semicolons and comments
// after the select are fine.
TEST_F(QueryCursorTest, ASelectFollowedByAnotherStatementIsRefused)
{
    QueryCursor q(db);
    for (const char *sql : {"SELECT * FROM codes; DELETE FROM codes", "SELECT 1; DELETE FROM nowhere",
                            "SELECT 1;\n-- note\nUPDATE codes SET funktion = 'x'"}) {
        q.setSql(QString::fromUtf8(sql));
        try {
            q.open();
            ADD_FAILURE() << "opened " << sql;
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains("Only one statement")) << e.message().toStdString();
        }
        EXPECT_FALSE(q.isOpen());
    }
    EXPECT_EQ(db->selectAll("SELECT count(*) FROM codes WHERE funktion <> 'x'")[0][0].toInt(), 20);
    for (const char *sql : {"SELECT 1;;  ", "SELECT 1; -- note", "SELECT 1 /* note */;"}) {
        q.setSql(QString::fromUtf8(sql));
        EXPECT_NO_THROW(q.open()) << sql;
        EXPECT_TRUE(q.isOpen()) << sql;
    }
}

// A statement that writes is refused even when it gives rows (RETURNING): a
// query runs its statement again to count, restart or go back, and would
// write each time.
TEST_F(QueryCursorTest, AStatementThatWritesAndReturnsRowsIsRefused)
{
    QueryCursor q(db);
    for (const char *sql : {"WITH v(x) AS (VALUES ('C')) INSERT INTO codes SELECT x, 'a', 1, 'f' FROM v RETURNING tab",
                            "INSERT INTO codes VALUES ('C', 'b', 2, 'f') RETURNING tab",
                            "DELETE FROM codes WHERE tab = 'A' RETURNING lfdnr"}) {
        q.setSql(QString::fromUtf8(sql));
        EXPECT_THROW(q.open(), DbError) << sql;
        EXPECT_FALSE(q.isOpen()) << sql;
    }
    EXPECT_EQ(db->selectAll("SELECT tab, count(*) FROM codes GROUP BY tab"),
              (QList<QVariantList>{{"A", 10}, {"B", 10}}));
}

// A temp table is not in the catalogue of the main database: its rows are
// read as the engine gives them, and cannot be changed through the query.
TEST_F(QueryCursorTest, ASelectOfATempTableShowsItsRows)
{
    db->exec("CREATE TEMP TABLE picked AS SELECT tab, lfdnr FROM codes WHERE lfdnr < 3");
    for (const char *sql :
         {"SELECT * FROM picked ORDER BY tab, lfdnr", "SELECT tab, lfdnr FROM temp.picked ORDER BY 1, 2"}) {
        QueryCursor q(db);
        q.setSql(QString::fromUtf8(sql));
        ASSERT_NO_THROW(q.open()) << sql;
        EXPECT_FALSE(q.editable()) << sql;
        EXPECT_EQ(q.recordCount(), 2) << sql;
        q.first();
        ASSERT_FALSE(q.eof()) << sql;
        EXPECT_EQ(q.value(0).toString(), "A") << sql;
    }
}

TEST_F(QueryCursorTest, RecordCountIsCountedOnceAndCached)
{
    QueryCursor q(db);
    q.setSql("SELECT * FROM codes WHERE tab = 'B';");
    q.open();
    EXPECT_EQ(q.recordCount(), 10);
    db->exec("DELETE FROM codes WHERE lfdnr = 20");
    EXPECT_EQ(q.recordCount(), 10);  // of the result as opened
    q.open();
    EXPECT_EQ(q.recordCount(), 9);
}

TEST_F(QueryCursorTest, ExecuteRunsOtherStatements)
{
    QueryCursor q(db);
    q.setSql("UPDATE codes SET funktion = ? WHERE tab = ?", {"x", "A"});
    const quint64 before = db->writeCount();
    EXPECT_EQ(q.execute(), 10);
    EXPECT_GT(db->writeCount(), before);
    q.setSql("DELETE FROM codes WHERE lfdnr > ?", {15});
    EXPECT_EQ(q.execute(), 5);
    q.setSql("INSERT INTO codes VALUES ('A', 'arg01', 1, 'dup')");
    EXPECT_THROW(q.execute(), DbError);
}

TEST_F(QueryCursorTest, LocateMatchesWholeOrBeginningWithCase)
{
    QueryCursor q(db);
    q.setSql("SELECT * FROM codes ORDER BY lfdnr");
    q.open();
    q.first();
    struct Case {
        QStringList fields;
        QVariantList values;
        bool partial;
        int found;  // lfdnr, 0: not found
    };
    const Case cases[] = {
        {{"funktion"}, {"even 4"}, false, 4},
        {{"funktion"}, {"Even 4"}, false, 0},
        {{"funktion"}, {"even"}, false, 0},
        {{"funktion"}, {"even"}, true, 2},
        {{"funktion"}, {"Odd 1"}, true, 1},
        {{"funktion"}, {"odd"}, true, 0},
        {{"tab", "funktion"}, {"B", "Odd"}, true, 11},
        {{"lfdnr"}, {"17"}, false, 17},
        {{"lfdnr"}, {17}, false, 17},
        {{"tab", "lfdnr"}, {"A", 17}, false, 0},
    };
    for (const Case &c : cases) {
        const int before = q.value("lfdnr").toInt();
        const bool found = q.locate(c.fields, c.values, c.partial);
        SCOPED_TRACE(c.fields.join(",").toStdString() + "=" + describeValues(c.values).toStdString());
        EXPECT_EQ(found, c.found != 0);
        EXPECT_EQ(q.value("lfdnr").toInt(), c.found ? c.found : before);
    }
    ASSERT_TRUE(q.locate({"lfdnr"}, {5}, false));
    EXPECT_EQ(q.recNo(), 5);
    q.next();
    EXPECT_EQ(q.value("lfdnr").toInt(), 6);
    EXPECT_FALSE(q.locate({"lfdnr"}, {99}, false));
    q.next();  // the walk goes on from the row kept
    EXPECT_EQ(q.value("lfdnr").toInt(), 7);
    EXPECT_THROW(q.locate({"nosuch"}, {1}, false), DbError);
}

TEST_F(QueryCursorTest, RowsOfASingleTableSelectCanBeEdited)
{
    QueryCursor q(db);
    q.setSql("SELECT lfdnr, funktion AS text, tab, tab_arg FROM codes WHERE tab = 'A' ORDER BY lfdnr DESC");
    q.open();
    EXPECT_TRUE(q.editable());
    q.first();
    EXPECT_EQ(q.value("lfdnr").toInt(), 10);
    q.edit();
    q.setValue("text", "changed");
    q.post();
    EXPECT_EQ(q.value("text").toString(), "changed");
    EXPECT_EQ(db->selectAll("SELECT funktion FROM codes WHERE lfdnr = 10")[0][0].toString(), "changed");
    q.next();
    EXPECT_EQ(q.value("lfdnr").toInt(), 9);

    // The key can change too.
    q.edit();
    q.setValue("tab_arg", "moved");
    q.post();
    EXPECT_EQ(db->selectAll("SELECT tab_arg FROM codes WHERE lfdnr = 9")[0][0].toString(), "moved");

    q.remove();
    EXPECT_EQ(q.value("lfdnr").toInt(), 8);
    EXPECT_EQ(db->selectAll("SELECT count(*) FROM codes WHERE lfdnr = 9")[0][0].toInt(), 0);
    EXPECT_EQ(q.recNo(), 2);

    q.insert();
    q.setValue("tab", "A");
    q.setValue("tab_arg", "new");
    q.setValue("lfdnr", 99);
    q.setValue("text", "inserted");
    q.post();
    EXPECT_EQ(q.value("text").toString(), "inserted");
    EXPECT_EQ(db->selectAll("SELECT funktion FROM codes WHERE lfdnr = 99")[0][0].toString(), "inserted");
    EXPECT_THROW(q.setValue("text", "x"), DbError);  // browse state again
}

// A text key field the insert leaves unset is stored empty; the post finds
// the row it wrote and says so, rather than failing over a stored row.
TEST_F(QueryCursorTest, AnInsertLeavingATextKeyFieldUnsetIsPosted)
{
    QueryCursor q(db);
    q.setSql("SELECT * FROM codes");
    q.open();
    q.insert();
    q.setValue("tab", "C");
    q.setValue("lfdnr", 1);
    q.setValue("funktion", "no argument");
    EXPECT_NO_THROW(q.post());
    EXPECT_EQ(q.value("funktion").toString(), "no argument");
    EXPECT_EQ(db->selectAll("SELECT count(*) FROM codes WHERE tab = 'C' AND tab_arg = ''")[0][0].toInt(), 1);
    EXPECT_THROW(q.setValue("funktion", "x"), DbError);  // browse state again
}

// A row whose change moves it further on in the order (here: a new key of a
// select in key order) keeps its place: the running statement, which sees the
// change, and a statement run again after it let go, both bring each row once.
TEST_F(QueryCursorTest, RowsChangedWhileWalkingComeOnce)
{
    for (const bool letGo : {false, true}) {
        SCOPED_TRACE(letGo ? "statement let go after each change" : "statement running");
        QueryCursor q(db);
        q.setSql("SELECT * FROM codes WHERE tab = 'A' ORDER BY tab_arg");
        q.open();
        QStringList seen;
        for (q.first(); !q.eof() && seen.size() < 30; q.next()) {
            seen.append(q.value("lfdnr").toString());
            q.edit();
            q.setValue("tab_arg", "z" + q.value("tab_arg").toString());
            q.post();
            if (letGo) {
                db->begin();  // lets running statements go, as an idle cursor does
                db->commit();
            }
        }
        EXPECT_EQ(seen, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        EXPECT_EQ(walk(q, "tab_arg", true).size(), 10);
        EXPECT_EQ(q.value("tab_arg").toString(), "zarg01");
        db->exec("UPDATE codes SET tab_arg = 'arg' || substr('0' || lfdnr, -2) WHERE tab = 'A'");
    }
}

// A changed row is known again by its key as stored: a NUMERIC column keeps
// the floating value written as an integer, and the row still comes once.
TEST_F(QueryCursorTest, ARowWhoseKeyTheColumnStoresInAnotherClassComesOnce)
{
    db->exec("CREATE TABLE n (k NUMERIC PRIMARY KEY, v TEXT) WITHOUT ROWID");
    for (int i = 1; i <= 3; ++i)
        db->exec("INSERT INTO n VALUES (?, 'x')", {i});
    QueryCursor q(db);
    q.setSql("SELECT * FROM n ORDER BY k");
    q.open();
    QStringList seen;
    for (q.first(); !q.eof() && seen.size() < 10; q.next()) {
        seen.append(q.value("k").toString());
        q.edit();
        q.setValue("k", q.value("k").toDouble() + 10);
        q.post();
    }
    EXPECT_EQ(seen, QStringList({"1", "2", "3"}));
    EXPECT_EQ(walk(q, "k"), QStringList({"11", "12", "13"}));
}

// A changed row stays in the result when rows before its place went by
// another way than the cursor: it then follows the rows that are left.
TEST_F(QueryCursorTest, AChangedRowStaysWhenRowsBeforeItGoElsewhere)
{
    QueryCursor q(db);
    q.setSql("SELECT * FROM codes WHERE tab = 'A' AND lfdnr <= 5 ORDER BY tab_arg");
    q.open();
    q.last();
    q.edit();
    q.setValue("funktion", "changed");
    q.post();
    db->exec("DELETE FROM codes WHERE lfdnr = 2");
    EXPECT_EQ(walk(q, "lfdnr"), QStringList({"1", "3", "4", "5"}));
    EXPECT_EQ(q.value("funktion").toString(), "changed");
    EXPECT_EQ(walk(q, "lfdnr", true), QStringList({"5", "4", "3", "1"}));
    db->exec("DELETE FROM codes WHERE lfdnr IN (3, 5)");
    EXPECT_EQ(walk(q, "lfdnr"), QStringList({"1", "4"}));
}

// A statement that sorts its rows holds a copy of each from its first step.
// A changed row met again at its kept place before the statement brought
// that copy, and then deleted or given another key, is not brought again by
// the copy.
TEST_F(QueryCursorTest, ASortedCopyOfAChangedRowComesNotAgain)
{
    db->exec("CREATE TABLE n (k INTEGER PRIMARY KEY, v TEXT)");
    for (const bool del : {true, false}) {
        SCOPED_TRACE(del ? "deleted" : "key changed again");
        db->exec("DELETE FROM n");
        for (int i = 1; i <= 6; ++i)
            db->exec("INSERT INTO n VALUES (?, 'x')", {i});
        QueryCursor q(db);
        q.setSql("SELECT * FROM n ORDER BY k + 0");
        q.open();
        auto third = [&q] {
            q.first();
            q.next();
            q.next();
        };
        third();
        q.edit();
        q.setValue("k", 30);
        q.post();
        third();  // the kept row, read again; the sorted copy of it comes later
        ASSERT_EQ(q.value("k").toInt(), 30);
        if (del) {
            q.remove();
        } else {
            q.edit();
            q.setValue("k", 40);
            q.post();
            q.next();
        }
        QStringList rest;
        for (; !q.eof(); q.next())
            rest.append(q.value("k").toString());
        EXPECT_EQ(rest, QStringList({"4", "5", "6"}));
        EXPECT_EQ(walk(q, "k"), del ? QStringList({"1", "2", "4", "5", "6"})
                                    : QStringList({"1", "2", "40", "4", "5", "6"}));
    }
}

// A changed row that is deleted or given another key gives up its old key
// only for the copy a sorting statement still holds of it: a row that has
// that key again, inserted through the cursor or by another or given it by
// another, comes when the running statement brings it.
TEST_F(QueryCursorTest, ARowWithTheKeyAChangedRowGaveUpComes)
{
    db->exec("CREATE TABLE n (k INTEGER NOT NULL PRIMARY KEY, v TEXT) WITHOUT ROWID");
    db->exec("CREATE INDEX n_ix1 ON n (v)");
    enum class Then { InsertedByCursor, InsertedByAnother, KeyGivenByAnother };
    struct Case {
        const char *sql;
        Then then;
        QStringList rest, all;
    };
    const char *inIndex = "SELECT * FROM n ORDER BY v";
    const char *sorted = "SELECT * FROM n ORDER BY v || ''";
    const Case cases[] = {
        {inIndex, Then::InsertedByCursor, {"4", "5", "6", "100"}, {"1", "3", "4", "5", "6", "100"}},
        {inIndex, Then::InsertedByAnother, {"4", "5", "6", "100"}, {"1", "3", "4", "5", "6", "100"}},
        {inIndex, Then::KeyGivenByAnother, {"100", "5", "6"}, {"1", "3", "100", "5", "6"}},
        // The statement's copy of the row that gave the key up is left out.
        {sorted, Then::KeyGivenByAnother, {"4", "5", "6"}, {"1", "3", "100", "5", "6"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sql << ", case " << int(c.then));
        db->exec("DELETE FROM n");
        for (int i = 1; i <= 6; ++i)
            db->exec("INSERT INTO n VALUES (?, ?)", {i, QString("v%1").arg(i)});
        QueryCursor q(db);
        q.setSql(c.sql);
        q.open();
        q.first();
        q.next();
        q.edit();
        q.setValue("k", 100);
        q.setValue("v", "v9");
        q.post();
        q.first();
        q.next();  // its kept place, before a sorted copy of it
        ASSERT_EQ(q.value("k").toInt(), 100);
        q.remove();  // stands on the row of key 3
        switch (c.then) {
        case Then::InsertedByCursor:
            q.insert();
            q.setValue("k", 100);
            q.setValue("v", "v9");
            q.post();
            break;
        case Then::InsertedByAnother: db->exec("INSERT INTO n VALUES (100, 'v9')"); break;
        case Then::KeyGivenByAnother: db->exec("UPDATE n SET k = 100 WHERE k = 4"); break;
        }
        QStringList rest;
        for (q.next(); !q.eof(); q.next())
            rest.append(q.value("k").toString());
        EXPECT_EQ(rest, c.rest);
        EXPECT_EQ(walk(q, "k"), c.all);
    }
}

// Rows keyed by bytes, changed, given the key a deleted row had, changed
// twice and deleted, come once each, whether the statement sorts them or
// walks an index.
TEST_F(QueryCursorTest, RowsKeyedByBytesComeOnceAfterChanges)
{
    db->exec("CREATE TABLE n (k BLOB NOT NULL PRIMARY KEY, v TEXT) WITHOUT ROWID");
    db->exec("CREATE INDEX n_ix1 ON n (v)");
    for (const char *sql : {"SELECT * FROM n ORDER BY v", "SELECT * FROM n ORDER BY v || ''"}) {
        SCOPED_TRACE(sql);
        db->exec("DELETE FROM n");
        for (int i = 1; i <= 5; ++i)
            db->exec("INSERT INTO n VALUES (?, ?)", {QByteArray(1, char('a' + i)), QString("v%1").arg(i)});
        QueryCursor q(db);
        q.setSql(sql);
        q.open();
        q.first();  // b
        q.remove();
        q.edit();  // c, given the key b
        q.setValue("k", QByteArray("b"));
        q.setValue("v", "v9");
        q.post();
        q.next();  // d, changed twice
        q.edit();
        q.setValue("v", "v0");
        q.post();
        q.edit();
        q.setValue("k", QByteArray("z"));
        q.post();
        q.next();  // e, deleted
        q.remove();
        QStringList rest;
        for (; !q.eof(); q.next())
            rest.append(q.value("k").toString());
        EXPECT_EQ(rest, QStringList({"f"}));
        EXPECT_EQ(walk(q, "k"), QStringList({"b", "z", "f"}));
        EXPECT_EQ(walk(q, "k", true), QStringList({"f", "z", "b"}));
    }
}

// A locate that finds nothing leaves the row as it was, while a row deleted
// elsewhere moved the rows after it up: a change of that row then comes once.
TEST_F(QueryCursorTest, ARowChangedAgainAfterALocateThatFoundNothingComesOnce)
{
    db->exec("CREATE TABLE n (k INTEGER PRIMARY KEY, v TEXT)");
    for (int i = 1; i <= 5; ++i)
        db->exec("INSERT INTO n VALUES (?, 'x')", {i});
    QueryCursor q(db);
    q.setSql("SELECT * FROM n ORDER BY k");
    q.open();
    q.last();
    q.edit();
    q.setValue("v", "y");
    q.post();
    db->exec("DELETE FROM n WHERE k = 2");
    EXPECT_FALSE(q.locate({"v"}, {"none"}, false));
    EXPECT_EQ(q.value("k").toInt(), 5);
    q.edit();
    q.setValue("v", "z");
    q.post();
    EXPECT_EQ(walk(q, "k"), QStringList({"1", "3", "4", "5"}));
    EXPECT_EQ(q.value("v").toString(), "z");
}

// Rows changed through the cursor and then deleted by another give up their
// places at once, however many they are: a walk after that takes no longer
// than one over the rows left.
TEST_F(QueryCursorTest, ManyChangedRowsDeletedByAnotherAreLeftOutAtOnce)
{
    const int rows = 10000;
    db->exec("CREATE TABLE n (k INTEGER PRIMARY KEY, v TEXT)");
    db->begin();
    for (int i = 1; i <= rows; ++i)
        db->exec("INSERT INTO n VALUES (?, 'x')", {i});
    QueryCursor q(db);
    q.setSql("SELECT * FROM n ORDER BY k");
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        q.setValue("v", "y");
        q.post();
    }
    db->commit();
    db->exec("DELETE FROM n WHERE k > 1 AND k < ?", {rows});
    ThreadCpuTimer clock;
    clock.start();
    EXPECT_EQ(walk(q, "k"), QStringList({"1", QString::number(rows)}));
    EXPECT_LT(clock.elapsed(), 2000);
}

// A changed row that is deleted then gives up its place.
TEST_F(QueryCursorTest, AChangedRowThatIsDeletedLeavesNoGap)
{
    QueryCursor q(db);
    q.setSql("SELECT * FROM codes WHERE tab = 'A' AND lfdnr <= 5 ORDER BY tab_arg");
    q.open();
    for (q.first(); q.value("lfdnr").toInt() <= 2; q.next()) {
        q.edit();
        q.setValue("tab_arg", "z" + q.value("tab_arg").toString());
        q.post();
    }
    q.prior();
    q.remove();
    EXPECT_EQ(q.value("lfdnr").toInt(), 3);
    q.next();
    q.next();
    q.prior();
    EXPECT_EQ(q.value("lfdnr").toInt(), 4);
    EXPECT_EQ(walk(q, "lfdnr", true), QStringList({"5", "4", "3", "1"}));
}

// Going back from the row after a deleted one reaches the row before it.
TEST_F(QueryCursorTest, PriorPassesOverADeletedRow)
{
    QueryCursor q(db);
    q.setSql("SELECT * FROM codes WHERE tab = 'A' ORDER BY lfdnr");
    q.open();
    q.first();
    q.next();
    q.next();
    q.remove();
    EXPECT_EQ(q.value("lfdnr").toInt(), 4);
    q.prior();
    EXPECT_EQ(q.value("lfdnr").toInt(), 2);
    EXPECT_FALSE(q.bof());
    EXPECT_EQ(walk(q, "lfdnr", true), QStringList({"10", "9", "8", "7", "6", "5", "4", "2", "1"}));
}

// Rows deleted out of their order (after going back) are passed over alike.
TEST_F(QueryCursorTest, RowsDeletedOutOfOrderArePassedOver)
{
    QueryCursor q(db);
    q.setSql("SELECT * FROM codes WHERE tab = 'A' ORDER BY lfdnr");
    q.open();
    q.first();
    for (int i = 0; i < 4; ++i)
        q.next();
    q.remove();  // 5
    q.prior();
    q.prior();
    q.remove();  // 3
    EXPECT_EQ(q.value("lfdnr").toInt(), 4);
    EXPECT_EQ(q.recNo(), 3);
    q.prior();
    EXPECT_EQ(q.value("lfdnr").toInt(), 2);
    q.next();
    q.next();
    EXPECT_EQ(q.value("lfdnr").toInt(), 6);
    q.prior();
    EXPECT_EQ(q.value("lfdnr").toInt(), 4);
    EXPECT_EQ(walk(q, "lfdnr", true), QStringList({"10", "9", "8", "7", "6", "4", "2", "1"}));
}

// A row inserted through the cursor and then changed or deleted leaves the
// rows of the result in their places.
TEST_F(QueryCursorTest, AnInsertedRowChangedOrDeletedLeavesTheOthersInPlace)
{
    for (const bool del : {false, true}) {
        SCOPED_TRACE(del ? "deleted" : "changed");
        QueryCursor q(db);
        q.setSql("SELECT * FROM codes WHERE tab = 'A' AND lfdnr <= 5 ORDER BY tab_arg");
        q.open();
        q.first();
        q.edit();
        q.setValue("tab_arg", "zz");
        q.post();
        q.next();
        q.next();
        insertCode(q, "A", "new", 0);
        if (del) {
            q.remove();
        } else {
            q.edit();
            q.setValue("funktion", "changed");
            q.post();
        }
        // Deleted: on the row after it; changed: it comes where it sorts.
        QStringList seen{q.value("lfdnr").toString()};
        q.next();
        seen.append(q.value("lfdnr").toString());
        q.prior();
        seen.append(q.value("lfdnr").toString());
        q.prior();
        seen.append(q.value("lfdnr").toString());
        EXPECT_EQ(seen, del ? QStringList({"4", "5", "4", "3"}) : QStringList({"0", "4", "3", "2"}));
        EXPECT_EQ(walk(q, "lfdnr"), del ? QStringList({"1", "2", "3", "4", "5"})
                                        : QStringList({"1", "2", "3", "4", "5", "0"}));
        db->exec("DELETE FROM codes WHERE tab_arg = 'new'");
        db->exec("UPDATE codes SET tab_arg = 'arg01' WHERE tab_arg = 'zz'");
    }
}

// Deleting a row inserted behind the last row of the result leaves the row
// the cursor stood on before the insert current, not a row before that, nor
// none at all.
TEST_F(QueryCursorTest, DeletingARowInsertedAtTheEndStandsOnTheRowBefore)
{
    for (const int last : {1, 3}) {
        SCOPED_TRACE(last);
        QueryCursor q(db);
        q.setSql("SELECT * FROM codes WHERE tab = 'A' AND lfdnr <= ?", {last});
        q.open();
        q.last();
        insertCode(q, "A", "zz", 0);
        q.remove();
        EXPECT_EQ(q.value("lfdnr").toInt(), last);
        EXPECT_FALSE(q.bof() && q.eof());
        db->exec("DELETE FROM codes WHERE tab_arg = 'zz'");
    }
}

// Deleting the last row leaves the row before it current, also when rows
// deleted before made the statement run again with new numbers.
TEST_F(QueryCursorTest, DeletingTheLastRowAfterAnEarlierDeleteStandsOnTheRowBefore)
{
    QueryCursor q(db);
    q.setSql("SELECT * FROM codes WHERE tab = 'A' AND lfdnr <= 3 ORDER BY lfdnr");
    q.open();
    q.first();
    q.remove();
    q.next();
    q.next();
    ASSERT_TRUE(q.eof());
    EXPECT_EQ(q.value("lfdnr").toInt(), 3);
    q.remove();
    ASSERT_FALSE(q.isEmpty());
    EXPECT_EQ(q.value("lfdnr").toInt(), 2);
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recNo(), 1);
}

TEST_F(QueryCursorTest, PostFailsWhenAnotherChangedTheRow)
{
    QueryCursor q(db);
    q.setSql("SELECT * FROM codes WHERE lfdnr IN (1, 2, 3) ORDER BY lfdnr");
    q.open();
    q.first();
    q.edit();
    q.setValue("funktion", "mine");
    // Another user changes the row after it was read.
    db->exec("UPDATE codes SET funktion = 'theirs' WHERE lfdnr = 1");
    try {
        q.post();
        FAIL() << "overwrote another user's change";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains("changed or deleted by another user")) << e.message().toStdString();
    }
    EXPECT_EQ(q.state(), DataSet::State::Edit);
    q.cancel();
    EXPECT_EQ(db->selectAll("SELECT funktion FROM codes WHERE lfdnr = 1")[0][0].toString(), "theirs");

    q.next();
    db->exec("DELETE FROM codes WHERE lfdnr = 2");
    EXPECT_THROW(q.remove(), DbError);
    q.next();
    q.edit();
    db->exec("UPDATE codes SET funktion = NULL WHERE lfdnr = 3");
    q.setValue("funktion", "x");
    EXPECT_THROW(q.post(), DbError);
}

TEST_F(QueryCursorTest, TablesWithoutKeyGetTheRowidAdded)
{
    db->exec("CREATE TABLE plain (a VARCHAR(10), b INTEGER)");
    db->exec("INSERT INTO plain VALUES ('x', 1), ('x', 1), ('y', 2)");
    QueryCursor q(db);
    q.setSql("SELECT * FROM plain WHERE a = 'x'");
    q.open();
    EXPECT_TRUE(q.editable());
    EXPECT_EQ(q.fields().size(), 2);  // the rowid stays hidden
    q.first();
    q.next();
    q.edit();
    q.setValue("b", 5);
    q.post();
    // Only the second of the two equal rows changed.
    EXPECT_EQ(db->selectAll("SELECT b FROM plain ORDER BY rowid")[0][0].toInt(), 1);
    EXPECT_EQ(db->selectAll("SELECT b FROM plain ORDER BY rowid")[1][0].toInt(), 5);
    q.first();
    q.remove();
    EXPECT_EQ(q.value("b").toInt(), 5);
    EXPECT_EQ(db->selectAll("SELECT count(*) FROM plain")[0][0].toInt(), 2);
}

TEST_F(QueryCursorTest, ResultsThatCannotBeEditedSaySo)
{
    db->exec("CREATE TABLE other (tab VARCHAR(5) PRIMARY KEY, name VARCHAR(20)) WITHOUT ROWID");
    db->exec("INSERT INTO other VALUES ('A', 'first')");
    const char *queries[] = {
        "SELECT c.tab, c.tab_arg, c.lfdnr, o.name FROM codes c JOIN other o ON o.tab = c.tab",
        "SELECT c.tab, c.tab_arg, c.lfdnr FROM codes c JOIN other o ON o.tab = c.tab",
        "SELECT tab, tab_arg, lfdnr, upper(funktion) FROM codes",
        "SELECT tab, count(*) FROM codes GROUP BY tab",
        "SELECT DISTINCT tab, tab_arg, lfdnr FROM codes",
        "SELECT tab, funktion FROM codes",  // without the whole key
        "SELECT tab, tab_arg, lfdnr FROM codes UNION SELECT tab, name, 0 FROM other",
        "SELECT tab, tab_arg, lfdnr FROM codes WHERE tab IN (SELECT tab FROM other)",
        // A join of the table with itself brings a stored row more than once,
        // and may take a column of the row from another row.
        "SELECT a.* FROM codes a JOIN codes b ON b.tab = a.tab AND b.lfdnr <= 2 WHERE a.lfdnr <= 4",
        "SELECT a.tab, a.tab_arg, a.lfdnr, b.funktion FROM codes a, codes b WHERE b.lfdnr = a.lfdnr + 1",
        "SELECT c.* FROM codes c LEFT JOIN (SELECT tab FROM codes) x ON x.tab = c.tab",
        // ... also where the join stands in parentheses, a sub-select or a
        // WITH clause that the result reads from.
        "SELECT a.* FROM (codes a JOIN codes b ON b.tab = a.tab)",
        "SELECT * FROM (SELECT a.* FROM codes a JOIN codes b ON b.tab = a.tab) WHERE lfdnr < 5",
        "WITH j AS (SELECT a.* FROM codes a, codes b WHERE b.tab = a.tab) SELECT * FROM j",
        "with j(t, a, n) as (select a.tab, a.tab_arg, a.lfdnr from codes a\n\tnatural join codes b) select * from j",
    };
    for (const char *sql : queries) {
        QueryCursor q(db);
        q.setSql(sql);
        q.open();
        EXPECT_FALSE(q.editable()) << sql;
        q.first();
        EXPECT_THROW(q.edit(), DbError) << sql;
        EXPECT_THROW(q.remove(), DbError) << sql;
        EXPECT_THROW(q.insert(), DbError) << sql;
    }
}

// Sub-selects of the table itself bring each stored row once: the result
// stays editable.
TEST_F(QueryCursorTest, ASubSelectOfTheSameTableStaysEditable)
{
    QueryCursor q(db);
    q.setSql("SELECT * FROM codes WHERE lfdnr IN (SELECT lfdnr + 1 FROM codes WHERE tab = 'A') "
             "AND funktion <> (SELECT max(funktion) FROM codes) ORDER BY lfdnr");
    q.open();
    EXPECT_TRUE(q.editable());
    EXPECT_EQ(walk(q, "lfdnr"), QStringList({"2", "3", "4", "5", "6", "7", "9", "10", "11"}));
    // A join in a sub-select that only tests the rows, and a select the
    // result reads from that names one source.
    for (const char *sql : {
             "SELECT * FROM codes WHERE lfdnr IN (SELECT a.lfdnr FROM codes a JOIN codes b ON b.tab = a.tab)",
             "SELECT * FROM (SELECT tab, tab_arg, lfdnr FROM codes WHERE lfdnr IN (1, 2)) ORDER BY lfdnr",
             "WITH a(t, g, n) AS (SELECT tab, tab_arg, lfdnr FROM codes), b AS (SELECT 1) SELECT * FROM a",
         }) {
        QueryCursor sub(db);
        sub.setSql(sql);
        sub.open();
        EXPECT_TRUE(sub.editable()) << sql;
    }
}

// A row whose change takes it out of a LIMIT keeps its place, and the walk
// still gives no more rows than the LIMIT allows; without a cut, a row that
// no longer matches stays as well.
TEST_F(QueryCursorTest, AChangedRowKeepsTheLimitOfTheResult)
{
    struct Case {
        const char *sql;
        QVariantList params;
        QStringList expected;
        const char *field = "lfdnr";  // of the second row, given the value 100
    };
    const QStringList firstFive{"1", "100", "3", "4", "5"};
    const Case cases[] = {
        {"SELECT * FROM codes ORDER BY lfdnr LIMIT 5", {}, firstFive},
        {"SELECT * FROM codes ORDER BY lfdnr LIMIT 2 + 3 OFFSET 0", {}, firstFive},
        {"SELECT * FROM codes ORDER BY lfdnr LIMIT 0, 5;", {}, firstFive},
        {"SELECT * FROM codes WHERE lfdnr > ? ORDER BY lfdnr LIMIT ?", {0, 5}, firstFive},
        {"SELECT * FROM codes WHERE lfdnr > :low ORDER BY lfdnr LIMIT :n", {0, 5}, firstFive},
        // A named or numbered parameter takes a number before a nameless one.
        {"SELECT * FROM codes WHERE lfdnr > :low AND tab = ? ORDER BY lfdnr LIMIT ?", {0, "A", 5}, firstFive},
        {"SELECT * FROM codes WHERE lfdnr > ?2 AND tab <> ?1 ORDER BY lfdnr LIMIT ?", {"C", 0, 5}, firstFive},
        {"SELECT * FROM codes WHERE funktion <> $group ORDER BY lfdnr LIMIT @n", {"x", 5}, firstFive},
        {"SELECT * FROM codes WHERE lfdnr IN (SELECT lfdnr FROM codes LIMIT 10) ORDER BY lfdnr LIMIT 3",
         {}, {"1", "100", "3"}},
        {"SELECT * FROM codes WHERE lfdnr <= 4 ORDER BY lfdnr LIMIT 50", {}, {"1", "100", "3", "4"}},
        // In key order the running statement brings the row again after
        // "arg03": the copy passed over counts against the LIMIT too.
        {"SELECT * FROM codes WHERE tab = 'A' LIMIT 5", {}, {"1", "2", "3", "4", "5"}, "tab_arg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        QueryCursor q(db);
        q.setSql(c.sql, c.params);
        q.open();
        q.first();
        q.next();
        q.edit();
        q.setValue(c.field, c.field == QLatin1String("lfdnr") ? QVariant(100) : QVariant("arg035"));
        q.post();
        QStringList rest{"1", q.value("lfdnr").toString()};
        for (q.next(); !q.eof() && rest.size() < 30; q.next())
            rest.append(q.value("lfdnr").toString());
        EXPECT_EQ(rest, c.expected);
        EXPECT_EQ(walk(q, "lfdnr"), c.expected);
        QStringList back = c.expected;
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(walk(q, "lfdnr", true), back);
        db->exec("UPDATE codes SET lfdnr = 2, tab_arg = 'arg02' WHERE lfdnr IN (2, 100)");
    }
}

// Changing every row of a cut result walks the statement about once, not
// once again from the start after each post.
TEST_F(QueryCursorTest, ChangingEveryRowOfACutResultStepsItOnce)
{
    const int rows = 400;
    db->exec("CREATE TABLE n (k INTEGER PRIMARY KEY, v TEXT)");
    db->begin();
    for (int i = 1; i <= rows; ++i)
        db->exec("INSERT INTO n VALUES (?, 'x')", {i});
    QueryCursor q(db);
    q.setSql("SELECT * FROM n ORDER BY k LIMIT 100000");
    q.open();
    quint64 selectRows = 0;  // rows the select brought, rows passed over too
    sqlite3_trace_v2(
        db->handle(), SQLITE_TRACE_ROW,
        [](unsigned, void *context, void *p, void *) {
            if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt *>(p))).contains("LIMIT"))
                ++*static_cast<quint64 *>(context);
            return 0;
        },
        &selectRows);
    int changed = 0;
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        q.setValue("v", "y");
        q.post();
        ++changed;
    }
    sqlite3_trace_v2(db->handle(), 0, nullptr, nullptr);
    db->commit();
    EXPECT_EQ(changed, rows);
    EXPECT_LE(selectRows, quint64(3 * rows));
}

// Deleting the only row leaves none current, as does deleting a row the
// query inserted into an empty result; deleting the first row stands on the
// one after it, and deleting a row inserted behind a row in the middle
// stands on the row after that one.
TEST_F(QueryCursorTest, DeletingTheOnlyTheFirstOrAnInsertedRowInTheMiddle)
{
    const auto postRow = [](QueryCursor &q, const char *tab, const char *arg) {
        q.insert();
        q.setValue("tab", tab);
        q.setValue("tab_arg", arg);
        q.setValue("lfdnr", 0);
        q.post();
    };
    {
        QueryCursor q(db);
        q.setSql("SELECT * FROM codes WHERE tab = 'A' AND lfdnr = 1");
        q.open();
        q.first();
        q.remove();
        EXPECT_TRUE(q.bof() && q.eof());
    }
    {
        QueryCursor q(db);
        q.setSql("SELECT * FROM codes WHERE tab = 'Z'");
        q.open();
        postRow(q, "Z", "x");
        EXPECT_EQ(q.value("tab_arg").toString(), "x");
        q.remove();
        EXPECT_TRUE(q.bof() && q.eof());
    }
    QueryCursor q(db);
    q.setSql("SELECT * FROM codes WHERE tab = 'A' ORDER BY lfdnr");
    q.open();
    q.first();
    q.remove();  // row 2, row 1 is gone above
    EXPECT_EQ(q.value("lfdnr").toInt(), 3);
    q.next();
    q.next();
    postRow(q, "A", "mid");
    q.remove();
    EXPECT_EQ(q.value("lfdnr").toInt(), 6);
    EXPECT_EQ(q.recNo(), 4);
    q.prior();
    EXPECT_EQ(q.value("lfdnr").toInt(), 5);
}
