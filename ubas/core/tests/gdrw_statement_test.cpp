#include "gdrw_fixture.h"

#include <algorithm>

namespace {

using namespace drwtest;

class GDRWStatementTest : public DrwTest {
protected:
    void SetUp() override
    {
        DrwTest::SetUp();
        addCode(*sys, "gtab000", "T1", "a", 1, "t1a1");
        addCode(*sys, "gtab000", "T1", "b", 1, "t1b1");
        addCode(*sys, "gtab000", "T2", "a", 1, "t2a1");
        activate();
    }

    GSQLParam &par() { return drw->SqlPar; }

    void where(const QString &field, const QVariant &value)
    {
        par().SrcTable = {"gtab000"};
        par().CmpField = {field};
        par().CmpFieldVal.AddValue(value);
    }

    void update(const QString &funktion, const QString &field, const QVariant &value)
    {
        par().Mode = "U0000";
        par().DestField = {"funktion"};
        par().FieldVal.AddValue(funktion);
        where(field, value);
    }

    QStringList funktions()
    {
        QStringList out;
        for (const auto &r : sys->selectAll("SELECT funktion FROM gtab000 ORDER BY tab, tab_arg"))
            out.append(r.value(0).toString());
        return out;
    }

    QString current(int channel) { return drw->GetFieldValue(channel, "funktion", 3).toString(); }
};

TEST_F(GDRWStatementTest, SelectAndChangeThroughOperationTwo)
{
    par().Mode = "S0000";
    par().DestField = {"*"};
    where("tab", "T2");
    GSearch s = run(seSysTab, 2, 0, 1);
    EXPECT_EQ(current(s.Kanal), "t2a1");
    EXPECT_EQ(drw->DBTabList.Desc(s.Kanal)->RecordCount(), 1);

    update("changed", "tab", "T1");
    run(seSysTab, 2, 0, 1);
    EXPECT_EQ(funktions(), (QStringList{"changed", "changed", "t2a1"}));
    EXPECT_EQ(G_DB_ERROR, 0);
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
}

// A statement that changes data runs once; later openings of any channel
// never run it again.
TEST_F(GDRWStatementTest, DataChangingStatementIsNeverRunTwice)
{
    update("changed", "tab", "T1");
    GSearch s = run(seSysTab, 1, 1, 0);  // opening with a mode runs it
    EXPECT_EQ(funktions(), (QStringList{"changed", "changed", "t2a1"}));
    EXPECT_EQ(s.Stat, 5.0) << "nothing to navigate";
    EXPECT_EQ(G_DB_ERROR, 0);
    EXPECT_EQ(par().SqlCmd, R"(UPDATE "gtab000" SET "funktion" =? WHERE ("tab" LIKE ? ESCAPE '\'))")
        << "the text stays for callers that show it";
    sys->exec("UPDATE gtab000 SET funktion = 'restored' WHERE tab = 'T1'");

    run(seSysTab, 1, 1, 0);
    run(seSysHlp, 1, 1, 0);
    run(seSysTab, 2, 0, 1);  // no mode: nothing built, nothing run
    EXPECT_EQ(funktions(), (QStringList{"restored", "restored", "t2a1"}));
}

TEST_F(GDRWStatementTest, StatementBelongsToItsChannel)
{
    par().Mode = "S0000";
    par().DestField = {"*"};
    where("tab", "T2");
    par().BuildSql(drw->DBTabList, 4, sys.get());  // built for channel 4, not run

    GSearch other = run(seSysHlp, 1, 1, 0);  // channel 2 runs its own default select
    EXPECT_EQ(current(other.Kanal), "t1a1");
    EXPECT_EQ(drw->DBTabList.Desc(2)->RecordCount(), 3);

    GSearch own = run(seSysTab, 1, 1, 0);  // channel 4 runs the statement built for it
    EXPECT_EQ(current(own.Kanal), "t2a1");
    // ... and again, as its own last select, when opened without a mode.
    sys->exec("INSERT INTO gtab000 (tab, tab_arg, lfdnr, funktion) VALUES ('T2', 'b', 1, 't2b1')");
    own = run(seSysTab, 1, 6, 0);
    EXPECT_EQ(current(own.Kanal), "t2b1");
    EXPECT_EQ(drw->DBTabList.Desc(4)->RecordCount(), 2);
}

TEST_F(GDRWStatementTest, FailedStatementIsShownAndRecorded)
{
    par().Mode = "Memo";
    par().FieldVal.AddValue("UPDATE gtab000 SET nosuch = 1");
    GSearch s = run(seSysTab, 2, 0, 1);
    EXPECT_EQ(s.Stat, 5.0);
    EXPECT_EQ(G_DB_ERROR, 1);
    EXPECT_TRUE(G_DB_ERRTEXT.startsWith("Channel:4 Table:gtab000\r\n")) << G_DB_ERRTEXT.toStdString();
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().first().startsWith("ubas90.dbsrecordquery\n"));
    EXPECT_EQ(par().SqlCmd, "UPDATE gtab000 SET nosuch = 1");

