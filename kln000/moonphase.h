#pragma once
// The phase of the moon for the calendar's day panels, from the ecliptic
// longitudes of the sun and the moon that libnova computes.

#include <QDateTime>
#include <QString>

// A synodic month in days.
inline constexpr double kSynodicMonth = 29.530589;

// The moon's ecliptic longitude minus the sun's, 0 <= result < 360 degrees:
// 0 at new moon, 180 at full moon.
double MoonElongation(const QDateTime &moment);

// The moon's age in days, 0 <= result < kSynodicMonth.
double MoonAge(const QDateTime &moment);

// The phase index 0..7 (0 new moon, 2 first quarter, 4 full moon, 6 last
// quarter): the age in eighths of a month, taken to the nearest integer
// (halves to even), modulo 8.
int MoonPhaseIndex(const QDateTime &moment);

// The message key of a phase index ("U0000MOONNEW" ...); empty outside 0..7.
QString MoonPhaseMessageKey(int index);
