// Tables made by other programs in the same database files: the catalogue
// learns their fields and keys, and the cursors show and write the rows and
// values as they are stored.

#include "dbtest.h"

#include <cmath>

using namespace dbtest;

namespace {

class ForeignTableTest : public DbTest {
protected:
    void make(const char *sql)
    {
        char *error = nullptr;
        ASSERT_EQ(sqlite3_exec(db->handle(), sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        db->invalidateCatalogue();
    }
};

}  // namespace

// "INT PRIMARY KEY" (unlike "INTEGER PRIMARY KEY") is a key beside the
// rowid: changing it must leave the cursor on the row it changed.
TEST_F(ForeignTableTest, AnIntPrimaryKeyIsNotTheRowid)
{
    make("CREATE TABLE ik (id INT PRIMARY KEY, name TEXT);"
         "INSERT INTO ik (rowid, id, name) VALUES (1, 5, 'five');"
         "INSERT INTO ik (rowid, id, name) VALUES (2, 7, 'seven');"
         "INSERT INTO ik (rowid, id, name) VALUES (9, 1, 'one');");
    EXPECT_EQ(db->table("ik").fields.at(0).type, FieldType::Integer);

    TableCursor c(db, "ik");
    c.open();
    c.first();
    ASSERT_EQ(c.value("name").toString(), "one");
    c.edit();
    c.setValue("id", 2);
    c.post();
    EXPECT_EQ(c.value("id").toLongLong(), 2);
    EXPECT_EQ(c.value("name").toString(), "one");
    c.next();
    EXPECT_EQ(c.value("name").toString(), "five");

    const auto stored = db->selectAll("SELECT rowid, id FROM ik WHERE name = 'one'");
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.at(0).at(0).toLongLong(), 9);
    EXPECT_EQ(stored.at(0).at(1).toLongLong(), 2);
}

TEST_F(ForeignTableTest, IntegerPrimaryKeyStaysTheRowid)
{
    make("CREATE TABLE ai (id INTEGER PRIMARY KEY, name TEXT);");
    EXPECT_EQ(db->table("ai").fields.at(0).type, FieldType::AutoInc);
}

// Values another program stored in a column of another declared type read
// as they are stored, not as NULL, a cut number or a number that lost
// digits; blank text stays no value.
TEST_F(ForeignTableTest, ValuesOfAnotherTypeReadAsStored)
{
    make("CREATE TABLE odd (id INTEGER PRIMARY KEY, n INTEGER, d DOUBLE, m DECIMAL(10,2), b BOOLEAN, t DATETIME);"
         "INSERT INTO odd VALUES (1, 1e300, 1.5, 9007199254740993, 'yes', 'next week');"
         "INSERT INTO odd VALUES (2, 'abc', 'n/a', 'x', 'false', 1700000000);"
         "INSERT INTO odd VALUES (3, 1.5, -0.0, 12.5, 'TRUE', '2024-01-05T10:30:00');"
         "INSERT INTO odd VALUES (4, 9007199254740993, 3, -9007199254740993, 0, NULL);"
         "INSERT INTO odd VALUES (5, '', ' ', '', '', ' ');");
    struct Expected {
        QVariant n, d, m, b, t;
    };
    const QList<Expected> expected = {
        {1e300, 1.5, qint64(9007199254740993LL), QString("yes"), QString("next week")},
        {QString("abc"), QString("n/a"), QString("x"), false, qint64(1700000000)},
        {1.5, 0.0, 12.5, true, QDateTime(QDate(2024, 1, 5), QTime(10, 30))},
        {qint64(9007199254740993LL), 3.0, qint64(-9007199254740993LL), false, QVariant()},
        // Blank text is no value in a typed field (a blank Boolean is false).
        {QVariant(), QVariant(), QVariant(), false, QVariant()},
    };
    TableCursor c(db, "odd");
    c.open();
    c.first();
    for (const Expected &e : expected) {
        SCOPED_TRACE(c.value("id").toLongLong());
        const QList<QPair<const char *, QVariant>> fields = {{"n", e.n}, {"d", e.d}, {"m", e.m}, {"b", e.b}, {"t", e.t}};
        for (const auto &[name, want] : fields) {
            const QVariant got = c.value(name);
            EXPECT_EQ(got.metaType(), want.metaType()) << name;
            EXPECT_EQ(got, want) << name;
        }
        c.next();
    }
    EXPECT_TRUE(c.eof());
}

// A row whose other fields hold such values is changed in the field set
// only; the others keep their stored values.
TEST_F(ForeignTableTest, WritingOneFieldKeepsTheOddValuesOfTheOthers)
{
    make("CREATE TABLE odd (id INTEGER PRIMARY KEY, n INTEGER, big DECIMAL(20,0), name VARCHAR(5));"
         "INSERT INTO odd VALUES (1, 'abc', 9007199254740993, 'longer than five');");
    TableCursor c(db, "odd");
    c.open();
    c.first();
    EXPECT_EQ(c.value("name").toString(), "longer than five");
    c.edit();
    c.setValue("big", c.value("big"));
    c.setValue("n", c.value("n").toString() == "abc" ? QVariant(4) : QVariant());
    c.post();
    const auto stored = db->selectAll("SELECT n, big, typeof(big), name FROM odd");
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.at(0).at(0).toLongLong(), 4);
    EXPECT_EQ(stored.at(0).at(1).toLongLong(), 9007199254740993LL);
    EXPECT_EQ(stored.at(0).at(2).toString(), "integer");
    EXPECT_EQ(stored.at(0).at(3).toString(), "longer than five");
}

