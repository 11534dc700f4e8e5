// SPDX-License-Identifier: GPL-3.0-or-later
// How far the worksheet's Hc (to the whole minute) and Zn (to 0.1 degree)
// lie from direct spherical trigonometry, and where the method leaves that
// accuracy: the figures tohlu-accuracy measures from its fixed seeds, and
// checks against these (tohlu-accuracy --check).
#pragma once

#include <span>

namespace tohlu::accuracy {

// Over 100,000 realistic sights: DR latitude to 70 degrees, declination to
// 65, the body 5 to 85 degrees high.
inline constexpr double kHcMinutes99 = 1.10;  // 99% of the sights
inline constexpr double kHcMinutesMax = 1.57;
inline constexpr double kZnDegrees99 = 0.29;
inline constexpr double kZnDegreesMax = 2.29;

// The realistic sights' domain, beyond which the figures above do not hold:
// nearer the pole the 1/cos L of hav Z magnifies the tables' rounding, and
// nearer the zenith B(z) of a small zenith distance, held in whole units,
// loses the minutes of Hc and the azimuth with them.
inline constexpr double kTrustedLatitude = 70;  // degrees, north or south
inline constexpr double kTrustedAltitude = 85;  // degrees of Hc

// An intercept longer than this is almost always a slip in the LHA, a name
// or Ho, not a position line: a DR is rarely an hour's run from the fix.
inline constexpr double kLongInterceptMiles = 60;

// The differences in a band of latitude or of computed altitude beyond the
// domain, measured over sights drawn as the realistic ones but from 70
// degrees of latitude to the pole (for the latitude bands), or from 84
// degrees of altitude to the zenith (for the altitude bands). The largest
// grow with the number of sights (toward the pole without bound, as 1/cos L
// does), so a warning gives the 99% figure.
struct Band {
    double from, to;  // degrees: |L| or Hc, from <= value < to
    double hcMinutes99, hcMinutesMax, znDegrees99, znDegreesMax;
};

// clang-format off
inline constexpr Band kLatitudeBands[] = {
    // |L|      Hc 99%  max   Zn 99%  max
    {70, 80,     1.08, 1.52,   0.62,  2.63},
    {80, 85,     1.03, 1.42,   0.92,  3.43},
    {85, 88,     0.97, 1.34,   1.44,  3.99},
    {88, 89,     0.95, 1.18,   2.37,  5.80},
    {89, 89.5,   0.92, 1.16,   3.79,  7.93},
    {89.5, 90.01, 0.92, 1.12, 21.34, 50.02},
};
inline constexpr Band kAltitudeBands[] = {
    // Hc       Hc 99%  max   Zn 99%  max
    {85, 86,     1.23, 1.74,   1.29,  2.74},
    {86, 87,     1.34, 1.78,   1.53,  3.79},
    {87, 88,     1.53, 2.02,   2.60,  5.00},
    {88, 89,     2.07, 3.14,   4.56, 10.55},
    {89, 90.01,  5.54, 8.57,  24.69, 49.34},
};
// clang-format on

// The measured band holding the value, |L| or Hc; the last one past its end.
constexpr const Band& BandOf(std::span<const Band> bands, double value)
{
    for (const Band& band : bands)
        if (value < band.to) return band;
    return bands.back();
}

// The sights drawn for each measurement of the bands (those for the altitude
// bands are the few high ones among many drawn, and slow to find).
inline constexpr long kLatitudeBandSights = 400000;
inline constexpr long kAltitudeBandSights = 100000;

}  // namespace tohlu::accuracy
