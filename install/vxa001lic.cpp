#include "vxa001lic.h"

#include "vxa000text.h"
#include "vxa001setup.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TVxa001licf::TVxa001licf(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , m_text(new QTextEdit(this))
    , m_button1(new QPushButton(QStringLiteral("ACCEPT"), this))
    , m_button2(new QPushButton(QStringLiteral("NOT ACCEPT"), this))
{
    setModal(true);
    resize(kWidth, kHeight);
    SetBackground(*this, kPanelColour);
    m_text->setReadOnly(true);
    // The lines break at the field's width, so the agreement reads without
    // scrolling sideways; both scroll bars stay, as on the original window.
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *panel = new QHBoxLayout;
    panel->addStretch(1);
    panel->addWidget(m_button1);
    panel->addWidget(m_button2);
    panel->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(panel);

    connect(m_button1, &QPushButton::clicked, this, &TVxa001licf::Button1Click);
    connect(m_button2, &QPushButton::clicked, this, &TVxa001licf::Button2Click);
}

void TVxa001licf::LoadAgreement(const QString &textFile)
{
    LoadRichTextFile(textFile, *m_text->document());
    setGeometry(FitToWorkArea(width(), height()));
}

void TVxa001licf::Button1Click()
{
    m_accept = true;
    accept();
}

void TVxa001licf::Button2Click()
{
    m_accept = false;
    reject();
}

QString AgreementFile(const QString &language)
{
    return QStringLiteral(".\\lib\\hlp\\agreement") + language + QStringLiteral(".rtf");
}

bool RunAgreement(QWidget *owner, const QString &language)
{
    TVxa001licf window(owner);
    window.LoadAgreement(AgreementFile(language));
    window.exec();
    return window.Accept();
}