// A table of 200 columns under a name of 128 characters, with a view on it
// that is no table of the catalogue.
TEST_F(ForeignTableTest, AWideTableWithALongNameIsWrittenAndAViewIsNoTable)
{
    const QString name = QString(122, QLatin1Char('w')) + QStringLiteral(" \"[x]\"");
    ASSERT_EQ(name.size(), 128);
    QStringList columns{QStringLiteral("\"id\" INTEGER PRIMARY KEY")};
    for (int i = 1; i < 200; ++i)
        columns.append(QStringLiteral("\"c %1\" VARCHAR(10)").arg(i));
    const QString quoted = QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    db->exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted, columns.join(QStringLiteral(", "))));
    db->exec(QStringLiteral("CREATE VIEW \"wide view\" AS SELECT * FROM %1").arg(quoted));
    db->invalidateCatalogue();

    TableCursor c(db, name);
    c.open();
    ASSERT_EQ(c.fields().size(), 200);
    c.insert();
    c.setValue(QStringLiteral("c 199"), QStringLiteral("last"));
    c.post();
    c.edit();
    c.setValue(QStringLiteral("c 1"), QStringLiteral("first"));
    c.post();
    const auto stored = db->selectAll(QStringLiteral("SELECT \"c 1\", \"c 199\" FROM %1").arg(quoted));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.at(0).at(0).toString(), "first");
    EXPECT_EQ(stored.at(0).at(1).toString(), "last");

    EXPECT_FALSE(db->tableExists(QStringLiteral("wide view")));
    try {
        TableCursor view(db, QStringLiteral("wide view"));
        FAIL() << "a view opened as a table";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), "Table does not exist: wide view");
    }
}

