// Loading a field structure of 4,000 definitions as one chain, each kept
// under the one before, against the same number of definitions side by side
// under the INI type: the same reads, so the ratio stays near 1 when the
// load does not grow with the depth.

#include "benchsupport.h"
#include "gtre_structure.h"
#include "testinstallation.h"

#include "gdrw.h"
#include "guiservice.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kDefinitions = 4000;

void addDefinitions(platform::db::Connection &sys, bool chain)
{
    sys.exec(QStringLiteral("DELETE FROM gadm000 WHERE verwend = 'INTYP' AND master LIKE 'B%'"));
    sys.exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < kDefinitions; ++i) {
        const QString master = chain && i > 0 ? QStringLiteral("BN%1").arg(i) : QStringLiteral("BROOT");
        sys.exec(QStringLiteral("INSERT INTO gadm000 (username, verwend, master, lfdnr, slave, inival)"
                                " VALUES ('ADMIN', 'INTYP', ?, ?, ?, 'NAME=x')"),
                 {master, chain ? 10 : (i + 1) * 10, QStringLiteral("BN%1").arg(i + 1)});
    }
    sys.exec(QStringLiteral("COMMIT"));
}

void loadStructure(benchmark::State &state, bool chain)
{
    TestInstallation installation;
    G_DB_SYS = QStringLiteral("qkuRtuiqq");
    G_DB_APPL = QStringLiteral("vxadaten");
    G_DB_ACT = QStringLiteral("vxadaten");
    G_USERGRP = QStringLiteral("ADMIN");
    {
        auto sys = platform::db::Connection::open(installation.file(QStringLiteral("daten/System/system.sqlite")));
        addDefinitions(*sys, chain);
    }
    GDRW drw;
    drw.SetIniNames();
    drw.SetActive(true);
    GTRE_Structure structure;
    structure.SetDRW(&drw);
    for (auto _ : state) {
        structure.LoadIniTyp(QStringLiteral("BROOT"));
        if (structure.StrNds().Count() != kDefinitions + 1)
            state.SkipWithError("the structure is not complete");
    }
    drw.SetActive(false);
}

void BM_SideBySide(benchmark::State &state)
{
    loadStructure(state, false);
}

void BM_Chain(benchmark::State &state)
{
    loadStructure(state, true);
}

BENCHMARK(BM_SideBySide)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Chain)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    GUiService::install(std::make_unique<GTestUi>());
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("field structure of " + std::to_string(kDefinitions) + " definitions, chained / side by side",
                        "BM_Chain", "BM_SideBySide", "limit 2.0");
    return 0;
}
