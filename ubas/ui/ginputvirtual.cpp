#include "ginputvirtual.h"

namespace {

// Trailing blanks and control characters go, as the platform's right trim did.
QString trimmedRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) <= QLatin1Char(' '))
        --end;
    return text.left(end);
}

std::unique_ptr<QLabel> newDescriptor(QWidget *parent)
{
    auto label = std::make_unique<QLabel>(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

GInputVirtual::GInputVirtual(QWidget *parent)
    : QLabel(parent), m_descriptor(newDescriptor(parent)), m_color(GCLWHITE)
{
    // Values come from tables and users: never read them as rich text.
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    SetColor(m_color);
    if (parent)
        QLabel::setVisible(true);
    PlaceDescriptor();
}

GInputVirtual::~GInputVirtual() = default;

void GInputVirtual::SetParent(QWidget *parent)
{
    if (parent != parentWidget()) {
        m_reparenting = true;
        setParent(parent);
        m_reparenting = false;
    }
    if (parent && m_visible)
        QLabel::setVisible(true);
    moveDescriptorTo(parent);
}

void GInputVirtual::SetCaption(const QString &caption)
{
    setText(trimmedRight(caption));
}

void GInputVirtual::setVisible(bool visible)
{
    if (!m_reparenting)
        m_visible = visible;
    // A field without parent would become a window of its own.
    if (!visible || parentWidget())
        QLabel::setVisible(visible);
    if (!m_reparenting)
        syncDescriptorVisibility();
    update();
}

QString GInputVirtual::GetDscCaption() const
{
    return m_descriptor ? m_descriptor->text() : QString();
}

void GInputVirtual::SetDscCaption(const QString &caption)
{
    if (!m_descriptor)
        return;
    m_descriptor->setText(caption);
    m_descriptor->adjustSize();
}

void GInputVirtual::SetDscColor(GColor color)
{
    m_dscColor = color;
    if (!m_descriptor)
        return;
    const QColor background = ColorToQColor(color);
    m_descriptor->setAutoFillBackground(background.isValid() && background.alpha() > 0);
    SetPaletteColor(m_descriptor.get(), QPalette::Window, color);
}

QFont GInputVirtual::DscFont() const
{
    return m_descriptor ? m_descriptor->font() : QFont();
}

void GInputVirtual::SetDscFont(const QFont &font)
{
    if (!m_descriptor)
        return;
    m_descriptor->setFont(font);
    m_descriptor->adjustSize();
}

void GInputVirtual::SetDscFontColor(GColor color)
{
    m_dscFontColor = color;
    if (m_descriptor)
        SetPaletteColor(m_descriptor.get(), QPalette::WindowText, color);
}

void GInputVirtual::SetDescriptorParent(QWidget *parent)
{
    m_descriptorParent = parent;
    moveDescriptorTo(parent);
}

void GInputVirtual::SetColor(GColor color)
{
    m_color = color;
    SetPaletteColor(this, QPalette::Window, color);
}

void GInputVirtual::SetFontColor(GColor color)
{
    m_fontColor = color;
    SetPaletteColor(this, QPalette::WindowText, color);
}

void GInputVirtual::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
}

void GInputVirtual::PlaceDescriptor()
{
    if (!m_descriptor)
        return;
    m_descriptor->move(
        DescriptorPosition(geometry(), m_descriptor->size(), m_typPos, m_textPos));
    syncDescriptorVisibility();
}

void GInputVirtual::syncDescriptorVisibility()
{
    if (!m_descriptor)
        return;
    const bool shown = m_visible && m_typPos != inpNone && m_descriptor->parentWidget();
    m_descriptor->setVisible(shown);
}

void GInputVirtual::moveDescriptorTo(QWidget *parent)
{
    if (!m_descriptor)
        return;
    if (m_descriptor->parentWidget() != parent)
        m_descriptor->setParent(parent);
    syncDescriptorVisibility();
}
