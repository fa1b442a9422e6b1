#pragma once
// A grid cell of one line of plain text, drawn as the style draws an item
// view's cell but without laying the whole text out: a cell shows what fits
// of its text, and the code tables' fixed-column values run to hundreds of
// characters, most of them beyond the cell's edge.

#include "ginputtypes.h"

#include <QFontMetrics>
#include <QString>
#include <QStyledItemDelegate>

class QPainter;

// What a cell of the width shows of the text: the text cut as
// QFontMetrics::elidedText cuts it, measuring no more of it than fits.
QString ShownCellText(const QFontMetrics &metrics, const QString &text, int width, Qt::TextElideMode mode);

// Draws the cell (background, selection, text cut with the elide mode) and
// returns true; false, drawing nothing, for a cell this cannot draw as the
// style would (check box, icon, several lines, the focused cell).
bool DrawPlainTextCell(QPainter *painter, const QStyleOptionViewItem &option);

// The item delegate of plain lists (a list of table arguments, of names):
// items of one line of plain text are drawn as DrawPlainTextCell draws them,
// every other item as the style draws it. Its editors keep one line.
class GPlainTextDelegate : public GOneLineDelegate {
public:
    using GOneLineDelegate::GOneLineDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
