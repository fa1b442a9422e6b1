#include "calendardates.h"

int SundayWeekDay(const QDate &date)
{
    return date.isValid() ? date.dayOfWeek() % 7 + 1 : 0;
}

int WeekOfYear(const QDate &date)
{
    if (!date.isValid())
        return 0;
    // The Thursday of the date's Monday-to-Sunday week decides the year the
    // week belongs to; weeks are then counted from that year's 1 January.
    const qint64 toSunday = (8 - SundayWeekDay(date)) % 7;
    const QDate thursday = date.addDays(toSunday - 3);
    const QDate newYear(thursday.year(), 1, 1);
    const int newYearDay = SundayWeekDay(newYear);
    const qint64 days = newYear.daysTo(date);
    // The numerator is never negative, so the division truncates as meant.
    return int(((newYearDay + 1) % 7 + days - 3) / 7 + 1);
}

quint16 DayOfYear(const QDate &date)
{
    if (!date.isValid())
        return 0;
    return quint16(QDate(date.year(), 1, 1).daysTo(date) + 1);
}

quint16 DayOfYear(const QDateTime &moment)
{
    return DayOfYear(moment.date());
}
