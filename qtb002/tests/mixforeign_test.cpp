// Mixing out of a table that another program made, whose number column
// holds values of another type: they are refused by name, never copied as
// NULL or as a cut number.

#include "mixfixture.h"

#include "gmsgproc.h"
#include "gmsgwin.h"

namespace {

using MixForeign = MixFixture;

TEST_F(MixForeign, ValuesTheFieldCannotTakeAreRefusedNotChanged)
{
    int asked = 0;
    const GMsgWinRunner saved = SetMsgWinRunner([&](GMsgWin &w) {
        ++asked;
        w.SetMsgResult(0);  // go on with the next row
    });
    auto db = appl();
    db->exec(QStringLiteral("CREATE TABLE \"src odd\" (\"nr\" INTEGER PRIMARY KEY, \"n\" INTEGER, \"m\" DECIMAL(20,2))"));
    db->exec(QStringLiteral("INSERT INTO \"src odd\" VALUES (1, 'abc', 1), (2, 1.5, 2), (3, 42, 9007199254740993)"));
    db->exec(QStringLiteral("CREATE TABLE \"dst odd\" (\"nr\" INTEGER NOT NULL, \"n\" INTEGER, \"m\" DECIMAL(20,2), "
                            "PRIMARY KEY (\"nr\")) WITHOUT ROWID"));
    db->invalidateCatalogue();
    loadTables("src odd", "dst odd");
    choose(TGMixData::sideSource, {1, 2, 3});
    choose(TGMixData::sideDest, {1, 2, 3});
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdStartMix);
    SetMsgWinRunner(saved);

    const auto rows = db->selectAll(QStringLiteral("SELECT \"nr\", \"n\", \"m\", typeof(\"m\") FROM \"dst odd\""));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toInt(), 3);
    EXPECT_EQ(rows[0][1].toInt(), 42);
    EXPECT_EQ(rows[0][2].toLongLong(), 9007199254740993LL);
    EXPECT_EQ(rows[0][3].toString(), "integer");
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(G_DB_ERRTEXT.contains(InLanguage("Das Feld n kann nicht auf '1.5' gesetzt werden",
                                                   "The field n cannot be set to '1.5'"))) << G_DB_ERRTEXT.toStdString();
}

}  // namespace
