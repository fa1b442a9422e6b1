#include "gdrw_fixture.h"
#include "gerrors.h"

#include <QDate>

#include <utility>

namespace {

using namespace drwtest;

class GDRWNavigationTest : public DrwTest {
protected:
    void SetUp() override
    {
        DrwTest::SetUp();
        for (Connection *db : {sys.get(), appl.get()}) {
            addCode(*db, "gtab000", "T2", "b", 1, "t2b1");
            addCode(*db, "gtab000", "T1", "b", 2, "t1b2");
            addCode(*db, "gtab000", "T1", "a", 1, "t1a1");
            addCode(*db, "gtab000", "T1", "b", 1, "t1b1");
            addCode(*db, "gtab000", "T3", "a", 1, "t3a1");
        }
        activate();
    }

    // Reads a source front to back as the suite's callers do.
    QStringList readAll(GSource src)
    {
        QStringList seen;
        GSearch s;
        s.SetSearch(src, 0, 1, 1, 0, 1);
        drw->DBSSearch(s);
        EXPECT_EQ(s.Stat, 5.0) << "first ends with 5";
        seen.append(drw->GetFieldValue(s.Kanal, "funktion", 3).toString());
        for (;;) {
            s.Dir = 2;
            s.Stat = 1;
            drw->DBSSearch(s);
            if (s.Stat == 5)
                break;
            EXPECT_EQ(s.Stat, 1.0);
            seen.append(drw->GetFieldValue(s.Kanal, "funktion", 3).toString());
        }
        return seen;
    }

    void keyFind(GSearch &s, int dir, const QStringList &fields, const QVariantList &values)
    {
        drw->SqlPar.Mode = QStringLiteral("S0000");
        drw->SqlPar.CmpField = fields;
        for (const QVariant &v : values)
            drw->SqlPar.CmpFieldVal.AddValue(v);
        s.Typ = 1;
        s.Dir = dir;
        s.Stat = 1;
        drw->DBSSearch(s);
    }

