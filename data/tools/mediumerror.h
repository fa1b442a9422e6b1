#pragma once
// A fault in the medium's text files: which file, which line (0 when the
// fault belongs to the whole file) and what is wrong.

#include <QString>
#include <stdexcept>

class MediumError : public std::runtime_error {
public:
    MediumError(const QString &file, int line, const QString &message)
        : std::runtime_error(message.toStdString()), m_file(file), m_line(line), m_message(message)
    {
    }
    const QString &file() const { return m_file; }
    int line() const { return m_line; }
    const QString &message() const { return m_message; }
    // "file:line: message", the form editors jump to.
    QString text() const
    {
        return m_line > 0 ? QStringLiteral("%1:%2: %3").arg(m_file).arg(m_line).arg(m_message)
                          : QStringLiteral("%1: %2").arg(m_file, m_message);
    }

private:
    QString m_file;
    int m_line;
    QString m_message;
};
