// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "plot/plot.h"
#include "plot/sailing.h"

namespace tohlu::plot {

// Given:
//    s   the DR, Zn, the intercept and T or A of a reduced sight
// Returned:
//    the line: its intercept point, or a refusal in its status
// Notes:
//    The intercept is stepped off along Zn (toward) or its reciprocal
//    (away) by mid-latitude sailing. A zero intercept needs no direction;
//    any other needs T or A. Zn may be 360.0 as a worksheet can print it.
//    Refused within a degree of a pole, where the sheet's departure fails.
Lop LineOfPosition(const Sight& s)
{
    const double zn = s.zn * detail::kRadian;
    Lop line;
    detail::DrawLineOf(s, std::cos(zn), std::sin(zn), line);
    return line;
}

namespace detail {

void DrawLineOf(const Sight& s, double cosZn, double sinZn, Lop& line)
{
    line.sight = s;
    const bool figuresFinite = std::isfinite(s.dr.lat) && std::isfinite(s.dr.lon) &&
                               std::isfinite(s.zn) && std::isfinite(s.intercept) &&
                               (!s.ut || std::isfinite(*s.ut));
    const bool directionKnown =
        s.direction == 'T' || s.direction == 'A' || (s.direction == 0 && s.intercept == 0);
    if (!figuresFinite || !directionKnown || std::fabs(s.dr.lat) > 90 || s.zn < 0 || s.zn > 360 ||
        s.intercept < 0) {
        line.status = Status::BadFigures;
        line.point = {NAN, NAN};
        return;
    }
    const double along = s.direction == 'A' ? -s.intercept : s.intercept;
    line.point = Displaced(s.dr, along * cosZn, along * sinZn);
    if (std::fabs(s.dr.lat) > 89 || std::fabs(line.point.lat) > 89) line.status = Status::NearPole;
    line.drawnAt = line.point;
    // Zn + 90 lies in [90, 450]: taking off 180 or 360 is exact, as fmod is.
    const double turned = s.zn + 90;
    line.direction = turned < 180 ? turned : turned < 360 ? turned - 180 : turned - 360;
}

}  // namespace detail

}  // namespace tohlu::plot
