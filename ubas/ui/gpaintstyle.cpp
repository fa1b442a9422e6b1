#include "gpaintstyle.h"

#include <QApplication>
#include <QCache>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyleOptionHeaderV2>

#include <algorithm>
#include <atomic>

namespace {

// The raster engine hands a fill of 96 spans or more to threads; a pen's
// outline of a band (both long edges and both ends) stays below that.
constexpr int kBandLines = 32;

// The name of the application's style; of the style beneath, when that is a
// proxy (styles not made by the factory have no name).
QString currentStyleName()
{
    QStyle *style = QApplication::style();
    if (auto *proxy = qobject_cast<QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style ? style->name() : QString();
}

// Drawn scroll bars, kept while they look the same: a window redraws its
// bars far more often than they change.
QCache<QString, QImage> &keptBars()
{
    static auto *kept = new QCache<QString, QImage>(4 * 1024 * 1024);
    return *kept;
}

// The colours of a palette; empty for a palette with gradient or texture
// brushes, whose drawings are not kept. (A palette's cache key changes with
// every copy that is changed, and each window sets palettes of its own.)
QString coloursKey(const QPalette &palette)
{
    QString key;
    for (int group = 0; group < int(QPalette::NColorGroups); ++group) {
        for (int role = 0; role < int(QPalette::NColorRoles); ++role) {
            const QBrush &brush =
                palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush)
                return {};
            key += QString::number(brush.color().rgba(), 16) + QLatin1Char(',');
        }
    }
    return key;
}

// All that the style's drawing of a bar depends on: the option, and the base
// colour of the scroll area a bar belongs to, which the style takes from it.
// Empty when the drawing is not to be kept.
QString pictureKey(const QStyleOptionComplex *option, const QWidget *widget, qreal ratio)
{
    const QString colours = coloursKey(option->palette);
    if (colours.isEmpty())
        return {};
    QString key = QStringLiteral("%1 %2x%3 %4 %5 %6 %7 ")
                      .arg(ratio)
                      .arg(option->rect.width())
                      .arg(option->rect.height())
                      .arg(int(option->state))
                      .arg(int(option->subControls))
                      .arg(int(option->activeSubControls))
                      .arg(int(option->direction))
                  + colours;
    if (const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option))
        key += QStringLiteral(" %1 %2 %3 %4 %5 %6 %7 %8")
                   .arg(int(slider->orientation))
                   .arg(slider->minimum)
                   .arg(slider->maximum)
                   .arg(slider->sliderPosition)
                   .arg(slider->sliderValue)
                   .arg(slider->pageStep)
                   .arg(slider->singleStep)
                   .arg(slider->upsideDown);
    if (widget && widget->parentWidget() && widget->parentWidget()->parentWidget())
        key += QLatin1Char(' ') + QString::number(widget->parentWidget()->parentWidget()->palette().base().color().rgba());
    return key;
}

}  // namespace

GPaintStyle::GPaintStyle(const QString &baseStyle)
    : QProxyStyle(QStyleFactory::create(baseStyle.isEmpty() ? currentStyleName() : baseStyle)),
      m_serial([] {
          static std::atomic<quint64> serials{0};
          return ++serials;
      }())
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
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QPainter::RenderHints hints = painter->renderHints();
    // Bars that fade in and out are drawn anew each time: they animate.
    QString key = proxy()->styleHint(SH_ScrollBar_Transient, option, widget) ? QString()
                                                                             : pictureKey(option, widget, ratio);
    if (!key.isEmpty())
        key += QLatin1Char(' ') + QString::number(int(hints)) + QLatin1Char(' ') + QString::number(m_serial);
    QImage picture;
    if (const QImage *kept = key.isEmpty() ? nullptr : keptBars().object(key)) {
        picture = *kept;
    } else {
        picture = drawnInBands(option, widget, ratio, hints, across, length);
        if (!key.isEmpty())
            keptBars().insert(key, new QImage(picture), picture.sizeInBytes());
    }
    // Laid on band by band: one blit of the whole bar would go to the threads.
    for (int start = 0; start < length; start += kBandLines) {
        const int size = std::min(kBandLines, length - start);
        const QRect band = across ? QRect(start, 0, size, area.height()) : QRect(0, start, area.width(), size);
        painter->drawImage(QRectF(band.translated(area.topLeft())), picture,
                           QRectF(band.x() * ratio, band.y() * ratio, band.width() * ratio, band.height() * ratio));
    }
}

QImage GPaintStyle::drawnInBands(const QStyleOptionComplex *option, const QWidget *widget, qreal ratio,
                                 QPainter::RenderHints hints, bool across, int length) const
{
    // Band by band, each into a picture of the band's size: its edges bound
    // every fill (the style sets clip rectangles of its own, so clipping a
    // painter to a band would not), and under a window's clip region the
    // fills would go to the threads all the same.
    const QRect area = option->rect;
    QImage whole((QSizeF(area.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    whole.setDevicePixelRatio(ratio);
    whole.fill(Qt::transparent);
    QPainter joining(&whole);
    joining.setCompositionMode(QPainter::CompositionMode_Source);
    for (int start = 0; start < length; start += kBandLines) {
        const int size = std::min(kBandLines, length - start);
        const QRect band = across ? QRect(start, 0, size, area.height()) : QRect(0, start, area.width(), size);
        QImage picture((QSizeF(band.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        {
            QPainter drawing(&picture);
            drawing.setRenderHints(hints);
            drawing.translate(-(band.topLeft() + area.topLeft()));
            QProxyStyle::drawComplexControl(CC_ScrollBar, option, &drawing, widget);
        }
        joining.drawImage(band.topLeft(), picture);
    }
    return whole;
}

void GPaintStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    if (element == CE_HeaderSection) {
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeaderV2 *>(option)) {
            QStyleOptionHeaderV2 shared(*header);
            shared.palette = SharedPalette(header->palette);
            QProxyStyle::drawControl(element, &shared, painter, widget);
            return;
        }
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option)) {
            QStyleOptionHeader shared(*header);
            shared.palette = SharedPalette(header->palette);
            QProxyStyle::drawControl(element, &shared, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QPalette SharedPalette(const QPalette &own)
{
    // Newest last.
    static auto *palettes = new QList<QPalette>;
    const auto it = std::find(palettes->cbegin(), palettes->cend(), own);
    if (it != palettes->cend())
        return *it;
    constexpr qsizetype kKept = 16;
    if (palettes->size() == kKept)
        palettes->removeFirst();
    palettes->append(own);
    return palettes->constLast();
}

void UsePaintStyle()
{
    if (!qobject_cast<GPaintStyle *>(QApplication::style()))
        QApplication::setStyle(new GPaintStyle);
}
