#include "vxa000text.h"

#include "vxa000.h"

#include "platform/rtf/rtfreader.h"

#include <QBoxLayout>
#include <QGridLayout>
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

void LayOutSetupWindow(QWidget &window, QWidget &top, QWidget &body, const SetupFormControls &c)
{
    auto *grid = new QGridLayout(&body);
    grid->addWidget(c.FirstLabel, 0, 0, 1, 2);
    grid->addWidget(c.FirstInput, 1, 0, 1, 2);
    grid->addWidget(c.DirLabel, 2, 0, 1, 2);
    auto *dirRow = new QHBoxLayout;
    dirRow->addWidget(c.Dir, 1);
    dirRow->addWidget(c.DirButton);
    grid->addLayout(dirRow, 3, 0, 1, 2);
    grid->addWidget(c.SelectionLabel, 4, 0, 1, 2);
    grid->addWidget(c.Selection, 5, 0);
    grid->addWidget(c.Info, 5, 1);
    grid->setRowStretch(5, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(c.Start);
    buttons->addWidget(c.Cancel);
    buttons->addWidget(c.InfoLine, 1);
    grid->addLayout(buttons, 6, 0, 1, 2);

    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&top);
    layout->addWidget(&body, 1);
}

void LoadRichTextFile(const QString &path, QTextDocument &document)
{
    const QString text = ReadTextLines(path).join(QLatin1Char('\n'));
    document.clear();
    if (!platform::rtf::isRtf(text) || !platform::rtf::readRtf(text, document))
        document.setPlainText(text);
}

StartButtonBusy::StartButtonBusy(QPushButton *button, const QList<QWidget *> &inputs)
    : m_button(button)
{
    m_button->setEnabled(false);
    for (QWidget *input : inputs) {
        m_inputs.append({input, input->isEnabled()});
        input->setEnabled(false);
    }
}

StartButtonBusy::~StartButtonBusy()
{
    for (const auto &[input, enabled] : std::as_const(m_inputs))
        input->setEnabled(enabled);
    if (m_restore)
        m_button->setEnabled(true);
}
