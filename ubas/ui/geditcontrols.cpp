#include "geditcontrols.h"

#include "gsystemcolours.h"

#include <QPainter>

// ---- Frame ------------------------------------------------------------------

GFrameShape::GFrameShape(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void GFrameShape::SetPen(GColor color, int width)
{
    m_penColor = color;
    m_penWidth = qMax(1, width);
    update();
}

void GFrameShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPen pen(ColorToQColor(m_penColor), m_penWidth, Qt::SolidLine);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The whole pen lies inside the shape's bounds.
    const qreal inset = m_penWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

// ---- Frame and descriptor of a control ---------------------------------------

namespace {

std::unique_ptr<QLabel> newDescriptor()
{
    auto label = std::make_unique<QLabel>();
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->hide();
    return label;
}

std::unique_ptr<GFrameShape> newFrame()
{
    auto shape = std::make_unique<GFrameShape>();
    shape->hide();
    return shape;
}

// Reparenting hides a widget in Qt; a frame or descriptor keeps its state.
void moveToParent(QWidget *widget, QWidget *parent)
{
    if (!widget || widget->parentWidget() == parent)
        return;
    const bool shown = !widget->isHidden();
    widget->setParent(parent);
    if (shown)
        widget->show();
}

}  // namespace

GEditControls::GEditControls(QObject *owner)
    : QObject(owner),
      m_shape(newFrame()),
      m_descriptor(newDescriptor()),
      m_clActive(GCLWORKBG),
      m_clInActive(SystemButtonFace()),
      m_frameColor(SystemButtonShadow())
{
}

GEditControls::~GEditControls() = default;

void GEditControls::SetParent(QWidget *parent)
{
    if (!parent)
        return;
    m_parent = parent;
    moveToParent(m_shape.get(), parent);
    moveToParent(m_descriptor.get(), parent);
}

void GEditControls::PlaceFrame(const QRect &control, int offset)
{
    if (m_shape)
        m_shape->setGeometry(control.adjusted(-offset, -offset, offset, offset));
}

void GEditControls::PlaceDescriptor(const QRect &control, bool hideWhenNone)
{
    QLabel *label = m_descriptor.get();
    if (!label)
        return;
    label->adjustSize();
    label->move(DescriptorPosition(control, label->size(), m_typPos, m_textPos));
    if (hideWhenNone && m_typPos == inpNone)
        label->hide();
}

void SetPaletteColor(QWidget *control, QPalette::ColorRole role, GColor color)
{
    const QColor qcolor = ColorToQColor(color);
    if (!qcolor.isValid())
        return;
    QPalette palette = control->palette();
    palette.setColor(role, qcolor);
    control->setPalette(palette);
}

bool MovesBetweenControls(const QFocusEvent &event)
{
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}
