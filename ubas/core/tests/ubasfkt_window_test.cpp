// Placing windows in the screen work area.

#include "ubasfkt.h"

#include <gtest/gtest.h>

namespace {

struct Placement {
    int left;
    int top;
    int width;
    int height;
    friend bool operator==(const Placement &, const Placement &) = default;
    friend void PrintTo(const Placement &p, std::ostream *os)
    {
        *os << p.width << "x" << p.height << " at " << p.left << "," << p.top;
    }
};

struct CenterCase {
    GRect area;
    int width;
    int height;
    Placement expected;
};

TEST(UbasFktCenterInWorkArea, CentresAndShrinksOversizedWindows)
{
    const CenterCase cases[] = {
        {{0, 0, 1024, 738}, 2000, 500, {21, 21, 984, 698}},
        {{0, 0, 1024, 738}, 500, 2000, {21, 21, 984, 698}},
        {{0, 0, 1024, 738}, 400, 300, {313, 220, 400, 300}},
        {{0, 0, 1024, 738}, 401, 301, {313, 220, 401, 301}},
        {{0, 0, 1024, 738}, 1024, 738, {1, 1, 1024, 738}},  // just fits: kept
        // The area's own origin is not added.
        {{100, 50, 1124, 788}, 400, 300, {313, 220, 400, 300}},
    };
    for (const CenterCase &c : cases) {
        Placement p{-1, -1, c.width, c.height};
        CenterInWorkArea(c.area, p.top, p.left, p.height, p.width);
        EXPECT_EQ(p, c.expected) << c.width << "x" << c.height;
    }
}

struct PopupCase {
    const char *what;
    GRect area;
    Placement popup;  // left, top: the anchor's corner
    int anchorWidth;
    int anchorHeight;
    Placement expected;
};

TEST(UbasFktFitPopupRect, PlacesNextToTheAnchorInsideTheArea)
{
    const GRect screen{0, 0, 1024, 768};
    const PopupCase cases[] = {
        {"fits: bottom on the anchor's bottom, left on its left", screen,
         {100, 400, 300, 150}, 200, 20, {100, 270, 300, 150}},
        {"would leave at the top: hangs from the anchor", screen,
         {100, 50, 300, 150}, 200, 20, {100, 50, 300, 150}},
        {"right-aligned it would leave at the left: to the area's left edge", screen,
         {50, 400, 300, 150}, 100, 20, {0, 270, 300, 150}},
        {"beyond the right and bottom edge: moved back by the overflow", screen,
         {900, 700, 300, 200}, 300, 200, {724, 568, 300, 200}},
        {"before the left and top edge: moved to them", screen,
         {-50, -20, 300, 200}, 300, 200, {0, 0, 300, 200}},
        {"beyond the right edge only", screen,
         {900, 300, 200, 100}, 100, 20, {824, 220, 200, 100}},
        {"larger than the area: cut to it", screen,
         {100, 100, 2000, 1000}, 100, 100, {0, 0, 1024, 768}},
        {"higher than the area, not moved to its top first: cut to it", screen,
         {10, 10, 200, 1000}, 200, 1000, {10, 0, 200, 768}},
        {"an area below a top task bar", {0, 30, 1024, 768},
         {10, 10, 300, 200}, 300, 200, {10, 30, 300, 200}},
    };
    for (const PopupCase &c : cases) {
        Placement p = c.popup;
        FitPopupRect(c.area, p.left, p.top, p.width, p.height, c.anchorWidth, c.anchorHeight);
        EXPECT_EQ(p, c.expected) << c.what;
    }
}

TEST(UbasFktFitPopupRect, UsesTheScreenWorkAreaByDefault)
{
    const GRect saved = G_WORK_AREA;
    G_WORK_AREA = GRect{0, 0, 800, 600};
    Placement p{700, 550, 200, 100};
    FitPopupRect(p.left, p.top, p.width, p.height, 200, 100);
    EXPECT_EQ(p, (Placement{600, 500, 200, 100}));
    G_WORK_AREA = saved;
}

}  // namespace
