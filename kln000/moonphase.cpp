#include "moonphase.h"

#include <libnova/julian_day.h>
#include <libnova/lunar.h>
#include <libnova/solar.h>

#include <cmath>

namespace {

// The Julian day of a moment (the time scales' difference of about a minute
// does not matter here).
double julianDay(const QDateTime &moment)
{
    return double(moment.toMSecsSinceEpoch()) / 86400000.0 + 2440587.5;
}

double normalised(double degrees)
{
    const double r = std::fmod(degrees, 360.0);
    return r < 0 ? r + 360.0 : r;
}

// The truncation of the lunar series in radians: far below what a phase
// picture needs, and quick.
constexpr double kLunarPrecision = 1e-5;

}  // namespace

double MoonElongation(const QDateTime &moment)
{
    const double day = julianDay(moment);
    ln_lnlat_posn moon{};
    ln_lnlat_posn sun{};
    ln_get_lunar_ecl_coords(day, &moon, kLunarPrecision);
    ln_get_solar_ecl_coords(day, &sun);
    return normalised(moon.lng - sun.lng);
}

double MoonAge(const QDateTime &moment)
{
    return MoonElongation(moment) / 360.0 * kSynodicMonth;
}

int MoonPhaseIndex(const QDateTime &moment)
{
    const double eighths = MoonAge(moment) / kSynodicMonth * 8.0;
    // Halves go to the even neighbour.
    double whole = std::floor(eighths);
    const double fraction = eighths - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return int(whole) % 8;
}

QString MoonPhaseMessageKey(int index)
{
    static const char *const keys[] = {
        "U0000MOONNEW",          "U0000MOONWAXINGCRESCRENT", "U0000MOONFIRSTQUARTER",
        "U0000MOONWAXINGGIBBOUS", "U0000MOONFULL",           "U0000MOONWANINGGIBBOUS",
        "U0000MOONLASTQUARTER",  "U0000MOONWANINGCRESCRENT",
    };
    if (index < 0 || index > 7)
        return {};
    return QString::fromLatin1(keys[index]);
}
