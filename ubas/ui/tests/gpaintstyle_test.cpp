// The programs' style draws tall scroll bars in bands: the same pixels as
// the style beneath it.

#include "gpaintstyle.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

QImage drawnScrollBar(QStyle *style, Qt::Orientation orientation, QSize size, int value)
{
    QScrollBar bar(orientation);
    bar.setStyle(style);
    bar.setRange(0, 200);
    bar.setPageStep(40);
    bar.setValue(value);
    bar.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    bar.render(&image);
    return image;
}

// The largest difference of a colour channel between two pictures of a size.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

}  // namespace

TEST(PaintStyle, DrawsScrollBarsAsTheStyleBeneath)
{
    const QString base = QApplication::style()->name();
    std::unique_ptr<QStyle> plain(QStyleFactory::create(base));
    GPaintStyle banded(base);
    const struct {
        Qt::Orientation orientation;
        QSize size;
        int value;
    } cases[] = {
        {Qt::Vertical, {14, 565}, 0},   {Qt::Vertical, {14, 565}, 120}, {Qt::Vertical, {16, 64}, 50},
        {Qt::Vertical, {14, 130}, 200}, {Qt::Horizontal, {624, 14}, 80},
    };
    for (const auto &c : cases) {
        const QImage expected = drawnScrollBar(plain.get(), c.orientation, c.size, c.value);
        const QImage drawn = drawnScrollBar(&banded, c.orientation, c.size, c.value);
        ASSERT_EQ(drawn.size(), expected.size());
        EXPECT_LE(largestDifference(drawn, expected), 2) << c.size.width() << "x" << c.size.height() << " at " << c.value;
    }
}

TEST(PaintStyle, IsSetOnceOverTheApplicationsStyle)
{
    UsePaintStyle();
    QStyle *style = QApplication::style();
    ASSERT_NE(qobject_cast<GPaintStyle *>(style), nullptr);
    UsePaintStyle();
    EXPECT_EQ(QApplication::style(), style);
}
