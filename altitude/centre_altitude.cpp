// SPDX-License-Identifier: GPL-3.0-or-later
#include "altitude/centre_altitude.h"

#include <cmath>

namespace tohlu::altitude {

double CentreAltitude(double limbAltitude, double hp, double sd, Limb limb)
{
    constexpr double kRadPerMinute = 3.14159265358979323846 / 10800;
    const double sinHp = std::sin(hp * kRadPerMinute), sinSd = std::sin(sd * kRadPerMinute);
    const double limbRad = limbAltitude * 60 * kRadPerMinute;
    const double sign = limb == Limb::Lower ? 1 : -1;
    // h' = limb +- SD', SD' depending on h' through the distance: three
    // rounds settle it far below a microarcsecond.
    double centre = limbRad + sign * std::asin(sinSd);
    for (int round = 0; round < 3; ++round) {
        const double c = std::cos(centre);
        const double ratio = std::sqrt(1 - sinHp * sinHp * c * c) - sinHp * std::sin(centre);
        centre = limbRad + sign * std::asin(sinSd / ratio);
    }
    return (centre + std::asin(sinHp * std::cos(centre))) / kRadPerMinute / 60;
}

}  // namespace tohlu::altitude
