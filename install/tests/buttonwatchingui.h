#pragma once
// The test UI service that also notes, at every message, whether a button
// and further controls were enabled, and can act as the user would while it
// is shown: the messages of a copy come while the copy runs.

#include "guiservice.h"

#include <QAbstractItemView>
#include <QList>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

class ButtonWatchingUi : public GTestUi {
public:
    int messageBox(const GUiRequest &request) override
    {
        if (button)
            enabledAtMessage.append(button->isEnabled());
        for (int i = 0; i < inputs.size(); ++i) {
            if (inputs.at(i)->isEnabled())
                enabledInputsAtMessage.append(i);
        }
        if (atMessage)
            atMessage();
        return GTestUi::messageBox(request);
    }
    QPushButton *button = nullptr;
    QList<bool> enabledAtMessage;
    // Further controls: the positions of those that were enabled at a message.
    QList<QWidget *> inputs;
    QList<int> enabledInputsAtMessage;
    // What the user does while the message is shown.
    std::function<void()> atMessage;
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

// A mouse click on the tick box of a row of a check list, as the user makes it.
inline void ClickTickBox(QAbstractItemView &list, int row)
{
    const QRect item = list.visualRect(list.model()->index(row, 0));
    const int box = list.style()->pixelMetric(QStyle::PM_IndicatorWidth);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(item.left() + box / 2 + 3, item.center().y()));
}
