#include "dbtest.h"
#include "platform/db/internal.h"

using namespace dbtest;

namespace {

class CatalogueTest : public DbTest {};

}  // namespace

TEST(DeclaredTypes, ParseToFieldTypesAndSizes)
{
    struct Case {
        const char *declared;
        FieldType type;
        int size;
    };
    const Case cases[] = {
        {"VARCHAR(40)", FieldType::String, 40},  {"varchar ( 5 )", FieldType::String, 5},
        {"CHAR(3)", FieldType::String, 3},       {"VARCHAR", FieldType::String, 0},
        {"INTEGER", FieldType::Integer, 0},      {"INT", FieldType::Integer, 0},
        {"SMALLINT", FieldType::SmallInt, 0},    {"DOUBLE", FieldType::Float, 0},
        {"CURRENCY", FieldType::Currency, 0},    {"DATE", FieldType::Date, 0},
        {"TIME", FieldType::Time, 0},            {"TIMESTAMP", FieldType::DateTime, 0},
        {"BOOLEAN", FieldType::Boolean, 0},      {"TEXT", FieldType::Memo, 0},
        {"BLOB", FieldType::Blob, 0},            {"FMTMEMO", FieldType::FmtMemo, 0},
        {"GRAPHIC", FieldType::Graphic, 0},      {"AUTOINC", FieldType::AutoInc, 0},
        {"BYTES(16)", FieldType::Bytes, 16},     {"DECIMAL(10,2)", FieldType::BCD, 0},
        {"", FieldType::Unknown, 0},             {"GEOMETRY", FieldType::Unknown, 0},
        {"VARCHAR(40) COLLATE", FieldType::Unknown, 0},
    };
    for (const Case &c : cases) {
        const FieldDef f = parseDeclaredType("f", QString::fromLatin1(c.declared));
        EXPECT_EQ(f.type, c.type) << c.declared;
        EXPECT_EQ(f.size, c.size) << c.declared;
    }
}

TEST_F(CatalogueTest, KeyAndSecondaryIndexesFromTheSchema)
{
    db->exec("CREATE TABLE adr (nr INTEGER NOT NULL, name VARCHAR(40), ort VARCHAR(30), plz VARCHAR(5), "
             "PRIMARY KEY (name, nr)) WITHOUT ROWID");
    db->exec("CREATE INDEX adr_ix2 ON adr (plz, ort)");
    db->exec("CREATE INDEX adr_ix1 ON adr (ort)");
    db->exec("CREATE INDEX adr_other ON adr (plz)");  // not numbered: not an index of the layer
    db->exec("CREATE INDEX adr_ix3 ON adr (lower(ort))");  // expressions cannot be walked

    const TableDef &t = db->table("adr.db");
    EXPECT_EQ(t.name, "adr");
    ASSERT_EQ(t.fields.size(), 4);
    EXPECT_EQ(t.fields[1].type, FieldType::String);
    EXPECT_EQ(t.fields[1].size, 40);
    EXPECT_TRUE(t.fields[0].required);
    ASSERT_EQ(t.indexes.size(), 3);
    EXPECT_TRUE(t.hasPrimaryKey());
    EXPECT_EQ(t.indexes[0].fields, QStringList({"name", "nr"}));
    EXPECT_EQ(t.indexes[1].name, "adr_ix1");
    EXPECT_EQ(t.indexes[1].fields, QStringList({"ort"}));
    EXPECT_EQ(t.indexes[2].name, "adr_ix2");
    EXPECT_EQ(t.indexes[2].fields, QStringList({"plz", "ort"}));
    EXPECT_EQ(t.fieldIndex("ORT"), 2);
    EXPECT_EQ(t.fieldIndex("missing"), -1);
    EXPECT_TRUE(db->tableExists("ADR"));
    EXPECT_TRUE(db->tableExists("adr.db"));
}

// A name with ".db" endings names the table without them, however many it
// has; a table another program called "adr.db" is not taken for it, so the
// rows a cursor writes land in the table it reads.
TEST_F(CatalogueTest, EveryDbEndingNamesTheTableWithoutIt)
{
    db->exec("CREATE TABLE adr (nr INTEGER NOT NULL, name VARCHAR(40), PRIMARY KEY (nr)) WITHOUT ROWID");
    db->exec("CREATE TABLE \"adr.db\" (x VARCHAR(3) PRIMARY KEY, y INTEGER)");
    for (const char *name : {"adr", "adr.db", "ADR.db.DB"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(db->table(name).name, "adr");
        TableCursor t(db, name);
        t.open();
        t.insert();
        t.setValue("nr", int(strlen(name)));
        t.setValue("name", name);
        ASSERT_NO_THROW(t.post());
        EXPECT_EQ(t.value("name").toString(), name);
    }
    EXPECT_EQ(db->selectAll("SELECT count(*) FROM adr")[0][0].toInt(), 3);
    EXPECT_EQ(db->selectAll("SELECT count(*) FROM \"adr.db\"")[0][0].toInt(), 0);
}

TEST_F(CatalogueTest, UnknownTableIsAClearError)
{
    try {
        db->table("nosuch");
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), "Table does not exist: nosuch");
    }
    EXPECT_FALSE(db->tableExists("nosuch"));
}

