#include "gcelltext.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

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
    const QString shown = ShownCellText(option.fontMetrics, option.text, textRect.width(), option.textElideMode);
    painter->setClipRect(option.rect, Qt::IntersectClip);
    painter->drawText(textRect, int(option.displayAlignment) | Qt::TextSingleLine, shown);
    painter->restore();
    return true;
}
