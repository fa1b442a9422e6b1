// Schema changes while the connection is in use: by another program (the
// sqlite3 library opened directly) or by plain SQL through our own
// connection. The catalogue follows the schema as it is now.

#include "dbtest.h"
#include "otherprogram.h"

using namespace dbtest;

namespace {

class SchemaChangeTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db->exec("CREATE TABLE t (k INTEGER NOT NULL, a VARCHAR(10), b VARCHAR(10), PRIMARY KEY (k)) WITHOUT ROWID");
        db->exec("INSERT INTO t VALUES (1, 'a1', 'b1'), (2, 'a2', 'b2')");
        ASSERT_EQ(db->table("t").fields.size(), 3);  // cached now
    }
    void otherProgram(const char *sql) { runAsOtherProgram(path(), sql); }
    // The query over t ordered by key, or the table cursor on t, opened.
    static DataSet &openOnT(bool query, QueryCursor &queryCursor, TableCursor &tableCursor)
    {
        if (!query) {
            tableCursor.open();
            return tableCursor;
        }
        queryCursor.setSql("SELECT * FROM t ORDER BY k");
        queryCursor.open();
        return queryCursor;
    }
    QStringList fieldNames(const QList<FieldDef> &fields)
    {
        QStringList names;
        for (const FieldDef &f : fields)
            names.append(f.name);
        return names;
    }
};

struct Change {
    const char *sql;
    QStringList fields;
};

const Change changes[] = {
    {"ALTER TABLE t DROP COLUMN b", {"k", "a"}},
    {"ALTER TABLE t ADD COLUMN c VARCHAR(4)", {"k", "a", "b", "c"}},
    {"ALTER TABLE t RENAME COLUMN a TO x", {"k", "x", "b"}},
    {"DROP TABLE t; CREATE TABLE t (k INTEGER NOT NULL, b VARCHAR(10), z DATE, PRIMARY KEY (k)) WITHOUT ROWID;"
     "INSERT INTO t VALUES (1, 'b1', NULL)",
     {"k", "b", "z"}},
};

}  // namespace

TEST_F(SchemaChangeTest, ChannelOpenedAfterAnotherProgramChangedTheTableHasItsColumns)
{
    for (const Change &change : changes) {
        SCOPED_TRACE(change.sql);
        db->exec("DROP TABLE IF EXISTS t");
        SetUp();
        otherProgram(change.sql);
        EXPECT_EQ(fieldNames(db->table("t").fields), change.fields);
        TableCursor cursor(db, "t");
        ASSERT_NO_THROW(cursor.open());
        EXPECT_EQ(fieldNames(cursor.fields()), change.fields);
        cursor.first();
        if (change.fields.contains("b")) {
            EXPECT_EQ(cursor.value("b").toString(), "b1");
        }
        QueryCursor query(db);
        query.setSql("SELECT * FROM t");
        ASSERT_NO_THROW(query.open());
        EXPECT_EQ(fieldNames(query.fields()), change.fields);
    }
}

TEST_F(SchemaChangeTest, SqlThroughOurOwnConnectionChangesTheCatalogue)
{
    for (const Change &change : changes) {
        SCOPED_TRACE(change.sql);
        db->exec("DROP TABLE IF EXISTS t");
        SetUp();
        db->exec(change.sql);
        EXPECT_EQ(fieldNames(db->table("t").fields), change.fields);
        TableCursor cursor(db, "t");
        ASSERT_NO_THROW(cursor.open());
        EXPECT_EQ(fieldNames(cursor.fields()), change.fields);
    }
}

TEST_F(SchemaChangeTest, OwnChangeRolledBackThenAnotherProgramChanges)
{
    // The rollback takes the schema version back; the other program's
    // change gives the version read inside the transaction again.
    for (bool script : {false, true}) {
        SCOPED_TRACE(script ? "ROLLBACK in a script" : "rollback()");
        db->exec("DROP TABLE IF EXISTS t");
        SetUp();
        if (script) {
            db->exec("BEGIN; ALTER TABLE t ADD COLUMN c INTEGER");
            EXPECT_EQ(db->table("t").fields.size(), 4);
            db->exec("ROLLBACK");
        } else {
            db->begin();
            db->exec("ALTER TABLE t ADD COLUMN c INTEGER");
            EXPECT_EQ(db->table("t").fields.size(), 4);
            db->rollback();
        }
        otherProgram("ALTER TABLE t ADD COLUMN d INTEGER");
        EXPECT_EQ(fieldNames(db->table("t").fields), QStringList({"k", "a", "b", "d"}));
    }
}

