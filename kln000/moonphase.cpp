#include "moonphase.h"

#include <QtMath>

#include <array>
#include <cmath>

namespace {

// Julian centuries since 2000 January 1.5 (the time scales' difference of
// about a minute does not matter here).
double centuriesSinceJ2000(const QDateTime &moment)
{
    const double julianDay = double(moment.toMSecsSinceEpoch()) / 86400000.0 + 2440587.5;
    return (julianDay - 2451545.0) / 36525.0;
}

double normalised(double degrees)
{
    const double r = std::fmod(degrees, 360.0);
    return r < 0 ? r + 360.0 : r;
}

double sinDeg(double degrees)
{
    return std::sin(qDegreesToRadians(degrees));
}

// The fundamental arguments in degrees.
struct Arguments {
    double elongation;   // D, the moon's mean elongation
    double sunAnomaly;   // M
    double moonAnomaly;  // M'
    double latitude;     // F, the moon's argument of latitude
};

Arguments arguments(double t)
{
    return {
        normalised(297.8501921 + 445267.1114034 * t),
        normalised(357.5291092 + 35999.0502909 * t),
        normalised(134.9633964 + 477198.8675055 * t),
        normalised(93.2720950 + 483202.0175233 * t),
    };
}

double sunLongitude(double t, const Arguments &a)
{
    const double meanLongitude = 280.46646 + 36000.76983 * t;
    const double m = a.sunAnomaly;
    const double centre = (1.914602 - 0.004817 * t) * sinDeg(m) + 0.019993 * sinDeg(2 * m)
                          + 0.000289 * sinDeg(3 * m);
    return normalised(meanLongitude + centre);
}

// The periodic terms of the moon's longitude larger than 0.03 degrees.
double moonLongitude(double t, const Arguments &a)
{
    struct Term {
        int d, m, mp, f;
        double amplitude;
    };
    static constexpr std::array<Term, 14> terms{{
        {0, 0, 1, 0, 6.288774},   {2, 0, -1, 0, 1.274027}, {2, 0, 0, 0, 0.658314},
        {0, 0, 2, 0, 0.213618},   {0, 1, 0, 0, -0.185116}, {0, 0, 0, 2, -0.114332},
        {2, 0, -2, 0, 0.058793},  {2, -1, -1, 0, 0.057066}, {2, 0, 1, 0, 0.053322},
        {2, -1, 0, 0, 0.045758},  {0, 1, -1, 0, -0.040923}, {1, 0, 0, 0, -0.034720},
        {0, 1, 1, 0, -0.030383},  {2, 0, 0, -2, 0.015327},
    }};
    const double meanLongitude = 218.3164477 + 481267.88123421 * t;
    double sum = 0;
    for (const Term &term : terms) {
        sum += term.amplitude * sinDeg(term.d * a.elongation + term.m * a.sunAnomaly
                                       + term.mp * a.moonAnomaly + term.f * a.latitude);
    }
    return normalised(meanLongitude + sum);
}

}  // namespace

double MoonElongation(const QDateTime &moment)
{
    const double t = centuriesSinceJ2000(moment);
    const Arguments a = arguments(t);
    return normalised(moonLongitude(t, a) - sunLongitude(t, a));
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
