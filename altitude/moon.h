// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon's altitude correction tables of the inside back cover: the first
// correction by apparent altitude, the second by HP for the limb.
#pragma once

#include "altitude/altitude.h"
#include "altitude/critical_table.h"

namespace tohlu::altitude {

// The table's construction (as derived from the printed tables by F. Reed,
// NavList, July 2006): the first correction is the whole correction of the
// lower limb for a mean HP of 57.7', less 5'; the second, for the HP of the
// day, adds the change in parallax and semi-diameter from that mean, worked
// at the middle altitude of the table's 5° column, plus 5' for the lower
// limb and plus 35' less the mean diameter for the upper, so that both are
// positive. A student takes 30' off the upper limb's total.
inline constexpr double kMoonMeanHp = 57.7;               // minutes
inline constexpr double kMoonSemiDiameterRatio = 0.2711;  // SD / HP, as the tables have it
inline constexpr double kMoonRadiusRatio = 0.2725;        // the Moon's radius, Earth radii
inline constexpr double kMoonLowestHp = 54.0;             // the HP rows' range
inline constexpr double kMoonHighestHp = 61.5;
inline constexpr double kMoonHpStep = 0.3;

// The first correction in minutes, exactly: minus the refraction at Ha,
// plus the mean parallax in altitude at Ha less refraction, plus the mean
// semi-diameter, less 5'.
double MoonFirstCorrection(double apparentAltitude);

// The first correction as a student reads it, in tenths of a minute: the
// table's values every 10' of Ha, interpolated and rounded to the tenth.
Tenths MoonFirstCorrectionFromTable(long long apparentAltitudeTenths);

// The second correction in minutes, exactly, for the HP and the limb, with
// the upper limb's 30' already taken off: the change of parallax and
// semi-diameter at Ha itself.
double MoonHpCorrection(double apparentAltitude, double hp, Limb limb);

// The second correction as a student reads it, in tenths of a minute, the
// upper limb's 30' taken off: the L or U value of Ha's 5° column,
// interpolated between the HP rows 54.0', 54.3' ... 61.5' and rounded to the
// tenth. The HP is read to the tenth, as the daily pages give it; an HP
// outside the rows reads the nearest row.
Tenths MoonHpCorrectionFromTable(long long apparentAltitudeTenths, double hp, Limb limb);

// One printed L or U value: the column beginning at the given whole degree
// (0, 5, ... 85) and the HP row, without the 30' a student takes off.
double MoonHpTableValue(int columnDegree, double hp, Limb limb);

}  // namespace tohlu::altitude
