#pragma once
// "Now" and "today" for the whole process; tests can fix the clock.

#include <QDate>
#include <QDateTime>
#include <optional>

namespace platform::os {

QDateTime now();
QDate today();

// Fixes the clock at a moment (it then stands still) or frees it again.
void setFixedNow(const std::optional<QDateTime> &moment);

// Fixes the clock for one scope.
class FixedClock {
public:
    explicit FixedClock(const QDateTime &moment) { setFixedNow(moment); }
    ~FixedClock() { setFixedNow(std::nullopt); }
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;
};

}  // namespace platform::os
