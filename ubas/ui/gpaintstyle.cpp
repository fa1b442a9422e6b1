#include "gpaintstyle.h"

#include <QApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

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
    const bool across = area.width() > area.height();
    const int length = across ? area.width() : area.height();
    if (control != CC_ScrollBar || length <= kBandLines || !painter->device()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The bands along the bar, in the bar's own coordinates.
    QList<QRect> bands;
    for (int start = 0; start < length; start += kBandLines) {
        const int size = std::min(kBandLines, length - start);
        bands.append(across ? QRect(start, 0, size, area.height()) : QRect(0, start, area.width(), size));
    }
    // Drawn into a picture of its own, whose only clip is the band: under
    // the window's clip region the fills would go to the threads all the same.
    const qreal ratio = painter->device()->devicePixelRatioF();
    QImage picture((QSizeF(area.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter drawing(&picture);
        drawing.setRenderHints(painter->renderHints());
        drawing.translate(-area.topLeft());
        for (const QRect &band : std::as_const(bands)) {
            drawing.save();
            drawing.setClipRect(band.translated(area.topLeft()));
            QProxyStyle::drawComplexControl(control, option, &drawing, widget);
            drawing.restore();
        }
    }
    // And laid on band by band as well.
    for (const QRect &band : std::as_const(bands))
        painter->drawImage(QRectF(band.translated(area.topLeft())), picture,
                           QRectF(band.x() * ratio, band.y() * ratio, band.width() * ratio, band.height() * ratio));
}

void UsePaintStyle()
{
    if (!qobject_cast<GPaintStyle *>(QApplication::style()))
        QApplication::setStyle(new GPaintStyle);
}
