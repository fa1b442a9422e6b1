#include "gdrw_fixture.h"

#include "gerrors.h"
#include "gsqlparam.h"
#include "localtimezone.h"

#include <QDate>

#include <limits>
#include <utility>

namespace {

using namespace drwtest;

constexpr int kQuery = 30;  // seAct10
constexpr int kTable = 31;  // seAct11

class GSQLParamTest : public DrwTest {
protected:
    void SetUp() override
    {
        DrwTest::SetUp();
        activate();
        prepare(seAct10, QStringLiteral("mixed"), atQuery);
        prepare(seAct11, QStringLiteral("keyed"), atTable);
    }

    void prepare(GSource src, const QString &table, GAccessType kind)
    {
        GSearch s;
        s.SetSearch(src, 0, 1, 1, -1, 0);
        drw->DefineChannel(nullptr, s, QStringLiteral("VXAPPL"), table, QStringLiteral("none"), kind);
    }

    GSQLParam &par() { return drw->SqlPar; }

    void select(const QStringList &fields, const QVariantList &values, const QStringList &ops = {})
    {
        par().Mode = QStringLiteral("S0000");
        par().DestField = {QStringLiteral("*")};
        par().SrcTable = {QStringLiteral("mixed")};
        par().CmpField = fields;
        for (const QVariant &v : values)
            par().CmpFieldVal.AddValue(v);
        par().CmpOp = ops;
    }

    void build(int channel = kQuery) { par().BuildSql(drw->DBTabList, channel, appl.get()); }

    QString buildError(int channel = kQuery)
    {
        try {
            build(channel);
        } catch (const GError &e) {
            return e.message();
        } catch (const platform::db::DbError &e) {
            return e.message();
        }
        return QString();
    }

    QList<QVariantList> runBuilt() { return appl->selectAll(par().SqlCmd, par().SqlValues()); }

