#pragma once
// The test UI service that also notes, at every message, whether a button
// was enabled: the messages of a copy come while the copy runs.

#include "guiservice.h"

#include <QList>
#include <QPushButton>

#include <memory>

class ButtonWatchingUi : public GTestUi {
public:
    int messageBox(const GUiRequest &request) override
    {
        if (button)
            enabledAtMessage.append(button->isEnabled());
        return GTestUi::messageBox(request);
    }
    QPushButton *button = nullptr;
    QList<bool> enabledAtMessage;
};

// Puts a watching service in force for the life of the scope.
class WatchingUiScope {
public:
    WatchingUiScope()
    {
        auto ui = std::make_unique<ButtonWatchingUi>();
        watching = ui.get();
        previous = GUiService::install(std::move(ui));
    }
    ~WatchingUiScope() { GUiService::install(std::move(previous)); }
    ButtonWatchingUi *watching;

private:
    std::unique_ptr<GUiService> previous;
};
