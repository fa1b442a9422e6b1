#include "gdsreadvonbis.h"

#include "gdrw_fixture.h"
#include "gerrors.h"
#include "ubasini.h"

#include <span>

namespace {

using namespace drwtest;

TableDef keyedTable(const QString &name, const QList<FieldDef> &fields, const QStringList &key)
{
    TableDef t;
    t.name = name;
    t.fields = fields;
    t.fields.append(field("info", FieldType::String, 20));
    t.indexes = {index("primary", key, true)};
    return t;
}

struct RangeCase {
    const char *what;
    QString table;
    QStringList fields;
    QVariantList from;
    QVariantList to;
    QStringList expected;  // the info texts of the rows read, in order
    QStringList comp = {};
    int vz = 0;
};

class GDSReadVonBisTest : public DrwTest {
protected:
    void SetUp() override
    {
        DrwTest::SetUp();
        appl->createTable(keyedTable("rng_mix", {field("A", FieldType::String, 5), field("B", FieldType::Integer)},
                                     {"A", "B"}));
        for (const auto &[a, b] : QList<std::pair<QString, int>>{
                 {"AA", 1}, {"AB", -3}, {"AB", 7}, {"AB", 12}, {"ABCDE", 5}, {"AC", 0}, {"B", 5}, {"", 4}})
            insert("rng_mix", {a, b}, a.isEmpty() ? QStringLiteral("_%1").arg(b) : a + QString::number(b));

        appl->createTable(keyedTable("rng_num", {field("N", FieldType::Integer)}, {"N"}));
        for (int n = 20; n >= -20; --n)
            insert("rng_num", {n}, QString::number(n));

        appl->createTable(keyedTable("rng_txt", {field("K", FieldType::String, 3)}, {"K"}));
        for (const char *k : {"e", "da", "d", "c", "bb", "b", "a"})
            insert("rng_txt", {QString::fromLatin1(k)}, QString::fromLatin1(k));

        // Two characters in a field of two, one of them outside the BMP.
        appl->createTable(keyedTable("rng_wide", {field("K", FieldType::String, 2)}, {"K"}));
        for (const char *k : {"ab", "\uFF5A", "\U0001F600a", "\U0001F600b", "\U0001F600\U0001F600"})
            insert("rng_wide", {QString::fromUtf8(k)}, QString::fromUtf8(k));

        appl->createTable(keyedTable("rng_date", {field("A", FieldType::String, 5), field("D", FieldType::Date)},
                                     {"A", "D"}));
        insert("rng_date", {"X", "2021-06-30"}, "X2021");
        insert("rng_date", {"X", "2020-01-01"}, "X2020");
        insert("rng_date", {"Y", "2020-01-01"}, "Y2020");

        appl->createTable(keyedTable("rng_dfirst", {field("D", FieldType::Date), field("A", FieldType::String, 5)},
                                     {"D", "A"}));
        insert("rng_dfirst", {"2021-01-01", "a"}, "a2021");
        insert("rng_dfirst", {"2020-01-01", "b"}, "b2020");

        TableDef ix = keyedTable("rng_ix", {field("C", FieldType::String, 3), field("B", FieldType::Integer)}, {"C"});
        ix.indexes.append(index("rng_ix_ix1", {"B"}));
        appl->createTable(ix);
        for (const auto &[c, b] : QList<std::pair<QString, int>>{{"a", 3}, {"b", 1}, {"c", 2}, {"d", 5}, {"e", 4}})
            insert("rng_ix", {c, b}, c);

        TableDef counted;
        counted.name = QStringLiteral("rng_auto");
        counted.fields = {field("id", FieldType::AutoInc), field("info", FieldType::String, 20)};
        counted.indexes = {index("primary", {"id"}, true)};
        appl->createTable(counted);
        for (int i = 1; i <= 5; ++i)
            appl->exec(QStringLiteral("INSERT INTO rng_auto (info) VALUES (?)"), {QStringLiteral("id%1").arg(i)});

        appl->createTable(keyedTable("rng_empty", {field("N", FieldType::Integer)}, {"N"}));
        activate();
    }

