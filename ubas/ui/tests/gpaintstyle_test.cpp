// The programs' style draws tall scroll bars in bands: the same pixels as
// the style beneath it.

#include "gpaintstyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionHeader>
#include <QStyleOptionSlider>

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

// How many pixels of two pictures of a size differ by more than a rounding.
int differingPixels(const QImage &a, const QImage &b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int largest = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            differing += largest > 2 ? 1 : 0;
        }
    return differing;
}

}  // namespace

TEST(PaintStyle, DrawsScrollBarsAsTheStyleBeneath)
{
    const QString base = QStringLiteral("fusion");
    std::unique_ptr<QStyle> plain(QStyleFactory::create(base));
    ASSERT_NE(plain, nullptr);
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
        // An antialiased corner across a band's edge may round apart.
        EXPECT_LE(differingPixels(drawn, expected), 4) << c.size.width() << "x" << c.size.height() << " at " << c.value;
    }
}

// A kept bar is taken only while the bar looks the same: another position,
// palette or scroll area colour draws it anew.
TEST(PaintStyle, KeepsABarOnlyWhileItLooksTheSame)
{
    const QString base = QStringLiteral("fusion");
    std::unique_ptr<QStyle> plain(QStyleFactory::create(base));
    GPaintStyle banded(base);
    const auto drawnInArea = [](QStyle *style, int value, const QColor &areaBase, const QColor &button) {
        QScrollArea area;
        area.setStyle(style);
        QPalette areaColours = area.palette();
        areaColours.setColor(QPalette::Base, areaBase);
        area.setPalette(areaColours);
        area.resize(200, 400);
        QScrollBar *bar = area.verticalScrollBar();
        bar->setStyle(style);
        QPalette barColours = bar->palette();
        barColours.setColor(QPalette::Button, button);
        bar->setPalette(barColours);
        bar->setRange(0, 300);
        bar->setPageStep(50);
        bar->setValue(value);
        bar->resize(14, 380);
        QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        bar->render(&image);
        return image;
    };
    const struct {
        int value;
        QColor areaBase;
        QColor button;
    } looks[] = {{0, Qt::white, Qt::lightGray}, {0, Qt::white, Qt::lightGray}, {150, Qt::white, Qt::lightGray},
                 {150, Qt::yellow, Qt::lightGray}, {150, Qt::yellow, Qt::darkGreen}, {0, Qt::white, Qt::lightGray}};
    for (const auto &look : looks) {
        const QImage expected = drawnInArea(plain.get(), look.value, look.areaBase, look.button);
        EXPECT_LE(differingPixels(drawnInArea(&banded, look.value, look.areaBase, look.button), expected), 4)
            << look.value << " " << look.areaBase.name().toStdString() << " " << look.button.name().toStdString();
    }
}

// Header sections are drawn with the shared palette of their colours: equal
// colours of another palette look the same, other colours look their own.
TEST(PaintStyle, DrawsHeaderSectionsByTheirColours)
{
    const QString base = QStringLiteral("fusion");
    std::unique_ptr<QStyle> plain(QStyleFactory::create(base));
    GPaintStyle banded(base);
    const auto drawn = [](QStyle *style, const QColor &button) {
        QStyleOptionHeader option;
        option.rect = QRect(0, 0, 90, 20);
        option.state = QStyle::State_Enabled | QStyle::State_Raised;
        option.orientation = Qt::Horizontal;
        option.position = QStyleOptionHeader::Middle;
        QPalette colours = QApplication::palette();
        colours.setColor(QPalette::Button, button);
        option.palette = colours;
        QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        style->drawControl(QStyle::CE_HeaderSection, &option, &painter, nullptr);
        painter.end();
        return image;
    };
    for (const QColor &button : {QColor(Qt::lightGray), QColor(Qt::lightGray), QColor(Qt::cyan), QColor(Qt::lightGray)})
        EXPECT_EQ(drawn(&banded, button), drawn(plain.get(), button)) << button.name().toStdString();
    EXPECT_EQ(SharedPalette(QPalette(Qt::red)).cacheKey(), SharedPalette(QPalette(Qt::red)).cacheKey());
    EXPECT_NE(SharedPalette(QPalette(Qt::red)).cacheKey(), SharedPalette(QPalette(Qt::green)).cacheKey());
}

// Scaled, a bar is drawn by the style directly: no picture of device pixels
// is stretched.
TEST(PaintStyle, DrawsScaledScrollBarsDirectly)
{
    const QString base = QStringLiteral("fusion");
    std::unique_ptr<QStyle> plain(QStyleFactory::create(base));
    ASSERT_NE(plain, nullptr);
    GPaintStyle banded(base);
    const auto drawnScaled = [](QStyle *style) {
        QStyleOptionSlider option;
        option.rect = QRect(0, 0, 14, 300);
        option.orientation = Qt::Vertical;
        option.state = QStyle::State_Enabled | QStyle::State_Active;
        option.minimum = 0;
        option.maximum = 200;
        option.pageStep = 40;
        option.singleStep = 1;
        option.sliderPosition = option.sliderValue = 60;
        option.subControls = QStyle::SC_All;
        option.palette = QApplication::palette();
        QImage image(QSize(42, 900), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        painter.scale(3, 3);
        style->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, nullptr);
        painter.end();
        return image;
    };
    EXPECT_EQ(drawnScaled(&banded), drawnScaled(plain.get()));
}

TEST(PaintStyle, IsSetOnceOverTheApplicationsStyle)
{
    UsePaintStyle();
    auto *style = qobject_cast<GPaintStyle *>(QApplication::style());
    ASSERT_NE(style, nullptr);
    UsePaintStyle();
    EXPECT_EQ(QApplication::style(), style);
    // Another one takes the same style beneath.
    GPaintStyle another;
    ASSERT_NE(another.baseStyle(), nullptr);
    EXPECT_EQ(another.baseStyle()->name(), style->baseStyle()->name());
}

// Styles over different styles beneath keep their bars apart: a bar kept by
// one is not taken by another.
TEST(PaintStyle, KeepsBarsOfEachStyleApart)
{
    for (const QString &name : {QStringLiteral("fusion"), QStringLiteral("windows")})
        ASSERT_TRUE(QStyleFactory::keys().contains(name, Qt::CaseInsensitive)) << name.toStdString();
    const QString names[] = {QStringLiteral("fusion"), QStringLiteral("windows"), QStringLiteral("fusion")};
    for (const QString &name : names) {
        std::unique_ptr<QStyle> plain(QStyleFactory::create(name));
        GPaintStyle banded(name);
        const QImage expected = drawnScrollBar(plain.get(), Qt::Vertical, {16, 300}, 70);
        EXPECT_LE(differingPixels(drawnScrollBar(&banded, Qt::Vertical, {16, 300}, 70), expected), 4)
            << name.toStdString();
    }
}
