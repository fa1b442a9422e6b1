#include "vxa001info.h"

#include "vxa000text.h"
#include "vxa001setup.h"

#include <QFrame>
#include <QTextDocument>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vxa001 {

GInfoShowWin::GInfoShowWin(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_text(new QTextEdit(this))
    , m_close(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    SetBackground(*this, kPanelColour);
    setFixedSize(kWidth, kHeight);

    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->document()->setDocumentMargin(10);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetBackground(*m_text, kPaneColour);

    auto *panel = new QWidget(this);
    panel->setFixedHeight(36);
    m_close = new QPushButton(panel);
    m_close->move(190, 5);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);
    layout->addWidget(m_text, 1);
    layout->addWidget(panel);
}

void GInfoShowWin::ShowInfo(const QString &textFile)
{
    setWindowTitle(QStringLiteral("Information"));
    m_close->setText(QStringLiteral("Ok"));
    LoadRichTextFile(textFile, *m_text->document());
    setGeometry(FitToWorkArea(kWidth, kHeight));
    show();
}

}  // namespace vxa001