    // A row: the values of the table's fields in order, then its info text.
    void insert(const QString &table, const QVariantList &values, const QString &info)
    {
        const TableDef &def = appl->table(table);
        QStringList names;
        QStringList marks;
        for (int i = 0; i <= values.size(); ++i) {
            names.append(i < values.size() ? def.fields.at(i).name : QStringLiteral("info"));
            marks.append(QStringLiteral("?"));
        }
        appl->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')),
                   values + QVariantList{info});
    }

    std::unique_ptr<GDSReadVonBis> reader(const QString &table, GAccessType access, const QStringList &fields,
                                          const QVariantList &from, const QVariantList &to,
                                          const QStringList &comp = {}, int vz = 0)
    {
        auto r = std::make_unique<GDSReadVonBis>();
        r->SetDRW(drw.get());
        r->TableName = table;
        r->AliasName = QStringLiteral("VXAPPL");
        r->KanalSource = seVBSource;
        r->Source = troTable;
        r->AccessKind = access;
        GMRKVonBis marks;
        marks.MFld = fields;
        marks.Vz = vz;
        for (const QVariant &v : from)
            marks.MVon.AddValue(v);
        for (const QVariant &v : to)
            marks.MBis.AddValue(v);
        for (const QString &c : comp)
            marks.Comp.AddValue(c);
        r->SetMrk(marks);
        return r;
    }

    std::unique_ptr<GDSReadVonBis> reader(const RangeCase &c, GAccessType access)
    {
        return reader(c.table, access, c.fields, c.from, c.to, c.comp, c.vz);
    }

    // Each case's range read to its end gives the rows it expects.
    void expectRanges(std::span<const RangeCase> cases, GAccessType access)
    {
        for (const RangeCase &c : cases) {
            SCOPED_TRACE(c.what);
            auto r = reader(c, access);
            EXPECT_EQ(readInfos(*r), c.expected);
            EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
        }
    }

    // Reads to the end of the range; a range that does not end is a failure.
    QStringList readInfos(GDSReadVonBis &r, QStringList *msgs = nullptr)
    {
        QStringList infos;
        for (int guard = 0; guard < 200; ++guard) {
            r.ReadNextInRange();
            if (r.Ende == 5)
                return infos;
            EXPECT_EQ(r.Ende, 0);
            infos.append(drw->GetFieldValue(r.Search.Kanal, QStringLiteral("info"), -1).toString());
            if (msgs)
                msgs->append(r.Msg());
        }
        ADD_FAILURE() << "the range did not end";
        return infos;
    }

    QString writeFile(const QString &name, const QByteArray &content) { return dir.write("files/" + name, content); }

    std::unique_ptr<GDSReadVonBis> fileReader(const QString &name, const QStringList &fields)
    {
        auto r = std::make_unique<GDSReadVonBis>();
        r->SetDRW(drw.get());
        r->TableName = name;
        r->AliasName = dir.file("files") + QLatin1Char('\\');
        r->KanalSource = seVBSource;
        r->Source = troFile;
        r->AccessKind = atFile;
        r->Separator = QStringLiteral(";");
        r->Mrk().MFld = fields;
        // Marks that no record meets: a file is read whole regardless.
        for (int i = 0; i < fields.size(); ++i) {
            r->Mrk().MVon.AddValue(QStringLiteral("zzz"));
            r->Mrk().MBis.AddValue(QStringLiteral("zzz"));
        }
        return r;
    }
};

QStringList numbers(int from, int to)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out.append(QString::number(n));
    return out;
}

