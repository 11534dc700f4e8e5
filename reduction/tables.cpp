// SPDX-License-Identifier: GPL-3.0-or-later
#include "reduction/tables.h"

#include <cmath>

namespace tohlu {

namespace {

// The nudge: the double nearest to 0.50000001.
constexpr double kNudgedHalf = 0.50000001;

// A value of an angle below 6 degrees (or of 174 degrees and more) is
// printed to one decimal unless the value itself exceeds its bound.
constexpr double kSmallAngle = 6;
constexpr double kLargeAngle = 174;
constexpr double kSmallAngleValue = 272.4;
constexpr double kLargeAngleValue = 238.6;

std::optional<AnglePair> Split(double a, double (*roundMinutes)(double), Carry carry)
{
    const double whole = std::floor(a);
    // Also false for NaN.
    if (!(whole >= INT16_MIN && whole <= INT16_MAX)) return std::nullopt;
    AnglePair pair{static_cast<int16_t>(whole), 0};
    const double m = (a - pair.degrees) * 60;
    pair.minutes = roundMinutes(m);
    if (carry == Carry::Yes && pair.minutes == 60) {
        if (pair.degrees == INT16_MAX) return std::nullopt;
        pair.minutes = 0;
        pair.degrees = static_cast<int16_t>(pair.degrees + 1);
    }
    return pair;
}

}  // namespace

float Hav(double x, double pi)
{
    const double r = (pi * x) / 180;
    const double c = std::cos(r);
    const double h = (1 - c) / 2;
    return static_cast<float>(h);
}

std::optional<double> AValue(double x, double pi)
{
    const double h = Hav(x, pi);
    // Also false for NaN.
    if (!(h > 0)) return std::nullopt;
    return -100000 * (std::log(h) / std::log(10.0));
}

double BValue(double x, double pi)
{
    const double h = Hav(x, pi);
    return h * 100000;
}

std::optional<double> CValue(double x, double pi)
{
    const double c = std::cos((pi * x) / 180);
    if (!(c > 0)) return std::nullopt;
    return -100000 * (std::log(c) / std::log(10.0));
}

double WholeRound(double v)
{
    return std::floor(v + 0.5);
}

double OneDecimalRound(double v)
{
    return std::floor(v * 10 + 0.5) / 10;
}

double TableRoundAB(double v, double angle)
{
    const bool notSmall = angle >= kSmallAngle || v > kSmallAngleValue;
    const bool notLarge = angle < kLargeAngle || v > kLargeAngleValue;
    return notSmall && notLarge ? WholeRound(v) : OneDecimalRound(v);
}

double TableRoundC(double v, double angle)
{
    return angle >= kSmallAngle || v > kSmallAngleValue ? WholeRound(v) : OneDecimalRound(v);
}

double PlainMinutes(double m)
{
    return std::floor(m + 0.5);
}

double NudgedMinutes(double m)
{
    return std::floor(m + kNudgedHalf);
}

std::optional<AnglePair> PlainSplit(double a, Carry carry)
{
    return Split(a, PlainMinutes, carry);
}

std::optional<AnglePair> NudgedSplit(double a, Carry carry)
{
    return Split(a, NudgedMinutes, carry);
}

double Reform(AnglePair pair)
{
    return pair.minutes / 60 + pair.degrees;
}

double CosineFromB(double b)
{
    return 1 - (b + b) / 100000;
}

double CosineFromA(double v)
{
    const double h = std::pow(10.0, -v / 100000);
    return 1 - (h + h);
}

std::optional<double> AngleFromCosine(double c, double pi)
{
    // At -1 and 1 the sine below is 0; beyond them it has no square root.
    if (!(c > -1 && c < 1)) return std::nullopt;
    const double s = std::sqrt(1 + (-c) * c);
    const double r = std::atan(-c / s) + pi / 2;
    return (r * 180) / pi;
}

std::optional<double> AngleFromB(double b, double pi, double& cosVal)
{
    const double c = CosineFromB(b);
    cosVal = c;  // stored before the angle is formed, whether it can be or not
    return AngleFromCosine(c, pi);
}

std::optional<double> AngleFromA(double v, double pi, double& cosVal)
{
    const double c = CosineFromA(v);
    cosVal = c;  // stored before the angle is formed, whether it can be or not
    return AngleFromCosine(c, pi);
}

}  // namespace tohlu
