#pragma once
// The installer's information window: a read-only text over a bottom panel
// with one button that closes it; always on top of the installer, shown
// without waiting.

#include <QWidget>

class QPushButton;
class QTextEdit;

namespace vxa001 {

class GInfoShowWin : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 400;

    explicit GInfoShowWin(QWidget *owner = nullptr);

    QTextEdit *Text() const { return m_text; }
    QPushButton *CloseButton() const { return m_close; }

    // Caption "Information", button "Ok"; loads the text file, centres the
    // window in the work area and shows it. A file that cannot be read shows
    // the text-file error and throws GAbort before anything is shown.
    void ShowInfo(const QString &textFile);

private:
    QTextEdit *m_text;
    QPushButton *m_close;
};

}  // namespace vxa001