TEST_F(GDSReadVonBisTest, TableRangesReadExactlyTheRowsBetweenTheMarks)
{
    const QStringList ab = {"A", "B"};
    const RangeCase cases[] = {
        {"from equals to", "rng_mix", ab, {"AB", 7}, {"AB", 7}, {"AB7"}},
        {"within one text value", "rng_mix", ab, {"AB", -5}, {"AB", 10}, {"AB-3", "AB7"}},
        {"across text values", "rng_mix", ab, {"AB", 0}, {"AC", 0}, {"AB7", "AB12", "ABCDE5", "AC0"}},
        {"empty from text is the lowest", "rng_mix", ab, {"", -100}, {"AB", 0}, {"_4", "AA1", "AB-3"}},
        {"to longer than the field is cut (inside)", "rng_mix", ab, {"AB", 100}, {"ABCDEZ", 5}, {"ABCDE5"}},
        {"to longer than the field is cut (outside)", "rng_mix", ab, {"AB", 100}, {"ABCDEZ", 4}, {}},
        {"from text with trailing blanks", "rng_mix", ab, {"AB   ", 7}, {"AB", 7}, {"AB7"}},
        {"between rows", "rng_mix", ab, {"AD", 0}, {"AZ", 0}, {}},
        {"from above to", "rng_mix", ab, {"AC", 0}, {"AB", 0}, {}},
        {"above every row", "rng_mix", ab, {"ZZ", 0}, {"ZZ", 9}, {}},
        {"every row", "rng_mix", ab, {"", -100}, {"ZZZZZ", 100},
         {"_4", "AA1", "AB-3", "AB7", "AB12", "ABCDE5", "AC0", "B5"}},
        {"negative to positive in numeric order", "rng_num", {"N"}, {-10}, {5}, numbers(-10, 5)},
        {"negative numbers only", "rng_num", {"N"}, {"-20"}, {" -15 "}, numbers(-20, -15)},
        {"below every number", "rng_num", {"N"}, {-1000}, {-900}, {}},
        {"marks wider than fifteen digits", "rng_num", {"N"}, {"-1000000000000000"}, {"10000000000000000"},
         numbers(-20, 20)},
        {"text key", "rng_txt", {"K"}, {"b"}, {"d"}, {"b", "bb", "c", "d"}},
        {"a character of two units is one of the field's size", "rng_wide", {"K"}, {"\U0001F600a"},
         {"\U0001F600a"}, {"\U0001F600a"}},
        {"the seek takes the from value's whole characters", "rng_wide", {"K"}, {"\U0001F600\U0001F600"},
         {"\U0001F600\U0001F600"}, {"\U0001F600\U0001F600"}},
        {"the size cuts after whole characters", "rng_wide", {"K"}, {"a"}, {"\U0001F600bz"},
         {"ab", "\uFF5A", "\U0001F600a", "\U0001F600b"}},
        {"characters compare in the order of the index", "rng_wide", {"K"}, {"a"}, {"\U0001F600\U0001F600"},
         {"ab", "\uFF5A", "\U0001F600a", "\U0001F600b", "\U0001F600\U0001F600"}},
        {"a date field takes no part", "rng_date", {"A", "D"}, {"X", ""}, {"X", ""}, {"X2020", "X2021"}},
        {"a leading date field: the walk starts at the first row", "rng_dfirst", {"D", "A"}, {"", "a"},
         {"", "z"}, {"b2020", "a2021"}},
        {"secondary index", "rng_ix", {"B"}, {2}, {4}, {"c", "a", "e"}, {}, 1},
        {"automatic number key", "rng_auto", {"id"}, {2}, {4}, {"id2", "id3", "id4"}},
        {"empty table", "rng_empty", {"N"}, {-100}, {100}, {}},
    };
    expectRanges(cases, atTable);
}

