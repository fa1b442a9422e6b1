// Creating and showing the table editor's main window on the demo data,
// against a bare Qt main window with twelve buttons and a status bar.

#include "testinstallation.h"
#include "tgtabwrk.h"

#include "gpaintstyle.h"
#include "guiservice.h"

#include <QApplication>
#include <QGridLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<QMainWindow> bareWindow()
{
    auto window = std::make_unique<QMainWindow>();
    auto *central = new QWidget(window.get());
    auto *grid = new QGridLayout(central);
    for (int i = 0; i < 12; ++i)
        grid->addWidget(new QPushButton(QStringLiteral("F%1").arg(i + 1), central), i / 6, i % 6);
    window->setCentralWidget(central);
    window->statusBar()->showMessage(QStringLiteral("Ready"));
    window->resize(1240, 800);
    return window;
}

void BM_BareMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        auto window = bareWindow();
        window->show();
        QCoreApplication::processEvents();
    }
}

void BM_TabwrkMainWindow(benchmark::State &state)
{
    TestInstallation installation;
    for (auto _ : state) {
        auto window = std::make_unique<TGTabwrk>();
        window->show();
        QCoreApplication::processEvents();
    }
}

// Five runs each; the ratio takes the medians, so one disturbed run does not
// decide it.
BENCHMARK(BM_BareMainWindow)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TabwrkMainWindow)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps each benchmark's median time per iteration for the ratio line.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.aggregate_name == "median")
                (run.benchmark_name().find("Tabwrk") != std::string::npos ? ours : baseline) =
                    run.GetAdjustedRealTime();
    }
    double ours = 0;
    double baseline = 0;
};

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The application's style, as the programs set it, for both windows.
    UsePaintStyle();
    GUiService::install(std::make_unique<GTestUi>());
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.baseline > 0)
        std::printf("ratio table editor window / bare window: %.2f (limit 3.0)\n",
                    reporter.ours / reporter.baseline);
    return 0;
}
