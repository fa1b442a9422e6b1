#include "ginputtypes.h"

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
