#pragma once
// Helpers for tests that drive a window by mouse and keys together in
// random runs: where the keys go, letting the events of a step run out, and
// the trail of steps a failure is reported with.

#include "guiservice.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace mixedinput {

// The widget the next key goes to.
inline QWidget *focused()
{
    return QApplication::focusWidget();
}

// The events a step posted, and those they post in turn.
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// As the mouse gives it: a press and a release, then the second press as
// a double click and its release.
inline void doubleClick(QWidget *widget, const QPoint &at)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    settle();
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// Ends a step: its events run out, and a step that was done (it has a
// name) joins the steps. False for a step left out.
inline bool endStep(QStringList &steps, const QString &done)
{
    settle();
    if (done.isEmpty())
        return false;
    steps.append(done);
    return true;
}

// The run's seed, its steps so far and the message boxes shown.
inline QString trail(unsigned seed, const QStringList &steps)
{
    return QStringLiteral("seed %1: ").arg(seed) + steps.join(QStringLiteral(", ")) + QStringLiteral("; shown: ") +
           testUi()->messageTexts().join(QStringLiteral(" | "));
}

}  // namespace mixedinput
