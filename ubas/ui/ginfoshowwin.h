#pragma once
// The framework's small information window: the suite's logo, a separator
// line, a button that closes the window and one that opens the suite's help
// first. The help viewer opens it with its command "INFORM".

#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

class GInfoShowWin : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 200;

    // The pictures below the installation directory G_PATH_LOCAL.
    static QString LogoFile();
    static QString SeparatorFile();

    // Builds the window and reads both pictures. A picture that cannot be
    // read throws GInOutError naming the file, so no window comes about.
    explicit GInfoShowWin(QWidget *owner = nullptr);
    ~GInfoShowWin() override;

    QLabel *LogoImage() const { return m_logoImage; }
    QLabel *SeparatorImage() const { return m_separatorImage; }
    QPushButton *CloseButton() const { return m_closeButton; }
    QPushButton *HelpButton() const { return m_helpButton; }
    const QPixmap &Logo() const { return m_logo; }
    const QPixmap &SeparatorPicture() const { return m_separator; }

public slots:
    // Centres the window on its screen and shows it, not modal.
    virtual void ShowInfo();
    // Asks for the suite's help at map id 200 of the language's help file,
    // then closes the window, whether the help could be started or not.
    void OpenHelp();

private:
    static QPixmap readPicture(const QString &file);

    QPixmap m_logo;
    QPixmap m_separator;
    QLabel *m_logoImage = nullptr;
    QLabel *m_separatorImage = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_helpButton = nullptr;
};
