// Grid cells of plain text: what they show of long texts is what the whole
// text elided would show.

#include "gcelltext.h"

#include <QApplication>
#include <QListWidget>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

#include <cstdlib>

TEST(CellText, ShowsWhatTheWholeTextElidedShows)
{
    QFont font;
    font.setPointSize(9);
    const QFontMetrics metrics(font);
    const QString padded = QStringLiteral("ablock.bmp").leftJustified(200, QLatin1Char(' ')) + QStringLiteral("BMP");
    const QString texts[] = {
        QString(),
        QStringLiteral("PG050"),
        padded,
        QString(300, QLatin1Char('i')),
        QString(300, QLatin1Char('W')),
        QStringLiteral("Ändern ") + QString(150, QLatin1Char('.')),
        QStringLiteral("/* tables of the general user */"),
    };
    for (const QString &text : texts) {
        for (const int width : {0, 5, 40, 200, 320, 2000}) {
            EXPECT_EQ(ShownCellText(metrics, text, width, Qt::ElideRight), metrics.elidedText(text, Qt::ElideRight, width))
                << text.left(20).toStdString() << " in " << width;
            EXPECT_EQ(ShownCellText(metrics, text, width, Qt::ElideMiddle), metrics.elidedText(text, Qt::ElideMiddle, width))
                << text.left(20).toStdString() << " in " << width;
        }
    }
}

namespace {

// A cell drawn through DrawPlainTextCell, or, for the reference, its text
// cut and drawn by QPainter::drawText as the style draws it.
QImage drawnCell(const QString &text, Qt::Alignment alignment, bool reference)
{
    QImage image(160, 22, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.text = text;
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    option.displayAlignment = alignment;
    option.textElideMode = Qt::ElideRight;
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    option.palette = QApplication::palette();
    option.features = QStyleOptionViewItem::HasDisplay;
    QPainter painter(&image);
    if (!reference) {
        EXPECT_TRUE(DrawPlainTextCell(&painter, option));
        return image;
    }
    QStyle *style = QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, &painter, nullptr);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, nullptr) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    painter.setPen(option.palette.color(QPalette::Normal, QPalette::Text));
    painter.setFont(option.font);
    painter.drawText(textRect, int(alignment) | Qt::TextSingleLine,
                     option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    return image;
}

// The box of the pixels the text darkened.
QRect inkOf(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

}  // namespace

// Drawn from the kept layout, a cell shows its text where drawing the text
// directly puts it, the first time and again; markup stays text.
TEST(CellText, DrawsAsTheTextDrawnDirectly)
{
    const QString texts[] = {
        QStringLiteral("PG050"),
        QStringLiteral("ablock.bmp").leftJustified(200, QLatin1Char(' ')) + QStringLiteral("BMP"),
        QStringLiteral("<b>not bold</b> &amp;"),
        QStringLiteral("Ändern der Stammdaten und noch viel mehr Text"),
    };
    for (const QString &text : texts) {
        for (const Qt::Alignment alignment : {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter}) {
            const QRect reference = inkOf(drawnCell(text, alignment, true));
            const QImage first = drawnCell(text, alignment, false);
            const QRect ink = inkOf(first);
            ASSERT_FALSE(ink.isEmpty()) << text.left(20).toStdString();
            // Glyphs may sit a fraction of a pixel apart; the text is the same.
            EXPECT_LE(std::abs(ink.left() - reference.left()), 1) << text.left(20).toStdString();
            EXPECT_LE(std::abs(ink.right() - reference.right()), 1) << text.left(20).toStdString();
            EXPECT_EQ(ink.top(), reference.top()) << text.left(20).toStdString();
            EXPECT_EQ(ink.bottom(), reference.bottom()) << text.left(20).toStdString();
            EXPECT_EQ(drawnCell(text, alignment, false), first) << text.left(20).toStdString() << " again";
        }
    }
}

// A list drawn through the plain-text delegate shows each item's text where
// the style's own drawing puts it, the selected item in its colours too.
TEST(CellText, ListItemsDrawAsTheStyleDrawsThem)
{
    const auto drawnList = [](bool plain) {
        QListWidget list;
        list.resize(120, 120);
        if (plain)
            list.setItemDelegate(new GPlainTextDelegate(&list));
        for (const char *text : {"*", "PG000", "Ändern", "FLD-ADMINMASTER-LONGER-THAN-THE-LIST"})
            list.addItem(QString::fromUtf8(text));
        list.setCurrentRow(1);
        list.show();
        QCoreApplication::processEvents();
        return list.viewport()->grab().toImage();
    };
    const QImage reference = drawnList(false);
    const QImage plain = drawnList(true);
    ASSERT_EQ(plain.size(), reference.size());
    const int rowHeight = reference.height() / 6;
    for (int y = 0; y + rowHeight <= reference.height(); y += rowHeight) {
        const QRect band(0, y, reference.width(), rowHeight);
        const QRect ours = inkOf(plain.copy(band));
        const QRect theirs = inkOf(reference.copy(band));
        EXPECT_EQ(ours.isEmpty(), theirs.isEmpty()) << "row band at " << y;
        if (ours.isEmpty() || theirs.isEmpty())
            continue;
        EXPECT_LE(std::abs(ours.left() - theirs.left()), 1) << y;
        EXPECT_LE(std::abs(ours.right() - theirs.right()), 1) << y;
        EXPECT_EQ(ours.top(), theirs.top()) << y;
        EXPECT_EQ(ours.bottom(), theirs.bottom()) << y;
    }
    // The selected item's background is the style's.
    const QPoint inSelected(reference.width() - 5, rowHeight + rowHeight / 2);
    EXPECT_EQ(plain.pixel(inSelected), reference.pixel(inSelected));
}
