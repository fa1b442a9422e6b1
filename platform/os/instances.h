#pragma once
// Instance numbers ("ports") of the suite's main windows.
//
// Each main window that shows "Port: " and a number holds a file named after
// the number in a per-user runtime directory, locked with flock and holding
// the window's caption. A number is in use while its file is locked; the
// kernel drops the lock when the holder ends or crashes, so a number is never
// lost to a window that is gone.

#include <QList>
#include <QMap>
#include <QString>

namespace platform::os {

// The number a new window takes, given the numbers other windows show: the
// numbers ordered by value, the first 1-based position i whose number is
// greater than i, else their count plus 1. Duplicates count as entries of
// their own, so the result is never one of the numbers given.
int choosePortNumber(const QList<int> &inUse);

// The directory of the number files: $VOXA_RUNTIME_DIR/ports, else
// $XDG_RUNTIME_DIR/voxa/ports, else /tmp/voxa-<uid>/ports (a relative
// XDG_RUNTIME_DIR is ignored).
QString portDirectory();

// The numbers held right now, by this process or another, in ascending
// order. A file left unlocked by a window that ended is a free number.
// Throws std::runtime_error when the directory cannot be made or is not the
// user's own.
QList<int> portNumbersInUse();

// The captions of the windows holding a number, by number.
QMap<int, QString> captionsInUse();

// One window's hold on an instance number, from construction to destruction.
// Two claims, in one process or in programs started at the same moment,
// never get the same number.
class PortClaim {
public:
    // Claims the number choosePortNumber gives for the numbers in use and
    // writes the caption into its file. Throws std::runtime_error when the
    // file cannot be made.
    explicit PortClaim(const QString &caption = QString());
    ~PortClaim();

    PortClaim(PortClaim &&other) noexcept;
    PortClaim &operator=(PortClaim &&other) noexcept;
    PortClaim(const PortClaim &) = delete;
    PortClaim &operator=(const PortClaim &) = delete;

    // The number held; 0 once moved from.
    int number() const { return m_number; }
    // Replaces the caption in the number's file.
    void setCaption(const QString &caption);

private:
    void release() noexcept;

    int m_number = 0;
    int m_fd = -1;
    QString m_path;
};

}  // namespace platform::os