TEST_F(SchemaChangeTest, TableDroppedOrMadeByAnotherProgram)
{
    otherProgram("DROP TABLE t; CREATE TABLE fresh (a INTEGER)");
    EXPECT_FALSE(db->tableExists("t"));
    EXPECT_THROW(TableCursor(db, "t"), DbError);
    EXPECT_TRUE(db->tableExists("fresh"));
    EXPECT_EQ(db->table("fresh").fields.size(), 1);
}

TEST_F(SchemaChangeTest, DescriptionsInUseOutliveTheirReplacement)
{
    db->exec("CREATE TABLE u (a INTEGER)");
    const TableDef &t = db->table("t");
    TableCursor cursor(db, "u");
    cursor.open();
    otherProgram("ALTER TABLE t ADD COLUMN c INTEGER; ALTER TABLE u ADD COLUMN d INTEGER");
    EXPECT_EQ(db->table("u").fields.size(), 2);  // read anew
    // The reference taken before and the open cursor's description stay
    // what they were.
    EXPECT_EQ(fieldNames(t.fields), QStringList({"k", "a", "b"}));
    EXPECT_EQ(cursor.definition().fields.size(), 1);
    cursor.first();
    EXPECT_TRUE(cursor.eof());
}

TEST_F(SchemaChangeTest, UnchangedSchemaKeepsTheCachedDescription)
{
    const TableDef *cached = &db->table("t");
    db->exec("INSERT INTO t VALUES (3, 'a3', 'b3')");
    otherProgram("INSERT INTO t VALUES (4, 'a4', 'b4')");
    EXPECT_EQ(&db->table("t"), cached);
}

TEST_F(SchemaChangeTest, OpenQueryWhoseColumnsMovedSaysSoInsteadOfShiftingValues)
{
    // The statement is made anew at its next run: "*" then names other
    // columns than the ones the cursor describes.
    struct Case {
        const char *sql;
        bool keepsColumns;
    };
    const Case cases[] = {
        {"DROP TABLE t; CREATE TABLE t (k INTEGER NOT NULL, b VARCHAR(10), a VARCHAR(10), PRIMARY KEY (k)) "
         "WITHOUT ROWID; INSERT INTO t VALUES (1, 'b1', 'a1')",
         false},
        {"ALTER TABLE t DROP COLUMN a", false},
        {"CREATE TABLE unrelated (x INTEGER)", true},
    };
    for (const Case &change : cases) {
        SCOPED_TRACE(change.sql);
        db->exec("DROP TABLE IF EXISTS t; DROP TABLE IF EXISTS unrelated");
        SetUp();
        QueryCursor query(db);
        query.setSql("SELECT * FROM t ORDER BY k");
        query.open();
        query.first();
        ASSERT_EQ(query.value("a").toString(), "a1");
        db->changeStamp();  // lets the running statement go
        otherProgram(change.sql);
        if (change.keepsColumns) {
            query.first();
            EXPECT_EQ(query.value("a").toString(), "a1");
            continue;
        }
        EXPECT_THROW(query.first(), DbError);
        EXPECT_THROW(query.next(), DbError);  // until it is opened again
        query.open();
        query.first();
        EXPECT_EQ(fieldNames(query.fields()), fieldNames(db->table("t").fields));
    }
}

TEST_F(SchemaChangeTest, EditOfARowWhoseTableChangedMeanwhile)
{
    // The running statement still gives the rows as read; the post names
    // the columns the cursor was opened with.
    struct Case {
        const char *sql;
        bool posts;
    };
    const Case cases[] = {
        {"ALTER TABLE t DROP COLUMN b", false},
        {"ALTER TABLE t RENAME COLUMN b TO x", false},
        {"ALTER TABLE t ADD COLUMN c INTEGER", true},
    };
    for (const Case &change : cases) {
        for (const bool query : {false, true}) {
            SCOPED_TRACE(change.sql);
            SCOPED_TRACE(query ? "query cursor" : "table cursor");
            db->exec("DROP TABLE IF EXISTS t");
            SetUp();
            QueryCursor queryCursor(db);
            TableCursor tableCursor(db, "t");
            DataSet &ds = openOnT(query, queryCursor, tableCursor);
            ds.first();
            otherProgram(change.sql);
            ds.edit();
            ds.setValue("a", "edited");
            ds.setValue("b", "edited");
            QString failure;
            try {
                ds.post();
            } catch (const DbError &e) {
                failure = e.message();
            }
            const QString a = db->selectAll("SELECT a FROM t WHERE k = 1").value(0).value(0).toString();
            EXPECT_EQ(a, change.posts ? "edited" : "a1");
            if (!change.posts) {
                EXPECT_TRUE(failure.startsWith("Table t has been changed since it was opened")) << failure.toStdString();
            }
        }
    }
}

