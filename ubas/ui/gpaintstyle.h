#pragma once
// The style every Voxa program draws with: the platform's own, with tall
// scroll bars drawn in bands. Qt's raster engine hands each blended fill of
// more than about 96 lines to worker threads and waits for them; for the few
// fills of a scroll bar, waking the threads costs far more than the drawing
// (a grid's vertical scroll bar took 0.6 ms to draw, 0.1 ms in bands). In
// bands of fewer lines the fills stay on the drawing thread; the pixels are
// the same.

#include <QProxyStyle>

class GPaintStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the style of that name (the application's current one when empty).
    explicit GPaintStyle(const QString &baseStyle = {});

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
};

// Sets GPaintStyle over the application's style, once; the program block,
// the tests and the benchmarks call it after creating the application.
void UsePaintStyle();
