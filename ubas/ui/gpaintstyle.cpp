#include "gpaintstyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Fewer lines than the raster engine's threshold for handing a fill to threads.
constexpr int kBandLines = 64;

}  // namespace

GPaintStyle::GPaintStyle(const QString &baseStyle)
    : QProxyStyle(QStyleFactory::create(baseStyle.isEmpty() ? QApplication::style()->name() : baseStyle))
{
}

void GPaintStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                     const QWidget *widget) const
{
    const QRect area = option->rect;
    if (control != CC_ScrollBar || area.height() <= kBandLines) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    for (int top = area.top(); top <= area.bottom(); top += kBandLines) {
        painter->save();
        painter->setClipRect(QRect(area.left(), top, area.width(), kBandLines), Qt::IntersectClip);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        painter->restore();
    }
}

void UsePaintStyle()
{
    if (!qobject_cast<GPaintStyle *>(QApplication::style()))
        QApplication::setStyle(new GPaintStyle);
}