// A key field the range does not compare, before one it does: the table
// walks the rows in the order of the first, so a row outside the range does
// not end the walk while rows inside may follow.
TEST_F(GDSReadVonBisTest, ALeadingFieldThatIsNotComparedDoesNotEndTheWalkEarly)
{
    appl->createTable(keyedTable("rng_tfirst", {field("T", FieldType::Time), field("N", FieldType::Integer)},
                                 {"T", "N"}));
    insert("rng_tfirst", {"08:00:00", 5}, "8h5");
    insert("rng_tfirst", {"09:00:00", 2}, "9h2");
    insert("rng_tfirst", {"10:00:00", 5}, "10h5");
    appl->createTable(keyedTable("rng_blead", {field("F", FieldType::Boolean), field("A", FieldType::String, 5)},
                                 {"F", "A"}));
    insert("rng_blead", {false, "b"}, "false_b");
    insert("rng_blead", {true, "a"}, "true_a");
    insert("rng_blead", {true, "b"}, "true_b");
    appl->createTable(keyedTable("rng_gap", {field("A", FieldType::String, 3), field("D", FieldType::Date),
                                             field("B", FieldType::String, 3)},
                                 {"A", "D", "B"}));
    insert("rng_gap", {"a", "2020-01-01", "y"}, "a2020y");
    insert("rng_gap", {"a", "2021-01-01", "x"}, "a2021x");
    insert("rng_gap", {"b", "2019-01-01", "x"}, "b2019x");
    const RangeCase cases[] = {
        {"date first, the first row outside", "rng_dfirst", {"D", "A"}, {"", "a"}, {"", "a"}, {"a2021"}},
        {"date first, the last row outside", "rng_dfirst", {"D", "A"}, {"", "b"}, {"", "b"}, {"b2020"}},
        {"date first, nothing in the range", "rng_dfirst", {"D", "A"}, {"", "c"}, {"", "z"}, {}},
        {"time first, rows inside after one outside", "rng_tfirst", {"T", "N"}, {"", 5}, {"", 5}, {"8h5", "10h5"}},
        {"Boolean first", "rng_blead", {"F", "A"}, {"", "a"}, {"", "a"}, {"true_a"}},
        {"a date between: the leading text still ends the walk", "rng_gap", {"A", "D", "B"}, {"a", "", "x"},
         {"a", "", "x"}, {"a2021x"}},
    };
    expectRanges(cases, atTable);
}

// A real-number key compares with its decimals: the range 1 to 2 holds 1.0
// and 2.0, not 2.4 or 2.5, which round to 2; marks with decimals, as a
// row gives them, bound the range where they stand.
TEST_F(GDSReadVonBisTest, ARealNumberKeyComparesWithItsDecimals)
{
    appl->createTable(keyedTable("rng_real", {field("R", FieldType::Float)}, {"R"}));
    for (double r : {-1.5, 0.6, 1.0, 1.5, 2.0, 2.4, 2.5, 3.0})
        insert("rng_real", {r}, QString::number(r));
    const RangeCase cases[] = {
        {"whole marks", "rng_real", {"R"}, {1}, {2}, {"1", "1.5", "2"}},
        {"a negative from", "rng_real", {"R"}, {-2}, {0}, {"-1.5"}},
        {"from and to equal, with blanks", "rng_real", {"R"}, {" 3 "}, {"3"}, {"3"}},
        // Marks taken from rows hold their decimals.
        {"marks of rows", "rng_real", {"R"}, {1.5}, {2.4}, {"1.5", "2", "2.4"}},
        {"the mark of one row", "rng_real", {"R"}, {2.5}, {2.5}, {"2.5"}},
        {"a negative row's mark", "rng_real", {"R"}, {-1.5}, {0.6}, {"-1.5", "0.6"}},
        // Marks typed as texts, with a point or the number inputs' decimal comma.
        {"typed with a point", "rng_real", {"R"}, {"1.5"}, {" 2.4 "}, {"1.5", "2", "2.4"}},
        {"typed with the decimal comma", "rng_real", {"R"}, {"-1,5"}, {"0,6"}, {"-1.5", "0.6"}},
    };
    const QString savedMark = G_NUM_NK;
    G_NUM_NK = QStringLiteral(",");
    for (GAccessType access : {atTable, atQuery}) {
        SCOPED_TRACE(access == atTable ? "table" : "query");
        expectRanges(cases, access);
    }
    G_NUM_NK = savedMark;
    auto r = reader("rng_real", atTable, {"R"}, {"1.5x"}, {"2"});
    EXPECT_THROW(r->ReadNextInRange(), GConvertError);
}

