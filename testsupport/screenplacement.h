#pragma once
// Whether a window came up where its user can reach it: its top-left corner,
// and so its title bar, on the primary screen's available area, whichever
// corner of the desktop that screen lies at.

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

inline ::testing::AssertionResult LiesOnThePrimaryScreen(const QWidget &window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return ::testing::AssertionFailure() << "no screen";
    const QRect area = screen->availableGeometry();
    const QRect place = window.geometry();
    if (area.contains(place.topLeft()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "window at " << place.x() << "," << place.y() << " " << place.width()
                                         << "x" << place.height() << ", screen at " << area.x() << "," << area.y()
                                         << " " << area.width() << "x" << area.height();
}
