#include "ginputtypes.h"

#include <QLineEdit>

#include <algorithm>

GINPPosition ToINPPosition(GInputPosition position)
{
    switch (position) {
    case GInputPosition::Right:
        return inpRight;
    case GInputPosition::Left:
        return inpLeft;
    case GInputPosition::Bottom:
        return inpBottom;
    case GInputPosition::Top:
        return inpTop;
    case GInputPosition::None:
        break;
    }
    return inpNone;
}

QPoint DescriptorPosition(const QRect &field, const QSize &descriptor, GINPPosition position,
                          int textPos)
{
    QPoint corner = field.topLeft();
    switch (position) {
    case inpTop:
        corner.setY(field.top() - descriptor.height() - textPos);
        break;
    case inpBottom:
        corner.setY(field.top() + field.height() + textPos);
        break;
    case inpLeft:
        corner.setX(field.left() - textPos);
        break;
    case inpRight:
        corner.setX(field.left() + field.width() + textPos);
        break;
    case inpNone:
        break;
    }
    return corner;
}

namespace {

// Drops every UTF-16 unit that is half of a pair without its other half.
void dropHalfCharacters(QString &input, int &pos)
{
    for (qsizetype i = input.size() - 1; i >= 0; --i) {
        const QChar c = input.at(i);
        const bool paired = c.isHighSurrogate() ? i + 1 < input.size() && input.at(i + 1).isLowSurrogate()
                          : c.isLowSurrogate()  ? i > 0 && input.at(i - 1).isHighSurrogate()
                                                : true;
        if (paired)
            continue;
        input.remove(i, 1);
        if (i < pos)
            --pos;
    }
}

}  // namespace

QValidator::State GOneLineValidator::validate(QString &input, int &pos) const
{
    dropHalfCharacters(input, pos);
    const auto isBreak = [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator;
    };
    if (std::none_of(input.cbegin(), input.cend(), isBreak))
        return Acceptable;
    QString line;
    line.reserve(input.size());
    int newPos = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (c == QLatin1Char('\r') && i + 1 < input.size() && input.at(i + 1) == QLatin1Char('\n')) {
            // The pair becomes one blank: a cursor behind its first half moves one back.
            if (i < pos)
                --newPos;
            continue;
        }
        line.append(isBreak(c) ? QLatin1Char(' ') : c);
    }
    input = line;
    pos = newPos;
    return Acceptable;
}

QWidget *KeepOnOneLine(QWidget *editor)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setValidator(new GOneLineValidator(line));
    return editor;
}

QWidget *GOneLineDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    return KeepOnOneLine(QStyledItemDelegate::createEditor(parent, option, index));
}