    // The retry with the edited statement runs exactly the edited text.
    G_DB_ERROR = 0;
    par().SqlCmd = "UPDATE gtab000 SET funktion = 'fixed' WHERE tab = 'T2'";
    par().Mode = "DURCH";
    run(seSysTab, 2, 0, 1);
    EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
    EXPECT_EQ(funktions(), (QStringList{"t1a1", "t1b1", "fixed"}));
}

// A field is read where its name finds it in the result the channel holds
// now: after a statement with other columns the column of that statement,
// of two columns of one name the first, a name in another case only where
// no column has it as it is.
TEST_F(GDRWStatementTest, FieldNamesFollowTheColumnsOfEachResult)
{
    const struct {
        const char *sql;
        const char *funktion;
    } cases[] = {
        {"SELECT tab_arg, tab, lfdnr, funktion FROM gtab000 WHERE tab = 'T2'", "t2a1"},
        {"SELECT tab AS funktion, funktion FROM gtab000 WHERE tab = 'T2'", "T2"},
        {"SELECT funktion, tab FROM gtab000 WHERE tab = 'T2'", "t2a1"},
        {"SELECT tab_arg AS FUNKTION, funktion FROM gtab000 WHERE tab = 'T2'", "t2a1"},
        {"SELECT tab_arg AS FUNKTION, tab FROM gtab000 WHERE tab = 'T2'", "a"},
        {"SELECT tab_arg, tab, lfdnr, funktion FROM gtab000 WHERE tab = 'T1'", "t1a1"},
    };
    for (const auto &c : cases) {
        par().Mode = "DURCH";
        par().SqlCmd = QString::fromUtf8(c.sql);
        run(seSysTab, 2, 0, 1);
        EXPECT_EQ(current(4), c.funktion) << c.sql;
        EXPECT_EQ(current(4), c.funktion) << c.sql << " (read again)";
    }
    // Where the name is a column, the number does not count.
    EXPECT_EQ(drw->GetFieldValue(4, "tab", 3).toString(), "T1");
    EXPECT_EQ(drw->GetFieldValue(4, "tab_arg", 3).toString(), "a");
    EXPECT_EQ(current(4), "t1a1");
}

TEST_F(GDRWStatementTest, SqlPageDefinesAChannelWithoutTableAndRunsTheMemo)
{
    par().Mode = "Memo";
    for (const char *line : {"select * from gtab000 ", "where tab = 'T1' ", "order by tab_arg desc"})
        par().FieldVal.AddValue(QString::fromUtf8(line));
    GSearch s;
    s.SetSearch(seAct02, 0, 2, 0, 0, 0);
    drw->DefineChannel(nullptr, s, "VXSYS", "", "none", atQuery);
    EXPECT_EQ(G_DB_ERRTEXT, "");
    EXPECT_EQ(current(s.Kanal), "t1b1") << "a select in small letters opens a result too";
    EXPECT_EQ(drw->DBTabList.Desc(s.Kanal)->RecordCount(), 2);
}

// A channel described anew on another table of the same alias reads that
// table; the select it ran on the table before is no longer its own.
TEST_F(GDRWStatementTest, ChannelDefinedOnAnotherTableReadsThatTable)
{
    addCode(*sys, "gdoc000", "D1", "a", 1, "doc");
    par().Mode = "S0000";
    par().DestField = {"*"};
    where("tab", "T2");
    GSearch s;
    s.SetSearch(seAct06, 0, 1, 1, 0, 1);
    drw->DefineChannel(nullptr, s, "VXSYS", "gtab000", "none", atQuery);
    EXPECT_EQ(current(s.Kanal), "t2a1");

    s.SetSearch(seAct06, 0, 1, 1, 0, 1);
    drw->DefineChannel(nullptr, s, "VXSYS", "gdoc000", "none", atQuery);
    EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
    EXPECT_EQ(current(s.Kanal), "doc");
    EXPECT_EQ(drw->DBTabList.Desc(s.Kanal)->RecordCount(), 1);

    // Back on the first table without a statement: all of its rows.
    s.SetSearch(seAct06, 0, 1, 1, 0, 1);
    drw->DefineChannel(nullptr, s, "VXSYS", "gtab000", "none", atQuery);
    EXPECT_EQ(drw->DBTabList.Desc(s.Kanal)->RecordCount(), 3);
}

