#pragma once
// The installer's agreement window: the agreement text over a panel with
// "ACCEPT" and "NOT ACCEPT"; borderless and modal. Accept tells the answer.

#include <QDialog>

class QPushButton;
class QTextEdit;

class TVxa001licf : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool Accept READ Accept WRITE SetAccept)
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 520;

    explicit TVxa001licf(QWidget *owner = nullptr);

    bool Accept() const { return m_accept; }
    void SetAccept(bool accept) { m_accept = accept; }

    QTextEdit *Text() const { return m_text; }
    QPushButton *Button1() const { return m_button1; }
    QPushButton *Button2() const { return m_button2; }

    // Loads the agreement text (errors as LoadRichTextFile) and places the
    // window in the middle of the work area.
    void LoadAgreement(const QString &textFile);

public slots:
    void Button1Click();
    void Button2Click();

private:
    bool m_accept = false;
    QTextEdit *m_text;
    QPushButton *m_button1;
    QPushButton *m_button2;
};

// The agreement file of a language on the installation medium.
QString AgreementFile(const QString &language);

// Shows the agreement window modally and returns whether it was accepted.
bool RunAgreement(QWidget *owner, const QString &language);
