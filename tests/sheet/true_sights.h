// SPDX-License-Identifier: GPL-3.0-or-later
// Sights from a known true position, by direct spherical trigonometry: the
// body put where it stands at an altitude and azimuth, its GHA and Dec and
// the observed altitude to 0.1', as an almanac and a perfect sextant give
// them; and a ship's true track stepped off by rhumb-line sailing.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "tools/sight_sample.h"

namespace tohlu::test {

inline constexpr double kRadian = 3.14159265358979323846 / 180;

struct Place {
    double lat = 0, lon = 0;  // degrees, north and east positive
};

// A number from a to b, the same from any standard library.
inline double Uniform(std::mt19937_64& random, double a, double b)
{
    return a + (b - a) * static_cast<double>(random() >> 11) * 0x1p-53;
}

inline double Tenths(double degrees)
{
    return std::round(degrees * 600) / 600;
}

// A body whose geographical position lies 90 - h from the place on Zn: its
// GHA and Dec to 0.1', and the altitude it then has from there, to 0.1'.
struct TrueSight {
    double gha = 0, dec = 0, ho = 0;  // degrees
};

inline TrueSight SightFrom(Place p, double zn, double h)
{
    const double phi = p.lat * kRadian, d = (90 - h) * kRadian, z = zn * kRadian;
    const double dec =
        std::asin(std::sin(phi) * std::cos(d) + std::cos(phi) * std::sin(d) * std::cos(z));
    const double dlon = std::atan2(std::sin(z) * std::sin(d) * std::cos(phi),
                                   std::cos(d) - std::sin(phi) * std::sin(dec));
    double gha = std::fmod(-(p.lon + dlon / kRadian), 360.0);
    if (gha < 0) gha += 360;
    TrueSight s;
    s.gha = Tenths(gha);
    if (s.gha >= 360) s.gha -= 360;
    s.dec = Tenths(dec / kRadian);
    double lha = std::fmod(s.gha + p.lon, 360.0);
    if (lha < 0) lha += 360;
    s.ho = Tenths(sample::DirectSight(p.lat, s.dec, lha).hc);
    return s;
}

// The place reached on a rhumb line: miles on a course from p.
inline Place Sailed(Place p, double course, double miles)
{
    const double c = course * kRadian;
    const double lat = p.lat + miles * std::cos(c) / 60;
    const double stretched =
        std::log(std::tan((45 + lat / 2) * kRadian) / std::tan((45 + p.lat / 2) * kRadian));
    const double dlat = (lat - p.lat) * kRadian;
    const double q = std::fabs(stretched) > 1e-12 ? dlat / stretched : std::cos(p.lat * kRadian);
    double lon = p.lon + miles * std::sin(c) / 60 / q;
    lon -= 360 * std::round(lon / 360);
    return {lat, lon};
}

// An angle in tenths of a minute as a batch file's degrees and minutes.
inline std::string DegreesMinutes(double degrees)
{
    const long tenths = std::lround(std::fabs(degrees) * 600);
    char text[32];
    std::snprintf(text, sizeof text, "%ld,%ld.%ld", tenths / 600, tenths % 600 / 10, tenths % 10);
    return text;
}

// A DR to the whole minute: the degrees, minutes and name of L, then of Lo.
inline Place WholeMinutes(Place p)
{
    return {std::round(p.lat * 60) / 60, std::round(p.lon * 60) / 60};
}

inline std::string DrCells(Place dr)
{
    const long lat = std::lround(std::fabs(dr.lat) * 60), lon = std::lround(std::fabs(dr.lon) * 60);
    return std::to_string(lat / 60) + "," + std::to_string(lat % 60) + "," +
           (dr.lat < 0 ? "S" : "N") + "," + std::to_string(lon / 60) + "," +
           std::to_string(lon % 60) + "," + (dr.lon > 0 ? "E" : "W");
}

// GHADeg,GHAMin,DecDeg,DecMin,DecName,HoDeg,HoMin of a sight.
inline std::string SightCells(const TrueSight& s)
{
    return DegreesMinutes(s.gha) + "," + DegreesMinutes(s.dec) + "," + (s.dec < 0 ? "S" : "N") +
           "," + DegreesMinutes(s.ho);
}

}  // namespace tohlu::test