TEST_F(CatalogueTest, CreateTableWritesWhatTheCatalogueReads)
{
    TableDef def = codeTable("codes.db");
    def.fields.append(field("gueltig", FieldType::Date));
    def.fields.append(field("notiz", FieldType::Memo));
    def.fields.append(field("bild", FieldType::Graphic));
    def.fields.append(field("aktiv", FieldType::Boolean, 0, true));
    def.indexes.append(index("", {"funktion"}));
    def.indexes.append(index("", {"gueltig", "lfdnr"}));
    db->createTable(def);

    const TableDef &t = db->table("codes");
    EXPECT_EQ(t.name, "codes");
    ASSERT_EQ(t.fields.size(), def.fields.size());
    for (int i = 0; i < t.fields.size(); ++i) {
        EXPECT_EQ(t.fields[i].name, def.fields[i].name);
        EXPECT_EQ(t.fields[i].type, def.fields[i].type) << i;
        EXPECT_EQ(t.fields[i].size, def.fields[i].size) << i;
    }
    ASSERT_EQ(t.indexes.size(), 3);
    EXPECT_EQ(t.indexes[1].name, "codes_ix1");
    EXPECT_EQ(t.indexes[2].name, "codes_ix2");
    EXPECT_EQ(t.indexes[2].fields, QStringList({"gueltig", "lfdnr"}));
    EXPECT_TRUE(t.fields.last().required);

    const QString sql = db->selectAll("SELECT sql FROM sqlite_schema WHERE name = 'codes'")[0][0].toString();
    EXPECT_TRUE(sql.contains("WITHOUT ROWID")) << sql.toStdString();
    EXPECT_TRUE(sql.contains("\"tab_arg\" VARCHAR(40)")) << sql.toStdString();
    EXPECT_EQ(db->tableNames(), QStringList({"codes"}));

    EXPECT_THROW(db->createTable(def), DbError);
}

TEST_F(CatalogueTest, AutoIncIsTheRowidAndTablesWithoutKeyHaveRowids)
{
    TableDef log;
    log.name = "log";
    log.fields = {field("id", FieldType::AutoInc), field("text", FieldType::String, 80)};
    log.indexes = {index("primary", {"id"}, true)};
    db->createTable(log);
    TableDef plain;
    plain.name = "plain";
    plain.fields = {field("a", FieldType::String, 10)};
    db->createTable(plain);

    EXPECT_EQ(db->table("log").fields[0].type, FieldType::AutoInc);
    EXPECT_TRUE(db->table("log").hasPrimaryKey());
    EXPECT_FALSE(db->table("plain").hasPrimaryKey());
    db->exec("INSERT INTO log (text) VALUES ('a'), ('b')");
    EXPECT_EQ(db->selectAll("SELECT max(id) FROM log")[0][0].toLongLong(), 2);
    EXPECT_EQ(db->tableNames(), QStringList({"log", "plain"}));

    TableDef wrong = log;
    wrong.name = "wrong";
    wrong.indexes = {index("primary", {"text"}, true)};
    EXPECT_THROW(db->createTable(wrong), DbError);
    EXPECT_FALSE(db->tableExists("wrong"));
}

TEST_F(CatalogueTest, OddNamesAreQuotedAsIdentifiers)
{
    TableDef def;
    def.name = "we\"ird table";
    def.fields = {field("select", FieldType::String, 10), field("a\"b", FieldType::Integer)};
    def.indexes = {index("primary", {"select"}, true), index("", {"a\"b"})};
    db->createTable(def);
    const TableDef &t = db->table("we\"ird table");
    EXPECT_EQ(t.fields[1].name, "a\"b");
    EXPECT_EQ(t.indexes.size(), 2);

    TableCursor cursor(db, "we\"ird table");
    cursor.open();
    cursor.insert();
    cursor.setValue("select", "x");
    cursor.setValue("a\"b", 5);
    cursor.post();
    cursor.setIndex(1);
    cursor.first();
    EXPECT_EQ(cursor.value("a\"b").toLongLong(), 5);
}

TEST_F(CatalogueTest, CacheLastsUntilSchemaChanges)
{
    db->createTable(codeTable());
    const TableDef *cached = &db->table("codes");
    EXPECT_EQ(&db->table("CODES"), cached);

    db->exec("CREATE INDEX codes_ix1 ON codes (funktion)");
    EXPECT_EQ(db->table("codes").indexes.size(), 2);

    db->dropTable("codes.db");
    EXPECT_FALSE(db->tableExists("codes"));
    EXPECT_THROW(db->table("codes"), DbError);
    EXPECT_THROW(db->dropTable("codes"), DbError);
}
