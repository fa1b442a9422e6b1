#pragma once
// Enumerations of the input fields, the rule that places a field's
// descriptor beside it, and the rule that keeps an edit's text on one line.

#include "ubasfkt.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStyledItemDelegate>
#include <QValidator>

// The kind of value a generated range input takes.
enum GINPVarType { inpString, inpNumeric, inpDate, inpTime };

// Where Enter moves in a data grid.
enum GINDirGrid { ingCol, ingRow, ingNone };

// Where a descriptor sits beside its field.
enum GINPPosition { inpNone, inpTop, inpBottom, inpLeft, inpRight };

// The descriptor position of a label position word as StrToInputPosition reads it.
GINPPosition ToINPPosition(GInputPosition position);

// The top-left corner of a descriptor of the given size beside the field:
// above it, below it, textPos to its left or right, or on the field itself
// for inpNone (where the caller hides it). For inpLeft textPos has to cover
// the descriptor's width, as the parameter sets have always given it.
QPoint DescriptorPosition(const QRect &field, const QSize &descriptor, GINPPosition position,
                          int textPos);

// Keeps a one-line edit free of line breaks: text pasted or dropped into it
// has each line break (CR LF, CR, LF or a Unicode line or paragraph
// separator) turned into one blank, so no character is lost and a field
// value never holds a break it cannot show. Tabs stay. An edit's maximum
// length may halve a character outside the BMP; the half left behind is no
// character, so it is dropped and the character is not taken, as any other
// character beyond the length.
class GOneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// The editor given the same rule when it is a line edit (returned as it came).
QWidget *KeepOnOneLine(QWidget *editor);

// An item delegate whose cell editors keep one line: Enter ends a cell's
// edit, so only a paste or a drop could bring a line break into its value.
class GOneLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};
