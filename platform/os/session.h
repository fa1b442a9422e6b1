#pragma once
// Ending the desktop session: log off, power off, restart. The desktop's
// session manager (logind over D-Bus) does the work; tests put a manager of
// their own in its place.

namespace platform::os {

enum class SessionEnd { LogOff, ForcedLogOff, PowerOff, ShutDown, Reboot };

class SessionManager {
public:
    virtual ~SessionManager() = default;
    // True when the session manager took the request.
    virtual bool end(SessionEnd how) = 0;
};

// The manager in force: logind unless a test set another.
SessionManager &sessionManager();
// Puts a manager in place (not owned); null puts logind back. Returns the
// one in force before.
SessionManager *setSessionManager(SessionManager *manager);

}  // namespace platform::os