// Keys compare in the order the table walks them, by characters: one beyond
// U+FFFF sorts after every other, as it does in the index.
TEST_F(GDSReadVonBisTest, TextKeysCompareByCharacters)
{
    appl->createTable(keyedTable("rng_chars", {field("K", FieldType::String, 4)}, {"K"}));
    const QString fullwidthA = QString(QChar(0xFF21));
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
    for (const QString &k : {QStringLiteral("a"), fullwidthA, smiley, smiley + "a"})
        insert("rng_chars", {k}, k);
    for (GAccessType access : {atTable, atQuery}) {
        SCOPED_TRACE(access == atTable ? "table" : "query");
        auto r = reader("rng_chars", access, {"K"}, {access == atTable ? "a" : "%"}, {smiley}, {"sqlike"});
        EXPECT_EQ(readInfos(*r), (QStringList{"a", fullwidthA, smiley}));
        auto wide = reader("rng_chars", access, {"K"}, {fullwidthA}, {smiley + "z"}, {"sqgrequ"});
        EXPECT_EQ(readInfos(*wide), (QStringList{fullwidthA, smiley, smiley + "a"}));
    }
}

// A query selects by the from values (text with LIKE, numbers with >=, or
// the given operators) in key order; the range test ends it.
TEST_F(GDSReadVonBisTest, QueryRangesSelectByTheFromValues)
{
    const QStringList ab = {"A", "B"};
    const RangeCase cases[] = {
        {"negative to positive in numeric order", "rng_num", {"N"}, {-10}, {5}, numbers(-10, 5)},
        {"text LIKE the from value, number from", "rng_mix", ab, {"AB", -5}, {"AB", 10}, {"AB-3", "AB7"}},
        {"operators", "rng_mix", ab, {"AB", 7}, {"AB", 12}, {"AB7", "AB12"}, {"sqequal", "sqgrequ"}},
        {"text from onwards", "rng_txt", {"K"}, {"b"}, {"d"}, {"b", "bb", "c", "d"}, {"sqgrequ"}},
        {"nothing selected", "rng_mix", ab, {"AD", 0}, {"AZ", 0}, {}},
        {"empty table", "rng_empty", {"N"}, {-100}, {100}, {}},
        {"a date field selects from its value", "rng_date", {"A", "D"}, {"X", "2021-01-01"}, {"X", ""},
         {"X2021"}, {"sqgrequ", "sqgrequ"}},
        {"a blank date mark selects every date", "rng_dfirst", {"D", "A"}, {" ", " "}, {" ", "z"},
         {"a2021", "b2020"}, {"sqgrequ", "sqgrequ"}},
    };
    expectRanges(cases, atQuery);
}

// A Boolean key field is no part of the range, and a query does not select
// by it either: the statement builder cannot compare it.
TEST_F(GDSReadVonBisTest, AQueryOverABooleanKeyFieldReadsTheRange)
{
    appl->createTable(keyedTable("rng_bfirst", {field("F", FieldType::Boolean), field("A", FieldType::String, 5)},
                                 {"F", "A"}));
    insert("rng_bfirst", {false, "a"}, "false_a");
    insert("rng_bfirst", {true, "a"}, "true_a");
    insert("rng_bfirst", {true, "b"}, "true_b");
    auto r = reader("rng_bfirst", atQuery, {"F", "A"}, {" ", " "}, {" ", "a"}, {"sqgrequ", "sqgrequ"});
    EXPECT_EQ(readInfos(*r), (QStringList{"false_a", "true_a"}));
    EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
}

TEST_F(GDSReadVonBisTest, AnEmptyQueryResultDeliversNoRow)
{
    auto r = reader("rng_num", atQuery, {"N"}, {100}, {200});
    r->ReadNextInRange();
    EXPECT_EQ(r->Ende, 5);
    EXPECT_TRUE(r->Msg().isEmpty());
    EXPECT_EQ(r->RecNo, 1);
}

