#include "gsearch.h"

#include <gtest/gtest.h>

namespace {

TEST(GSearchTest, EverySourceMapsToItsChannel)
{
    // The whole map, in the order of GSource.
    const int expected[kGSourceCount] = {0,  1,  2,  3,  5,  4,  6,  7,  8,  9,  10, 11, 12, 15,
                                         16, 17, 19, 20, 21, 22, 23, 24, 25, 24, 26, 27, 28, 29,
                                         30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};
    for (int s = 0; s < kGSourceCount; ++s) {
        GSearch search;
        search.SetSearch(static_cast<GSource>(s), 0, 1, 1, 0, 0);
        EXPECT_EQ(search.Kanal, expected[s]) << "source " << s;
    }
}

TEST(GSearchTest, NoSourceReachesTheChannelsWithoutSource)
{
    for (int s = 0; s < kGSourceCount; ++s) {
        const int k = SourceChannel(static_cast<GSource>(s));
        for (int free : {13, 14, 18, 43, 44, 45})
            EXPECT_NE(k, free) << "source " << s;
    }
}

TEST(GSearchTest, NewSearchIsEmpty)
{
    const GSearch s;
    EXPECT_EQ(s.Src, seNo);
    EXPECT_EQ(s.Kanal, 0);
    EXPECT_EQ(s.Typ, 0);
    EXPECT_EQ(s.Stat, 0.0);
    EXPECT_FALSE(s.RecordFound);
    EXPECT_TRUE(s.Separator.isEmpty());
    EXPECT_TRUE(s.Table.isEmpty());
}

TEST(GSearchTest, SetSearchLeavesSeparatorFoundAliasAndTable)
{
    GSearch s;
    s.Separator = QStringLiteral(";");
    s.RecordFound = true;
    s.Alias = QStringLiteral("A");
    s.Table = QStringLiteral("T");
    s.SetSearch(seSysErr, 3, 2, 4, -1, 1);
    EXPECT_EQ(s.Kanal, 42);
    EXPECT_EQ(s.Vz, 3);
    EXPECT_EQ(s.Typ, 2);
    EXPECT_EQ(s.Dir, 4);
    EXPECT_EQ(s.Stat, -1.0);
    EXPECT_EQ(s.Msg, 1);
    EXPECT_EQ(s.Separator, ";");
    EXPECT_TRUE(s.RecordFound);
    EXPECT_EQ(s.Alias, "A");
    EXPECT_EQ(s.Table, "T");
}

TEST(GSearchTest, CopySearchKeepsSourceAndFoundFlag)
{
    GSearch from;
    from.SetSearch(seAppTab, 1, 3, 2, 5, 1);
    from.Separator = QStringLiteral("|");
    from.Alias = QStringLiteral("X");
    from.Table = QStringLiteral("t.db");
    from.RecordFound = true;

    GSearch to;
    to.SetSearch(seSysMsg, 0, 0, 0, 0, 0);
    to.CopySearch(&from);
    EXPECT_EQ(to.Src, seSysMsg);
    EXPECT_EQ(to.Kanal, 17);
    EXPECT_FALSE(to.RecordFound);
    EXPECT_EQ(to.Vz, 1);
    EXPECT_EQ(to.Typ, 3);
    EXPECT_EQ(to.Dir, 2);
    EXPECT_EQ(to.Stat, 5.0);
    EXPECT_EQ(to.Msg, 1);
    EXPECT_EQ(to.Separator, "|");
    EXPECT_EQ(to.Alias, "X");
    EXPECT_EQ(to.Table, "t.db");

    to.CopySearch(nullptr);  // ignored
    EXPECT_EQ(to.Kanal, 17);
}

}  // namespace
