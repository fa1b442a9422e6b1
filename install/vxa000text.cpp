#include "vxa000text.h"

#include "vxa000.h"

#include "platform/rtf/rtfreader.h"

#include <QPalette>
#include <QPushButton>
#include <QTextDocument>
#include <QWidget>

void SetBackground(QWidget &widget, const QColor &colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void LoadRichTextFile(const QString &path, QTextDocument &document)
{
    const QString text = ReadTextLines(path).join(QLatin1Char('\n'));
    document.clear();
    if (!platform::rtf::isRtf(text) || !platform::rtf::readRtf(text, document))
        document.setPlainText(text);
}

StartButtonBusy::StartButtonBusy(QPushButton *button)
    : m_button(button)
{
    m_button->setEnabled(false);
}

StartButtonBusy::~StartButtonBusy()
{
    if (m_restore)
        m_button->setEnabled(true);
}
