#pragma once
// The desktop form of the UI service: Qt's message boxes and dialogs.

#include "guiservice.h"

#include <memory>

class QMessageBox;

class GDesktopUi : public GUiService {
public:
    int messageBox(const GUiRequest &request) override;
    QString fileDialog(const GUiRequest &request) override;
    std::optional<quint32> colourDialog(quint32 initial, const QString &caption) override;
};

// The box a message request is shown in. Its text is plain text: messages
// carry stored values and file names, which must not become markup or links.
std::unique_ptr<QMessageBox> MessageBoxFor(const GUiRequest &request);

// A file filter in the suite's form, "Name|*.a;*.b" (further pairs follow,
// each "|"-separated), as Qt's "Name (*.a *.b)"; others as they are.
QString QtFileFilter(const QString &filter);
