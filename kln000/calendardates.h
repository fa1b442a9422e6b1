#pragma once
// Week number, day of the year and weekday of a date, for the calendar's week
// label and the holiday rules. Weekdays count 1 Sunday to 7 Saturday.

#include <QDate>
#include <QDateTime>
#include <QtGlobal>

// The weekday of a date, 1 Sunday .. 7 Saturday; 0 for an invalid date.
int SundayWeekDay(const QDate &date);

// The ISO 8601 week number 1..53: weeks begin on Monday and week 1 holds the
// year's first Thursday. 0 for an invalid date.
int WeekOfYear(const QDate &date);

// The day of the year 1..366 (1 January is 1); 0 for an invalid date. The
// time of day does not count.
quint16 DayOfYear(const QDate &date);
quint16 DayOfYear(const QDateTime &moment);
