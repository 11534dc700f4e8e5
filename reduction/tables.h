// SPDX-License-Identifier: GPL-3.0-or-later
// The five-figure tables of the Tohlu method: the haversine, the A, B and C
// values with the rounding a printed table gives them, the minute splits of
// an angle into whole degrees and minutes, and the reverse lookups that read
// an angle back from a table value.
//
// Every operation is written once here, with its arithmetic in the exact
// order the tables are built by, so that a table value agrees with a printed
// one to its last digit. Operations that cannot be formed for every argument
// (a logarithm of zero, an arc cosine of 1, degrees beyond 16 bits) give no
// value instead of NaN, infinity or an undefined conversion.
#pragma once

#include <cstdint>
#include <optional>

namespace tohlu {

// Haversine of an angle in degrees: worked in double, returned in single
// precision as the tables carry it. Callers widen it exactly.
float Hav(double x, double pi);

// -100000 log10 hav x; none when the haversine is 0 (the angle 0).
std::optional<double> AValue(double x, double pi);
// 100000 hav x.
double BValue(double x, double pi);
// -100000 log10 cos x, without Hav; none unless the cosine is above 0.
std::optional<double> CValue(double x, double pi);

// Int(v + 0.5) and Int(v * 10 + 0.5) / 10, Int being the floor: halves go up.
double WholeRound(double v);
double OneDecimalRound(double v);
// Whole or one decimal, as the A and B tables print a value of this angle.
double TableRoundAB(double v, double angle);
// Whole or one decimal, as the C table prints a value of this angle.
double TableRoundC(double v, double angle);

// Minutes of arc to the whole minute: plainly, or with a nudge that lets a
// value left a hair below one half by the double arithmetic go up.
double PlainMinutes(double m);
double NudgedMinutes(double m);

// An angle as whole degrees (the floor, so the minutes are never negative)
// and minutes.
struct AnglePair {
    int16_t degrees;
    double minutes;
};

enum class Carry { No, Yes };

// Splits an angle into its pair, the minutes rounded plainly or nudged; with
// the carry, minutes that come out as 60 become 0 and a degree more. None
// when the degrees would not fit 16 bits (or the angle is not finite).
std::optional<AnglePair> PlainSplit(double a, Carry carry);
std::optional<AnglePair> NudgedSplit(double a, Carry carry);

// The decimal angle of a pair, to the whole minute: minutes / 60 + degrees.
double Reform(AnglePair pair);

// The cosine that a reverse lookup reads an angle from.
double CosineFromB(double b);
double CosineFromA(double v);
// The angle in degrees, 0 to 180, whose cosine is c; none unless c lies
// strictly between -1 and 1.
std::optional<double> AngleFromCosine(double c, double pi);

// The angle whose B (or A) value is given, unrounded. Stores the cosine
// formed on the way in cosVal, also when no angle can be read from it.
std::optional<double> AngleFromB(double b, double pi, double& cosVal);
std::optional<double> AngleFromA(double v, double pi, double& cosVal);

}  // namespace tohlu