TEST_F(GDSReadVonBisTest, MsgHoldsTheKeyTextOfTheRow)
{
    QStringList msgs;
    auto mixed = reader("rng_mix", atTable, {"A", "B"}, {"AB", -3}, {"AB", 7});
    readInfos(*mixed, &msgs);
    EXPECT_EQ(msgs, (QStringList{"AB   -3", "AB   7"}));

    msgs.clear();
    auto number = reader("rng_num", atTable, {"N"}, {-2}, {0});
    readInfos(*number, &msgs);
    EXPECT_EQ(msgs, (QStringList{"-2", "-1", "0"}));
}

TEST_F(GDSReadVonBisTest, DebugMessagesShowTheComposedKeys)
{
    const bool saved = G_DBG_APLOPTION;
    G_DBG_APLOPTION = true;
    auto r = reader("rng_mix", atTable, {"A", "B"}, {"AB", -3}, {"AB", 7});
    r->ReadNextInRange();
    r->ReadNextInRange();
    r->ReadNextInRange();
    G_DBG_APLOPTION = saved;
    EXPECT_EQ(testUi()->messageTexts(),
              (QStringList{"Rvb.GetRecDb - Kanal:9 Count:0 xRecAct:AB   -99999999999997\n"
                           "xCVon:AB   -99999999999997\nxCBis:AB   000000000000007",
                           "Endekz:0",
                           "Rvb.GetRecDb - Kanal:9 Count:0 xRecAct:AB   000000000000007\n"
                           "xCVon:AB   -99999999999997\nxCBis:AB   000000000000007",
                           "Endekz:0",
                           "Rvb.GetRecDb - Kanal:9 Count:0 xRecAct:AB   000000000000012\n"
                           "xCVon:AB   -99999999999997\nxCBis:AB   000000000000007",
                           "Aktuell grösser als bis", "Endekz:5"}));
}

TEST_F(GDSReadVonBisTest, RecordCountAtTheFirstRead)
{
    auto table = reader("rng_num", atTable, {"N"}, {-10}, {5});
    table->GetRecCount = true;
    table->ReadNextInRange();
    EXPECT_EQ(table->RecCount, 20);

    auto query = reader("rng_num", atQuery, {"N"}, {-10}, {5});
    query->GetRecCount = true;
    query->ReadNextInRange();
    EXPECT_EQ(query->RecCount, 31) << "the rows the query selected: -10 to 20";

    auto unasked = reader("rng_num", atQuery, {"N"}, {-10}, {5});
    unasked->ReadNextInRange();
    EXPECT_EQ(unasked->RecCount, 0);
}

TEST_F(GDSReadVonBisTest, RecNoZeroStartsTheRangeAnew)
{
    for (GAccessType access : {atTable, atQuery}) {
        SCOPED_TRACE(access == atTable ? "table" : "query");
        auto r = reader("rng_num", access, {"N"}, {1}, {3});
        r->ReadNextInRange();
        r->ReadNextInRange();
        EXPECT_EQ(r->Msg(), "2");
        EXPECT_EQ(r->RecNo, 2);
        r->RecNo = 0;
        EXPECT_EQ(readInfos(*r), numbers(1, 3));
        EXPECT_EQ(r->RecNo, 4) << "three rows and the read that ended";
    }
}

TEST_F(GDSReadVonBisTest, ChangedFromValuesMoveOnlyTheLowerBound)
{
    auto r = reader("rng_num", atTable, {"N"}, {1}, {5});
    r->ReadNextInRange();
    EXPECT_EQ(r->Msg(), "1");
    r->Mrk().MVon.PutValue(0, 3);
    r->ReadNextInRange();
    EXPECT_EQ(r->Ende, 5) << "the walk goes on at 2, which now lies below the range";
    EXPECT_EQ(r->Msg(), "2");

    auto lowered = reader("rng_num", atTable, {"N"}, {1}, {5});
    lowered->ReadNextInRange();
    lowered->Mrk().MBis.PutValue(0, QStringLiteral("1"));
    lowered->ReadNextInRange();
    EXPECT_EQ(lowered->Ende, 5) << "a lowered to value ends the range";
}

