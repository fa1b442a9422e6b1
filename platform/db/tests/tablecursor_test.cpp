#include "dbtest.h"

#include <algorithm>
#include <optional>

using namespace dbtest;

namespace {

class TableCursorTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db->createTable(codeTable());
    }

    void addCode(const QString &tab, const QString &arg, int nr, const QString &text)
    {
        db->exec("INSERT INTO codes VALUES (?, ?, ?, ?)", {tab, arg, nr, text});
    }

    void fillCodes()
    {
        addCode("B", "x", 1, "b-x-1");
        addCode("A", "y", 2, "a-y-2");
        addCode("A", "y", 1, "a-y-1");
        addCode("C", "", 1, "c--1");
        addCode("A", "x", 7, "a-x-7");
        addCode("B", "a", 3, "b-a-3");
    }
};

// Rows of a table with a nullable, duplicated secondary key "grp":
// NULL sorts first, then by value, ties by the primary key.
class NullIndexTest : public DbTest {
protected:
    struct Row {
        int id;
        std::optional<int> grp;
    };

    void SetUp() override
    {
        DbTest::SetUp();
        TableDef t;
        t.name = "n";
        t.fields = {field("id", FieldType::Integer, 0, true), field("grp", FieldType::Integer),
                    field("name", FieldType::String, 10)};
        t.indexes = {index("primary", {"id"}, true), index("n_ix1", {"grp"})};
        db->createTable(t);
        for (int id = 1; id <= 30; ++id) {
            Row r{id, id % 4 == 0 ? std::nullopt : std::optional<int>(id % 3)};
            rows.push_back(r);
            db->exec("INSERT INTO n VALUES (?, ?, ?)", {id, r.grp ? QVariant(*r.grp) : QVariant(), QString::number(id)});
        }
        std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
            const int ga = a.grp ? *a.grp : -1000;
            const int gb = b.grp ? *b.grp : -1000;
            return ga != gb ? ga < gb : a.id < b.id;
        });
    }

    QStringList expectedIds() const
    {
        QStringList ids;
        for (const Row &r : rows)
            ids.append(QString::number(r.id));
        return ids;
    }

    std::vector<Row> rows;
};

}  // namespace

TEST_F(TableCursorTest, FlagsOfAnEmptyTable)
{
    TableCursor cursor(db, "codes");
    cursor.open();
    EXPECT_TRUE(cursor.isEmpty());
    cursor.first();
    EXPECT_TRUE(cursor.bof());
    EXPECT_TRUE(cursor.eof());
    EXPECT_EQ(cursor.recNo(), 0);
    cursor.last();
    EXPECT_TRUE(cursor.bof());
    EXPECT_TRUE(cursor.eof());
    cursor.next();
    EXPECT_TRUE(cursor.eof());
    EXPECT_THROW(cursor.value("tab"), DbError);
    EXPECT_THROW(cursor.edit(), DbError);
    EXPECT_FALSE(cursor.findKey({"A"}));
    EXPECT_EQ(cursor.recordCount(), 0);
}

TEST_F(TableCursorTest, FlagsAtBothEnds)
{
    fillCodes();
    TableCursor cursor(db, "codes.db");
    cursor.open();
    cursor.first();
    EXPECT_TRUE(cursor.bof());
    EXPECT_FALSE(cursor.eof());
    EXPECT_EQ(cursor.value("funktion").toString(), "a-x-7");
    cursor.prior();  // on the first row: bof, stays
    EXPECT_TRUE(cursor.bof());
    EXPECT_EQ(cursor.value("funktion").toString(), "a-x-7");
    cursor.next();
    EXPECT_FALSE(cursor.bof());
    EXPECT_FALSE(cursor.eof());
    EXPECT_EQ(cursor.recNo(), 2);

    cursor.last();
    EXPECT_TRUE(cursor.eof());
    EXPECT_FALSE(cursor.bof());
    EXPECT_EQ(cursor.value("funktion").toString(), "c--1");
    EXPECT_EQ(cursor.recNo(), 6);
    cursor.next();  // on the last row: eof, stays
    EXPECT_TRUE(cursor.eof());
    EXPECT_EQ(cursor.value("funktion").toString(), "c--1");
    cursor.prior();
    EXPECT_FALSE(cursor.eof());
    EXPECT_EQ(cursor.value("funktion").toString(), "b-x-1");
    EXPECT_EQ(cursor.recNo(), 5);
}

