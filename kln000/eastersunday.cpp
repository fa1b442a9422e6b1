#include "eastersunday.h"

QDate EasterSunday(int year)
{
    year &= 0xFFFF;
    // Gauss's constants follow the century: M = 24 and N = 5 from 1900 to
    // 2099; other centuries need their own to land on the right Sunday.
    const int century = year / 100;
    const int p = (13 + 8 * century) / 25;
    const int q = century / 4;
    const int m = (15 + century - p - q) % 30;
    const int n = (4 + century - q) % 7;

    const int a = year % 19;
    const int b = year % 4;
    const int c = year % 7;
    const int d = (19 * a + m) % 30;
    const int e = (2 * b + 4 * c + 6 * d + n) % 7;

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
