#include "ginfoshowwin.h"

#include "gerrors.h"
#include "gsoftkeyhelp.h"
#include "ubasdt01.h"
#include "ubasini.h"

#include "platform/os/paths.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <cerrno>

namespace {

// The size a push button has unless a window gives it another.
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

QLabel *newImage(QWidget *parent, const QPixmap &picture, const QRect &bounds)
{
    auto *image = new QLabel(parent);
    image->setPixmap(picture);
    image->setScaledContents(true);
    image->setGeometry(bounds);
    return image;
}

QPushButton *newButton(QWidget *parent, const QString &caption, int left, int top)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(left, top, kButtonWidth, kButtonHeight);
    return button;
}

}  // namespace

QString GInfoShowWin::LogoFile()
{
    return G_PATH_LOCAL + QStringLiteral("lib\\pictures\\logo\\zazovur0100.bmp");
}

QString GInfoShowWin::SeparatorFile()
{
    return G_PATH_LOCAL + QStringLiteral("lib\\pictures\\trenner.bmp");
}

QPixmap GInfoShowWin::readPicture(const QString &file)
{
    const QString path = platform::os::nativePath(file);
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        const int code = QFileInfo::exists(path) ? DosErrorCode(EIO) : DosErrorCode(ENOENT);
        throw GInOutError(code, GetDosErrorText(code) + QStringLiteral("\r\n") + file + QStringLiteral("\r\n")
                                    + reader.errorString());
    }
    return QPixmap::fromImage(image);
}

GInfoShowWin::GInfoShowWin(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_logo(readPicture(LogoFile())),
      m_separator(readPicture(SeparatorFile()))
{
    setWindowTitle(QStringLiteral("Information"));
    resize(kWidth, kHeight);
    m_logoImage = newImage(this, m_logo, QRect(20, 20, 72, 40));
    m_separatorImage = newImage(this, m_separator, QRect(120, 118, 330, 6));
    m_closeButton = newButton(this, InLanguage(QStringLiteral("Schließen"), QStringLiteral("Close")), 20, 85);
    m_helpButton = newButton(this, InLanguage(QStringLiteral("Hilfe"), QStringLiteral("Help")), 20, 130);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_helpButton, &QPushButton::clicked, this, &GInfoShowWin::OpenHelp);
}

GInfoShowWin::~GInfoShowWin() = default;

void GInfoShowWin::ShowInfo()
{
    resize(kWidth, kHeight);
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - kWidth) / 2, area.top() + (area.height() - kHeight) / 2);
    }
    show();
    raise();
}

void GInfoShowWin::OpenHelp()
{
    // The window closes however the start ends; a starter's exception still
    // reaches the exception handler.
    struct CloseAtEnd {
        QWidget *window;
        ~CloseAtEnd() { window->close(); }
    } closeAtEnd{this};
    StartSoftkeyHelp(SoftkeyHelpRequest());
}
