#pragma once
// The style every Voxa program draws with: the platform's own, with long
// scroll bars drawn in bands. Qt's raster engine hands large blended fills
// to worker threads and waits for them; for the few fills of a scroll bar,
// waking the threads costs far more than the drawing (a grid's scroll bars
// took 0.3 to 0.5 ms each to draw, less than 0.1 ms in bands). In bands of
// at most 64 pixels along the bar the fills stay on the drawing thread; the
// pixels are the same, give or take the rounding of one more blend. A drawn
// bar is kept while it looks the same.

#include <QImage>
#include <QPainter>
#include <QProxyStyle>

class GPaintStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the style of that name (the application's current one when empty).
    explicit GPaintStyle(const QString &baseStyle = {});

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

    // Header sections are drawn with the shared palette of their colours.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

private:
    QImage drawnInBands(const QStyleOptionComplex *option, const QWidget *widget, qreal ratio,
                        QPainter::RenderHints hints, bool across, int length) const;

    // Tells this style's kept bars from those of other styles (the kept bars
    // are shared by all of them, and styles beneath draw differently).
    const quint64 m_serial;
};

// The one palette kept for these colours (a palette equal to the given one):
// the style keeps what it drew by the palette's identity, and every widget
// that sets colours of its own has a palette of its own, so equal looks of
// two windows would be drawn twice. A few colour sets are kept.
QPalette SharedPalette(const QPalette &own);

// Sets GPaintStyle over the application's style, once; the program block,
// the tests and the benchmarks call it after creating the application.
void UsePaintStyle();
