#pragma once
// "Now" and "today" for the whole process; tests can fix the clock.

#include <QDate>
#include <QDateTime>
#include <optional>

namespace platform::os {

QDateTime now();
QDate today();

// The moment the local clock shows a date and time of day. A time that the
// clock skips when it is put forward (02:30 on the last Sunday of March in
// central Europe) gives the first moment after the skipped hour; a time it
// shows twice gives the first of the two; a time of a day it skips whole
// gives the first moment of the day after.
QDateTime localMoment(const QDate &date, const QTime &time);
// A date and time of day as written, for values kept as what a clock showed:
// in local time, or, for a time the local clock skips, the same date and
// time without a zone, so that it is neither refused nor moved.
QDateTime wallClockDateTime(const QDate &date, const QTime &time);

// Fixes the clock at a moment (it then stands still) or frees it again.
void setFixedNow(const std::optional<QDateTime> &moment);
// The moment the clock is fixed at; none while it runs.
std::optional<QDateTime> fixedNow();

// Sets the clock for one scope to a moment that moves on by a step at each
// reading, for code that must read the clock once where it needs one moment.
class TickingClock {
public:
    TickingClock(const QDateTime &moment, qint64 stepMsecs);
    ~TickingClock();
    TickingClock(const TickingClock &) = delete;
    TickingClock &operator=(const TickingClock &) = delete;

private:
    std::optional<QDateTime> m_previous;
    qint64 m_previousStep;
};

// Fixes the clock for one scope; at its end the clock is as it was before,
// so a scope inside another (fixed or ticking) gives the outer one its
// moment back, and a ticking one its step.
class FixedClock {
public:
    explicit FixedClock(const QDateTime &moment) : m_scope(moment, 0) {}

private:
    TickingClock m_scope;
};

}  // namespace platform::os