TEST_F(TableCursorTest, WalksByKeyBothWays)
{
    fillCodes();
    TableCursor cursor(db, "codes");
    cursor.open();
    const QStringList forward = {"a-x-7", "a-y-1", "a-y-2", "b-a-3", "b-x-1", "c--1"};
    EXPECT_EQ(walk(cursor, "funktion"), forward);
    QStringList backward = forward;
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(walk(cursor, "funktion", true), backward);
    EXPECT_EQ(cursor.recordCount(), 6);
    EXPECT_EQ(cursor.value("tab_arg").toString(), "x");
}

TEST_F(TableCursorTest, FindKeyOnLeadingFields)
{
    fillCodes();
    TableCursor cursor(db, "codes");
    cursor.open();
    struct Case {
        QVariantList key;
        const char *found;  // nullptr: not found
    };
    const Case cases[] = {
        {{"A"}, "a-x-7"},           {{"B"}, "b-a-3"},         {{"A", "y"}, "a-y-1"},
        {{"A", "y", 2}, "a-y-2"},   {{"A", "y", "2"}, "a-y-2"}, {{"C", ""}, "c--1"},
        {{"C", QVariant()}, "c--1"}, {{"A ", "x"}, "a-x-7"},  {{"a"}, nullptr},
        {{"A", "z"}, nullptr},      {{"D"}, nullptr},         {{"A", "y", 3}, nullptr},
    };
    cursor.first();
    cursor.next();  // on a-y-1
    for (const Case &c : cases) {
        const QString before = cursor.value("funktion").toString();
        const bool found = cursor.findKey(c.key);
        SCOPED_TRACE(describeValues(c.key).toStdString());
        EXPECT_EQ(found, c.found != nullptr);
        EXPECT_EQ(cursor.value("funktion").toString(), c.found ? QString(c.found) : before);
    }
    // The walk goes on from the row found, or from the row kept.
    ASSERT_TRUE(cursor.findKey({"A", "y"}));
    EXPECT_EQ(cursor.recNo(), 2);
    cursor.next();
    EXPECT_EQ(cursor.value("funktion").toString(), "a-y-2");
    EXPECT_FALSE(cursor.findKey({"Z"}));
    cursor.next();
    EXPECT_EQ(cursor.value("funktion").toString(), "b-a-3");
    cursor.prior();
    cursor.prior();
    EXPECT_EQ(cursor.value("funktion").toString(), "a-y-1");

    EXPECT_THROW(cursor.findKey({}), DbError);
    EXPECT_THROW(cursor.findKey({"A", "x", 1, 2}), DbError);
    EXPECT_THROW(cursor.findKey({"A", "x", "one"}), DbError);
}

TEST_F(TableCursorTest, FindNearest)
{
    fillCodes();
    TableCursor cursor(db, "codes");
    cursor.open();
    struct Case {
        QVariantList key;
        const char *row;
        bool eof;
    };
    const Case cases[] = {
        {{"A"}, "a-x-7", false},    {{"A", "xx"}, "a-y-1", false}, {{"Aa"}, "b-a-3", false},
        {{"B", "b"}, "b-x-1", false}, {{"0"}, "a-x-7", false},     {{"Z"}, "c--1", true},
    };
    for (const Case &c : cases) {
        cursor.findNearest(c.key);
        EXPECT_EQ(cursor.value("funktion").toString(), c.row) << describeValues(c.key).toStdString();
        EXPECT_EQ(cursor.eof(), c.eof);
    }
    cursor.findNearest({"A", "xx"});
    cursor.next();
    EXPECT_EQ(cursor.value("funktion").toString(), "a-y-2");
}

TEST_F(TableCursorTest, RowsWrittenMeanwhileAreSeen)
{
    fillCodes();
    TableCursor cursor(db, "codes");
    cursor.open();
    cursor.first();  // a-x-7
    addCode("A", "xa", 1, "a-xa-1");  // right after the current row
    db->exec("DELETE FROM codes WHERE funktion = 'a-y-1'");
    cursor.next();
    EXPECT_EQ(cursor.value("funktion").toString(), "a-xa-1");
    cursor.next();
    EXPECT_EQ(cursor.value("funktion").toString(), "a-y-2");

    // Another cursor on the same connection writes.
    TableCursor other(db, "codes");
    other.open();
    insertCode(other, "A", "z", 1);
    cursor.next();
    EXPECT_EQ(cursor.value("funktion").toString(), "");
    EXPECT_EQ(cursor.value("tab_arg").toString(), "z");
}

