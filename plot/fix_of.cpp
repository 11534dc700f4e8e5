// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "plot/plot.h"
#include "plot/sailing.h"

namespace tohlu::plot {

namespace {

// Under this the lines are taken as parallel, degrees.
constexpr double kParallel = 1;
// The fix stays when a plane's solution moves it by less, miles.
constexpr double kSettled = 1e-6;
// A fix with further to go after the last plane is refused, miles.
constexpr double kUnsettled = 0.01;
constexpr int kMostPlanes = 20;

// The hours from one clock time on to the next, under a day.
double HoursOn(double from, double to)
{
    const double later = std::fmod(to - from, 24.0);
    return later < 0 ? later + 24 : later;
}

// Hours from one instant, the sights' times on one clock: a dated sight's
// from its date; one without a date later than the sight before it (the
// next day when its UT is earlier), or, before the first dated one, earlier
// than the sight after it. Every sight is timed.
std::vector<double> HoursOf(std::span<const Sight> sights)
{
    std::vector<double> hours(sights.size());
    if (sights.empty()) return hours;
    // The first dated sight sets the clock, or else the first sight.
    std::size_t start = 0;
    while (start < sights.size() && !sights[start].day) ++start;
    if (start == sights.size()) start = 0;
    const long base = sights[start].day.value_or(0);
    hours[start] = *sights[start].ut;
    for (std::size_t i = start; i-- > 0;)
        hours[i] = hours[i + 1] - HoursOn(*sights[i].ut, *sights[i + 1].ut);
    for (std::size_t i = start + 1; i < sights.size(); ++i)
        hours[i] = sights[i].day ? static_cast<double>(*sights[i].day - base) * 24 + *sights[i].ut
                                 : hours[i - 1] + HoursOn(*sights[i - 1].ut, *sights[i].ut);
    return hours;
}

bool RunFigureKnown(const std::optional<double>& v, bool direction)
{
    return !v || (std::isfinite(*v) && *v >= 0 && (!direction || *v <= 360));
}

// Each leg's run, in the order of time, from the first line to the last:
// a sight's own figures, else the last given before it, the first given
// after, or the run for all.
struct Legs {
    std::vector<Run> runs;
    Status refusal = Status::Ok;
    bool noSpeed = false;
};

Legs LegsOf(std::span<const Sight> sights, const std::vector<std::size_t>& order,
            const std::optional<Run>& all, std::size_t first, std::size_t end)
{
    Legs legs;
    legs.runs.resize(order.size());
    const auto figure = [&](std::size_t k, std::optional<double> GivenRun::*f,
                            double Run::*whole) -> std::optional<double> {
        for (std::size_t j = k + 1; j-- > 0;)
            if (sights[order[j]].run.*f) return sights[order[j]].run.*f;
        for (std::size_t j = k + 1; j < order.size(); ++j)
            if (sights[order[j]].run.*f) return sights[order[j]].run.*f;
        if (all) return (*all).*whole;
        return std::nullopt;
    };
    // Only the legs between the first line and the last are sailed.
    for (std::size_t k = first; k < end; ++k) {
        const auto course = figure(k, &GivenRun::course, &Run::course);
        const auto speed = figure(k, &GivenRun::speed, &Run::speed);
        const auto set = figure(k, &GivenRun::set, &Run::set);
        const auto drift = figure(k, &GivenRun::drift, &Run::drift);
        if ((!course && speed.value_or(0) > 0) || (!set && drift.value_or(0) > 0))
            legs.refusal = Status::NoCourse;
        if (course && !speed) legs.noSpeed = true;
        legs.runs[k] = {course.value_or(0), speed.value_or(0), set.value_or(0), drift.value_or(0)};
    }
    return legs;
}

// The angle of cut of two lines as well spread as these: 2 atan of the
// root of the normal matrix's eigenvalue ratio (the matrix given, a c / c d
// of the east and north parts of the lines' unit vectors). For two lines it
// is their angle of cut, for more the spread of their azimuths.
double SpreadCut(const std::vector<Lop>& lines, double a, double c, double d)
{
    if (lines.size() == 2) {
        const double cut = std::fabs(std::fmod(lines[0].sight.zn - lines[1].sight.zn, 180.0));
        return std::min(cut, 180 - cut);
    }
    const double mean = (a + d) / 2, half = std::hypot((a - d) / 2, c);
    const double least = std::max(mean - half, 0.0), most = mean + half;
    return 2 * std::atan(std::sqrt(least / most)) / detail::kRadian;
}

}  // namespace

// Given:
//    sights   two or more reduced sights, in the order taken (with dates, in
//             any order), each with its run until the next; a sight whose
//             reduction stopped may mark where the run changed
//    run      the course and speed (and current) for the figures no sight
//             gives, if any
// Returned:
//    the fix, its distance and bearing from the last sight's DR, and its
//    trust figure; or a refusal in its status, the lines still given
// Notes:
//    Each line is n . x = n . p on the plane, n the unit vector along Zn
//    and p the intercept point; the fix minimises the sum of the squared
//    distances from the lines (the normal equations, a 2 x 2 system). The
//    plane is centred again on the fix and the system solved again, so
//    lines far apart are each measured with the departure of their own mid
//    latitude. The cut depends on the azimuths alone and is checked first:
//    a poor cut gives no position at all rather than a wild one. A line is
//    advanced leg by leg, each by plane sailing over the ground, from its
//    sight's time to the last line's.
Fix FixOf(std::span<const Sight> sights, const std::optional<Run>& run)
{
    Fix fix;
    fix.position = {NAN, NAN};
    // Each line's unit vector along Zn, (east, north), worked once for its
    // line and for the normal matrix; on the stack, as a fix takes at most
    // kMostLines.
    struct {
        double north, east;
    } along[kMostLines];
    // One allocation for the lines, each made in its place: a fix is made
    // for each group of a file.
    fix.lops.reserve(sights.size());
    for (const Sight& s : sights) {
        if (s.timeOnly) continue;
        const double zn = s.zn * detail::kRadian;
        const double north = std::cos(zn), east = std::sin(zn);
        if (fix.lops.size() < kMostLines) along[fix.lops.size()] = {north, east};
        detail::DrawLineOf(s, north, east, fix.lops.emplace_back());
    }
    fix.lines = static_cast<int>(fix.lops.size());
    if (fix.lops.empty()) return fix;
    std::size_t last = sights.size();
    while (sights[--last].timeOnly) {
    }
    fix.dr = sights[last].dr;
    fix.ut = sights[last].ut;

    for (const Lop& line : fix.lops)
        if (Refused(line.status)) {
            fix.status = line.status;
            return fix;
        }
    if (fix.lops.size() > kMostLines) {
        fix.status = Status::TooManyLines;
        return fix;
    }
    bool runGiven = run.has_value();
    bool figuresKnown = !run || detail::RunKnown(*run);
    for (const Sight& s : sights) {
        const GivenRun& r = s.run;
        runGiven = runGiven || r.course || r.speed || r.set || r.drift;
        figuresKnown = figuresKnown && RunFigureKnown(r.course, true) &&
                       RunFigureKnown(r.speed, false) && RunFigureKnown(r.set, true) &&
                       RunFigureKnown(r.drift, false) && (!s.ut || std::isfinite(*s.ut));
    }
    if (!figuresKnown) {
        fix.status = Status::BadFigures;
        return fix;
    }

    const auto timed = std::count_if(sights.begin(), sights.end(),
                                     [](const Sight& s) { return s.ut.has_value(); });
    if (timed != 0 && timed != static_cast<long>(sights.size())) {
        fix.status = Status::MixedTimes;
        return fix;
    }
    if (runGiven && timed == 0 && fix.lops.size() > 1) {
        fix.status = Status::NoTimes;
        return fix;
    }
    bool notAdvanced = false, noSpeed = false;
    if (timed != 0) {
        const std::vector<double> hours = HoursOf(sights);
        std::vector<std::size_t> order(sights.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&hours](std::size_t a, std::size_t b) { return hours[a] < hours[b]; });
        // The fix is at the time of the last line; a sight without one
        // still marks where the run changed.
        std::size_t first = order.size(), end = 0;
        for (std::size_t k = 0; k < order.size(); ++k)
            if (!sights[order[k]].timeOnly) {
                first = std::min(first, k);
                end = k;
            }
        fix.dr = sights[order[end]].dr;
        fix.ut = sights[order[end]].ut;
        fix.spanHours = hours[order[end]] - hours[order[first]];
        if (fix.spanHours > 0 && !runGiven) notAdvanced = true;
        if (fix.spanHours > 0 && runGiven) {
            // The line of each sight that gives one, its index in lops.
            std::vector<std::size_t> lopOf(sights.size(), sights.size());
            for (std::size_t i = 0, n = 0; i < sights.size(); ++i)
                if (!sights[i].timeOnly) lopOf[i] = n++;
            const Legs legs = LegsOf(sights, order, run, first, end);
            if (legs.refusal != Status::Ok) {
                fix.status = legs.refusal;
                return fix;
            }
            noSpeed = legs.noSpeed;
            // Each line along the legs from its own time to the last.
            for (std::size_t k = first; k < end; ++k) {
                if (sights[order[k]].timeOnly) continue;
                Lop& line = fix.lops[lopOf[order[k]]];
                for (std::size_t leg = k; leg < end; ++leg) {
                    const double h = hours[order[leg + 1]] - hours[order[leg]];
                    if (h > 0) line = Advanced(line, legs.runs[leg], h);
                }
                if (!line.advanced) continue;
                line.toUt = fix.ut;
                fix.running = true;
                if (Refused(line.status)) {
                    fix.status = line.status;
                    return fix;
                }
            }
        }
    }
    if (fix.lops.size() < 2) return fix;

