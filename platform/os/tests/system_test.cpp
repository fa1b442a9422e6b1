#include "platform/os/system.h"

#include "printers.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace platform::os {
// Lets failed expectations show rectangles as numbers.
void PrintTo(const ScreenRect &r, std::ostream *out)
{
    *out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
}  // namespace platform::os

using platform::os::ScreenRect;
using platform::os::taskBarFromAvailableArea;
using platform::os::workAreaFromTaskBar;

namespace {

struct WorkAreaCase {
    const char *name;
    ScreenRect bar;
    ScreenRect area;
};

TEST(WorkArea, TaskBarDockedOnOneEdgeIsCutOff)
{
    const WorkAreaCase cases[] = {
        {"top", {-2, -2, 1026, 30}, {0, 30, 1024, 768}},
        {"bottom", {-2, 738, 1026, 770}, {0, 0, 1024, 738}},
        {"left", {-2, -2, 60, 770}, {60, 0, 1024, 768}},
        {"right", {964, -2, 1026, 770}, {0, 0, 964, 768}},
        {"undocked", {100, 100, 300, 140}, {0, 0, 1024, 768}},
        {"no bar", {}, {0, 0, 1024, 768}},
        {"one pixel short", {-1, -2, 1026, 30}, {0, 0, 1024, 768}},
        {"exactly the screen edges", {0, 0, 1024, 30}, {0, 0, 1024, 768}},
        // A bar over the whole screen matches every rule; bottom is tested first.
        {"whole screen", {-2, -2, 1026, 770}, {0, 0, 1024, -2}},
    };
    for (const WorkAreaCase &c : cases)
        EXPECT_EQ(workAreaFromTaskBar(1024, 768, c.bar), c.area) << c.name;
}

struct AvailableCase {
    const char *name;
    ScreenRect screen;
    ScreenRect available;
    ScreenRect bar;
};

TEST(WorkArea, TaskBarIsDerivedFromTheAvailableArea)
{
    const AvailableCase cases[] = {
        {"bottom", {0, 0, 1024, 768}, {0, 0, 1024, 738}, {-2, 738, 1026, 770}},
        {"top", {0, 0, 1024, 768}, {0, 30, 1024, 768}, {-2, -2, 1026, 30}},
        {"left", {0, 0, 1024, 768}, {60, 0, 1024, 768}, {-2, -2, 60, 770}},
        {"right", {0, 0, 1024, 768}, {0, 0, 964, 768}, {964, -2, 1026, 770}},
        {"none", {0, 0, 1024, 768}, {0, 0, 1024, 768}, {}},
        {"screen not at the origin", {1920, 0, 3200, 1024}, {1920, 0, 3200, 984}, {-2, 984, 1282, 1026}},
        // Bars on two edges: the first edge in the rule's order wins.
        {"top and bottom", {0, 0, 1024, 768}, {0, 30, 1024, 738}, {-2, 738, 1026, 770}},
    };
    for (const AvailableCase &c : cases) {
        const ScreenRect bar = taskBarFromAvailableArea(c.screen, c.available);
        EXPECT_EQ(bar, c.bar) << c.name;
        const int width = c.screen.right - c.screen.left;
        const int height = c.screen.bottom - c.screen.top;
        if (c.bar == ScreenRect {} || std::string(c.name) == "top and bottom")
            continue;
        // The bar read back by the rule gives the available area again.
        const ScreenRect local {c.available.left - c.screen.left, c.available.top - c.screen.top,
                                c.available.right - c.screen.left, c.available.bottom - c.screen.top};
        EXPECT_EQ(workAreaFromTaskBar(width, height, bar), local) << c.name;
    }
}

TEST(WorkArea, ScreenInfoDescribesThePrimaryScreen)
{
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    const QRect geometry = QGuiApplication::primaryScreen()->geometry();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const platform::os::ScreenInfo info = platform::os::screenInfo();
    EXPECT_EQ(info.left, geometry.left());
    EXPECT_EQ(info.top, geometry.top());
    EXPECT_EQ(info.width, geometry.width());
    EXPECT_EQ(info.height, geometry.height());
    const ScreenRect area = workAreaFromTaskBar(info.width, info.height, info.taskBar);
    EXPECT_EQ(area.right - area.left, available.width());
    EXPECT_EQ(area.bottom - area.top, available.height());
    const ScreenRect desktop = platform::os::desktopWorkArea(info);
    EXPECT_EQ(QRect(QPoint(desktop.left, desktop.top), QPoint(desktop.right - 1, desktop.bottom - 1)), available);
}

TEST(WorkArea, LiesWhereItsScreenLiesOnTheDesktop)
{
    struct Case {
        const char *name;
        platform::os::ScreenInfo screen;
        ScreenRect area;
    };
    const Case cases[] = {
        {"at the desktop's corner, bar at the top", {0, 0, 1024, 768, {-2, -2, 1026, 30}}, {0, 30, 1024, 768}},
        {"left of and above the corner", {-1280, -1024, 1280, 1024, {}}, {-1280, -1024, 0, 0}},
        {"right of another screen, bar at the bottom", {1024, 0, 1280, 1024, {-2, 984, 1282, 1026}},
         {1024, 0, 2304, 984}},
        {"below another screen, bar at the left", {0, 768, 800, 600, {-2, -2, 60, 602}}, {60, 768, 800, 1368}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::os::desktopWorkArea(c.screen), c.area) << c.name;
}

TEST(Machine, UserHostAndLanguage)
{
    EXPECT_FALSE(platform::os::userName().isEmpty());

    QString error;
    const std::optional<QString> host = platform::os::hostName(&error);
    ASSERT_TRUE(host.has_value()) << error.toStdString();
    EXPECT_EQ(*host, QSysInfo::machineHostName());

    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]{2,3}$"))
                    .match(platform::os::systemLanguage())
                    .hasMatch())
        << platform::os::systemLanguage().toStdString();
}

TEST(Machine, HostAddressIsDottedDecimal)
{
    // Only names this machine answers itself: no query leaves it.
    EXPECT_EQ(platform::os::hostAddress(QStringLiteral("127.0.0.1")), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(platform::os::hostAddress(QStringLiteral("localhost")).startsWith(QStringLiteral("127.")));
    EXPECT_EQ(platform::os::hostAddress(QString()), QString());
}

}  // namespace