TEST_F(TableCursorTest, EditPostsByTheKeyAsRead)
{
    fillCodes();
    TableCursor cursor(db, "codes");
    cursor.open();
    ASSERT_TRUE(cursor.findKey({"B", "a", 3}));
    cursor.edit();
    cursor.setValue("funktion", "changed  ");
    EXPECT_EQ(cursor.value("funktion").toString(), "changed");
    cursor.post();
    EXPECT_EQ(cursor.state(), DataSet::State::Browse);
    EXPECT_EQ(cursor.value("funktion").toString(), "changed");
    EXPECT_EQ(db->selectAll("SELECT funktion FROM codes WHERE tab='B' AND tab_arg='a'")[0][0].toString(), "changed");

    // A changed key moves the row; the walk goes on from its new place.
    cursor.edit();
    cursor.setValue("tab", "A");
    cursor.setValue("tab_arg", "a");
    cursor.post();
    EXPECT_EQ(cursor.value("tab").toString(), "A");
    cursor.next();
    EXPECT_EQ(cursor.value("funktion").toString(), "a-x-7");
    EXPECT_EQ(db->selectAll("SELECT count(*) FROM codes WHERE tab='B' AND tab_arg='a'")[0][0].toInt(), 0);

    // Cancel leaves the row as it was.
    cursor.edit();
    cursor.setValue("funktion", "never");
    cursor.cancel();
    EXPECT_EQ(cursor.value("funktion").toString(), "a-x-7");
}

TEST_F(TableCursorTest, KeyViolationNamesTableAndKey)
{
    fillCodes();
    TableCursor cursor(db, "codes");
    cursor.open();
    cursor.insert();
    cursor.setValue("tab", "A");
    cursor.setValue("tab_arg", "y");
    cursor.setValue("lfdnr", 2);
    try {
        cursor.post();
        FAIL() << "posted a duplicate key";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), "Key violation in table codes: A, y, 2");
    }
    EXPECT_EQ(cursor.state(), DataSet::State::Insert);  // can be corrected
    cursor.setValue("lfdnr", 3);
    cursor.post();
    EXPECT_EQ(cursor.recordCount(), 7);

    ASSERT_TRUE(cursor.findKey({"C"}));
    cursor.edit();
    cursor.setValue("tab", "A");
    cursor.setValue("tab_arg", "x");
    cursor.setValue("lfdnr", 7);
    EXPECT_THROW(cursor.post(), DbError);
    cursor.cancel();
    EXPECT_EQ(cursor.value("funktion").toString(), "c--1");
}

TEST_F(TableCursorTest, UniqueSecondaryIndexViolation)
{
    db->exec("CREATE UNIQUE INDEX codes_ix1 ON codes (funktion)");
    db->invalidateCatalogue();
    fillCodes();
    TableCursor cursor(db, "codes");
    cursor.open();
    cursor.insert();
    cursor.setValue("tab", "Q");
    cursor.setValue("lfdnr", 1);
    cursor.setValue("funktion", "a-y-2");
    try {
        cursor.post();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), "Key violation in table codes: a-y-2");
    }
}

TEST_F(TableCursorTest, RemoveMakesTheNextRowCurrent)
{
    fillCodes();
    TableCursor cursor(db, "codes");
    cursor.open();
    ASSERT_TRUE(cursor.findKey({"A", "y", 2}));
    cursor.remove();
    EXPECT_EQ(cursor.value("funktion").toString(), "b-a-3");
    EXPECT_FALSE(cursor.eof());
    cursor.last();
    cursor.remove();  // the last row: the prior one becomes current
    EXPECT_EQ(cursor.value("funktion").toString(), "b-x-1");
    EXPECT_TRUE(cursor.eof());
    cursor.prior();
    EXPECT_EQ(cursor.value("funktion").toString(), "b-a-3");
    EXPECT_EQ(walk(cursor, "funktion"), QStringList({"a-x-7", "a-y-1", "b-a-3", "b-x-1"}));
    for (int i = 0; i < 4; ++i) {
        cursor.first();
        cursor.remove();
    }
    EXPECT_TRUE(cursor.isEmpty());
    EXPECT_TRUE(cursor.bof());
    EXPECT_TRUE(cursor.eof());
    EXPECT_THROW(cursor.remove(), DbError);
}

