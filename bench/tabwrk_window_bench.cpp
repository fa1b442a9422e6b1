// Creating and showing the table editor's main window on the demo data,
// against a bare Qt main window with twelve buttons and a status bar.

#include "benchwindows.h"
#include "benchsupport.h"
#include "testinstallation.h"
#include "tgtabwrk.h"


#include <QGridLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <benchmark/benchmark.h>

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

}  // namespace

int main(int argc, char **argv)
{
    const auto app = WindowBenchmarkApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter(benchsupport::RatioReporter::Rank::Median);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("table editor window / bare window", "BM_TabwrkMainWindow", "BM_BareMainWindow", "limit 3.0");
    return 0;
}
