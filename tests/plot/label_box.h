// SPDX-License-Identifier: GPL-3.0-or-later
// A label's box on the plotting sheet, worked apart from the sheet's own
// placing, for the checks that count labels crossed: its middle, the unit
// along its baseline and the unit up from it, and its half extents.
#pragma once

#include <cmath>

#include "plot/plot.h"

namespace tohlu::plot_test {

struct Box {
    double cx, cy, ux, uy, vx, vy, halfU, halfV;
    bool Holds(double x, double y, double margin) const
    {
        const double dx = x - cx, dy = y - cy;
        return std::fabs(dx * ux + dy * uy) <= halfU + margin &&
               std::fabs(dx * vx + dy * vy) <= halfV + margin;
    }
};

// The box of a label drawn at that width and em: from the baseline a
// quarter of the em down and three quarters up.
inline Box BoxOf(const plot::Label& l, const plot::LabelExtent& e)
{
    constexpr double kRad = 3.14159265358979323846 / 180;
    const double ux = std::cos(l.angle * kRad), uy = -std::sin(l.angle * kRad);
    const double start = l.anchor == plot::Anchor::Start    ? 0
                         : l.anchor == plot::Anchor::Middle ? -e.width / 2
                                                            : -e.width;
    const double along = start + e.width / 2, across = 0.25 * e.size;
    return {l.at.x + ux * along + uy * across,
            l.at.y + uy * along - ux * across,
            ux,
            uy,
            uy,
            -ux,
            e.width / 2,
            e.size / 2};
}

}  // namespace tohlu::plot_test
