#include "gcelltext.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <QtMath>

#include <algorithm>
#include <optional>

namespace {

// The narrowest advance among the characters that are narrowest in common
// fonts: no character of a text is narrower, give or take a pixel.
int narrowestAdvance(const QFontMetrics &metrics)
{
    // Every cell of a grid asks with the same metrics: the last answer is kept.
    // (Never destroyed: it must not outlive the application's fonts.)
    static auto *last = new std::optional<QFontMetrics>;
    static int kept = 0;
    if (*last && **last == metrics)
        return kept;
    int narrowest = metrics.horizontalAdvance(QLatin1Char(' '));
    for (const char c : {'i', 'l', '.', ',', ':', ';', '\'', '|', '!', 'j', 'I', 't', 'f'})
        narrowest = std::min(narrowest, metrics.horizontalAdvance(QLatin1Char(c)));
    last->emplace(metrics);
    kept = std::max(1, narrowest - 1);
    return kept;
}

// A cell's text as drawn: cut to the cell's width and laid out once. Grids
// repaint the same cells again and again (scrolling, selection, every
// window of a table), and cutting and shaping the text was most of a cell's
// cost.
struct CellTextKey {
    QString text;
    QFont font;
    int width;
    int mode;
    bool operator==(const CellTextKey &other) const
    {
        return width == other.width && mode == other.mode && text == other.text && font == other.font;
    }
};

size_t qHash(const CellTextKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.width, key.mode);
}

const QStaticText &laidOutCellText(const QStyleOptionViewItem &option, int width)
{
    // Never destroyed: it must not outlive the application's fonts. Emptied
    // when full, which a grid's visible cells are far from filling.
    static auto *kept = new QHash<CellTextKey, QStaticText>;
    constexpr qsizetype kMostKept = 2048;
    CellTextKey key{option.text, option.font, width, int(option.textElideMode)};
    if (const auto found = kept->constFind(key); found != kept->cend())
        return *found;
    if (kept->size() >= kMostKept)
        kept->clear();
    QStaticText laidOut(ShownCellText(option.fontMetrics, option.text, width, option.textElideMode));
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
    laidOut.prepare(QTransform(), option.font);
    return *kept->insert(std::move(key), std::move(laidOut));
}

}  // namespace

QString ShownCellText(const QFontMetrics &metrics, const QString &text, int width, Qt::TextElideMode mode)
{
    // Only as many characters as could fit are measured: when they overflow
    // the cell, the whole text would too, and the cut is the same.
    if (width > 0 && mode == Qt::ElideRight) {
        const qsizetype room = width / narrowestAdvance(metrics) + 2;
        if (text.size() > room) {
            const QString head = text.left(room);
            if (metrics.horizontalAdvance(head) > width)
                return metrics.elidedText(head, Qt::ElideRight, width);
        }
    }
    return metrics.elidedText(text, mode, width);
}

bool DrawPlainTextCell(QPainter *painter, const QStyleOptionViewItem &option)
{
    const auto unusual = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
    if ((option.features & unusual) || (option.state & QStyle::State_HasFocus)
        || option.text.contains(QLatin1Char('\n')) || option.text.contains(QChar::LineSeparator))
        return false;
    // Tabs are expanded by the plain text drawing only.
    if (option.text.contains(QLatin1Char('\t')))
        return false;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();

    painter->save();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active)  ? QPalette::Normal
                                                                                 : QPalette::Inactive;
    painter->setPen(option.palette.color(group, option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                       : QPalette::Text));
    painter->setFont(option.font);
    painter->setClipRect(option.rect, Qt::IntersectClip);
    if (option.direction == Qt::LeftToRight) {
        const QStaticText &text = laidOutCellText(option, textRect.width());
        // Placed as a single line of the font's height in the text rectangle.
        const QSize size(qCeil(text.size().width()), option.fontMetrics.height());
        const QRect place = QStyle::alignedRect(option.direction, option.displayAlignment, size, textRect);
        painter->drawStaticText(place.topLeft(), text);
    } else {
        // Right to left, the text is laid out in the painter's direction.
        painter->drawText(textRect, int(option.displayAlignment) | Qt::TextSingleLine,
                          ShownCellText(option.fontMetrics, option.text, textRect.width(), option.textElideMode));
    }
    painter->restore();
    return true;
}

void GPlainTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (!DrawPlainTextCell(painter, item))
        QStyledItemDelegate::paint(painter, option, index);
}
