// A string grid of 20,000 rows filled the way the number-series editor
// loads a list (the rows made at once, then the cells), and emptied again
// down to its first data row, against a plain table widget that does the
// same.

#include "benchwindows.h"
#include "benchsupport.h"
#include "gdatagrid.h"


#include <QTableWidget>
#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kRows = 20000;

void BM_PlainTable(benchmark::State &state)
{
    for (auto _ : state) {
        QTableWidget table(2, 3);
        table.show();
        table.setRowCount(kRows + 1);
        for (int row = 1; row <= kRows; ++row) {
            table.setItem(row, 0, new QTableWidgetItem(QString::number(row)));
            table.setItem(row, 1, new QTableWidgetItem(QStringLiteral("S%1.txt").arg(row)));
        }
        QCoreApplication::processEvents();
        table.setRowCount(2);
        QCoreApplication::processEvents();
    }
}

void BM_DataGrid(benchmark::State &state)
{
    for (auto _ : state) {
        GDataGrid grid;
        grid.SetColCount(3);
        grid.SetFixedRows(1);
        grid.show();
        grid.SetRowCount(kRows + 1);
        for (int row = 1; row <= kRows; ++row) {
            grid.SetCells(0, row, QString::number(row));
            grid.SetCells(1, row, QStringLiteral("S%1.txt").arg(row));
        }
        QCoreApplication::processEvents();
        grid.ClearRows();
        QCoreApplication::processEvents();
        if (grid.RowCount() != 2)
            state.SkipWithError("the grid kept its rows");
    }
}

BENCHMARK(BM_PlainTable)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DataGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv)
{
    const auto app = WindowBenchmarkApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("string grid of " + std::to_string(kRows) + " rows filled and emptied / plain table widget",
                        "BM_DataGrid", "BM_PlainTable", "limit 2.0");
    return 0;
}