    void addMixed(const QString &a, int b = 0)
    {
        appl->exec(QStringLiteral("INSERT INTO mixed (A, B) VALUES (?, ?)"), {a, b});
    }
};

TEST_F(GSQLParamTest, SelectShapes)
{
    struct Case {
        const char *name;
        QStringList ops;
        QStringList sort;
        const char *sql;
    };
    const Case cases[] = {
        {"plain", {}, {"A"},
         R"(SELECT * FROM "mixed" WHERE ("A" LIKE ? ESCAPE '\') AND ("B">= ?) ORDER BY "A")"},
        {"operators", {"sqequal", "sqgreat"}, {},
         R"(SELECT * FROM "mixed" WHERE ("A" = ?) AND ("B" > ?))"},
        {"like and smaller", {"sqlike", "sqsmequ"}, {"B DESC", "A"},
         R"(SELECT * FROM "mixed" WHERE ("A" LIKE ?) AND ("B" <= ?) ORDER BY "B" DESC,"A")"},
        {"like on a number", {"sqnequal", "sqlike"}, {},
         R"(SELECT * FROM "mixed" WHERE ("A" <> ?) AND ("B">= ?))"},
    };
    for (const Case &c : cases) {
        select({"A", "B"}, {"x", "5"}, c.ops);
        par().Sort = c.sort;
        build();
        EXPECT_EQ(par().SqlCmd, QString::fromUtf8(c.sql)) << c.name;
        EXPECT_EQ(par().SqlValues(), (QVariantList{"x", qint64(5)})) << c.name;
        EXPECT_EQ(par().SqlChannel(), kQuery);
        EXPECT_TRUE(par().Mode.isEmpty()) << "lists are cleared after the build";
        EXPECT_TRUE(par().CmpField.isEmpty());
    }
}

TEST_F(GSQLParamTest, NoCompareFieldsAndFieldLists)
{
    par().Mode = QStringLiteral("S0000");
    par().DestField = {"a", "mixed.B"};
    par().SrcTable = {"mixed.db"};
    build();
    EXPECT_EQ(par().SqlCmd, R"(SELECT "A","mixed"."B" FROM "mixed")");
    EXPECT_TRUE(par().SqlValues().isEmpty());
}

// SQLite tells "Äpfel" and "äpfel" apart (it folds the case of ASCII letters
// only): a name qualified by either table stands for that table's field.
TEST_F(GSQLParamTest, TablesWhoseNamesDifferInTheCaseOfAnUmlautAreTwo)
{
    appl->exec(QStringLiteral("CREATE TABLE \"Äpfel\" (x VARCHAR(5))"));
    appl->exec(QStringLiteral("CREATE TABLE \"äpfel\" (x VARCHAR(5))"));
    appl->invalidateCatalogue();
    par().Mode = QStringLiteral("S0000");
    par().DestField = {QStringLiteral("ÄPFEL.x"), QStringLiteral("äpfel.*")};
    par().SrcTable = {QStringLiteral("äpfel"), QStringLiteral("Äpfel")};
    build();
    EXPECT_EQ(par().SqlCmd, QStringLiteral(R"(SELECT "Äpfel"."x","äpfel".* FROM "äpfel","Äpfel")"));
}

TEST_F(GSQLParamTest, NumericAndDateCompareValues)
{
    struct Case {
        QString field;
        QVariant value;
        QVariant bound;
    };
    const Case cases[] = {
        {"B", "5", qint64(5)},
        {"B", " -12 ", qint64(-12)},
        {"F", "5,5", 5.5},
        {"F", "5.25", 5.25},
        {"B", "", qint64(0)},
        {"B", 7, qint64(7)},
        {"D", "2001.05.17", "2001-05-17"},
        {"D", "17.05.2001", "2001-05-17"},
        {"D", QDate(2001, 5, 17), "2001-05-17"},
        {"D", 36000, "1998-07-24"},  // a day number, counted from 30.12.1899
    };
    for (const Case &c : cases) {
        select({c.field}, {c.value});
        build();
        EXPECT_EQ(par().SqlCmd, QStringLiteral(R"(SELECT * FROM "mixed" WHERE ("%1">= ?))").arg(c.field));
        EXPECT_EQ(par().SqlValues(), QVariantList{c.bound}) << c.field.toStdString() << " "
                                                            << c.value.toString().toStdString();
    }
    // A numeric compare field without a value compares with 0.
    select({"A", "B"}, {"x"});
    build();
    EXPECT_EQ(par().SqlValues(), (QVariantList{"x", qint64(0)}));
}

TEST_F(GSQLParamTest, ValuesThatAreNoNumberOrDateFailClearly)
{
    addMixed("keep", 1);
    struct Case {
        QString field;
        QString value;
        QString german;
        QString english;
    };
    const Case cases[] = {
        {"B", "abc", "Der Wert 'abc' ist keine Zahl für das Feld B", "Value 'abc' is not a number for field B"},
        {"B", "1e5", "Der Wert '1e5' ist keine Zahl für das Feld B", "Value '1e5' is not a number for field B"},
        {"B", "5,5,5", "Der Wert '5,5,5' ist keine Zahl für das Feld B", "Value '5,5,5' is not a number for field B"},
        {"D", "yesterday", "Der Wert 'yesterday' ist kein Datum für das Feld D",
         "Value 'yesterday' is not a date for field D"},
        {"D", "2001.13.40", "Der Wert '2001.13.40' ist kein Datum für das Feld D",
         "Value '2001.13.40' is not a date for field D"},
    };
    for (const Case &c : cases) {
        for (const QString mode : {"S0000", "D0000", "U0000"}) {
            G_LANGUAGE = mode == "D0000" ? "01" : "00";
            select({c.field}, {c.value});
            par().Mode = mode;
            par().DestField = mode == "U0000" ? QStringList{"A"} : QStringList{"*"};
            par().FieldVal.AddValue("changed");
            par().SqlCmd = "stale";
            EXPECT_EQ(buildError(), mode == "D0000" ? c.english : c.german) << mode.toStdString();
            EXPECT_TRUE(par().SqlCmd.isEmpty()) << "no statement is left to run";
            EXPECT_FALSE(par().HasStatementFor(kQuery));
            EXPECT_TRUE(par().CmpField.isEmpty());
        }
    }
    EXPECT_EQ(rowCount(*appl, "mixed"), 1);
}

TEST_F(GSQLParamTest, UnknownNamesAndBadOperatorsFail)
{
    struct Case {
        const char *name;
        QStringList tables;
        QStringList dest;
        QStringList cmp;
        QStringList ops;
        QStringList sort;
        QString german;
        QString english;
    };
    // The database's own text is the same in either language.
    const Case cases[] = {
        {"table", {"nosuch"}, {"*"}, {}, {}, {}, "Table does not exist: nosuch", "Table does not exist: nosuch"},
        {"injected table", {"mixed; DROP TABLE mixed"}, {"*"}, {}, {}, {},
         "Table does not exist: mixed; DROP TABLE mixed", "Table does not exist: mixed; DROP TABLE mixed"},
        {"no table", {}, {"*"}, {}, {}, {}, "Die Anweisung nennt keine Tabelle", "The statement names no table"},
        {"dest field", {"mixed"}, {"A", "Z"}, {}, {}, {}, "Unbekanntes Feld 'Z' in Tabelle mixed",
         "Unknown field 'Z' in table mixed"},
        {"compare field", {"mixed"}, {"*"}, {"1=1 OR A"}, {}, {}, "Unbekanntes Feld '1=1 OR A' in Tabelle mixed",
         "Unknown field '1=1 OR A' in table mixed"},
        {"sort field", {"mixed"}, {"*"}, {}, {}, {"A; DROP TABLE mixed"},
         "Unbekanntes Feld 'A; DROP TABLE mixed' in Tabelle mixed", "Unknown field 'A; DROP TABLE mixed' in table mixed"},
        {"two operators", {"mixed"}, {"*"}, {"A"}, {"sqequal sqgreat"}, {},
         "Der Vergleichsoperator 'sqequal sqgreat' des Feldes 'A' ist kein einzelner Operator",
         "Compare operator 'sqequal sqgreat' of field 'A' is not one operator"},
        {"no operator word", {"mixed"}, {"*"}, {"A"}, {"equal"}, {},
         "Der Vergleichsoperator 'equal' des Feldes 'A' ist kein einzelner Operator",
         "Compare operator 'equal' of field 'A' is not one operator"},
        {"operators short", {"mixed"}, {"*"}, {"A", "B"}, {"sqequal"}, {},
         "Kein Vergleichsoperator für das Feld 'B'", "No compare operator for field 'B'"},
        {"memo compare", {"mixed"}, {"*"}, {"M"}, {}, {}, "Das Feld 'M' vom Typ Memo kann nicht verglichen werden",
         "Field 'M' of type Memo cannot be compared"},
    };
    for (const auto &[language, english] : {std::pair{"00", false}, std::pair{"01", true}}) {
        for (const Case &c : cases) {
            G_LANGUAGE = QString::fromLatin1(language);
            par().Mode = "S0000";
            par().SrcTable = c.tables;
            par().DestField = c.dest;
            par().CmpField = c.cmp;
            for (int i = 0; i < c.cmp.size(); ++i)
                par().CmpFieldVal.AddValue("x");
            par().CmpOp = c.ops;
            par().Sort = c.sort;
            EXPECT_EQ(buildError(), english ? c.english : c.german) << c.name << ' ' << language;
        }
    }
    EXPECT_TRUE(appl->tableExists("mixed"));
}

TEST_F(GSQLParamTest, StringCompareFieldNeedsItsValue)
{
    select({"A"}, {});
    EXPECT_EQ(buildError(), "Kein Vergleichswert für das Feld 'A'");
}

// Hostile compare values select exactly the row that holds them, whatever
// characters they carry.
TEST_F(GSQLParamTest, HostileValuesSelectExactlyWhatTheySay)
{
    const QStringList hostile = {"B", "O'Brien", "say \"hi\"", "100%", "a_b", "x;DROP TABLE mixed",
                                 "' OR 1=1 --", "back\\slash", "\" OR \"\"=\""};
    for (const QString &value : hostile)
        addMixed(value);
    for (const char *decoy : {"100x", "100% more", "aXb", "Obrien", "backslash", "x"})
        addMixed(QString::fromUtf8(decoy));

    for (const QString &value : hostile) {
        select({"A"}, {value});
        build();
        const auto rows = runBuilt();
        ASSERT_EQ(rows.size(), 1) << value.toStdString();
        EXPECT_EQ(rows.first().value(0).toString(), value);

        select({"A"}, {value}, {"sqequal"});
        build();
        EXPECT_EQ(runBuilt().size(), 1) << value.toStdString();
    }
    // An explicit LIKE keeps the caller's wildcards.
    select({"A"}, {"100%"}, {"sqlike"});
    build();
    EXPECT_EQ(runBuilt().size(), 3);
    EXPECT_TRUE(appl->tableExists("mixed"));
}

// An exact compare finds the rows the plain compare finds: text by equality,
// numbers from the value on as before.
TEST_F(GSQLParamTest, ExactCompareFindsWhatThePlainCompareFinds)
{
    int b = 0;
    for (const char *value : {"B", "O'Brien", "100%", "100x", "100% more", "a_b", "aXb", "back\\slash", "x"})
        addMixed(QString::fromUtf8(value), b++ % 4);
    const struct {
        const char *a;
        int b;
    } cases[] = {{"100%", 0}, {"100%", 2}, {"100%", 3}, {"a_b", 0}, {"x", 0}, {"back\\slash", 3}, {"none", 0}};
    for (const auto &c : cases) {
        select({"A", "B"}, {QString::fromUtf8(c.a), c.b});
        par().Sort = {"B"};
        build();
        const QList<QVariantList> plain = runBuilt();

        select({"A", "B"}, {QString::fromUtf8(c.a), c.b});
        par().Sort = {"B"};
        par().SetExactCompare(drw->DBTabList, kQuery);
        EXPECT_EQ(par().CmpOp, (QStringList{"sqequal", "sqgrequ"}));
        build();
        EXPECT_EQ(par().SqlCmd, R"(SELECT * FROM "mixed" WHERE ("A" = ?) AND ("B" >= ?) ORDER BY "B")");
        EXPECT_EQ(runBuilt(), plain) << c.a << " " << c.b;
    }
}

TEST_F(GSQLParamTest, HostileValuesAreWrittenAndDeletedAsTheyAre)
{
    addMixed("k1", 1);
    addMixed("k2", 2);
    const QStringList hostile = {"A", "it's", "50%_", "x\"; DELETE FROM mixed; --", "' OR 1=1 --"};
    for (const QString &value : hostile) {
        par().Mode = "U0000";
        par().SrcTable = {"mixed"};
        par().DestField = {"M", "B"};
        par().FieldVal.AddValue(value);
        par().FieldVal.AddValue("3");
        par().CmpField = {"A"};
        par().CmpFieldVal.AddValue("k1");
        build();
        EXPECT_EQ(par().SqlCmd, R"(UPDATE "mixed" SET "M" =?, "B" =? WHERE ("A" LIKE ? ESCAPE '\'))");
        EXPECT_EQ(appl->exec(par().SqlCmd, par().SqlValues()), 1);
        const auto rows = appl->selectAll("SELECT M, B FROM mixed WHERE A = 'k1'");
        EXPECT_EQ(rows.value(0).value(0).toString(), value);
        EXPECT_EQ(rows.value(0).value(1).toInt(), 3);
        EXPECT_EQ(rowCount(*appl, "mixed"), 2);
    }

    par().Mode = "D0000";
    par().SrcTable = {"mixed"};
    par().CmpField = {"A"};
    par().CmpFieldVal.AddValue("' OR 1=1 --");
    build();
    EXPECT_EQ(par().SqlCmd, R"(DELETE  FROM "mixed" WHERE ("A" LIKE ? ESCAPE '\'))");
    EXPECT_EQ(appl->exec(par().SqlCmd, par().SqlValues()), 0);
    EXPECT_EQ(rowCount(*appl, "mixed"), 2);
}

// The statement as the user reads it holds its values: run without them it
// does what the statement with its bound values does.
TEST_F(GSQLParamTest, ReadableStatementHoldsTheBoundValues)
{
    addMixed("x?'y", 1);
    addMixed("x?'yz", 2);
    par().Mode = "U0000";
    par().SrcTable = {"mixed"};
    par().DestField = {"M", "B", "F", "D"};
    for (const QVariant &v : QVariantList{"it's ? \"so\"", "3", "1,5", ""})
        par().FieldVal.AddValue(v);
    par().CmpField = {"A"};
    par().CmpFieldVal.AddValue("x?'y");
    build();
    EXPECT_EQ(par().ReadableSqlCmd(),
              R"(UPDATE "mixed" SET "M" ='it''s ? "so"', "B" =3, "F" =1.5, "D" =NULL WHERE ("A" LIKE 'x?''y' ESCAPE '\'))");
    EXPECT_EQ(appl->exec(par().ReadableSqlCmd()), 1);
    EXPECT_EQ(appl->selectAll("SELECT A, M, B, F FROM mixed ORDER BY B"),
              (QList<QVariantList>{{"x?'yz", QVariant(), 2, QVariant()}, {"x?'y", "it's ? \"so\"", 3, 1.5}}));

    // A text set by hand has no values to write in.
    par().SqlCmd = QStringLiteral("SELECT '?' FROM mixed WHERE A = ?");
    EXPECT_EQ(par().ReadableSqlCmd(), par().SqlCmd);
}

// Run unchanged, the readable statement stores what the bound one stores,
// with the same type, for a value of every kind a field takes.
TEST_F(GSQLParamTest, ReadableStatementStoresWhatTheBoundOneStores)
{
    const struct {
        const char *field;
        QVariant value;
    } cases[] = {
        {"M", QStringLiteral("it's \\ 'q' \"d\" ? '' \\'")},
        {"M", QString::fromUcs4(U"\U0001F600?\u00e4")},
        {"M", QStringLiteral("")},
        {"M", QVariant()},
        {"B", qint64(-42)},
        {"B", qint64(9007199254740993)},
        {"F", 0.1},
        {"F", 123456789.12345678},
        {"F", 1e-7},
        {"F", -1.7976931348623157e308},
        {"F", 4.9406564584124654e-324},
        {"F", 2.5e16},
        {"F", std::numeric_limits<double>::infinity()},
        {"F", -std::numeric_limits<double>::infinity()},
        {"D", QDate(2024, 5, 17)},
        {"D", QStringLiteral("29.02.2024")},
        {"L", true},
        {"L", QStringLiteral("nein")},
        {"P", QByteArray("\0\1'?\xff", 5)},
        {"P", QByteArray()},
    };
    const auto stored = [&](const char *field, bool readable, const QVariant &value) {
        appl->exec(QStringLiteral("DELETE FROM mixed"));
        addMixed(QStringLiteral("k?'"), 1);
        par().Mode = "U0000";
        par().SrcTable = {"mixed"};
        par().DestField = {QLatin1String(field)};
        par().FieldVal.AddValue(value);
        par().CmpField = {"A"};
        par().CmpOp = {"sqequal"};
        par().CmpFieldVal.AddValue(QStringLiteral("k?'"));
        build();
        const QString column = QStringLiteral(R"("%1")").arg(QLatin1String(field));
        try {
            if (readable)
                appl->exec(par().ReadableSqlCmd());
            else
                appl->exec(par().SqlCmd, par().SqlValues());
        } catch (const platform::db::DbError &e) {
            return e.message();
        }
        return appl->selectAll(QStringLiteral("SELECT typeof(%1) || ' ' || quote(%1) FROM mixed").arg(column))
            .value(0)
            .value(0)
            .toString();
    };
    for (const auto &c : cases) {
        const QString bound = stored(c.field, false, c.value);
        EXPECT_EQ(stored(c.field, true, c.value), bound) << c.field << " " << c.value.toString().toStdString();
    }
}

TEST_F(GSQLParamTest, InsertConvertsValuesToTheirFields)
{
    par().Mode = "I0000";
    par().SrcTable = {"mixed"};
    par().DestField = {"A", "B", "F", "D", "L", "M"};
    for (const QVariant &v : QVariantList{"O'Neil  ", "42", "1,5", "2001.05.17", "ja", ""})
        par().FieldVal.AddValue(v);
    build();
    EXPECT_EQ(par().SqlCmd, R"(INSERT INTO "mixed" ("A","B","F","D","L","M") VALUES (?,?,?,?,?,?))");
    EXPECT_EQ(par().SqlValues(), (QVariantList{"O'Neil", qint64(42), 1.5, "2001-05-17", qint64(1), QVariant()}));
    appl->exec(par().SqlCmd, par().SqlValues());
    const auto rows = appl->selectAll("SELECT A, B, F, D, L, M FROM mixed");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), "O'Neil");
    EXPECT_EQ(rows[0][1].toInt(), 42);
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 1.5);
    EXPECT_EQ(rows[0][3].toString(), "2001-05-17");

    // A text longer than its field, or a fraction for a whole number, is refused.
    par().Mode = "I0000";
    par().SrcTable = {"mixed"};
    par().DestField = {"A"};
    par().FieldVal.AddValue(QString(21, 'x'));
    EXPECT_EQ(buildError(), "Der Wert 'xxxxxxxxxxxxxxxxxxxxx' ist länger als 20 Zeichen für das Feld A");
    // Placeholders in the refused value stay as typed.
    par().Mode = "I0000";
    par().SrcTable = {"mixed"};
    par().DestField = {"A"};
    par().FieldVal.AddValue("rabatt 10%1 und 5%3xx");
    EXPECT_EQ(buildError(), "Der Wert 'rabatt 10%1 und 5%3xx' ist länger als 20 Zeichen für das Feld A");
    par().Mode = "I0000";
    par().SrcTable = {"mixed"};
    par().DestField = {"A", "B"};
    par().FieldVal.AddValue("k");
    par().FieldVal.AddValue("2,5");
    EXPECT_EQ(buildError(), "Der Wert '2,5' ist keine ganze Zahl für das Feld B");
    par().Mode = "I0000";
    par().SrcTable = {"mixed"};
    par().DestField = {"A", "B"};
    par().FieldVal.AddValue("k");
    EXPECT_EQ(buildError(), "Kein Wert für das Feld 'B'");
}

