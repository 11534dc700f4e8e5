// SPDX-License-Identifier: GPL-3.0-or-later
// ApparentSiderealTime
//
// Given:
//    jd_ut1         Julian date, UT1 (the almanac's UT)
//    jd_tt          the same instant in TT
//    dpsi_deg       nutation in longitude at jd_tt, degrees
//    mean_eps_deg   mean obliquity of the ecliptic at jd_tt, degrees
//
// Returned:
//    Greenwich apparent sidereal time, degrees, 0 <= GAST < 360
//
// Notes:
// 1) One model over the whole range of the ephemeris files, 1800 to 2400:
//    the IAU 2006 Greenwich mean sidereal time (the Earth rotation angle
//    plus Capitaine, Wallace and Chapront's polynomial in TT) plus the
//    equation of the equinoxes, dpsi cos(eps) and its complementary terms
//    (IERS Conventions 2003, table 5.2e, the terms of a microarcsecond and
//    more). The nutation is the caller's: the one the places are computed
//    with, so that GHA = GAST - RA is consistent.
// 2) Swiss Ephemeris' swe_sidtime0 is not used: outside 1850-2050 it turns
//    to a long-term model of its own, and every GHA jumps by 0.03' at
//    2050 January 1, 0h.
// 3) The terms left out of the complementary series are below 0.5
//    microarcseconds each, some 2 microarcseconds together: 3e-8'.
#include <cmath>

#include "almanac/ephemeris.h"

namespace tohlu::almanac {

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kArcsec = 1.0 / 3600.0;  // degrees
constexpr double kRadPerArcsec = 3.14159265358979323846 / 648000.0;
constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;

// The complementary terms: microarcseconds times the sine of the sum of
// Delaunay's arguments l, l', F, D and Omega taken the times given.
struct Term {
    int l, lp, f, d, om;
    double sine;
};
constexpr Term kTerms[] = {
    {0, 0, 0, 0, 1, 2640.96}, {0, 0, 0, 0, 2, 63.52},  {0, 0, 2, -2, 3, 11.75},
    {0, 0, 2, -2, 1, 11.21},  {0, 0, 2, -2, 2, -4.55}, {0, 0, 2, 0, 3, 2.02},
    {0, 0, 2, 0, 1, 1.98},    {0, 0, 0, 0, 3, -1.72},  {0, 1, 0, 0, 1, -1.41},
    {0, 1, 0, 0, -1, -1.26},  {1, 0, 0, 0, -1, -0.63}, {1, 0, 0, 0, 1, -0.63},
};

// The complementary terms of the equation of the equinoxes, degrees.
double ComplementaryTerms(double t)
{
    // Delaunay's arguments (IERS Conventions 2003), arcseconds.
    const double l =
        485868.249036 + t * (1717915923.2178 + t * (31.8792 + t * (0.051635 - t * 0.00024470)));
    const double lp =
        1287104.793048 + t * (129596581.0481 + t * (-0.5532 + t * (0.000136 - t * 0.00001149)));
    const double f =
        335779.526232 + t * (1739527262.8478 + t * (-12.7512 + t * (-0.001037 + t * 0.00000417)));
    const double d =
        1072260.703692 + t * (1602961601.2090 + t * (-6.3706 + t * (0.006593 - t * 0.00003169)));
    const double om =
        450160.398036 + t * (-6962890.5431 + t * (7.4722 + t * (0.007702 - t * 0.00005939)));
    // Each argument taken within a few turns once (to some 1e-7", far
    // below the terms' microarcseconds); the terms' sums of a few of them
    // need no reduction of their own.
    const auto turns = [](double arcsec) {
        return (arcsec - 1296000.0 * std::floor(arcsec / 1296000.0)) * kRadPerArcsec;
    };
    const double arguments[5] = {turns(l), turns(lp), turns(f), turns(d), turns(om)};
    double sum = 0;  // microarcseconds
    for (const Term& term : kTerms) {
        const double a = term.l * arguments[0] + term.lp * arguments[1] + term.f * arguments[2] +
                         term.d * arguments[3] + term.om * arguments[4];
        sum += term.sine * std::sin(a);
    }
    // The one term of the first order in t, and Omega's cosines.
    const double omega = arguments[4];
    sum += -0.87 * t * std::sin(omega) - 0.39 * std::cos(omega) - 0.02 * std::cos(2 * omega);
    return sum * 1e-6 * kArcsec;
}

}  // namespace

double ApparentSiderealTime(double jd_ut1, double jd_tt, double dpsi_deg, double mean_eps_deg)
{
    // The Earth rotation angle, its whole days taken off first.
    const double du = jd_ut1 - kJ2000;
    const double fraction = std::fmod(jd_ut1, 1.0);
    const double era =
        360.0 * std::fmod(fraction + 0.7790572732640 + 0.00273781191135448 * du, 1.0);
    const double t = (jd_tt - kJ2000) / 36525.0;
    const double polynomial =
        (0.014506 +
         t * (4612.156534 +
              t * (1.3915817 + t * (-0.00000044 + t * (-0.000029956 - t * 0.0000000368))))) *
        kArcsec;
    const double equinoxes = dpsi_deg * std::cos(mean_eps_deg * kRadPerDeg) + ComplementaryTerms(t);
    const double gast = std::fmod(era + polynomial + equinoxes, 360.0);
    return gast < 0 ? gast + 360.0 : gast;
}

}  // namespace tohlu::almanac
