// SPDX-License-Identifier: GPL-3.0-or-later
// The main correction for the Sun, the stars and the planets: the 10°-90°
// critical table and the 0°-10° table of the inside front cover.
#pragma once

#include <vector>

#include "altitude/critical_table.h"

namespace tohlu::altitude {

// The columns of the tables.
enum class Column {
    SunLowerOctMar,
    SunUpperOctMar,
    SunLowerAprSep,
    SunUpperAprSep,
    StarsPlanets,
};

// The Sun's mean semi-diameters of the tables' seasons and the solar
// parallax, in minutes.
inline constexpr double kSunSemiDiameterOctMar = 16.15;
inline constexpr double kSunSemiDiameterAprSep = 15.9;
inline constexpr double kSunParallaxMinutes = 8.794 / 60;

// The correction in minutes, exactly as the table is made: minus the
// refraction at 10 °C and 1010 hPa, and for the Sun plus or minus its mean
// semi-diameter of the season (16.15' October to March, 15.9' April to
// September) and plus its parallax 8.794" cos Ha.
//
// Given:
//   column            the table's column
//   apparentAltitude  Ha in degrees
double MainCorrection(Column column, double apparentAltitude);

// The Sun's part of the correction in minutes: plus or minus the season's
// semi-diameter, plus the parallax. 0 for the stars and planets.
double SunSemiDiameterAndParallax(Column column, double apparentAltitude);

// The 0°-10° table's value at one of its arguments (whole minutes of Ha), in
// tenths of a minute. The almanac prints the stars' refraction rounded to
// the tenth plus the Sun's part rounded to the tenth (+16.3', -16.0',
// +16.0', -15.8'), not the whole correction rounded: at 2°40' October to
// March its lower limb reads +0.9' where the whole would round to +0.8'.
Tenths LowAltitudeValue(Column column, long long minutes);

// The correction as a student reads it, in tenths of a minute, for an Ha in
// tenths of a minute of arc, from 0°00' on. From 10°00' the 10°-90°
// critical table (whole minutes of Ha), in critical cases ascending; below
// it the 0°-10° table, its values at 0°00' to 1°30' every 3', to 6°00'
// every 5', to 10°00' every 10' (LowAltitudeValue), interpolated and
// rounded to the tenth.
Tenths MainCorrectionFromTable(Column column, long long apparentAltitudeTenths);

// The 10°-90° critical table of a column, its arguments in whole minutes
// of Ha, from 9°30' (where the almanac's columns begin) to 90°00'.
std::vector<CriticalRow> MainCorrectionTable(Column column);

// The arguments of the 0°-10° table, in whole minutes of Ha.
std::vector<long long> LowAltitudeArguments();

}  // namespace tohlu::altitude
