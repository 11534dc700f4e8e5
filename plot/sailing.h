// SPDX-License-Identifier: GPL-3.0-or-later
// The local plane of a plotting sheet: mid-latitude sailing between two
// places, in miles north and east. Used inside the plot floor only.
#pragma once

#include "plot/plot.h"

namespace tohlu::plot::detail {

inline constexpr double kRadian = 3.14159265358979323846 / 180;

// Miles north (minutes of latitude) and east (departure).
struct Offset {
    double north = 0;
    double east = 0;
};

// A longitude brought into (-180, 180].
double WrappedLongitude(double lon);

// A direction brought into [0, 360).
double WrappedBearing(double deg);

// Given:
//    from, to   two places
// Returned:
//    the run from the one to the other on the local plane
// Notes:
//    The difference of longitude is taken the short way round, across 180
//    degrees where that is shorter; the departure is it times the cosine
//    of the mid latitude.
Offset OffsetBetween(Position from, Position to);

// Given:
//    from          a place
//    north, east   miles
// Returned:
//    the place reached, its longitude wrapped
// Notes:
//    The inverse of OffsetBetween: the same mid latitude.
Position Displaced(Position from, double north, double east);

// Given:
//    s              a reduced sight
//    cosZn, sinZn   the cosine and sine of its Zn
//    line           a line as Lop{} makes it
// Returned:
//    line           the sight's line, as LineOfPosition gives it
// Notes:
//    The fix, which needs Zn's cosine and sine for its normal matrix too,
//    works them once and makes each line in its own place.
void DrawLineOf(const Sight& s, double cosZn, double sinZn, Lop& line);

// A run of finite figures in their ranges: directions 0 to 360, speeds
// not negative.
bool RunKnown(const Run& run);

}  // namespace tohlu::plot::detail
