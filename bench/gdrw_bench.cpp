// The data reader/writer against raw prepared statements on the same
// connection, on a code table of 1,000,000 rows built once per run:
//   walk   every row in key order through DBSSearch (table channel, first,
//          then next until Stat 5), reading the four fields with
//          GetFieldValue, against SELECT ... ORDER BY key
//   find   100,000 find-key searches on random existing keys (builder mode
//          "S0000", three compare values) against an indexed select
//   rss    the peak memory growth while DBSSearch walks every row
// Prints "ratio <name>: ours/baseline".

#include "benchdrw.h"
#include "benchsupport.h"
#include "gdrw.h"

#include "platform/db/database.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace platform::db;
using namespace benchsupport;

namespace {

constexpr int findCalls = 100000;
constexpr GSource source = seAct10;

const QString fieldNames[4] = {QStringLiteral("tab"), QStringLiteral("tab_arg"), QStringLiteral("lfdnr"),
                               QStringLiteral("funktion")};

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<AliasRegistryScope> registry;
    std::shared_ptr<Connection> db;
    std::unique_ptr<GDRW> drw;
    std::vector<QVariantList> keys;

    Fixture()
    {
        const QString file = dir.filePath(QStringLiteral("bench.sqlite"));
        registry = benchAliasRegistry(dir.path(), QStringLiteral("BENCH"), file);

        db = Connection::open(file, true);
        buildCodeTable(*db);
        // The compare values of a find come as text, as the builder gets them.
        keys = randomCodeKeys(findCalls);
        for (QVariantList &key : keys)
            key[2] = key[2].toString();

        drw = activeBenchDrw(QStringLiteral("BENCH"));
        GSearch s;
        s.SetSearch(source, 0, 1, 1, -1, 1);
        drw->DefineChannel(nullptr, s, QStringLiteral("BENCH"), QStringLiteral("codes"), QStringLiteral("none"),
                           atTable);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void readRow(GDRW &drw, int channel)
{
    for (int i = 0; i < 4; ++i) {
        QVariant v = drw.GetFieldValue(channel, fieldNames[i], i);
        benchmark::DoNotOptimize(v);
    }
}

// The suite's sequential read: open and first, then next until Stat 5.
qint64 walkChannel(GDRW &drw)
{
    GSearch s;
    s.SetSearch(source, 0, 1, 1, 0, 1);
    drw.DBSSearch(s);
    qint64 rows = 0;
    for (;;) {
        readRow(drw, s.Kanal);
        ++rows;
        s.Dir = 2;
        s.Stat = 1;
        drw.DBSSearch(s);
        if (s.Stat == 5)
            break;
    }
    return rows;
}

void walkOurs(benchmark::State &state)
{
    GDRW &drw = *fixture().drw;
    for (auto _ : state) {
        if (walkChannel(drw) != codeRowCount)
            state.SkipWithError("wrong row count");
    }
}

void walkRaw(benchmark::State &state)
{
    walkCodesRaw(state, *fixture().db);
}

void findOurs(benchmark::State &state)
{
    GDRW &drw = *fixture().drw;
    const auto &keys = fixture().keys;
    const QStringList keyFields = {fieldNames[0], fieldNames[1], fieldNames[2]};
    GSearch s;
    s.SetSearch(source, 0, 1, 1, 0, 1);
    drw.DBSSearch(s);
    for (auto _ : state) {
        for (const QVariantList &key : keys) {
            GSQLParam &par = drw.SqlPar;
            par.Mode = QStringLiteral("S0000");
            par.CmpField = keyFields;
            for (const QVariant &v : key)
                par.CmpFieldVal.AddValue(v);
            s.Dir = 3;
            s.Stat = 1;
            drw.DBSSearch(s);
            if (!s.RecordFound)
                state.SkipWithError("key not found");
            QVariant v = drw.GetFieldValue(s.Kanal, fieldNames[3], 3);
            benchmark::DoNotOptimize(v);
        }
    }
}

void findRaw(benchmark::State &state)
{
    findCodesRaw(state, *fixture().db, fixture().keys);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("building a table of %lld rows ...\n", static_cast<long long>(codeRowCount));
    std::fflush(stdout);
    fixture();
    reportPeakGrowth("drw walk", [] { return walkChannel(*fixture().drw); });

    const struct {
        const char *name;
        void (*fn)(benchmark::State &);
        int iterations;
    } benches[] = {
        {"walk/raw", walkRaw, 3},
        {"walk/drw", walkOurs, 3},
        {"find/raw", findRaw, 3},
        {"find/drw", findOurs, 3},
    };
    for (const auto &b : benches)
        benchmark::RegisterBenchmark(b.name, b.fn)->Iterations(b.iterations)->Unit(benchmark::kMillisecond)->UseRealTime();

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    reporter.printRatio("drw walk 1,000,000 rows DBSSearch+GetFieldValue/raw select", "walk/drw", "walk/raw",
                        "limit 2.0");
    reporter.printRatio("drw find key 100,000 random keys DBSSearch/raw indexed select", "find/drw", "find/raw",
                        "limit 1.5");
    fixture().drw->SetActive(false);
    benchmark::Shutdown();
    return 0;
}
