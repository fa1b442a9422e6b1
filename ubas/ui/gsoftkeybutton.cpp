#include "gsoftkeybutton.h"

#include <QPalette>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

namespace {

// The palettes keys were painted with, newest last; a few colour sets at most.
const QPalette &sharedPalette(const QPalette &own)
{
    static QList<QPalette> palettes;
    const auto it = std::find(palettes.cbegin(), palettes.cend(), own);
    if (it != palettes.cend())
        return *it;
    constexpr qsizetype kKept = 8;
    if (palettes.size() == kKept)
        palettes.removeFirst();
    palettes.append(own);
    return palettes.constLast();
}

}  // namespace

void GSoftkeyButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.palette = sharedPalette(option.palette);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