TEST_F(TableCursorTest, NavigationPostsAChangedRow)
{
    fillCodes();
    TableCursor cursor(db, "codes");
    cursor.open();
    cursor.first();
    cursor.edit();
    cursor.setValue("funktion", "posted by next");
    cursor.next();
    EXPECT_EQ(cursor.state(), DataSet::State::Browse);
    EXPECT_EQ(cursor.value("funktion").toString(), "a-y-1");
    EXPECT_EQ(db->selectAll("SELECT funktion FROM codes WHERE lfdnr = 7")[0][0].toString(), "posted by next");
}

TEST_F(TableCursorTest, RecNoCountsRowsBeforeAfterASeek)
{
    for (int i = 0; i < 50; ++i)
        addCode(i % 2 ? "A" : "B", QString::number(i % 5), i, QString::number(i));
    TableCursor cursor(db, "codes");
    cursor.open();
    QStringList keys;
    for (cursor.first(); !cursor.eof(); cursor.next())
        keys.append(cursor.value("tab").toString() + "|" + cursor.value("tab_arg").toString() + "|" +
                    cursor.value("lfdnr").toString());
    for (int pos : {1, 7, 25, 50}) {
        const QStringList key = keys[pos - 1].split('|');
        ASSERT_TRUE(cursor.findKey({key[0], key[1], key[2]}));
        EXPECT_EQ(cursor.recNo(), pos);
        cursor.next();
        EXPECT_EQ(cursor.recNo(), std::min(pos + 1, 50));
    }
    cursor.last();
    EXPECT_EQ(cursor.recNo(), 50);
}

TEST_F(NullIndexTest, SecondaryIndexWithNullsAndDuplicatesBothWays)
{
    TableCursor cursor(db, "n");
    cursor.setIndex(1);
    cursor.open();
    const QStringList expected = expectedIds();
    EXPECT_EQ(walk(cursor, "id"), expected);
    QStringList backward = expected;
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(walk(cursor, "id", true), backward);
}

TEST_F(NullIndexTest, DirectionChangesAgreeWithTheOrder)
{
    TableCursor cursor(db, "n");
    cursor.open();
    cursor.setIndex(1);
    const QStringList expected = expectedIds();
    const int n = int(expected.size());
    // A walk that turns often, also across the NULL group and the ends.
    const char moves[] = "nnnnpnnpppnnnnnnnnppnpnnnnnnnnnnnnnnnnnnnpppppppppppppppppppppppppppppppppnnnnlpppfnn";
    int pos = -1;
    for (const char m : moves) {
        switch (m) {
        case 'n':
            if (pos < 0) {
                cursor.first();
                pos = 0;
            } else {
                cursor.next();
                pos = std::min(pos + 1, n - 1);
            }
            break;
        case 'p':
            cursor.prior();
            pos = std::max(pos - 1, 0);
            break;
        case 'l':
            cursor.last();
            pos = n - 1;
            break;
        case 'f':
            cursor.first();
            pos = 0;
            break;
        }
        ASSERT_EQ(cursor.value("id").toString(), expected[pos]) << "move " << m << " to " << pos;
        EXPECT_EQ(cursor.recNo(), pos + 1);
    }
}

TEST_F(NullIndexTest, FindKeyAndNearestOnANullableIndex)
{
    TableCursor cursor(db, "n");
    cursor.open();
    cursor.setIndex(1);
    ASSERT_TRUE(cursor.findKey({QVariant()}));
    EXPECT_EQ(cursor.value("id").toInt(), 4);  // the first NULL
    ASSERT_TRUE(cursor.findKey({1}));
    EXPECT_EQ(cursor.value("id").toInt(), 1);
    cursor.prior();
    EXPECT_EQ(cursor.value("grp").toString(), "0");
    cursor.findNearest({QVariant()});
    EXPECT_EQ(cursor.value("id").toInt(), 4);
    cursor.findNearest({-5});
    EXPECT_TRUE(cursor.value("grp").isValid());
    EXPECT_EQ(cursor.value("grp").toInt(), 0);
    EXPECT_FALSE(cursor.findKey({7}));
    EXPECT_THROW(cursor.setIndex(2), DbError);
}

