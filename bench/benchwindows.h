#pragma once
// The application of a benchmark that makes windows: the offscreen platform,
// the programs' style, and a UI service that answers every dialog at once.

#include "gpaintstyle.h"
#include "guiservice.h"

#include <QApplication>

#include <memory>

inline std::unique_ptr<QApplication> WindowBenchmarkApplication(int &argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QApplication>(argc, argv);
    UsePaintStyle();
    GUiService::install(std::make_unique<GTestUi>());
    return app;
}
