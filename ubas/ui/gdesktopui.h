#pragma once
// The desktop form of the UI service: Qt's message boxes and dialogs.

#include "guiservice.h"

class GDesktopUi : public GUiService {
public:
    int messageBox(const GUiRequest &request) override;
    QString fileDialog(const GUiRequest &request) override;
    std::optional<quint32> colourDialog(quint32 initial, const QString &caption) override;
};

// A file filter in the suite's form, "Name|*.a;*.b" (further pairs follow,
// each "|"-separated), as Qt's "Name (*.a *.b)"; others as they are.
QString QtFileFilter(const QString &filter);
