#pragma once
// The date of Easter Sunday, for the holiday rules.

#include <QDate>

// Easter Sunday of the year by Gauss's rule with the constants of 1900 to
// 2099 (M = 24, N = 5); other years get the same rule. Only the low 16 bits
// of the year count. An invalid date when no date can be formed (year 0).
QDate EasterSunday(int year);