TEST_F(GSQLParamTest, MemoAndThroughModes)
{
    par().Mode = "Memo";
    for (const char *piece : {"SELECT", " ", "* FROM mixed"})
        par().FieldVal.AddValue(QString::fromUtf8(piece));
    build();
    EXPECT_EQ(par().SqlCmd, "SELECT * FROM mixed");
    EXPECT_TRUE(par().HasStatementFor(kQuery));
    EXPECT_FALSE(par().HasStatementFor(kTable));

    par().Mode = "DURCH";
    par().SqlCmd = "DELETE FROM mixed WHERE A = 'x'";
    build(kTable);
    EXPECT_EQ(par().SqlCmd, "DELETE FROM mixed WHERE A = 'x'");
    EXPECT_EQ(par().SqlChannel(), kTable);

    // Through keeps the bound values only while the text is the one built.
    select({"A"}, {"x"});
    build();
    par().Mode = "DURCH";
    build();
    EXPECT_EQ(par().SqlValues(), QVariantList{"x"});
    par().SqlCmd += " ORDER BY A";
    EXPECT_TRUE(par().SqlValues().isEmpty());

    par().Mode = "whatever";
    build();
    EXPECT_TRUE(par().SqlCmd.isEmpty());
}

TEST_F(GSQLParamTest, TableChannelsBuildKeyValues)
{
    struct Case {
        const char *name;
        QVariantList values;
        QVariantList key;
    };
    const Case cases[] = {
        {"all", {"a", "", "2001.05.17", "1"}, {"a", qint64(0), QDate(2001, 5, 17), true}},
        {"numbers", {"b", " 12 ", QDate(2002, 1, 2), "false"}, {"b", qint64(12), QDate(2002, 1, 2), false}},
        {"short: the key ends before a missing date", {"c"}, {"c", qint64(0)}},
        {"empty date", {"d", "1", ""}, {"d", qint64(1), QVariant()}},
    };
    for (const Case &c : cases) {
        par().Mode = "S0000";
        par().CmpField = {"S", "N", "D", "L"};
        for (const QVariant &v : c.values)
            par().CmpFieldVal.AddValue(v);
        build(kTable);
        QVariantList key;
        for (int i = 0; i < drw->ValComp.Count(); ++i)
            key.append(drw->ValComp.GetValue(i));
        EXPECT_EQ(key, c.key) << c.name;
        EXPECT_TRUE(par().SqlCmd.isEmpty()) << c.name;
    }
    par().Mode = "D0000";
    par().CmpField = {"S", "N"};
    par().CmpFieldVal.AddValue("a");
    par().CmpFieldVal.AddValue("zwölf");
    EXPECT_EQ(buildError(kTable), "Der Wert 'zwölf' ist keine Zahl für das Feld N");
}