TEST_F(SchemaChangeTest, ReferencesOfALargeCatalogueOutliveOneSchemaChange)
{
    // More descriptions cached than are kept at most when replaced: the one
    // change must not let go of any that table() handed out just before.
    constexpr int tables = 100;
    for (int i = 0; i < tables; ++i)
        db->exec(QStringLiteral("CREATE TABLE w%1 (a INTEGER, b VARCHAR(8))").arg(i));
    std::vector<const TableDef *> held;
    for (int i = 0; i < tables; ++i)
        held.push_back(&db->table(QStringLiteral("w%1").arg(i)));
    otherProgram("CREATE TABLE fresh (a INTEGER)");
    EXPECT_EQ(db->table("fresh").fields.size(), 1);  // the catalogue is read anew
    for (int i = 0; i < tables; ++i) {
        ASSERT_EQ(held[i]->name, QStringLiteral("w%1").arg(i));
        ASSERT_EQ(fieldNames(held[i]->fields), QStringList({"a", "b"}));
    }
}

TEST_F(SchemaChangeTest, TransactionEndedByTheDatabaseThenAnotherProgramChanges)
{
    // A failing INSERT OR ROLLBACK ends the whole transaction, and with it
    // the own column added inside: the other program's change then gives the
    // version the catalogue was read at again.
    for (bool script : {false, true}) {
        SCOPED_TRACE(script ? "transaction of a script" : "begin()");
        db->exec("DROP TABLE IF EXISTS t");
        SetUp();
        if (script)
            db->exec("BEGIN; ALTER TABLE t ADD COLUMN c INTEGER");
        else {
            db->begin();
            db->exec("ALTER TABLE t ADD COLUMN c INTEGER");
        }
        EXPECT_EQ(db->table("t").fields.size(), 4);
        EXPECT_THROW(db->exec("INSERT OR ROLLBACK INTO t VALUES (1, 'x', 'y', 0)"), DbError);
        if (!script) {
            EXPECT_THROW(db->commit(), DbError);
        }
        otherProgram("ALTER TABLE t ADD COLUMN d INTEGER");
        EXPECT_EQ(fieldNames(db->table("t").fields), QStringList({"k", "a", "b", "d"}));
    }
}

TEST_F(SchemaChangeTest, ALockOfAnotherProgramIsReportedAsALockNotAsAChangedTable)
{
    // Under the rollback journal (a network drive) the other program's write
    // lock bars reading the schema too, so a failed step cannot learn
    // whether the table changed: the walk of a table cursor and the post of
    // a query, each with its statement run to the end (no read lock held).
    db->exec("PRAGMA journal_mode=DELETE");
    db->setBusyTimeout(50);
    for (const bool query : {false, true}) {
        SCOPED_TRACE(query ? "post of a query" : "walk of a table cursor");
        QueryCursor queryCursor(db);
        TableCursor tableCursor(db, "t");
        DataSet &ds = openOnT(query, queryCursor, tableCursor);
        ds.first();
        ds.next();
        ds.next();
        ASSERT_TRUE(ds.eof());

        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        QString failure;
        int code = 0;
        try {
            if (query) {
                ds.edit();
                ds.setValue("a", "edited");
                ds.post();
            } else {
                ds.prior();
            }
        } catch (const DbError &e) {
            failure = e.message();
            code = e.code();
        }
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        EXPECT_TRUE(isBusy(code)) << failure.toStdString();
        EXPECT_TRUE(failure.contains("locked")) << failure.toStdString();
        EXPECT_FALSE(failure.contains("has been changed")) << failure.toStdString();
        if (query)
            ds.cancel();
    }
    EXPECT_EQ(db->selectAll("SELECT a FROM t WHERE k = 2").value(0).value(0).toString(), "a2");
}
