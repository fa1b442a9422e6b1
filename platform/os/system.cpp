#include "system.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace platform::os {

namespace {

// One field of the process user's password entry; empty when there is none.
QString passwordEntryField(char *passwd::*field)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry {};
    passwd *found = nullptr;
    int rc;
    while ((rc = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (rc == 0 && found && found->*field && *(found->*field))
        return QString::fromLocal8Bit(found->*field);
    return {};
}

}  // namespace

QString userName()
{
    const QString name = passwordEntryField(&passwd::pw_name);
    return name.isEmpty() ? qEnvironmentVariable("USER") : name;
}

QString absoluteEnvironmentDirectory(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    return value.startsWith(u'/') ? value : QString();
}

QString homeDirectory()
{
    const QString home = absoluteEnvironmentDirectory("HOME");
    if (!home.isEmpty())
        return home;
    const QString entry = passwordEntryField(&passwd::pw_dir);
    return entry.startsWith(u'/') ? entry : QDir::homePath();
}

std::optional<QString> hostName(QString *error)
{
    char name[HOST_NAME_MAX + 2] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    return QString::fromLocal8Bit(name);
}

QString hostAddress(const QString &host)
{
    if (host.isEmpty())
        return {};
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    if (::getaddrinfo(host.toLocal8Bit().constData(), nullptr, &hints, &list) != 0 || !list)
        return {};
    std::unique_ptr<addrinfo, void (*)(addrinfo *)> owner(list, ::freeaddrinfo);
    char text[INET_ADDRSTRLEN] = {};
    const auto *address = reinterpret_cast<const sockaddr_in *>(list->ai_addr);
    if (!::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
        return {};
    return QString::fromLatin1(text);
}

ScreenRect workAreaFromTaskBar(int width, int height, const ScreenRect &bar)
{
    ScreenRect area {0, 0, width, height};
    if (bar.left == -2 && bar.right == width + 2 && bar.bottom == height + 2)
        area.bottom = bar.top;
    else if (bar.left == -2 && bar.top == -2 && bar.right == width + 2)
        area.top = bar.bottom;
    else if (bar.left == -2 && bar.top == -2 && bar.bottom == height + 2)
        area.left = bar.right;
    else if (bar.right == width + 2 && bar.top == -2 && bar.bottom == height + 2)
        area.right = bar.left;
    return area;
}

ScreenRect taskBarFromAvailableArea(const ScreenRect &screen, const ScreenRect &available)
{
    // In coordinates of the screen's own top-left corner, as the bar rule reads them.
    const int width = screen.right - screen.left;
    const int height = screen.bottom - screen.top;
    const int top = available.top - screen.top;
    const int left = available.left - screen.left;
    const int right = available.right - screen.left;
    const int bottom = available.bottom - screen.top;
    if (bottom < height)
        return {-2, bottom, width + 2, height + 2};
    if (top > 0)
        return {-2, -2, width + 2, top};
    if (left > 0)
        return {-2, -2, left, height + 2};
    if (right < width)
        return {right, -2, width + 2, height + 2};
    return {};
}

ScreenRect desktopWorkArea(const ScreenInfo &screen)
{
    const ScreenRect area = workAreaFromTaskBar(screen.width, screen.height, screen.taskBar);
    return {screen.left + area.left, screen.top + area.top, screen.left + area.right, screen.top + area.bottom};
}

ScreenInfo screenInfo()
{
    ScreenInfo info;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return info;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return info;
    const QRect all = screen->geometry();
    const QRect available = screen->availableGeometry();
    info.left = all.left();
    info.top = all.top();
    info.width = all.width();
    info.height = all.height();
    const auto toRect = [](const QRect &r) {
        return ScreenRect {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    };
    info.taskBar = taskBarFromAvailableArea(toRect(all), toRect(available));
    return info;
}

QString systemLanguage()
{
    const QLocale::Language language = QLocale::system().language();
    // The C locale speaks English; the suite expects a language code either way.
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return QStringLiteral("en");
    return QLocale::languageToCode(language);  // two letters where ISO 639-1 has them
}

}  // namespace platform::os
