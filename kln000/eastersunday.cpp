#include "eastersunday.h"

QDate EasterSunday(int year)
{
    year &= 0xFFFF;
    const int a = year % 19;
    const int b = year % 4;
    const int c = year % 7;
    const int d = (19 * a + 24) % 30;
    const int e = (2 * b + 4 * c + 6 * d + 5) % 7;

    int month = 3;
    int day = 22 + d + e;
    if (day > 31) {
        month = 4;
        day = d + e - 9;
    }
    // Gauss's two exceptions keep Easter on or before 25 April.
    if (month == 4 && day == 26)
        day = 19;
    else if (month == 4 && day == 25 && d == 28 && e == 6 && a > 10)
        day = 18;
    return QDate(year, month, day);
}
