#include "vxa002hlp.h"

#include "vxa000text.h"

#include <QTextEdit>
#include <QVBoxLayout>

TGVxa002Hlp::TGVxa002Hlp(QWidget *owner)
    : QWidget(owner, Qt::Window)
    , m_help(new QTextEdit(this))
{
    setWindowTitle(QStringLiteral("FilesCopy - Help"));
    resize(kWidth, kHeight);
    m_help->setReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_help);
}

QString TGVxa002Hlp::HelpFile(const QString &language)
{
    return QStringLiteral("..\\lib\\hlp\\fchelp") + language + QStringLiteral(".rtf");
}

void TGVxa002Hlp::ShowHelp(const QString &language)
{
    // Emptied first: a file that cannot be read leaves no text of an
    // earlier showing behind its error.
    m_help->clear();
    LoadRichTextFile(HelpFile(language), *m_help->document());
    show();
    raise();
}
