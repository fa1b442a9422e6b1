#include "session.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>

#include <unistd.h>

namespace platform::os {

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

// logind on the system bus; interactive, so the desktop may ask the user
// for the right to do it.
class LogindSessionManager final : public SessionManager {
public:
    bool end(SessionEnd how) override
    {
        QDBusInterface manager(kService, kManagerPath, kManager, QDBusConnection::systemBus());
        if (!manager.isValid())
            return false;
        switch (how) {
        case SessionEnd::PowerOff:
        case SessionEnd::ShutDown:
            return manager.call(QStringLiteral("PowerOff"), true).type() != QDBusMessage::ErrorMessage;
        case SessionEnd::Reboot:
            return manager.call(QStringLiteral("Reboot"), true).type() != QDBusMessage::ErrorMessage;
        case SessionEnd::LogOff:
        case SessionEnd::ForcedLogOff:
            break;
        }
        // The session of this process.
        const QDBusReply<QDBusObjectPath> session =
            manager.call(QStringLiteral("GetSessionByPID"), quint32(::getpid()));
        if (!session.isValid())
            return false;
        QDBusInterface own(kService, session.value().path(), QStringLiteral("org.freedesktop.login1.Session"),
                           QDBusConnection::systemBus());
        return own.isValid() && own.call(QStringLiteral("Terminate")).type() != QDBusMessage::ErrorMessage;
    }
};

SessionManager *&managerInForce()
{
    static SessionManager *manager = nullptr;
    return manager;
}

}  // namespace

SessionManager &sessionManager()
{
    static LogindSessionManager logind;
    SessionManager *manager = managerInForce();
    return manager ? *manager : logind;
}

SessionManager *setSessionManager(SessionManager *manager)
{
    SessionManager *previous = managerInForce();
    managerInForce() = manager;
    return previous;
}

}  // namespace platform::os
