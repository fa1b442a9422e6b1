#include "dbtest.h"

using namespace dbtest;

namespace {

// The walk orders and statement texts of a table are worked out once and
// kept with its catalogue entry for every cursor on it.
class WalkOrderTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        TableDef t;
        t.name = "people";
        t.fields = {field("id", FieldType::String, 4), field("name", FieldType::String, 20),
                    field("age", FieldType::Integer)};
        t.indexes = {index("primary", {"id"}, true), index("people_ix1", {"name"}), index("people_ix2", {"age"})};
        db->createTable(t);
        const struct {
            const char *id;
            const char *name;
            int age;
        } rows[] = {{"a", "Zoe", 30}, {"b", "Al", 50}, {"c", "Mo", 10}};
        for (const auto &r : rows)
            db->exec("INSERT INTO people VALUES (?, ?, ?)", {r.id, r.name, r.age});
    }
};

}  // namespace

TEST_F(WalkOrderTest, CursorsOnOneTableWalkTheirOwnIndexes)
{
    const struct {
        int index;
        QStringList ids;
    } cases[] = {{0, {"a", "b", "c"}}, {1, {"b", "c", "a"}}, {2, {"c", "a", "b"}}, {1, {"b", "c", "a"}}};
    for (int round = 1; round <= 2; ++round) {
        for (const auto &c : cases) {
            TableCursor cursor(db, "people");
            cursor.setIndex(c.index);
            cursor.open();
            EXPECT_EQ(walk(cursor, "id"), c.ids) << "index " << c.index << " round " << round;
            QStringList back = c.ids;
            std::reverse(back.begin(), back.end());
            EXPECT_EQ(walk(cursor, "id", true), back) << "index " << c.index << " round " << round;
        }
    }
    TableCursor cursor(db, "people");
    EXPECT_THROW(cursor.setIndex(3), DbError);
}

TEST_F(WalkOrderTest, TableMadeAnewWalksByItsNewKey)
{
    {
        TableCursor before(db, "people");
        before.open();
        EXPECT_EQ(walk(before, "id"), (QStringList{"a", "b", "c"}));
    }
    db->dropTable("people");
    TableDef t;
    t.name = "people";
    t.fields = {field("id", FieldType::String, 4), field("age", FieldType::Integer)};
    t.indexes = {index("primary", {"age"}, true)};
    db->createTable(t);
    db->exec("INSERT INTO people VALUES ('x', 2), ('y', 1)");
    TableCursor after(db, "people");
    after.open();
    EXPECT_EQ(walk(after, "id"), (QStringList{"y", "x"}));
    EXPECT_EQ(after.fields().size(), 2);
}

TEST_F(DbTest, NamesWithDoubleQuotesAreQuotedInEveryStatement)
{
    TableDef t;
    t.name = "we\"ird";
    t.fields = {field("k\"ey", FieldType::String, 4), field("va\"l", FieldType::Integer)};
    t.indexes = {index("primary", {"k\"ey"}, true), index("we\"ird_ix1", {"va\"l"})};
    db->createTable(t);
    for (int i = 1; i <= 3; ++i) {
        TableCursor cursor(db, "we\"ird");
        cursor.open();
        cursor.insert();
        cursor.setValue("k\"ey", QString("k%1").arg(i));
        cursor.setValue("va\"l", 10 - i);
        cursor.post();
    }
    TableCursor cursor(db, "we\"ird");
    cursor.setIndex(1);
    cursor.open();
    EXPECT_EQ(walk(cursor, "k\"ey"), (QStringList{"k3", "k2", "k1"}));
    ASSERT_TRUE(cursor.findKey({8}));
    cursor.edit();
    cursor.setValue("va\"l", 1);
    cursor.post();
    cursor.remove();
    EXPECT_EQ(walk(cursor, "k\"ey"), (QStringList{"k3", "k1"}));
}
