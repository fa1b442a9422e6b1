// Placing windows in the screen work area.

#include "ubasfkt.h"

void CenterInWorkArea(const GRect &workArea, int &top, int &left, int &height, int &width)
{
    const int areaWidth = workArea.right - workArea.left;
    const int areaHeight = workArea.bottom - workArea.top;
    if (width > areaWidth || height > areaHeight) {
        width = areaWidth - 40;
        height = areaHeight - 40;
    }
    left = areaWidth / 2 - width / 2 + 1;
    top = areaHeight / 2 - height / 2 + 1;
}

QRect MainWindowRect(int width, int height)
{
    int top = 0;
    int left = 0;
    CenterInWorkArea(G_WORK_AREA, top, left, height, width);
    return QRect(WorkAreaScreenOrigin.x() + left, WorkAreaScreenOrigin.y() + top, width, height);
}

namespace {

// One axis of FitPopupRect after the popup's first placement: into the area
// from its start edge, else back from its end edge; a popup longer than the
// area is cut to it, so that it never reaches outside.
void keepInside(int &start, int &length, int areaStart, int areaEnd)
{
    bool movedToStart = false;
    if (start < areaStart) {
        start = areaStart;
        movedToStart = true;
    }
    const int overflow = start + length - areaEnd;
    if (overflow > 0 && !movedToStart)
        start -= overflow;
    if (start < areaStart)
        start = areaStart;
    if (start + length > areaEnd)
        length = areaEnd - start;
}

}  // namespace

void FitPopupRect(const GRect &workArea, int &left, int &top, int &width, int &height,
                  int anchorWidth, int anchorHeight)
{
    // Bottom on the anchor's bottom, unless a popup higher than the anchor
    // would then leave the area at the top: it hangs from the anchor's top.
    const int raisedTop = top + anchorHeight - height;
    if (!(height > anchorHeight && raisedTop < workArea.top))
        top = raisedTop;
    // On the anchor's left edge, except that a popup wider than the anchor
    // whose right-aligned place would leave the area at the left goes there
    // and is then pushed to the area's left edge.
    const int shiftedLeft = left + anchorWidth - width;
    if (width > anchorWidth && shiftedLeft < workArea.left)
        left = shiftedLeft;

    keepInside(top, height, workArea.top, workArea.bottom);
    keepInside(left, width, workArea.left, workArea.right);
}

void FitPopupRect(int &left, int &top, int &width, int &height, int anchorWidth,
                  int anchorHeight)
{
    FitPopupRect(G_WORK_AREA, left, top, width, height, anchorWidth, anchorHeight);
}
