// The data grid following its channel to the last of 20,000 rows, and the
// user walking up from there, once on a query of the rows and once on their
// table. A query's statement only runs forward, so each step up runs it again
// to the row before, which the table's cursor need not; the walk to the last
// row should cost no more than a walk forward.

#include "benchwindows.h"
#include "benchsupport.h"
#include "gdbgrid.h"
#include "gdatasetmodel.h"
#include "testinstallation.h"

#include "gdrw.h"
#include "ubasini.h"

#include "platform/db/database.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kRows = 20000;
constexpr int kStepsUp = 50;

void fill(platform::db::Connection &appl)
{
    appl.exec(QStringLiteral("CREATE TABLE \"gridrows\" (\"id\" INTEGER NOT NULL, \"name\" VARCHAR(30),"
                             " PRIMARY KEY (\"id\")) WITHOUT ROWID"));
    appl.invalidateCatalogue();
    appl.begin();
    for (int i = 1; i <= kRows; ++i)
        appl.exec(QStringLiteral("INSERT INTO gridrows (id, name) VALUES (?, ?)"), {i, QStringLiteral("Row %1").arg(i)});
    appl.commit();
}

void walk(benchmark::State &state, bool query)
{
    TestInstallation installation;
    SysIniStart(nullptr, QStringLiteral("001001"));
    {
        auto appl = platform::db::Connection::open(installation.file(QStringLiteral("daten/appl.sqlite")));
        fill(*appl);
    }
    GDRW drw;
    drw.SetIniNames();
    drw.SetActive(true);
    for (auto _ : state) {
        GSearch s;
        if (query) {
            drw.SqlPar.ClearSqlParam();
            drw.SqlPar.Mode = QStringLiteral("Memo");
            drw.SqlPar.FieldVal.AddValue(QStringLiteral("SELECT id, name FROM gridrows ORDER BY id"));
            s.SetSearch(seAct01, 0, 2, 0, 0, 0);
            drw.DefineChannel(nullptr, s, QStringLiteral("vxadaten"), QString(), QStringLiteral("none"), atQuery);
        } else {
            s.SetSearch(seAct01, 0, 1, 1, 0, 1);
            drw.OpenChannelAs(nullptr, QStringLiteral("vxadaten"), QStringLiteral("gridrows"), QStringLiteral("none"),
                              s, atTable);
        }
        GDBGrid grid;
        grid.SetDRW(&drw);
        grid.resize(500, 300);
        grid.SetDataSource(drw.ChannelDataSource(s.Kanal));
        grid.show();
        QCoreApplication::processEvents();
        GSearch last;
        last.SetSearch(seAct01, 0, 1, 6, 1, 1);
        drw.DBSSearch(last);
        QCoreApplication::processEvents();
        GDataSetModel *model = grid.DataModel();
        for (int i = 1; i <= kStepsUp; ++i) {
            model->SetCurrentRow(model->rowCount() - 1 - i);
            QCoreApplication::processEvents();
        }
        if (model->rowCount() != kRows || drw.GetFieldValue(s.Kanal, QStringLiteral("id"), -1).toInt() != kRows - kStepsUp)
            state.SkipWithError("the grid did not follow its channel");
        drw.CloseChannel(s.Kanal);
    }
    drw.SetActive(false);
}

void BM_Table(benchmark::State &state)
{
    walk(state, false);
}

void BM_Query(benchmark::State &state)
{
    walk(state, true);
}

BENCHMARK(BM_Table)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Query)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv)
{
    const auto app = WindowBenchmarkApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("grid to the last of " + std::to_string(kRows) + " rows and " + std::to_string(kStepsUp)
                            + " up, query / table",
                        "BM_Query", "BM_Table", "limit 6.0");
    return 0;
}