// A channel freed and made again with its number on a table with the
// columns in another order reads each field where the new table has it.
TEST_F(GDRWStatementTest, AChannelMadeAgainReadsTheColumnsOfItsNewTable)
{
    TableDef reversed = codeTable(QStringLiteral("grev000"));
    std::reverse(reversed.fields.begin(), reversed.fields.end());
    sys->createTable(reversed);
    addCode(*sys, "grev000", "R1", "r", 7, "rev");
    GSearch s;
    s.SetSearch(seAct06, 0, 1, 1, 0, 1);
    drw->DefineChannel(nullptr, s, "VXSYS", "gtab000", "none", atTable);
    EXPECT_EQ(current(s.Kanal), "t1a1");
    const int channel = s.Kanal;
    drw->FreeChannel(channel);
    s.SetSearch(seAct06, 0, 1, 1, 0, 1);
    drw->DefineChannel(nullptr, s, "VXSYS", "grev000", "none", atTable);
    ASSERT_EQ(s.Kanal, channel);
    EXPECT_EQ(G_DB_ERROR, 0) << G_DB_ERRTEXT.toStdString();
    EXPECT_EQ(current(channel), "rev");
    EXPECT_EQ(drw->GetFieldValue(channel, "tab", 0).toString(), "R1");
}

// Builder failures when a channel is opened are recorded; the query stays
// closed, the search ends, and no row is touched.
TEST_F(GDRWStatementTest, BuildFailuresTouchNothing)
{
    struct Case {
        const char *name;
        std::function<void(GSQLParam &)> fill;
        QString error;
    };
    const Case cases[] = {
        {"unknown table",
         [](GSQLParam &p) {
             p.Mode = "D0000";
             p.SrcTable = {"gtab000 WHERE 1=1; --"};
         },
         "Table does not exist: gtab000 WHERE 1=1; --"},
        {"unknown field",
         [](GSQLParam &p) {
             p.Mode = "D0000";
             p.SrcTable = {"gtab000"};
             p.CmpField = {"tab OR 1=1"};
             p.CmpFieldVal.AddValue("x");
         },
         "Unbekanntes Feld 'tab OR 1=1' in Tabelle gtab000"},
        {"not a number",
         [](GSQLParam &p) {
             p.Mode = "D0000";
             p.SrcTable = {"gtab000"};
             p.CmpField = {"lfdnr"};
             p.CmpFieldVal.AddValue("abc");
         },
         "Der Wert 'abc' ist keine Zahl für das Feld lfdnr"},
    };
    for (const Case &c : cases) {
        for (int typ : {1, 2}) {
            G_DB_ERROR = 0;
            c.fill(par());
            GSearch s = run(seSysTab, typ, 1, typ == 1 ? 0 : 1);
            EXPECT_EQ(G_DB_ERROR, 1) << c.name;
            EXPECT_EQ(G_DB_ERRTEXT, "Channel:4 Table:gtab000\r\n" + c.error) << c.name;
            EXPECT_EQ(s.Stat, 5.0) << c.name;
            EXPECT_FALSE(drw->ChannelQuery(4)->isOpen()) << c.name;
            EXPECT_EQ(sys->selectAll("SELECT COUNT(*) FROM gtab000").value(0).value(0).toInt(), 3) << c.name;
        }
    }
}

TEST_F(GDRWStatementTest, HostileCompareValueChangesNothing)
{
    for (const char *value : {"' OR 1=1 --", "T%", "T_", "tab"}) {
        update("hacked", "tab", QString::fromUtf8(value));
        run(seSysTab, 2, 0, 1);
        EXPECT_EQ(funktions(), (QStringList{"t1a1", "t1b1", "t2a1"})) << value;
    }
    EXPECT_EQ(G_DB_ERROR, 0);
}

TEST_F(GDRWStatementTest, DebugOptionShowsTheStatementAndCount)
{
    G_DBG_PRGOPTION = true;
    run(seSysTab, 1, 1, 0);
    G_DBG_PRGOPTION = false;
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_EQ(testUi()->messageTexts().first(),
              "Sql Cmd on Debug in DBSFirstOpenTable\nSelect * from \"gtab000\"\nrecords:3");

    // A built selection shows the values it runs with, not its "?" places.
    testUi()->clear();
    par().Mode = "S0000";
    par().DestField = {"*"};
    where("tab", "T1");
    G_DBG_PRGOPTION = true;
    run(seSysTab, 1, 1, 0);
    G_DBG_PRGOPTION = false;
    EXPECT_EQ(testUi()->messageTexts(),
              QStringList{"Sql Cmd on Debug in DBSFirstOpenTable\n"
                          R"(SELECT * FROM "gtab000" WHERE ("tab" LIKE 'T1' ESCAPE '\'))"
                          "\nrecords:2"});
}

}  // namespace