TEST_F(GDSReadVonBisTest, TheReaderKeepsACopyOfTheMarks)
{
    GMRKVonBis marks;
    marks.MFld = QStringList{"N"};
    marks.MVon.AddValue(1);
    marks.MBis.AddValue(2);
    GDSReadVonBis r;
    r.TableName = QStringLiteral("rng_num");
    r.AliasName = QStringLiteral("VXAPPL");
    r.KanalSource = seVBSource;
    r.Source = troTable;
    r.AccessKind = atTable;
    r.SetMrk(marks);
    r.SetDRW(drw.get());
    marks.MBis.PutValue(0, 10);
    EXPECT_EQ(readInfos(r), numbers(1, 2));
    EXPECT_EQ(r.Mrk().DRW(), drw.get()) << "setting DRW sets the marks' too";
}

TEST_F(GDSReadVonBisTest, BadMarksRaiseAndDeliverNoRow)
{
    struct {
        const char *what;
        QVariantList from;
        QVariantList to;
        bool conversion;
    } const cases[] = {
        {"from not a number", {"abc"}, {5}, true},
        {"empty to", {1}, {""}, true},
        {"decimal from", {"1.5"}, {5}, true},
        {"no to value", {1}, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto r = reader("rng_num", atTable, {"N"}, c.from, c.to);
        if (c.conversion)
            EXPECT_THROW(r->ReadNextInRange(), GConvertError);
        else
            EXPECT_THROW(r->ReadNextInRange(), GIndexError);
        EXPECT_EQ(r->Ende, 5);
    }
}

TEST_F(GDSReadVonBisTest, NoKeyFieldsNoReaderOrOtherSourceReadNothing)
{
    auto noFields = reader("rng_num", atTable, {}, {}, {});
    noFields->ReadNextInRange();
    EXPECT_EQ(noFields->Ende, 5);

    auto noDrw = reader("rng_num", atTable, {"N"}, {1}, {2});
    noDrw->SetDRW(nullptr);
    noDrw->ReadNextInRange();
    EXPECT_EQ(noDrw->Ende, 5);

    for (GDSTransferObject other : {troMemo, troClip}) {
        auto r = reader("rng_num", atTable, {"N"}, {1}, {2});
        r->Source = other;
        r->ReadNextInRange();
        EXPECT_EQ(r->Ende, 5);
        EXPECT_EQ(r->RecNo, 0);
    }
}

// A statement built for the same channel by another operation and not run,
// and the select the channel ran last, must not run when a range starts.
TEST_F(GDSReadVonBisTest, PreparingRunsOnlyItsOwnStatement)
{
    for (GAccessType access : {atQuery, atTable}) {
        SCOPED_TRACE(access == atTable ? "table" : "query");
        GSearch other;
        other.SetSearch(seVBSource, 0, 1, 1, 0, 1);
        drw->DefineChannel(nullptr, other, QStringLiteral("VXAPPL"), QStringLiteral("rng_txt"),
                           QStringLiteral("none"), atQuery);
        drw->SqlPar.Mode = QStringLiteral("D0000");
        drw->SqlPar.SrcTable = QStringList{"rng_num"};
        drw->SqlPar.BuildSql(drw->DBTabList, other.Kanal, drw->ChannelDatabase(other.Kanal).get());
        ASSERT_TRUE(drw->SqlPar.HasStatementFor(other.Kanal));

        auto r = reader("rng_num", access, {"N"}, {-1}, {1});
        EXPECT_EQ(readInfos(*r), numbers(-1, 1));
        EXPECT_EQ(rowCount(*appl, "rng_num"), 41) << "the pending delete did not run";
    }
}

TEST_F(GDSReadVonBisTest, DestructionClearsTheStatementBuilder)
{
    auto r = reader("rng_num", atTable, {"N"}, {1}, {2});
    r->ReadNextInRange();
    drw->SqlPar.Mode = QStringLiteral("S0000");
    drw->SqlPar.CmpField = QStringList{"N"};
    r.reset();
    EXPECT_TRUE(drw->SqlPar.Mode.isEmpty());
    EXPECT_TRUE(drw->SqlPar.CmpField.isEmpty());
}

TEST_F(GDSReadVonBisTest, AFileIsReadWholeRegardlessOfTheMarks)
{
    writeFile("data.txt", "a;b;c\r\n1;x;p\r\n2;y;q\r\n3;z;r\r\n");
    auto r = fileReader("data.txt", {"a", "b"});
    QStringList msgs;
    QStringList lastColumn;
    for (int guard = 0; guard < 20; ++guard) {
        r->ReadNextInRange();
        if (r->Ende == 5)
            break;
        msgs.append(r->Msg());
        lastColumn.append(drw->GetFieldValue(r->Search.Kanal, QStringLiteral("c"), -1).toString());
    }
    EXPECT_EQ(msgs, (QStringList{"1x", "2y", "3z"}));
    EXPECT_EQ(lastColumn, (QStringList{"p", "q", "r"}));
    EXPECT_EQ(r->RecNo, 3);
    r->ReadNextInRange();
    EXPECT_EQ(r->Ende, 5) << "reading on after the end stays at the end";
}

TEST_F(GDSReadVonBisTest, EveryRecordOfAFileIncludingTheLast)
{
    const struct {
        const char *what;
        QByteArray content;
        int records;
    } cases[] = {
        {"final line break", "a;b\r\n1;x\r\n2;y\r\n", 2},
        {"no final line break", "a;b\r\n1;x\r\n2;y", 2},
        {"an empty last line is no record", "a;b\r\n1;x\r\n2;y\r\n\r\n", 2},
        {"an empty line inside is a record", "a;b\r\n1;x\r\n\r\n2;y\r\n", 3},
        {"field names only", "a;b\r\n", 0},
        {"field names without line break", "a;b", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("case.txt", c.content);
        auto r = fileReader("case.txt", {"a"});
        int records = 0;
        for (int guard = 0; guard < 20; ++guard) {
            r->ReadNextInRange();
            if (r->Ende == 5)
                break;
            ++records;
        }
        EXPECT_EQ(records, c.records);
        EXPECT_EQ(r->RecNo, c.records);
    }
}

TEST_F(GDSReadVonBisTest, AMissingFileEndsAtOnce)
{
    auto r = fileReader("missing.txt", {"a"});
    r->ReadNextInRange();
    EXPECT_EQ(r->Ende, 5);
    EXPECT_TRUE(testUi()->messageTexts().contains("DBSCreateTableInformation Fehler bei OpenFile bei Kanal 9"));
    r->ReadNextInRange();
    EXPECT_EQ(r->Ende, 5);
}

}  // namespace

namespace {

// A range delete as the data transfer runs it: delete the current row
// through the channel, then start the range anew.
TEST_F(GDSReadVonBisTest, DeletingEachRowAndRestartingReadsTheWholeRange)
{
    for (GAccessType access : {atTable, atQuery}) {
        SCOPED_TRACE(access == atTable ? "table" : "query");
        auto r = reader("rng_num", access, {"N"}, {access == atTable ? -3 : 3}, {access == atTable ? -1 : 5});
        QStringList deleted;
        for (int guard = 0; guard < 20; ++guard) {
            r->ReadNextInRange();
            if (r->Ende == 5)
                break;
            deleted.append(r->Msg());
            GSearch del = r->Search;
            del.Typ = 4;
            del.Stat = 1;
            drw->DBSSearch(del);
            r->RecNo = 0;
        }
        EXPECT_EQ(deleted, access == atTable ? numbers(-3, -1) : numbers(3, 5));
        EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
    }
    EXPECT_EQ(rowCount(*appl, "rng_num"), 35);
}

}  // namespace
