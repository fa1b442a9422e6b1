#include "gpaintstyle.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace {

// Fewer lines than the raster engine's threshold for handing a fill to threads.
constexpr int kBandLines = 64;

// The name of the application's style; of the style beneath, when that is a
// proxy (styles not made by the factory have no name).
QString currentStyleName()
{
    QStyle *style = QApplication::style();
    if (auto *proxy = qobject_cast<QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style ? style->name() : QString();
}

}  // namespace

GPaintStyle::GPaintStyle(const QString &baseStyle)
    : QProxyStyle(QStyleFactory::create(baseStyle.isEmpty() ? currentStyleName() : baseStyle))
{
}

void GPaintStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                     const QWidget *widget) const
{
    const QRect area = option->rect;
    const bool across = area.width() > area.height();
    const int length = across ? area.width() : area.height();
    // Only the raster engine hands fills to threads; a scaled or vector
    // drawing (printing, a scaled grab) gets the bar drawn directly.
    const bool raster = painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster
                     && painter->transform().type() <= QTransform::TxTranslate;
    if (control != CC_ScrollBar || length <= kBandLines || !raster || !painter->device()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Band by band, each into a picture of the band's size: its edges bound
    // every fill (the style sets clip rectangles of its own, so clipping the
    // painter to a band would not), and under the window's clip region the
    // fills would go to the threads all the same. Then each is laid on.
    const qreal ratio = painter->device()->devicePixelRatioF();
    for (int start = 0; start < length; start += kBandLines) {
        const int size = std::min(kBandLines, length - start);
        const QRect band = across ? QRect(area.left() + start, area.top(), size, area.height())
                                  : QRect(area.left(), area.top() + start, area.width(), size);
        QImage picture((QSizeF(band.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        {
            QPainter drawing(&picture);
            drawing.setRenderHints(painter->renderHints());
            drawing.translate(-band.topLeft());
            QProxyStyle::drawComplexControl(control, option, &drawing, widget);
        }
        painter->drawImage(band.topLeft(), picture);
    }
}

void UsePaintStyle()
{
    if (!qobject_cast<GPaintStyle *>(QApplication::style()))
        QApplication::setStyle(new GPaintStyle);
}