    QString current(int channel) { return drw->GetFieldValue(channel, "funktion", 3).toString(); }
};

TEST_F(GDRWNavigationTest, SequentialReadingInKeyOrder)
{
    const QStringList inKeyOrder = {"t1a1", "t1b1", "t1b2", "t2b1", "t3a1"};
    EXPECT_EQ(readAll(seAct00), inKeyOrder) << "table channel";
    EXPECT_EQ(readAll(seSysTab), inKeyOrder) << "query channel";
    EXPECT_EQ(G_DB_ERROR, 0);
}

// A field neither found by name nor by number names both as they were asked
// for, a placeholder in the name included.
TEST_F(GDRWNavigationTest, UnknownFieldIsNamedAsAsked)
{
    GSearch s;
    s.SetSearch(seAct00, 0, 1, 1, 0, 1);
    drw->DBSSearch(s);
    try {
        drw->GetFieldValue(s.Kanal, "x%3", 99);
        FAIL() << "no field x%3";
    } catch (const GIndexError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Kanal %1 hat kein Feld 'x%3' und keine Feldnummer 99").arg(s.Kanal));
    }
}

TEST_F(GDRWNavigationTest, EmptyResultEndsAtOnceAndReadsBlank)
{
    appl->exec("DELETE FROM gtab000");
    sys->exec("DELETE FROM gtab000");
    for (GSource src : {seAct00, seSysTab}) {
        const GSearch s = run(src, 1, 1, 0);
        EXPECT_EQ(s.Stat, 5.0);
        EXPECT_EQ(drw->GetFieldValue(s.Kanal, "funktion", 3).toString(), " ");
        EXPECT_EQ(drw->GetRecNo(s.Kanal), 0);
    }
}

TEST_F(GDRWNavigationTest, LastPriorAndRecordNumbers)
{
    for (GSource src : {seAct00, seSysTab}) {
        GSearch s = run(src, 1, 6, 0);
        EXPECT_EQ(s.Stat, 5.0) << "last stands at the end";
        EXPECT_EQ(current(s.Kanal), "t3a1");
        EXPECT_EQ(drw->GetRecNo(s.Kanal), 5);
        s.Dir = 5;
        s.Stat = 1;
        drw->DBSSearch(s);
        EXPECT_EQ(s.Stat, 1.0);
        EXPECT_EQ(current(s.Kanal), "t2b1");
        EXPECT_EQ(drw->GetRecNo(s.Kanal), 4);
    }
}

TEST_F(GDRWNavigationTest, FindKeyOnACompositeIndex)
{
    struct Case {
        const char *name;
        QStringList fields;
        QVariantList values;
        bool found;
        const char *row;
    };
    const Case cases[] = {
        {"full key", {"tab", "tab_arg", "lfdnr"}, {"T1", "b", "2"}, true, "t1b2"},
        {"first two fields", {"tab", "tab_arg"}, {"T2", "b"}, true, "t2b1"},
        {"first field", {"tab"}, {"T3"}, true, "t3a1"},
        {"missing key keeps the row", {"tab", "tab_arg", "lfdnr"}, {"T1", "b", "3"}, false, "t3a1"},
        {"case counts", {"tab"}, {"t1"}, false, "t3a1"},
        {"wildcard is no wildcard", {"tab"}, {"T%"}, false, "t3a1"},
    };
    for (const Case &c : cases) {
        GSearch s = run(seAct00, 1, 6, 0);  // stand on the last row
        s.RecordFound = !c.found;
        keyFind(s, 3, c.fields, c.values);
        EXPECT_EQ(s.RecordFound, c.found) << c.name;
        EXPECT_EQ(current(s.Kanal), c.row) << c.name;
        EXPECT_TRUE(drw->ValComp.Count() == 0) << "key values are emptied after the search";
    }
}

TEST_F(GDRWNavigationTest, FindNearestLeavesRecordFound)
{
    GSearch s = run(seAct00, 1, 1, 0);
    s.RecordFound = true;
    keyFind(s, 4, {"tab", "tab_arg"}, {"T1", "c"});
    EXPECT_EQ(current(s.Kanal), "t2b1");
    EXPECT_TRUE(s.RecordFound);
    s.RecordFound = false;
    keyFind(s, 4, {"tab"}, {"T0"});
    EXPECT_EQ(current(s.Kanal), "t1a1");
    EXPECT_FALSE(s.RecordFound);
}

TEST_F(GDRWNavigationTest, KeyFromValuesUsesTheCurrentIndex)
{
    GSearch s = run(seAct00, 1, 1, 0);
    drw->SqlPar.DestField = {"funktion", "lfdnr", "TAB", "tab_arg"};
    for (const char *v : {"ignored", "1", "T2", "b"})
        drw->SqlPar.FieldVal.AddValue(QString::fromUtf8(v));
    drw->SetKeyFromValues(s.Kanal);
    EXPECT_EQ(drw->SqlPar.CmpField, (QStringList{"tab", "tab_arg", "lfdnr"}));
    drw->SqlPar.Mode = QStringLiteral("S0000");
    s.Dir = 3;
    s.Stat = 1;
    drw->DBSSearch(s);
    EXPECT_TRUE(s.RecordFound);
    EXPECT_EQ(current(s.Kanal), "t2b1");

    // A key field without a value keeps its place: the values after it do
    // not move into it.
    drw->SqlPar.DestField = {"tab", "lfdnr"};
    drw->SqlPar.FieldVal.AddValue("T2");
    drw->SqlPar.FieldVal.AddValue("1");
    drw->SetKeyFromValues(s.Kanal);
    ASSERT_EQ(drw->SqlPar.CmpFieldVal.Count(), 3);
    EXPECT_FALSE(drw->SqlPar.CmpFieldVal.GetValue(1).isValid());
    EXPECT_EQ(drw->SqlPar.CmpFieldVal.GetValue(2).toString(), "1");
    drw->SqlPar.ClearSqlParam();

    drw->DBTabList.Desc(s.Kanal)->CurrentIndex = 1;
    drw->SqlPar.DestField = {"funktion"};
    drw->SqlPar.FieldVal.AddValue("t1b1");
    drw->SetKeyFromValues(s.Kanal);
    EXPECT_EQ(drw->SqlPar.CmpField, QStringList{"funktion"});
    drw->SqlPar.ClearSqlParam();
}

TEST_F(GDRWNavigationTest, DateAndBooleanKeyFieldsKeepTheirPlaces)
{
    appl->exec("INSERT INTO keyed (S, N, D, L, V) VALUES ('a', 1, '2001-05-17', 1, 'first')");
    appl->exec("INSERT INTO keyed (S, N, D, L, V) VALUES ('a', 1, '2001-05-17', 0, 'second')");
    appl->exec("INSERT INTO keyed (S, N, D, L, V) VALUES ('a', 1, '2001-05-18', 0, 'third')");
    GSearch s;
    s.SetSearch(seAct12, 0, 1, 1, 0, 1);
    drw->DefineChannel(nullptr, s, "VXAPPL", "keyed", "none", atTable);
    struct Case {
        QVariantList values;
        bool found;
        const char *row;
    };
    const Case cases[] = {
        {{"a", "1", "2001.05.17", "0"}, true, "second"},
        {{"a", "1", "2001.05.17", "true"}, true, "first"},
        {{"a", 1, QDate(2001, 5, 18)}, true, "third"},
        {{"a", "1", "2001.05.19"}, false, "third"},
    };
    for (const Case &c : cases) {
        keyFind(s, 3, {"S", "N", "D", "L"}, c.values);
        EXPECT_EQ(s.RecordFound, c.found) << c.row;
        EXPECT_EQ(drw->GetFieldValue(s.Kanal, "V", 4).toString(), c.row);
    }
    // A key value that is no number fails the find and is recorded.
    keyFind(s, 3, {"S", "N"}, {"a", "eins"});
    EXPECT_EQ(G_DB_ERROR, 1);
    EXPECT_EQ(G_DB_ERRTEXT, "Channel:32 Table:keyed\r\nDer Wert 'eins' ist keine Zahl für das Feld N");
    EXPECT_EQ(drw->GetFieldValue(s.Kanal, "V", 4).toString(), "third");
}

TEST_F(GDRWNavigationTest, LocateOnAQuery)
{
    GSearch s = run(seSysTab, 1, 1, 0);
    struct Case {
        QStringList fields;
        QVariantList values;
        double stat;
        const char *row;
    };
    const Case cases[] = {
        {{"funktion"}, {"t2"}, 1, "t2b1"},
        {{"tab", "tab_arg"}, {"T1", "b"}, 1, "t1b1"},
        {{"funktion"}, {"T2"}, 6, "t1b1"},  // case counts; the row stays
    };
    for (const Case &c : cases) {
        drw->SqlPar.CmpField = c.fields;
        for (const QVariant &v : c.values)
            drw->SqlPar.CmpFieldVal.AddValue(v);
        s.Dir = 4;
        s.Stat = 1;
        drw->DBSSearch(s);
        EXPECT_EQ(s.Stat, c.stat) << c.row;
        EXPECT_EQ(current(s.Kanal), c.row);
        EXPECT_TRUE(drw->SqlPar.CmpField.isEmpty());
    }
    s.Dir = 3;  // find key does nothing on a query
    s.Stat = 1;
    drw->DBSSearch(s);
    EXPECT_EQ(current(s.Kanal), "t1b1");
}

TEST_F(GDRWNavigationTest, StatFiveRunsNothingButClearsTheBuilder)
{
    GSearch s = run(seAct00, 1, 1, 0);
    drw->SqlPar.Mode = QStringLiteral("S0000");
    drw->SqlPar.CmpField = {"tab"};
    s.Dir = 6;
    s.Stat = 5;
    drw->DBSSearch(s);
    EXPECT_EQ(current(s.Kanal), "t1a1");
    EXPECT_TRUE(drw->SqlPar.Mode.isEmpty());
    EXPECT_TRUE(drw->SqlPar.CmpField.isEmpty());
}

TEST_F(GDRWNavigationTest, DataSourceTellsAfterEachOperation)
{
    GSearch s = run(seAct00, 1, 1, 0);
    GDataSource *source = drw->ChannelDataSource(s.Kanal);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->DataSet(), drw->ChannelTable(s.Kanal));
    int changes = 0;
    QObject::connect(source, &GDataSource::changed, [&changes] { ++changes; });
    s.Dir = 2;
    s.Stat = 1;
    drw->DBSSearch(s);
    s.Stat = 1;
    drw->DBSSearch(s);
    EXPECT_EQ(changes, 2);
}

