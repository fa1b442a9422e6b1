#pragma once
// The update tool's help window: one read-only rich text filling it.

#include <QWidget>

class QTextEdit;

class TGVxa002Hlp : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 710;
    static constexpr int kHeight = 813;

    explicit TGVxa002Hlp(QWidget *owner = nullptr);

    QTextEdit *RE_Help() const { return m_help; }

    // The help file of the language in the library's help folder.
    static QString HelpFile(const QString &language);
    // Empties the text, loads the language's help file into it and shows the
    // window without waiting. A file that cannot be read shows the text-file
    // error and throws GAbort; the text then stays empty.
    void ShowHelp(const QString &language);

private:
    QTextEdit *m_help;
};
