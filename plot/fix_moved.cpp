// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <vector>

#include "plot/plot.h"
#include "plot/sailing.h"

namespace tohlu::plot {

// Given:
//    fix      a fix and its lines
//    errors   how far each line may lie from where it should: along its
//             azimuth, and by a turn of the azimuth about its DR
// Returned:
//    the farthest the fix can move, miles
// Notes:
//    A line moved d miles along its unit vector n moves the least-squares
//    fix by d N^-1 n, N the normal matrix. A turn of the azimuth by t moves
//    the line, where the fix is, by t times the fix's distance along the line
//    from the intercept point. Each line moves by up to its error, either
//    way: the fix can reach a zonogon, the sum of the segments
//    [-e N^-1 n, +e N^-1 n], whose farthest vertex is found by adding the
//    segments in the order of their directions (each one's sign flipped in
//    turn from all minus to all plus walks half its vertices).
double FixMovedMiles(const Fix& fix, std::span<const LineError> errors)
{
    if (Refused(fix.status) || errors.size() != fix.lops.size()) return 0;
    double a = 0, c = 0, d = 0;
    for (const Lop& line : fix.lops) {
        const double zn = line.sight.zn * detail::kRadian;
        const double e = std::sin(zn), n = std::cos(zn);
        a += e * e;
        c += e * n;
        d += n * n;
    }
    const double det = a * d - c * c;
    if (!(det > 0)) return 0;
    std::vector<detail::Offset> moves;
    detail::Offset least;  // every line at its most the one way
    for (std::size_t i = 0; i < fix.lops.size(); ++i) {
        const Lop& line = fix.lops[i];
        const double zn = line.sight.zn * detail::kRadian;
        const double e = std::sin(zn), n = std::cos(zn);
        const detail::Offset toFix = detail::OffsetBetween(line.point, fix.position);
        const double along = std::fabs(e * toFix.north - n * toFix.east);
        const double miles =
            std::fabs(errors[i].miles) + std::fabs(errors[i].degrees) * detail::kRadian * along;
        // N^-1 n, as (east, north).
        detail::Offset m{miles * (a * n - c * e) / det, miles * (d * e - c * n) / det};
        if (m.north < 0 || (m.north == 0 && m.east < 0)) m = {-m.north, -m.east};
        moves.push_back(m);
        least.north -= m.north;
        least.east -= m.east;
    }
    std::sort(moves.begin(), moves.end(), [](const detail::Offset& p, const detail::Offset& q) {
        return std::atan2(p.north, p.east) < std::atan2(q.north, q.east);
    });
    double most = std::hypot(least.north, least.east);
    detail::Offset vertex = least;
    for (const detail::Offset& m : moves) {
        vertex.north += 2 * m.north;
        vertex.east += 2 * m.east;
        most = std::max(most, std::hypot(vertex.north, vertex.east));
    }
    return most;
}

}  // namespace tohlu::plot
