#pragma once
// The framework's exception types. Messages are QString; what() gives UTF-8.

#include <QString>
#include <stdexcept>

class GError : public std::runtime_error {
public:
    explicit GError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A text that is not a valid number, date, colour or placeholder digit.
class GConvertError : public GError {
public:
    using GError::GError;
};

// An input/output error of a file; code is the operating system's error code.
class GInOutError : public GError {
public:
    GInOutError(int code, const QString &message) : GError(message), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// An index outside a list.
class GIndexError : public GError {
public:
    using GError::GError;
};

// A failure reported by the database layer.
class GDatabaseError : public GError {
public:
    using GError::GError;
};

// The silent abort: ends the running action; the handler shows nothing.
class GAbort : public GError {
public:
    GAbort() : GError(QStringLiteral("Program aborted")) {}
};

// A start-up that cannot go on (for example a bad configuration value);
// the program shows the message and ends cleanly.
class GStartupError : public GError {
public:
    using GError::GError;
};