// SQLite tells names apart by case beyond ASCII ("Äpfel" and "äpfel" are two
// tables); the catalogue does too.
TEST_F(ForeignTableTest, TablesWhoseNamesDifferInTheCaseOfAnUmlautAreTwo)
{
    make("CREATE TABLE \"Äpfel\" (id INTEGER PRIMARY KEY, gross TEXT);"
         "CREATE TABLE \"äpfel\" (nr INTEGER PRIMARY KEY, klein TEXT, mehr TEXT);"
         "INSERT INTO \"Äpfel\" VALUES (1, 'G');"
         "INSERT INTO \"äpfel\" VALUES (1, 'k', 'm');");
    EXPECT_EQ(db->table(QStringLiteral("Äpfel")).fields.size(), 2);
    EXPECT_EQ(db->table(QStringLiteral("äpfel")).fields.size(), 3);
    EXPECT_EQ(db->table(QStringLiteral("äpfel")).name, QStringLiteral("äpfel"));

    TableCursor small(db, QStringLiteral("äpfel"));
    small.open();
    small.first();
    EXPECT_EQ(small.value(1).toString(), "k");
    small.edit();
    small.setValue(1, QStringLiteral("changed"));
    small.post();
    EXPECT_EQ(db->selectAll(QStringLiteral("SELECT klein FROM \"äpfel\"")).value(0).value(0).toString(), "changed");
    EXPECT_EQ(db->selectAll(QStringLiteral("SELECT gross FROM \"Äpfel\"")).value(0).value(0).toString(), "G");
}

// A name holding "%1" is a name like any other: its numbered index is found.
TEST_F(ForeignTableTest, ANameWithAPercentSignKeepsItsNumberedIndex)
{
    make("CREATE TABLE \"p%1q\" (id INTEGER PRIMARY KEY, g INTEGER);"
         "CREATE INDEX \"p%1q_ix1\" ON \"p%1q\" (g);"
         "INSERT INTO \"p%1q\" VALUES (1, 20), (2, 10);");
    TableCursor c(db, QStringLiteral("p%1q"));
    c.open();
    c.setIndex(1);
    c.first();
    EXPECT_EQ(c.value("id").toLongLong(), 2);
}