    // The normal matrix of the lines, the same on every plane.
    double a = 0, c = 0, d = 0;
    for (std::size_t i = 0; i < fix.lops.size(); ++i) {
        a += along[i].east * along[i].east;
        c += along[i].east * along[i].north;
        d += along[i].north * along[i].north;
    }
    fix.cut = SpreadCut(fix.lops, a, c, d);
    if (fix.cut < kParallel) {
        fix.status = Status::Parallel;
        return fix;
    }
    if (fix.cut < kLeastCut) {
        fix.status = Status::PoorCut;
        return fix;
    }

    const double det = a * d - c * c;

    Position centre = fix.dr;
    double moved = 0, movedBefore = 0;
    for (fix.iterations = 1; fix.iterations <= kMostPlanes; ++fix.iterations) {
        double be = 0, bn = 0;
        for (std::size_t i = 0; i < fix.lops.size(); ++i) {
            const detail::Offset p = detail::OffsetBetween(centre, fix.lops[i].point);
            const double distance = along[i].east * p.east + along[i].north * p.north;
            be += along[i].east * distance;
            bn += along[i].north * distance;
        }
        const double east = (d * be - c * bn) / det, north = (a * bn - c * be) / det;
        centre = detail::Displaced(centre, north, east);
        if (std::fabs(centre.lat) > 89) {
            fix.status = Status::NearPole;
            return fix;
        }
        movedBefore = moved;
        moved = std::sqrt(north * north + east * east);
        if (moved < kSettled) break;
    }
    fix.iterations = std::min(fix.iterations, kMostPlanes);
    // Still moving after the last plane: how far it has yet to go, were
    // each step to shrink as the last one did.
    const double shrink = movedBefore > 0 ? moved / movedBefore : 1;
    if (moved >= kSettled && (shrink >= 1 || moved * shrink / (1 - shrink) >= kUnsettled)) {
        fix.status = Status::Unsettled;
        return fix;
    }
    fix.position = centre;

    for (std::size_t i = 0; i < fix.lops.size(); ++i) {
        const detail::Offset p = detail::OffsetBetween(centre, fix.lops[i].point);
        fix.largest =
            std::max(fix.largest, std::fabs(along[i].east * p.east + along[i].north * p.north));
    }
    const detail::Offset fromDr = detail::OffsetBetween(fix.dr, fix.position);
    fix.distance = std::hypot(fromDr.north, fromDr.east);
    fix.bearing = detail::WrappedBearing(std::atan2(fromDr.east, fromDr.north) / detail::kRadian);
    const bool notALine = std::any_of(sights.begin(), sights.end(),
                                      [](const Sight& s) { return s.notALine && !s.timeOnly; });
    const std::pair<bool, Status> warnings[] = {{notAdvanced, Status::NotAdvanced},
                                                {noSpeed, Status::NoSpeed},
                                                {fix.spanHours > 24, Status::LongRun},
                                                {notALine, Status::NotALine}};
    for (const auto& [when, warning] : warnings)
        if (when) fix.warnings.push_back(warning);
    fix.status = fix.warnings.empty() ? Status::Ok : fix.warnings.front();
    return fix;
}

}  // namespace tohlu::plot
