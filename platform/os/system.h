#pragma once
// User, host, screen and language of the machine the program runs on.

#include <QString>
#include <optional>

namespace platform::os {

// The login name of the process's user; empty when it cannot be had.
QString userName();

// The value of an environment variable naming a directory, when it is an
// absolute path; empty when it is unset, empty or relative (a relative one
// would name another directory for every program, each started in its own
// program directory).
QString absoluteEnvironmentDirectory(const char *name);

// The user's home directory: $HOME when it is absolute, else the one of the
// user's password entry, so that an unset HOME does not put the user's
// files under "/".
QString homeDirectory();

// The host name, or nullopt with a reason when it cannot be had.
std::optional<QString> hostName(QString *error = nullptr);

// The first IPv4 address of a host name as dotted decimal; empty when unknown.
QString hostAddress(const QString &host);

struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const ScreenRect &, const ScreenRect &) = default;
};

// The task-bar rule: a bar whose rectangle reaches 2 pixels beyond three
// edges of a W x H screen is docked on the fourth and cut off the work area;
// tested bottom, top, left, right; otherwise the whole screen.
ScreenRect workAreaFromTaskBar(int width, int height, const ScreenRect &taskBar);

// The primary screen's size and the task bar's rectangle as the desktop
// reports them (the bar is taken from the difference between the screen and
// its available area); a screen without a bar gives an empty rectangle. Left
// and top are the screen's corner on the desktop, which need not be 0, 0:
// another screen may lie left of or above it.
struct ScreenInfo {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    ScreenRect taskBar;
};
ScreenInfo screenInfo();

// The work area of the task-bar rule on the desktop: the rule's area, which
// is counted from the screen's corner, moved to where the screen lies.
ScreenRect desktopWorkArea(const ScreenInfo &screen);

// The bar rectangle that workAreaFromTaskBar turns into the available area:
// for the first edge (bottom, top, left, right) where the available area of a
// screen is smaller than the screen, a bar reaching 2 pixels beyond the three
// other edges; an empty rectangle when the available area is the whole
// screen. Both rectangles are in screen coordinates, right and bottom
// exclusive.
ScreenRect taskBarFromAvailableArea(const ScreenRect &screen, const ScreenRect &available);

// The system language as an ISO 639 code ("de", "en", ...).
QString systemLanguage();

}  // namespace platform::os
