#pragma once
// The date of Easter Sunday, for the holiday rules.

#include <QDate>

// Easter Sunday of the (Gregorian) year by Gauss's rule, with the constants
// of the year's century (M = 24, N = 5 from 1900 to 2099). Only the low 16
// bits of the year count. An invalid date when no date can be formed (year
// 0).
QDate EasterSunday(int year);
