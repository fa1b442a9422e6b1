// The value-selection viewer filling a list of 10,000 entries whose second
// part is a long text, against a string grid that takes the same cells: the
// viewer's columns widen to their entries, at most to the screen's width.

#include "benchwindows.h"
#include "benchsupport.h"
#include "gdatagrid.h"
#include "ghlpfldlist.h"
#include "ghlpview.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kEntries = 10000;
constexpr int kLongPart = 3000;

QString entry(int i)
{
    return QStringLiteral("K%1%%").arg(i) + QString(kLongPart, QLatin1Char('a' + i % 26)) + QStringLiteral("%%x");
}

void BM_PlainGridFill(benchmark::State &state)
{
    for (auto _ : state) {
        GDataGrid grid;
        grid.SetColCount(3);
        grid.SetRowCount(kEntries + 1);
        for (int row = 0; row < kEntries; ++row) {
            const QStringList parts = entry(row).split(QStringLiteral("%%"));
            for (int col = 0; col < 3; ++col)
                grid.SetCells(col, row + 1, parts.at(col));
        }
        benchmark::DoNotOptimize(grid.ColWidths(1));
    }
}

void BM_ListHelp(benchmark::State &state)
{
    for (auto _ : state) {
        QWidget owner;
        GHLPFldList list;
        for (int i = 0; i < kEntries; ++i)
            list.HlpValList.AddValue(entry(i));
        GHLPView view(&owner);
        view.SetHlpList(&list);
        view.SetHlpType(hlptList);
        view.ListGrid()->SetColCount(3);
        view.PrepareHelp();
        if (view.ListGrid()->RowCount() != kEntries + 1)
            state.SkipWithError("the list lacks entries");
    }
}

BENCHMARK(BM_PlainGridFill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListHelp)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv)
{
    const auto app = WindowBenchmarkApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("list help of " + std::to_string(kEntries) + " long entries filled / string grid filled",
                        "BM_ListHelp", "BM_PlainGridFill", "limit 3.0");
    return 0;
}