TEST_F(NullIndexTest, SeeksUseTheIndexWithoutSorting)
{
    // Every statement the cursor runs must be served by an index in order:
    // no temporary sort, which would read the whole table first.
    QStringList statements;
    sqlite3_trace_v2(
        db->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *context, void *p, void *) {
            auto *list = static_cast<QStringList *>(context);
            const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(p)));
            if (!list->contains(sql))
                list->append(sql);
            return 0;
        },
        &statements);
    TableCursor cursor(db, "n");
    cursor.open();
    for (int index : {0, 1}) {
        cursor.setIndex(index);
        walk(cursor, "id");
        walk(cursor, "id", true);
        cursor.findKey({1});
        cursor.next();
        cursor.prior();
        cursor.findNearest({QVariant()});
        cursor.prior();
        cursor.next();
    }
    sqlite3_trace_v2(db->handle(), 0, nullptr, nullptr);
    int ordered = 0;
    for (const QString &sql : std::as_const(statements)) {
        if (!sql.contains("ORDER BY") || !sql.contains("FROM \"n\""))
            continue;
        ++ordered;
        QString plan;
        for (const QVariantList &row : db->selectAll("EXPLAIN QUERY PLAN " + sql))
            plan += row.last().toString() + "; ";
        EXPECT_FALSE(plan.contains("TEMP B-TREE")) << sql.toStdString() << " -> " << plan.toStdString();
        if (sql.contains("WHERE")) {
            EXPECT_TRUE(plan.contains("SEARCH")) << sql.toStdString() << " -> " << plan.toStdString();
        }
    }
    EXPECT_GT(ordered, 6);
}

TEST_F(DbTest, TablesWithoutKeyWalkByRowid)
{
    db->exec("CREATE TABLE plain (a VARCHAR(10), b INTEGER)");
    db->exec("CREATE INDEX plain_ix1 ON plain (b)");
    for (int i = 0; i < 5; ++i)
        db->exec("INSERT INTO plain VALUES (?, ?)", {QString("r%1").arg(i), 10 - i % 2});
    TableCursor cursor(db, "plain");
    cursor.open();
    EXPECT_EQ(walk(cursor, "a"), QStringList({"r0", "r1", "r2", "r3", "r4"}));
    cursor.setIndex(1);
    EXPECT_EQ(walk(cursor, "a"), QStringList({"r1", "r3", "r0", "r2", "r4"}));
    ASSERT_TRUE(cursor.findKey({10}));
    cursor.edit();
    cursor.setValue("a", "edited");
    cursor.post();
    EXPECT_EQ(db->selectAll("SELECT a FROM plain WHERE rowid = 1")[0][0].toString(), "edited");
    cursor.remove();
    EXPECT_EQ(cursor.value("a").toString(), "r2");
    cursor.insert();
    cursor.setValue("a", "new");
    cursor.post();
    EXPECT_EQ(cursor.value("a").toString(), "new");
    EXPECT_EQ(cursor.recordCount(), 5);
}

TEST_F(DbTest, AutoIncFieldsAreNumberedOnInsert)
{
    TableDef t;
    t.name = "log";
    t.fields = {field("id", FieldType::AutoInc), field("text", FieldType::Memo)};
    t.indexes = {index("primary", {"id"}, true)};
    db->createTable(t);
    TableCursor cursor(db, "log");
    cursor.open();
    for (const char *text : {"one", "two"}) {
        cursor.insert();
        cursor.setValue("text", text);
        cursor.post();
    }
    EXPECT_EQ(cursor.value("id").toLongLong(), 2);
    EXPECT_EQ(walk(cursor, "text"), QStringList({"one", "two"}));
}

TEST_F(TableCursorTest, ChangingTheIndexKeepsTheRow)
{
    db->exec("CREATE INDEX codes_ix1 ON codes (funktion)");
    db->invalidateCatalogue();
    fillCodes();
    TableCursor cursor(db, "codes");
    cursor.open();
    ASSERT_TRUE(cursor.findKey({"B", "a", 3}));
    cursor.setIndex(1);
    EXPECT_EQ(cursor.index(), 1);
    EXPECT_EQ(cursor.value("funktion").toString(), "b-a-3");
    cursor.next();
    EXPECT_EQ(cursor.value("funktion").toString(), "b-x-1");
    cursor.prior();
    cursor.prior();
    EXPECT_EQ(cursor.value("funktion").toString(), "a-y-2");
    EXPECT_EQ(cursor.recNo(), 3);
    ASSERT_TRUE(cursor.findKey({"a-x-7"}));
    cursor.setIndex(0);
    cursor.next();
    EXPECT_EQ(cursor.value("funktion").toString(), "a-y-1");
}

