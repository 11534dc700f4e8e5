// SPDX-License-Identifier: GPL-3.0-or-later
// The Sun's or the Moon's observed altitude from its limb's, rigorously:
// the exact column's reduction, which the tables approximate.
#pragma once

#include "altitude/altitude.h"

namespace tohlu::altitude {

// The geocentric altitude of the centre, in degrees.
//
// Given:
//   limbAltitude   the limb's apparent altitude less the refraction, degrees
//   hp             the body's equatorial horizontal parallax, minutes
//   sd             its geocentric semi-diameter, minutes
//   limb           the limb brought to the horizon
//
// Notes:
// 1. The observer on the sphere of the Earth's equatorial radius, as the
//    almanac's HP is. The semi-diameter is the topocentric one, sin SD' =
//    sin SD / (d' / d) with d' / d the body's distance from the observer
//    over its distance from the centre (the Moon's "augmented" SD, up to
//    0.3' more overhead); the parallax in altitude is asin(sin HP cos h'),
//    h' the topocentric altitude of the centre.
double CentreAltitude(double limbAltitude, double hp, double sd, Limb limb);

}  // namespace tohlu::altitude
