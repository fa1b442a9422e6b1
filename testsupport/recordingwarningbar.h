#pragma once
// A message bar for tests that keeps each message a framework unit shows in
// it, in the order shown. For the tests of the framework (it needs ubas/core).

#include "gdsadmparam.h"

#include <QList>
#include <QString>
#include <QStringList>

class RecordingWarningBar : public GMessageWarningSink {
public:
    void ShowMessageInBar(const QString &text, int number, GMSGStatus kind) override
    {
        texts.append(text);
        numbers.append(number);
        kinds.append(kind);
    }
    QStringList texts;
    QList<int> numbers;
    QList<GMSGStatus> kinds;
};
