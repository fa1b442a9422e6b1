#include "gdrw_fixture.h"

namespace {

using namespace drwtest;

using GDRWActivationTest = DrwTest;

TEST_F(GDRWActivationTest, DefaultChannelsArePrepared)
{
    struct Row {
        int channel;
        GAccessType kind;
        const char *alias;
        const char *table;
    };
    const Row rows[] = {
        {1, atQuery, "VXSYS", "gmsg000"},   {2, atQuery, "VXSYS", "gtab000"},  {3, atQuery, "VXSYS", "gdoc000"},
        {4, atQuery, "VXSYS", "gtab000"},   {5, atQuery, "VXSYS", "gtab000"},  {6, atQuery, "VXSYS", "gtab000"},
        {8, atQuery, "VXSYS", "ghlp0003"},  {10, atQuery, "VXSYS", "gmsg000"}, {11, atTable, "VXSYS", "gtab000"},
        {15, atQuery, "VXSYS", "gadm000"},  {17, atTable, "VXAPPL", "atab000"}, {19, atQuery, "VXSYS", "gtab000"},
        {20, atTable, "VXAPPL", "gtab000"}, {42, atQuery, "VXAPPL", "glog001"},
    };
    GDRW &d = activate();
    ASSERT_EQ(d.DBTabList.Count(), GDRW::kChannelCount);
    QList<int> prepared;
    for (const Row &r : rows) {
        const GDBTableProperty *desc = d.DBTabList.Desc(r.channel);
        prepared.append(r.channel);
        EXPECT_EQ(desc->AccessType, r.kind) << r.channel;
        EXPECT_EQ(desc->AliasName, r.alias) << r.channel;
        EXPECT_EQ(desc->TableName, r.table) << r.channel;
        EXPECT_EQ(desc->DriverName, "none") << r.channel;
        EXPECT_FALSE(desc->FieldDesc.isEmpty()) << r.channel;
        ASSERT_NE(d.ChannelTable(r.channel), nullptr) << r.channel;
        EXPECT_TRUE(d.ChannelTable(r.channel)->isOpen()) << "prepared channels keep their table open";
        EXPECT_EQ(d.ChannelQuery(r.channel) != nullptr, r.kind == atQuery) << r.channel;
        if (d.ChannelQuery(r.channel)) {
            EXPECT_FALSE(d.ChannelQuery(r.channel)->isOpen()) << "no query runs at activation";
        }
        EXPECT_NE(d.ChannelDataSource(r.channel), nullptr);
    }
    for (int c = 0; c < GDRW::kChannelCount; ++c) {
        if (prepared.contains(c))
            continue;
        const GDBTableProperty *desc = d.DBTabList.Desc(c);
        EXPECT_EQ(desc->AccessType, atQuery) << c;
        EXPECT_TRUE(desc->TableName.isEmpty()) << c;
        EXPECT_TRUE(desc->AliasName.isEmpty()) << c;
        EXPECT_EQ(d.ChannelQuery(c), nullptr) << c;
        EXPECT_EQ(d.ChannelTable(c), nullptr) << c;
    }
    EXPECT_TRUE(testUi()->messageTexts().isEmpty());
    EXPECT_TRUE(G_DB_ERRTEXT.isEmpty());
}

TEST_F(GDRWActivationTest, DescriptorsHoldTypesSizesAndIndexes)
{
    GDRW &d = activate();
    const GDBTableProperty &desc = *d.DBTabList.Desc(4);
    struct Field {
        const char *name;
        const char *type;
        GFieldSemType sem;
        int size;
    };
    const Field fields[] = {
        {"tab", "String", gfseString, 5},        {"tab_arg", "String", gfseString, 40},
        {"lfdnr", "Integer", gfseNumeric, 0},    {"funktion", "String", gfseString, 240},
        {"port", "String", gfseString, 4},       {"user_name", "String", gfseString, 20},
        {"datum_first", "String", gfseString, 16}, {"datum_change", "String", gfseString, 16},
    };
    ASSERT_EQ(desc.FieldDesc.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(desc.FieldDesc[i].FieldName, fields[i].name);
        EXPECT_EQ(desc.FieldDesc[i].TypeName, fields[i].type);
        EXPECT_EQ(desc.FieldDesc[i].Size, fields[i].size);
        EXPECT_EQ(d.GetFieldSize(4, fields[i].name), fields[i].size);
        EXPECT_EQ(GetFieldSemType(d.DBTabList, 4, fields[i].name), fields[i].sem);
    }
    EXPECT_EQ(desc.FieldDesc[0].FieldClass, "StringField");
    EXPECT_EQ(desc.FieldDesc[2].FieldClass, "IntegerField");
    ASSERT_EQ(desc.IndexDesc.size(), 2);
    EXPECT_EQ(desc.IndexDesc[0].Fields, (QStringList{"tab", "tab_arg", "lfdnr"}));
    EXPECT_EQ(desc.IndexDesc[1].Fields, QStringList{"funktion"});
    EXPECT_EQ(desc.CurrentIndex, 0);

    // Names are compared exactly; a field that is not described has size 0
    // and counts as text.
    EXPECT_EQ(d.GetFieldSize(4, "TAB"), 0);
    EXPECT_EQ(d.GetFieldSize(4, "nosuch"), 0);
    EXPECT_EQ(GetFieldSemType(d.DBTabList, 4, "nosuch"), gfseString);
    EXPECT_EQ(GetFieldSemType(d.DBTabList, 99, "tab"), gfseString);
    EXPECT_EQ(d.GetChannelAlias(4), "VXSYS");
    EXPECT_EQ(d.GetChannelTable(4), "gtab000");
}

TEST_F(GDRWActivationTest, OneActTableValuePreparesChannel21Only)
{
    G_TAB_ACT00[0] = QStringLiteral("act0");
    GDRW &d = activate();
    EXPECT_EQ(d.TabAct0, "act0");
    EXPECT_EQ(d.DBTabList.Desc(21)->TableName, "act0");
    EXPECT_EQ(d.DBTabList.Desc(21)->AccessType, atTable);
    EXPECT_NE(d.ChannelTable(21), nullptr);
    for (int c : {22, 23}) {
        EXPECT_TRUE(d.DBTabList.Desc(c)->TableName.isEmpty()) << c;
        EXPECT_EQ(d.ChannelTable(c), nullptr) << c;
        EXPECT_EQ(d.ChannelQuery(c), nullptr) << c;
    }
}

TEST_F(GDRWActivationTest, IniNamesKeepDefaultsWhereNothingIsConfigured)
{
    GDRW d;
    d.SetIniNames();
    EXPECT_EQ(d.MsgSys, "gmsg000");
    EXPECT_EQ(d.IniSys, "gadm000");
    EXPECT_EQ(d.ErrSys, "glog001");
    EXPECT_EQ(d.TabSys, "gtab000");
    EXPECT_EQ(d.TabAppl, "atab000");
    EXPECT_EQ(d.DocSys, "gdoc000");
    EXPECT_EQ(d.HlpTb03, "ghlp0003");
    EXPECT_EQ(d.TabAct, "gtab000");
    EXPECT_TRUE(d.TabAct0.isEmpty());

    G_MSG_ALLG = QStringLiteral("gmsg001");
    G_TAB_ACT = QStringLiteral("act0");
    G_DB_ACT.clear();
    G_TAB_ACT00[1] = QStringLiteral("second");
    d.SetIniNames();
    EXPECT_EQ(d.MsgSys, "gmsg001");
    EXPECT_EQ(d.TabAct, "act0");
    EXPECT_EQ(d.TabSys, "gtab000");
    EXPECT_EQ(d.DBAct, "VXAPPL") << "the alias keeps its default";
    EXPECT_EQ(d.DBSys, "VXSYS");
    EXPECT_EQ(d.TabAct1, "second");
}

// A configured table or alias that does not exist is reported once and
// leaves its channels undefined; the program goes on.
struct MissingCase {
    QList<int> undefined;
    QString errText;
    QStringList boxParts;
};

void expectReported(GDRW &d, const MissingCase &c)
{
    EXPECT_EQ(G_DB_ERRTEXT, c.errText);
    EXPECT_EQ(G_DB_ERROR, 0);
    const QStringList boxes = testUi()->messageTexts();
    ASSERT_EQ(boxes.size(), 1);
    for (const QString &part : c.boxParts)
        EXPECT_TRUE(boxes.first().contains(part)) << boxes.first().toStdString();
    for (int k : c.undefined) {
        EXPECT_TRUE(d.DBTabList.Desc(k)->TableName.isEmpty()) << k;
        EXPECT_TRUE(d.DBTabList.Desc(k)->AliasName.isEmpty()) << k;
        EXPECT_EQ(d.ChannelQuery(k), nullptr) << k;
        EXPECT_EQ(d.ChannelTable(k), nullptr) << k;
    }
    EXPECT_TRUE(d.Active());
    EXPECT_FALSE(d.DBTabList.Desc(4)->FieldDesc.isEmpty()) << "other channels are prepared";
    // Opening an undefined channel fails to the caller; the message lookup
    // still answers.
    GSearch s;
    s.Kanal = c.undefined.first();
    s.Typ = 1;
    s.Dir = 1;
    EXPECT_ANY_THROW(d.DBSSearch(s));
    EXPECT_EQ(d.GetMsgText("M000000012"), "M0000/00012/" + G_LANGUAGE);
}

TEST_F(GDRWActivationTest, MissingTableIsReported)
{
    G_MSG_ALLG = QStringLiteral("nosuch");
    GDRW &d = activate();
    expectReported(d, {{1, 10},
                       "Channel:10 Table:nosuch\r\nTable does not exist: nosuch",
                       {"Einige Datenkanäle konnten nicht vorbereitet werden:\n", "Alias VXSYS, Tabelle nosuch"}});

    // The message speaks the user's language.
    G_LANGUAGE = QStringLiteral("01");
    testUi()->clear();
    GDRW &english = activate();
    expectReported(english, {{1, 10},
                             "Channel:10 Table:nosuch\r\nTable does not exist: nosuch",
                             {"Some data channels could not be prepared:\n", "Alias VXSYS, table nosuch"}});
}

TEST_F(GDRWActivationTest, MissingAliasIsReported)
{
    G_DB_APPL = QStringLiteral("NOALIAS");
    G_DB_ACT.clear();
    GDRW &d = activate();
    expectReported(d, {{17, 20, 42},
                       "Channel:42 Table:glog001\r\nUnknown alias: NOALIAS",
                       {"Alias NOALIAS, Tabelle atab000", "Alias NOALIAS, Tabelle glog001"}});
}

TEST_F(GDRWActivationTest, DeactivatedReaderDoesNothing)
{
    GDRW &d = activate();
    d.SetActive(false);
    EXPECT_FALSE(d.Active());
    EXPECT_EQ(d.DBTabList.Count(), 0);
    EXPECT_EQ(d.ChannelQuery(4), nullptr);

    GSearch s;
    s.SetSearch(seSysTab, 2, 1, 1, 0, 1);
    s.Table = QStringLiteral("untouched");
    d.SqlPar.Mode = QStringLiteral("S0000");
    d.DBSSearch(s);
    EXPECT_EQ(s.Stat, 0.0);
    EXPECT_EQ(s.Table, "untouched");
    EXPECT_TRUE(s.Alias.isEmpty());
    EXPECT_EQ(d.GetMsgText("M000000001"), "");
    EXPECT_EQ(G_DB_ERROR, 0);
}

TEST_F(GDRWActivationTest, DefineAndOpenChannelAs)
{
    GDRW &d = activate();
    addCode(*appl, "act0", "T1", "a", 1, "one");
    GSearch s;
    s.SetSearch(seAct13, 9, 1, 1, 5, 1);
    d.OpenChannelAs(nullptr, "VXAPPL", "act0", "none", s, atTable);
    EXPECT_EQ(s.Kanal, 33);
    EXPECT_EQ(s.Vz, 0);
    EXPECT_EQ(s.Typ, 0);
    EXPECT_EQ(s.Alias, "VXAPPL");
    EXPECT_EQ(s.Table, "act0");
    EXPECT_EQ(d.DBTabList.Desc(33)->AccessType, atTable);
    ASSERT_NE(d.ChannelTable(33), nullptr);
    EXPECT_TRUE(d.ChannelTable(33)->isOpen());
    EXPECT_EQ(d.GetFieldValue(33, "funktion", -1).toString(), "one") << "the table stands on its first row";

    d.CloseChannel(33);
    EXPECT_FALSE(d.ChannelTable(33)->isOpen());
    d.FreeChannel(33);
    EXPECT_EQ(d.ChannelTable(33), nullptr);
    EXPECT_EQ(d.ChannelDataSource(33)->DataSet(), nullptr);
}

}  // namespace
