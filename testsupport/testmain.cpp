#include "gpaintstyle.h"
#include "gsoftkeyhelp.h"
#include "guiservice.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UsePaintStyle();
    GUiService::install(std::make_unique<GTestUi>());
    // Help requests are recorded: no test starts a viewer it does not wait for.
    SetSoftkeyHelpStarter(RecordingHelpStarter());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
