// Table lists: descriptions added for the source, and copies between lists
// that each keep descriptions of their own, also when they hold the fields
// and indexes of a real channel.

#include "gdstablelist.h"

#include "gdrw.h"
#include "guiservice.h"
#include "ubasini.h"

#include "testinstallation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TableListTest, AddTableDescribesTheSourceUnderTabDesc)
{
    GDSTableList list;
    EXPECT_EQ(list.LastAdded(), nullptr);
    list.SrcAlias = QStringLiteral("vxadaten");
    list.SrcTable = QStringLiteral("kunden");
    GDBTableProperty *first = list.AddTable();
    list.SrcTable = QStringLiteral("orders");
    GDBTableProperty *second = list.AddTable();

    ASSERT_EQ(list.DstList().Count(), 2);
    EXPECT_EQ(list.LastAdded(), second);
    const struct {
        GDBTableProperty *desc;
        const char *table;
    } expected[] = {{first, "kunden"}, {second, "orders"}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(list.DstList().Strings(i), "TabDesc");
        EXPECT_EQ(list.DstList().Objects(i), expected[i].desc);
        EXPECT_EQ(expected[i].desc->AliasName, "vxadaten");
        EXPECT_EQ(expected[i].desc->TableName, QLatin1String(expected[i].table));
    }
    EXPECT_EQ(list.DstList().Objects(2), nullptr);
    EXPECT_EQ(list.DstList().Strings(-1), QString());
}

TEST(TableListTest, AssignCopiesSourceAndEntriesWithDescriptionsOfTheirOwn)
{
    auto source = std::make_unique<GDSTableList>();
    source->SrcAlias = QStringLiteral("A1");
    source->SrcTable = QStringLiteral("T1");
    source->AddTable()->CurrentIndex = 2;

    GDSTableList copy;
    copy.SrcTable = QStringLiteral("before");
    copy.AddTable();
    copy.AddTable();
    copy.Assign(source.get());
    EXPECT_EQ(copy.SrcAlias, "A1");
    EXPECT_EQ(copy.SrcTable, "T1");
    ASSERT_EQ(copy.DstList().Count(), 1);  // the entries before are replaced
    GDBTableProperty *desc = copy.DstList().Objects(0);
    ASSERT_NE(desc, nullptr);
    EXPECT_NE(desc, source->DstList().Objects(0));
    EXPECT_EQ(copy.LastAdded(), desc);

    source.reset();  // the copy outlives the list it came from
    EXPECT_EQ(desc->TableName, "T1");
    EXPECT_EQ(desc->CurrentIndex, 2);

    copy.Assign(nullptr);
    copy.Assign(&copy);
    EXPECT_EQ(copy.DstList().Count(), 1);
    EXPECT_EQ(copy.SrcTable, "T1");
}

// A description that holds what a channel learnt of a real table carries
// its fields and indexes into the copy.
TEST(TableListTest, CopiesKeepTheFieldsAndIndexesOfARealTable)
{
    const QStringList savedNames{G_DB_SYS, G_DB_APPL, G_DB_ACT};
    TestInstallation installation;
    G_DB_SYS = QStringLiteral("qkuRtuiqq");
    G_DB_APPL = QStringLiteral("vxadaten");
    G_DB_ACT = QStringLiteral("vxadaten");
    {
        GDRW drw;
        drw.SetIniNames();
        drw.SetActive(true);
        const GDBTableProperty *channel = drw.DBTabList.Desc(SourceChannel(seSysDoc));
        ASSERT_NE(channel, nullptr);
        ASSERT_FALSE(channel->FieldDesc.isEmpty());

        GDSTableList list;
        list.SrcAlias = G_DB_SYS;
        list.SrcTable = channel->TableName;
        GDBTableProperty *desc = list.AddTable();
        desc->FieldDesc = channel->FieldDesc;
        desc->IndexDesc = channel->IndexDesc;

        GDSTableList copy;
        copy.Assign(&list);
        const GDBTableProperty *copied = copy.DstList().Objects(0);
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->TableName, "gdoc000");
        EXPECT_EQ(copied->AliasName, "qkuRtuiqq");
        ASSERT_EQ(copied->FieldDesc.size(), channel->FieldDesc.size());
        EXPECT_NE(copied->Field(QStringLiteral("DOCTEXT")), nullptr);
        ASSERT_FALSE(copied->IndexDesc.isEmpty());
        EXPECT_EQ(copied->IndexDesc.first().Fields, QStringList({"archiv", "regal", "fach", "sprache"}));
        EXPECT_EQ(copied->RecordCount(), 0);  // a copy counts no channel's rows
        drw.SetActive(false);
    }
    G_DB_SYS = savedNames.at(0);
    G_DB_APPL = savedNames.at(1);
    G_DB_ACT = savedNames.at(2);
    testUi()->clear();
}

}  // namespace