TEST_F(GDRWNavigationTest, ChannelOutsideTheListIsRecorded)
{
    GSearch s;
    s.Kanal = 46;
    s.Typ = 1;
    s.Msg = 1;
    s.Stat = 1;
    for (const auto &[language, text] :
         {std::pair{"00", "Kanal 46 existiert nicht"}, std::pair{"01", "Channel 46 does not exist"}}) {
        G_LANGUAGE = QString::fromLatin1(language);
        G_DB_ERROR = 0;
        drw->DBSSearch(s);
        EXPECT_EQ(G_DB_ERROR, 1);
        EXPECT_EQ(G_DB_ERRTEXT, "Channel:46 Table:\r\n" + QString::fromUtf8(text)) << language;
    }
}

TEST_F(GDRWNavigationTest, PrepareReadsDescriptorsOnly)
{
    GSearch s;
    s.SetSearch(seAct05, 0, 1, 1, -1, 1);
    drw->DefineChannel(nullptr, s, "VXAPPL", "gtab000", "none", atQuery);
    EXPECT_EQ(s.Stat, -1.0);
    EXPECT_EQ(s.Table, "gtab000");
    EXPECT_EQ(drw->DBTabList.Desc(25)->FieldDesc.size(), 8);
    ASSERT_NE(drw->ChannelQuery(25), nullptr);
    EXPECT_FALSE(drw->ChannelQuery(25)->isOpen());
    EXPECT_EQ(drw->GetFieldValue(25, "funktion", 3).toString(), " ");
}

TEST_F(GDRWNavigationTest, QueryOpensOnTheBuiltSelectionAndCountsOnDemand)
{
    drw->SqlPar.Mode = QStringLiteral("S0000");
    drw->SqlPar.DestField = {"*"};
    drw->SqlPar.SrcTable = {"gtab000"};
    drw->SqlPar.CmpField = {"tab"};
    drw->SqlPar.CmpFieldVal.AddValue("T1");
    drw->SqlPar.Sort = {"funktion DESC"};
    GSearch s = run(seSysTab, 1, 1, 0);
    EXPECT_EQ(current(s.Kanal), "t1b2");
    EXPECT_EQ(drw->DBTabList.Desc(4)->RecordCount(), 3);

    // Opened again without a statement, the channel runs its own last select.
    s = run(seSysTab, 1, 6, 0);
    EXPECT_EQ(current(s.Kanal), "t1a1");
    EXPECT_EQ(drw->DBTabList.Desc(4)->RecordCount(), 3);
}

}  // namespace
