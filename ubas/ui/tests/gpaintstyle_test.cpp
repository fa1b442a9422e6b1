// The programs' style draws tall scroll bars in bands: the same pixels as
// the style beneath it.

#include "gpaintstyle.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyleFactory>

#include <gtest/gtest.h>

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
        EXPECT_EQ(drawnScrollBar(&banded, c.orientation, c.size, c.value), expected)
            << c.size.width() << "x" << c.size.height() << " at " << c.value;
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
