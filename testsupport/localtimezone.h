#pragma once
// Runs one scope in a given local time zone, as on a machine set to it:
// TZ is set and read anew, and put back as it was at the end of the scope.

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

class LocalTimeZone {
public:
    explicit LocalTimeZone(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalTimeZone(const LocalTimeZone &) = delete;
    LocalTimeZone &operator=(const LocalTimeZone &) = delete;

private:
    bool m_had;
    QByteArray m_previous;
};
