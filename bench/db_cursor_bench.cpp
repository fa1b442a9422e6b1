// The database layer's cursors against raw prepared statements on the same
// connection, on a code table of 1,000,000 rows built once per run:
//   walk   every row in key order: TableCursor against SELECT ... ORDER BY key
//   find   100,000 findKey calls on random existing keys against an indexed select
//   range  100,000 rows of a range: QueryCursor against the same select
//   rss    the peak memory growth while a TableCursor walks every row
// Both sides read every column into the values a caller gets (QString,
// integer); "walk-pointers" also shows the walk against a baseline that only
// touches the engine's column pointers. Prints "ratio <name>: ours/baseline".

#include "benchsupport.h"

#include "platform/db/database.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

using namespace platform::db;
using namespace benchsupport;

namespace {

constexpr int findCalls = 100000;
constexpr int rangeTabs = 10;  // 10 tabs of 10,000 rows: 100,000 rows

struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<Connection> db;
    std::vector<QVariantList> keys;

    Fixture()
    {
        db = Connection::open(dir.filePath(QStringLiteral("bench.sqlite")), true);
        buildCodeTable(*db);
        keys = randomCodeKeys(findCalls);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void readRow(const DataSet &cursor)
{
    for (int i = 0; i < 4; ++i) {
        QVariant v = cursor.value(i);
        benchmark::DoNotOptimize(v);
    }
}

// Every row in key order; the number of rows read.
qint64 walkRows(TableCursor &cursor)
{
    qint64 rows = 0;
    for (cursor.first(); !cursor.eof(); cursor.next()) {
        readRow(cursor);
        ++rows;
    }
    return rows;
}

void walkOurs(benchmark::State &state)
{
    TableCursor cursor(fixture().db, QStringLiteral("codes"));
    cursor.open();
    for (auto _ : state) {
        if (walkRows(cursor) != codeRowCount)
            state.SkipWithError("wrong row count");
    }
}

void walkRaw(benchmark::State &state)
{
    walkCodesRaw(state, *fixture().db);
}

void walkRawPointers(benchmark::State &state)
{
    RawStatement raw(*fixture().db, "SELECT tab, tab_arg, lfdnr, funktion FROM codes ORDER BY tab, tab_arg, lfdnr");
    for (auto _ : state) {
        while (sqlite3_step(raw.get()) == SQLITE_ROW) {
            const unsigned char *tab = sqlite3_column_text(raw.get(), 0);
            const unsigned char *arg = sqlite3_column_text(raw.get(), 1);
            qint64 n = sqlite3_column_int64(raw.get(), 2);
            const unsigned char *text = sqlite3_column_text(raw.get(), 3);
            benchmark::DoNotOptimize(tab);
            benchmark::DoNotOptimize(arg);
            benchmark::DoNotOptimize(n);
            benchmark::DoNotOptimize(text);
        }
        sqlite3_reset(raw.get());
    }
}

void findOurs(benchmark::State &state)
{
    TableCursor cursor(fixture().db, QStringLiteral("codes"));
    cursor.open();
    const auto &keys = fixture().keys;
    for (auto _ : state) {
        for (const QVariantList &key : keys) {
            if (!cursor.findKey(key))
                state.SkipWithError("key not found");
            QVariant v = cursor.value(3);
            benchmark::DoNotOptimize(v);
        }
    }
}

void findRaw(benchmark::State &state)
{
    findCodesRaw(state, *fixture().db, fixture().keys);
}

const char *rangeSql = "SELECT tab, tab_arg, lfdnr, funktion FROM codes WHERE tab >= ? AND tab < ? "
                       "ORDER BY tab, tab_arg, lfdnr";

void rangeOurs(benchmark::State &state)
{
    QueryCursor query(fixture().db);
    query.setSql(QString::fromLatin1(rangeSql), {tabName(40), tabName(40 + rangeTabs)});
    for (auto _ : state) {
        query.open();
        qint64 rows = 0;
        for (query.first(); !query.eof(); query.next()) {
            readRow(query);
            ++rows;
        }
        if (rows != qint64(rangeTabs) * codeArgsPerTab * codeNumbersPerArg)
            state.SkipWithError("wrong row count");
    }
}

void rangeRaw(benchmark::State &state)
{
    RawStatement raw(*fixture().db, rangeSql);
    const QByteArray from = tabName(40).toUtf8();
    const QByteArray to = tabName(40 + rangeTabs).toUtf8();
    for (auto _ : state) {
        sqlite3_bind_text(raw.get(), 1, from.constData(), int(from.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(raw.get(), 2, to.constData(), int(to.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(raw.get()) == SQLITE_ROW)
            readCodeRow(raw);
        sqlite3_reset(raw.get());
    }
}

// One walk of a new cursor, for the peak memory growth.
qint64 walkOnce()
{
    TableCursor cursor(fixture().db, QStringLiteral("codes"));
    cursor.open();
    return walkRows(cursor);
}

}  // namespace

int main(int argc, char **argv)
{
    std::printf("building a table of %lld rows ...\n", static_cast<long long>(codeRowCount));
    std::fflush(stdout);
    fixture();
    reportPeakGrowth("db walk", walkOnce);

    const struct {
        const char *name;
        void (*fn)(benchmark::State &);
        int iterations;
    } benches[] = {
        {"walk/raw", walkRaw, 3},          {"walk/ours", walkOurs, 3},     {"walk-pointers/raw", walkRawPointers, 3},
        {"find/raw", findRaw, 3},          {"find/ours", findOurs, 3},     {"range/raw", rangeRaw, 10},
        {"range/ours", rangeOurs, 10},
    };
    for (const auto &b : benches)
        benchmark::RegisterBenchmark(b.name, b.fn)
            ->Iterations(b.iterations)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    reporter.printRatio("db walk 1,000,000 rows TableCursor/raw select", "walk/ours", "walk/raw", "limit 2.0");
    // For information: most of this difference is making the QString values
    // that the layer returns, which a pointer-only loop never does.
    reporter.printRatio("db walk 1,000,000 rows TableCursor/raw column pointers", "walk/ours", "walk-pointers/raw",
                        "information: the baseline builds no values");
    reporter.printRatio("db findKey 100,000 random keys/raw indexed select", "find/ours", "find/raw", "limit 1.5");
    reporter.printRatio("db range 100,000 rows QueryCursor/raw select", "range/ours", "range/raw", "limit 2.0");
    benchmark::Shutdown();
    return 0;
}
