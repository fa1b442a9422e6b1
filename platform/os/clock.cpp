#include "clock.h"

namespace platform::os {

namespace {
std::optional<QDateTime> &fixedMoment()
{
    static std::optional<QDateTime> moment;
    return moment;
}
qint64 &tickMsecs()
{
    static qint64 step = 0;
    return step;
}
}  // namespace

QDateTime now()
{
    if (fixedMoment()) {
        const QDateTime moment = *fixedMoment();
        if (tickMsecs() != 0)
            fixedMoment() = moment.addMSecs(tickMsecs());
        return moment;
    }
    return QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

namespace {

// The earliest moment the local clock shows the date and time at. The
// system's conversion of a time shown twice gives either moment, after the
// daylight-saving state of the conversion before it; the offsets in force
// half a day before and after name both.
QDateTime firstShowing(const QDate &date, const QTime &time, const QDateTime &moment)
{
    const qint64 wall = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    QDateTime first = moment;
    for (const qint64 around : {-12 * 3600, 12 * 3600}) {
        const QDateTime candidate =
            QDateTime::fromMSecsSinceEpoch(wall - 1000 * qint64(moment.addSecs(around).offsetFromUtc()));
        if (candidate.date() == date && candidate.time() == time && candidate < first)
            first = candidate;
    }
    return first;
}

}  // namespace

QDateTime localMoment(const QDate &date, const QTime &time)
{
    QDateTime moment(date, time);
    if (moment.isValid())
        return firstShowing(date, time, moment);
    // A skipped span ends within the day: the moment is the first whole
    // minute after the time that the clock does show.
    const QTime minute(time.hour(), time.minute());
    for (int step = 1; !moment.isValid() && date.isValid() && time.isValid() && step < 24 * 60; ++step) {
        const QTime later = minute.addSecs(60 * step);
        if (later < minute)
            break;
        moment = QDateTime(date, later);
    }
    // A day the clock skips whole (Samoa's 30 December 2011): the first
    // moment of the day after it.
    for (int day = 1; !moment.isValid() && date.isValid() && time.isValid() && day <= 2; ++day)
        moment = date.addDays(day).startOfDay();
    return moment;
}

QDateTime wallClockDateTime(const QDate &date, const QTime &time)
{
    const QDateTime moment(date, time);
    if (moment.isValid() || !date.isValid() || !time.isValid())
        return moment;
    return QDateTime(date, time, Qt::UTC);
}

void setFixedNow(const std::optional<QDateTime> &moment)
{
    fixedMoment() = moment;
    tickMsecs() = 0;
}

std::optional<QDateTime> fixedNow()
{
    return fixedMoment();
}

TickingClock::TickingClock(const QDateTime &moment, qint64 stepMsecs)
    : m_previous(fixedMoment()), m_previousStep(tickMsecs())
{
    fixedMoment() = moment;
    tickMsecs() = stepMsecs;
}

TickingClock::~TickingClock()
{
    fixedMoment() = m_previous;
    tickMsecs() = m_previousStep;
}

}  // namespace platform::os