TEST_F(TableCursorTest, AnEditThatChangesNothingWritesNothing)
{
    fillCodes();
    TableCursor cursor(db, "codes");
    cursor.open();
    ASSERT_TRUE(cursor.findKey({"B", "a", 3}));
    const QVariant before = cursor.value("funktion");
    const sqlite3_int64 changes = sqlite3_total_changes64(db->handle());
    const ChangeStamp stamp = db->changeStamp();
    cursor.edit();
    cursor.setValue("tab", "B");
    cursor.setValue("funktion", before);
    cursor.post();
    EXPECT_EQ(cursor.state(), DataSet::State::Browse);
    EXPECT_EQ(sqlite3_total_changes64(db->handle()), changes);
    EXPECT_EQ(db->changeStamp(), stamp);
    EXPECT_EQ(cursor.value("funktion"), before);

    // One field of two changed: the row is written.
    cursor.edit();
    cursor.setValue("tab", "B");
    cursor.setValue("funktion", "other");
    cursor.post();
    EXPECT_EQ(sqlite3_total_changes64(db->handle()), changes + 1);
    EXPECT_EQ(db->selectAll("SELECT funktion FROM codes WHERE tab='B' AND tab_arg='a'")[0][0].toString(), "other");
}

// In tables of the default collation a find whose key no row holds costs
// only the walk's own statements, on keys of every kind, while keys cut of
// their trailing blanks and rows that differ only in case behave as before.
TEST_F(DbTest, AFindThatMissesInABinaryTableRunsOnlyTheWalk)
{
    db->exec("CREATE TABLE kinds (name VARCHAR(20), day DATE, amount FLOAT, n INTEGER, PRIMARY KEY (name, day))");
    db->exec("CREATE INDEX kinds_ix1 ON kinds (amount)");
    db->exec("CREATE INDEX kinds_ix2 ON kinds (n)");
    db->exec("INSERT INTO kinds VALUES ('Anna', '2024-01-05', 2.5, 7), ('Bert', '2024-02-01', 3.5, 9)");
    db->invalidateCatalogue();
    struct Case {
        int index;
        QVariantList key;
        bool found;
    };
    const Case cases[] = {
        {0, {QStringLiteral("Anna"), QDate(2024, 1, 5)}, true},
        {0, {QStringLiteral("Anna   ")}, true},
        {0, {QStringLiteral("Anna"), QDate(2024, 1, 6)}, false},
        {0, {QStringLiteral("Ann")}, false},
        {0, {QStringLiteral("Anna x")}, false},
        {1, {2.5}, true},
        {1, {2.25}, false},
        {2, {7}, true},
        {2, {8}, false},
    };
    QStringList others;
    TableCursor cursor(db, "kinds");
    cursor.open();
    for (const Case &k : cases) {
        SCOPED_TRACE(k.index);
        SCOPED_TRACE(k.key.first().toString().toStdString());
        cursor.setIndex(k.index);
        cursor.last();
        sqlite3_trace_v2(
            db->handle(), SQLITE_TRACE_STMT,
            [](unsigned, void *context, void *p, void *) {
                const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(p)));
                if (!sql.contains("ORDER BY"))
                    static_cast<QStringList *>(context)->append(sql);
                return 0;
            },
            &others);
        EXPECT_EQ(cursor.findKey(k.key), k.found);
        sqlite3_trace_v2(db->handle(), 0, nullptr, nullptr);
        EXPECT_EQ(cursor.value("name").toString(), k.found ? "Anna" : "Bert");
        EXPECT_EQ(others, QStringList());
        others.clear();
    }
    cursor.setIndex(0);
    EXPECT_FALSE(cursor.findKey({QStringLiteral("ANNA")}));
    EXPECT_FALSE(cursor.findKey({QStringLiteral("anna")}));
    EXPECT_EQ(cursor.value("name").toString(), "Bert");
}