// Field names too differ by case beyond ASCII ("Äx" and "äx" are two
// columns); a name asked for in another ASCII case finds the one SQLite
// takes for it.
TEST_F(ForeignTableTest, FieldsWhoseNamesDifferInTheCaseOfAnUmlautAreTwo)
{
    make("CREATE TABLE umlaut (id INTEGER PRIMARY KEY, \"Äx\" TEXT, \"äx\" TEXT, \"Öl\" TEXT);"
         "INSERT INTO umlaut VALUES (1, 'big', 'small', 'oil');");
    const TableDef &def = db->table(QStringLiteral("umlaut"));
    EXPECT_EQ(def.fieldIndex(QStringLiteral("äX")), 2);
    EXPECT_EQ(def.fieldIndex(QStringLiteral("ÄX")), 1);
    EXPECT_EQ(def.fieldIndex(QStringLiteral("ÖX")), -1);
    // A name that differs from the only field of its letters in another case
    // beyond ASCII still finds it.
    EXPECT_EQ(def.fieldIndex(QStringLiteral("öL")), 3);

    TableCursor c(db, QStringLiteral("umlaut"));
    c.open();
    c.first();
    EXPECT_EQ(c.value(QStringLiteral("äX")).toString(), "small");
    c.edit();
    c.setValue(QStringLiteral("äX"), QStringLiteral("changed"));
    c.post();
    const auto stored = db->selectAll(QStringLiteral("SELECT \"Äx\", \"äx\" FROM umlaut"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.at(0).at(0).toString(), "big");
    EXPECT_EQ(stored.at(0).at(1).toString(), "changed");
}

// SQLite takes a single INTEGER key for the rowid unless the column itself
// is declared DESC; a DESC in the table's key clause leaves it the rowid.
TEST_F(ForeignTableTest, OnlyAnIntegerKeyThatSQLiteTakesForTheRowidIsAutoInc)
{
    struct Case {
        const char *sql;
        FieldType type;
    };
    const Case cases[] = {
        {"CREATE TABLE k (id INTEGER PRIMARY KEY DESC, name TEXT)", FieldType::Integer},
        {"CREATE TABLE k (id INTEGER, name TEXT, PRIMARY KEY (id DESC))", FieldType::AutoInc},
        {"CREATE TABLE k (id INTEGER PRIMARY KEY, name TEXT UNIQUE)", FieldType::AutoInc},
        {"CREATE TABLE k (id BIGINT PRIMARY KEY, name TEXT)", FieldType::LargeInt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        db->exec(QStringLiteral("DROP TABLE IF EXISTS k"));
        make(c.sql);
        EXPECT_EQ(db->table("k").fields.at(0).type, c.type);
        db->exec("INSERT INTO k (rowid, id, name) VALUES (4, 4, 'four')");
        TableCursor cursor(db, "k");
        cursor.open();
        cursor.first();
        cursor.edit();
        cursor.setValue("id", 8);
        cursor.post();
        EXPECT_EQ(cursor.value("id").toLongLong(), 8);
        EXPECT_EQ(cursor.value("name").toString(), "four");
    }
}

// A column declared COLLATE NOCASE holds "A" and "a" equal, and its walk
// puts either first: a find of one lands on the first of them, in every
// table form, and a find of a key no row holds still finds nothing.
TEST_F(ForeignTableTest, AFindInAColumnWithoutCaseFindsTheFirstRowEqualToTheKey)
{
    struct Case {
        const char *sql;
        int index;
    };
    const Case cases[] = {
        {"CREATE TABLE nc (c TEXT COLLATE NOCASE, n INTEGER);"
         "CREATE INDEX nc_ix1 ON nc (c);",
         1},
        {"CREATE TABLE nc (c VARCHAR(10) COLLATE NOCASE, n INTEGER, PRIMARY KEY (c, n)) WITHOUT ROWID;", 0},
        {"CREATE TABLE nc (n INTEGER PRIMARY KEY, c VARCHAR(10) COLLATE NOCASE);"
         "CREATE INDEX nc_ix1 ON nc (c);",
         1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.sql);
        make(k.sql);
        make("INSERT INTO nc (c, n) VALUES ('A', 1), ('a', 2), ('b', 3);");
        TableCursor c(db, "nc");
        c.open();
        c.setIndex(k.index);
        for (const char *wanted : {"a", "A"}) {
            ASSERT_TRUE(c.findKey({QString::fromLatin1(wanted)})) << wanted;
            EXPECT_EQ(c.value("n").toLongLong(), 1);
        }
        c.next();
        EXPECT_EQ(c.value("n").toLongLong(), 2);
        EXPECT_FALSE(c.findKey({QStringLiteral("c")}));
        EXPECT_EQ(c.value("n").toLongLong(), 2);
        c.close();
        make("DROP TABLE nc;");
    }
}

// Keys that differ from the rows' texts by case or by trailing blanks: a
// find lands on a row where the column's collation holds them equal, and
// NOCASE folds ASCII case only, so "äpfel" is not "Äpfel" there.
TEST_F(ForeignTableTest, AFindByACollatedKeyFindsWhatTheCollationHoldsEqual)
{
    struct Case {
        const char *collation;
        const char *key;
        int found;  // the row's n, 0 for none
    };
    const Case cases[] = {
        {"NOCASE", "äPFEL", 3}, {"NOCASE", "Äpfel", 0}, {"RTRIM", "äpfel", 2},
        {"RTRIM", "ÄPFEL", 0},  {"BINARY", "äPFEL", 0}, {"BINARY", "äpfel", 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.collation) + " " + k.key);
        make(QStringLiteral("CREATE TABLE co (c TEXT COLLATE %1, n INTEGER); CREATE INDEX co_ix1 ON co (c);"
                            "INSERT INTO co VALUES ('zz', 1), ('äpfel  ', 2), ('äpfeL', 3), ('b', 4);")
                 .arg(QLatin1String(k.collation))
                 .toUtf8()
                 .constData());
        TableCursor c(db, "co");
        c.open();
        c.setIndex(1);
        EXPECT_EQ(c.findKey({QString::fromUtf8(k.key)}), k.found != 0);
        if (k.found) {
            EXPECT_EQ(c.value("n").toLongLong(), k.found);
        }
        c.close();
        make("DROP TABLE co;");
    }
}

// A whole number beyond 2^53 set into a floating-point key: a DOUBLE column
// stores it rounded, a DECIMAL one as it is. Inserted and changed through a
// table and through a query, each post finds the row it wrote again.
TEST_F(ForeignTableTest, AWholeNumberBeyondADoubleInAFloatingPointKeyIsWritten)
{
    const qint64 big = 9007199254740993LL;
    for (const char *type : {"DOUBLE", "DECIMAL(20,0)"}) {
        SCOPED_TRACE(type);
        db->exec(QStringLiteral("DROP TABLE IF EXISTS fk"));
        db->exec(QStringLiteral("CREATE TABLE fk (k %1 NOT NULL, name TEXT, PRIMARY KEY (k)) WITHOUT ROWID")
                     .arg(QLatin1String(type)));
        db->invalidateCatalogue();
        {
            TableCursor c(db, "fk");
            c.open();
            c.insert();
            c.setValue("k", big);
            c.setValue("name", "table");
            EXPECT_NO_THROW(c.post());
            EXPECT_EQ(c.value("name").toString(), "table");
            c.edit();
            c.setValue("k", big + 2);
            EXPECT_NO_THROW(c.post());
            EXPECT_EQ(c.value("name").toString(), "table");
        }
        {
            QueryCursor q(db);
            q.setSql("SELECT k, name FROM fk");
            q.open();
            q.insert();
            q.setValue("k", -big);
            q.setValue("name", "query");
            EXPECT_NO_THROW(q.post());
            EXPECT_EQ(q.value("name").toString(), "query");
            q.edit();
            q.setValue("k", -big - 2);
            EXPECT_NO_THROW(q.post());
            EXPECT_EQ(q.value("name").toString(), "query");
        }
        EXPECT_EQ(db->selectAll("SELECT name FROM fk ORDER BY k").size(), 2);
    }
}

// A table that ignores an insert (its key declared ON CONFLICT IGNORE, or a
// trigger's RAISE(IGNORE)) writes no row: the post says so instead of
// taking the row already there under that key (a floating-point key that
// rounds to it, or the rowid of the insert before) for the new one.
TEST_F(ForeignTableTest, AnInsertTheTableIgnoresIsNotTakenForWritten)
{
    struct Case {
        const char *ddl;
        const char *existing;
        QVariant key;
    } const cases[] = {
        {"CREATE TABLE ig (k DOUBLE NOT NULL, name TEXT, PRIMARY KEY (k) ON CONFLICT IGNORE) WITHOUT ROWID",
         "INSERT INTO ig VALUES (9007199254740992.0, 'other')", QVariant(qint64(9007199254740993LL))},
        {"CREATE TABLE ig (k TEXT PRIMARY KEY ON CONFLICT IGNORE, name TEXT)",
         "INSERT INTO ig VALUES ('a', 'other'); INSERT INTO ig VALUES ('z', 'last')", QVariant(QStringLiteral("a"))},
        {"CREATE TABLE ig (k TEXT PRIMARY KEY, name TEXT);"
         "CREATE TRIGGER quiet BEFORE INSERT ON ig WHEN new.k = 'b' BEGIN SELECT RAISE(IGNORE); END",
         "INSERT INTO ig VALUES ('a', 'other')", QVariant(QStringLiteral("b"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ddl);
        db->exec(QStringLiteral("DROP TABLE IF EXISTS ig"));
        make(c.ddl);
        make(c.existing);
        const auto before = db->selectAll("SELECT k, name FROM ig ORDER BY k");
        {
            TableCursor t(db, "ig");
            t.open();
            t.insert();
            t.setValue("k", c.key);
            t.setValue("name", "table");
            EXPECT_THROW(t.post(), DbError);
        }
        {
            QueryCursor q(db);
            q.setSql("SELECT k, name FROM ig");
            q.open();
            q.insert();
            q.setValue("k", c.key);
            q.setValue("name", "query");
            EXPECT_THROW(q.post(), DbError);
        }
        EXPECT_EQ(db->selectAll("SELECT k, name FROM ig ORDER BY k"), before);
    }
}