TEST_F(GSQLParamTest, LocateTextsAndTableKey)
{
    par().Mode = "L0000";
    par().CmpField = {"S", "N"};
    par().CmpFieldVal.AddValue("a");
    par().CmpFieldVal.AddValue("5");
    build(kTable);
    EXPECT_EQ(par().SearchFld, "S;N");
    EXPECT_EQ(par().SearchVal, "'a','5'");
    EXPECT_EQ(par().SqlCmd, "'a','5'");
    EXPECT_FALSE(par().HasStatementFor(kTable));

    par().SetTableKey(drw->DBTabList, kTable);
    EXPECT_EQ(par().SrcTable, QStringList{"keyed"});
    EXPECT_EQ(par().CmpField, (QStringList{"S", "N", "D", "L"}));
    par().ClearSqlParam();
    EXPECT_TRUE(par().SrcTable.isEmpty());
    EXPECT_EQ(par().SqlCmd, "'a','5'") << "clearing keeps the statement";
}

// A day number's fraction is the time of day, to the nearest millisecond,
// also for a day before 30.12.1899.
TEST(SqlStorageValueTest, DayNumbersGiveTheirTimeOfDay)
{
    TableDef table;
    table.name = QStringLiteral("t");
    table.fields = {field("S", FieldType::DateTime), field("T", FieldType::Time), field("D", FieldType::Date)};
    const struct {
        int field;
        double serial;
        const char *stored;
    } cases[] = {
        {0, 36000 + 2 / 1440.0, "1998-07-24 00:02:00.000"},
        {0, 36000 + (14 * 60 + 30) / 1440.0, "1998-07-24 14:30:00.000"},
        {1, 59 / 1440.0, "00:59:00.000"},
        {0, 2.75, "1900-01-01 18:00:00.000"},
        {0, -1.25, "1899-12-29 06:00:00.000"},
        {1, -0.5, "12:00:00.000"},
        {0, 1 - 1e-12, "1899-12-31 00:00:00.000"},
        {2, -1.25, "1899-12-29"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SqlStorageValue(table, table.fields.at(c.field), c.serial).toString(),
                  QString::fromLatin1(c.stored))
            << c.serial;
    // A number that no day can be is refused as no date.
    EXPECT_THROW(SqlStorageValue(table, table.fields.at(0), 1e300), GConvertError);
}

// A stored date and time is what the clock showed: on the day the clocks go
// forward, the skipped hour is a date and time like any other.
TEST(SqlStorageValueTest, DateAndTimeOfTheSkippedHourAreKept)
{
    const LocalTimeZone berlin("Europe/Berlin");
    TableDef table;
    table.name = QStringLiteral("t");
    table.fields = {field("S", FieldType::DateTime), field("D", FieldType::Date)};
    const double serial = QDate(1899, 12, 30).daysTo(QDate(2027, 3, 28)) + 2.5 / 24;
    const struct {
        int field;
        QVariant value;
        const char *stored;
    } cases[] = {
        {0, serial, "2027-03-28 02:30:00.000"},
        {0, QStringLiteral("2027.03.28 02:30"), "2027-03-28 02:30:00.000"},
        {0, QStringLiteral("28.03.2027 02:15:10"), "2027-03-28 02:15:10.000"},
        {1, serial, "2027-03-28"},
        {0, QStringLiteral("2027.10.31 02:30"), "2027-10-31 02:30:00.000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SqlStorageValue(table, table.fields.at(c.field), c.value).toString(), QString::fromLatin1(c.stored))
            << c.value.toString().toStdString();
    EXPECT_EQ(SqlCompareValue(table.fields.at(0), QStringLiteral("2027.03.28 02:30")).toString(),
              QStringLiteral("2027-03-28 02:30:00.000"));
    const QVariant key = SqlKeyValue(QStringLiteral("S"), FieldType::DateTime, serial);
    EXPECT_EQ(key.toDateTime().date(), QDate(2027, 3, 28));
    EXPECT_EQ(key.toDateTime().time(), QTime(2, 30));
}

// A text's length counts characters as the database does: a character
// outside the BMP is one, though it takes two UTF-16 units.
TEST(SqlStorageValueTest, TextLengthCountsCharacters)
{
    TableDef table;
    table.name = QStringLiteral("t");
    table.fields = {field("S", FieldType::String, 3)};
    const QString fits = QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b");
    EXPECT_EQ(SqlStorageValue(table, table.fields.at(0), fits).toString(), fits);
    EXPECT_THROW(SqlStorageValue(table, table.fields.at(0), fits + QStringLiteral("c")), GConvertError);
    EXPECT_THROW(SqlStorageValue(table, table.fields.at(0), QStringLiteral("abcd")), GConvertError);
}

TEST(SelectStatementTest, FirstWordDecides)
{
    EXPECT_TRUE(IsSelectStatement("SELECT 1"));
    EXPECT_TRUE(IsSelectStatement("  select * from t"));
    EXPECT_TRUE(IsSelectStatement("(SELECT 1)"));
    EXPECT_TRUE(IsSelectStatement("WITH x AS (SELECT 1) SELECT * FROM x"));
    EXPECT_FALSE(IsSelectStatement("INSERT INTO t SELECT * FROM u"));
    EXPECT_FALSE(IsSelectStatement("DELETE FROM t"));
    EXPECT_FALSE(IsSelectStatement(""));
}

// Comments before the first word do not hide it: a select under a comment
// line opens its rows instead of running without result.
TEST(SelectStatementTest, CommentsBeforeTheFirstWordAreSkipped)
{
    const struct {
        const char *sql;
        bool select;
    } cases[] = {
        {"-- customers\nSELECT * FROM t", true},
        {"/* all */ select 1", true},
        {"-- one\n  -- two\r\n/* three */ ( WITH x AS (SELECT 1) SELECT * FROM x)", true},
        {"/* SELECT */ DELETE FROM t", false},
        {"-- SELECT\nUPDATE t SET a = 1", false},
        {"-- only a comment", false},
        {"/* never closed SELECT", false},
        {"--SELECT 1", false},
        {"(/*x*/WITH x AS (SELECT '--') SELECT * FROM x)", true},
        {"/*/ SELECT */ INSERT INTO t VALUES ('/* SELECT */')", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSelectStatement(QString::fromUtf8(c.sql)), c.select) << c.sql;
}

}  // namespace

TEST(SqlOperatorTextTest, OneOperatorWordGivesItsText)
{
    const QList<std::pair<QString, QString>> cases = {
        {"sqequal", " = "},   {"sqnequal", " <> "}, {"sqgreat", " > "}, {"sqgrequ", " >= "},
        {"sqsmall", " < "},   {"sqsmequ", " <= "},  {"sqlike", " LIKE "}, {"", ""},
        {"nothing", ""},      {"sqequal sqgreat", ""},
    };
    for (const auto &[entry, text] : cases)
        EXPECT_EQ(SqlOperatorText(entry), text) << entry.toStdString();
}
