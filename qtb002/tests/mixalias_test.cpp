// A destination alias changed to one whose database is not there.

#include "mixfixture.h"

#include "gmsgproc.h"
#include "gmsgwin.h"
#include "ubasini.h"

#include "platform/os/registryfile.h"

namespace {

using MixAlias = MixFixture;

// The side keeps its table and fields when only its alias changes; the run
// then writes nothing into the database the side was on before, and each
// row's message tells which file is missing. No database file is made.
TEST_F(MixAlias, ARunToAnAliasWithoutDatabaseWritesNowhereElse)
{
    installation.write("aliases.conf", QStringLiteral("[drives]\nX=%1\n\n[aliases]\nqkuRtuiqq=%1/daten/System/system.sqlite\n"
                                                      "vxadaten=%1/daten/appl.sqlite\nleer=%1/daten/leer.sqlite\n")
                                           .arg(installation.path())
                                           .toUtf8());
    platform::os::reloadRegistry();
    QStringList reasons;
    const GMsgWinRunner saved = SetMsgWinRunner([&](GMsgWin &w) {
        reasons << G_DB_ERRTEXT;
        w.SetMsgResult(0);  // go on with the next row
    });
    loadTables("kunden", "adressen");
    choose(TGMixData::sideSource, {1, 2, 3});
    choose(TGMixData::sideDest, {1, 2, 3});
    enter(TGMixData::fpAliasDst, "leer");
    window->SFK_MixTabSoftKeyPress(TGMixData::kCmdStartMix);
    SetMsgWinRunner(saved);

    EXPECT_TRUE(appl()->selectAll(QStringLiteral("SELECT * FROM \"adressen\"")).isEmpty());
    ASSERT_FALSE(reasons.isEmpty());
    EXPECT_TRUE(reasons.first().contains("leer.sqlite")) << reasons.first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(installation.file("daten/leer.sqlite")));
}

}  // namespace
