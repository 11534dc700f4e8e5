// SPDX-License-Identifier: GPL-3.0-or-later
// Fixes against the truth: sights computed by direct trigonometry from a
// known position, reduced by the method from a DR, crossed into a fix; a
// student who plotted the true position, or fixed it by direct computation,
// marked; and running fixes along a true track, across midnight, with and
// without dates, a course and speed on each row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "plot/plot.h"
#include "reduction/entry_rules.h"
#include "reduction/record.h"
#include "sheet/fix_group.h"
#include "surface/text_surface.h"
#include "tests/sheet/sheet_run.h"
#include "tests/sheet/true_sights.h"
#include "worksheet/display211.h"
#include "worksheet/work_sight.h"

namespace tohlu::test {
namespace {

// The sight reduced by the method from the DR, as its line; none when the
// method stops.
std::optional<plot::Sight> Reduced(const TrueSight& s, Place dr, Record& r)
{
    TextSurface surface;
    std::string cells = SightCells(s) + "," + DrCells(dr);
    std::array<std::string_view, kEntryCount> texts;
    std::size_t at = 0;
    for (std::string_view& text : texts) {
        const std::size_t end = std::min(cells.find(',', at), cells.size());
        text = std::string_view(cells).substr(at, end - at);
        at = end + 1;
    }
    Initialize(r);
    if (ReduceSight(r, EntriesOf(texts), surface).Stopped()) return std::nullopt;
    plot::Sight line;
    line.dr = plot::DrOfRecord(r.L, r.Lo);
    line.zn = r.ZN;
    line.intercept = r.Intercept;
    line.direction = Direction(r);
    return line;
}

// The same sight by direct computation, as a student writes it: Hc to
// 0.1', Zn to 0.1 degree, the intercept to 0.1 mile.
plot::Sight Direct(const TrueSight& s, Place dr)
{
    double lha = std::fmod(s.gha + dr.lon, 360.0);
    if (lha < 0) lha += 360;
    const sample::Direct d = sample::DirectSight(dr.lat, s.dec, lha);
    const double hc = Tenths(d.hc);
    plot::Sight line;
    line.dr = {dr.lat, dr.lon};
    line.zn = std::round(d.zn * 10) / 10;
    line.intercept = std::round(std::fabs(s.ho - hc) * 600) / 10;
    line.direction = s.ho > hc ? 'T' : s.ho < hc ? 'A' : 0;
    return line;
}

// The position as a student writes it, to 0.1'.
plot::Position Written(plot::Position p)
{
    return {*plot::ParseLatitude(plot::LatitudeText(p.lat)),
            *plot::ParseLongitude(plot::LongitudeText(p.lon))};
}

TEST(FixTruth, NoFixOfTheTruePositionIsMarkedDiffers)
{
    // A thousand fixes of two to four lines from true positions to 65°,
    // bodies 10° to 80° high, the DR up to 20 miles off in whole minutes.
    std::mt19937_64 random(34);
    int fixes = 0, byLines[5] = {};
    double worstTrue = 0, worstDirect = 0, mostBound = 0;
    while (fixes < 1000) {
        const int lines = 2 + static_cast<int>(random() % 3);
        const Place truth{Uniform(random, -65, 65), Uniform(random, -180, 180)};
        const Place dr =
            WholeMinutes(Sailed(truth, Uniform(random, 0, 360), Uniform(random, 0, 20)));
        sheet::FixGroup group;
        std::vector<plot::Sight> direct;
        double zn = Uniform(random, 0, 360);
        bool stopped = false;
        for (int i = 0; i < lines; ++i) {
            const TrueSight s = SightFrom(truth, zn, Uniform(random, 10, 80));
            zn = std::fmod(zn + Uniform(random, 20, 160), 360.0);
            Record r;
            const std::optional<plot::Sight> line = Reduced(s, dr, r);
            if (!line) {
                stopped = true;
                break;
            }
            group.sights.push_back(*line);
            group.errors.push_back(sheet::LineErrorOf(r.L, r.Hc));
            direct.push_back(Direct(s, dr));
        }
        if (stopped) continue;
        const plot::Fix method = plot::FixOf(group.sights);
        const plot::Fix byDirect = plot::FixOf(direct);
        if (plot::Refused(method.status) || plot::Refused(byDirect.status)) continue;
        ++fixes;
        ++byLines[lines];
        const double bound = sheet::FixAccuracyMiles(method, group.errors);
        mostBound = std::max(mostBound, bound);
        const plot::Position truePosition{truth.lat, truth.lon};
        // The true position, and the fix by direct computation, as written.
        for (const plot::Position student : {Written(truePosition), Written(byDirect.position)}) {
            group.student = student;
            const sheet::MarkedFix marked = sheet::CrossLines(group);
            ASSERT_TRUE(marked.studentMiles);
            EXPECT_NE(marked.verdict, sheet::FixVerdict::Differs)
                << lines << " lines, cut " << method.cut << ": " << *marked.studentMiles
                << " miles, the bound " << bound;
        }
        worstTrue = std::max(worstTrue, plot::MilesBetween(truePosition, method.position) / bound);
        worstDirect =
            std::max(worstDirect, plot::MilesBetween(byDirect.position, method.position) / bound);
        // A student a mile past the bound, on the far side of the method's
        // fix from the true position, is far from both.
        const double north = (method.position.lat - truth.lat) * 60;
        const double east = plot::MilesBetween({method.position.lat, truth.lon}, method.position) *
                            (std::remainder(method.position.lon - truth.lon, 360) < 0 ? -1 : 1);
        const double away = std::hypot(north, east);
        const double k = away > 0 ? (bound + 1) / away : 0;
        group.student = plot::Position{
            method.position.lat + (away > 0 ? north * k : bound + 1) / 60,
            method.position.lon + east * k / (60 * std::cos(method.position.lat * kRadian))};
        EXPECT_EQ(sheet::CrossLines(group).verdict, sheet::FixVerdict::Differs);
    }
    EXPECT_GT(byLines[2], 250);
    EXPECT_GT(byLines[4], 250);
    // The bound is not so wide that it marks nothing: the truth comes to
    // more than a third of it in some fix.
    EXPECT_GT(worstTrue, 0.33);
    std::printf(
        "fixes: %d (2 lines %d, 3 lines %d, 4 lines %d); truth / bound at most %.2f, "
        "direct / bound at most %.2f; the largest bound %.1f miles\n",
        fixes, byLines[2], byLines[3], byLines[4], worstTrue, worstDirect, mostBound);
}

// A summary's row split into its cells.
std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

TEST(FixTruth, RunningFixesAlongATrueTrack)
{
    // A ship sails a true track by rhumb lines, a new course and speed
    // after each sight; two to four sights span 10 to 16 hours from the
    // afternoon, across midnight, each body computed from where the ship
    // then is. The DR keeps one error of up to 10 miles. The student's fix
    // is the ship's true position at the last sight, which must be within
    // the fix's own accuracy of the method's running fix: with the dates
    // (on every row, or the first row's alone), without them, and with one
    // course and speed given for a track sailed on one course.
    enum Kind { Dated, Undated, OneCourse };
    std::mt19937_64 random(2026);
    std::string file =
        "Fix,Date,UT,GHADeg,GHAMin,DecDeg,DecMin,DecName,HoDeg,HoMin,LDeg,LMin,LName,LoDeg,LoMin,"
        "LoName,Course,Speed,FixLat,FixLon\n";
    constexpr int kTracks = 300;
    int sightsOf[kTracks];
    long lastLineOf[kTracks], line = 1;
    for (int track = 0; track < kTracks; ++track) {
        const Kind kind = static_cast<Kind>(track % 3);
        const int sights = sightsOf[track] = 2 + static_cast<int>(random() % 3);
        Place ship{Uniform(random, -60, 60), Uniform(random, -180, 180)};
        const double drBearing = Uniform(random, 0, 360), drMiles = Uniform(random, 0, 10);
        const int day = 1 + track % 27;
        double ut = Uniform(random, 14, 22);
        const double span = Uniform(random, 10, 16);
        double zn = Uniform(random, 0, 360);
        double course = Uniform(random, 0, 360), speed = Uniform(random, 4, 12);
        for (int i = 0; i < sights; ++i) {
            const TrueSight s = SightFrom(ship, zn, Uniform(random, 15, 75));
            zn = std::fmod(zn + Uniform(random, 40, 140), 360.0);
            if (kind != OneCourse) {
                course = Uniform(random, 0, 360);
                speed = Uniform(random, 4, 12);
            }
            // The clock to the whole second, and the date it is on.
            const long second = std::lround(ut * 3600);
            char time[32], date[32];
            std::snprintf(time, sizeof time, "%02ld:%02ld:%02ld", second / 3600 % 24,
                          second / 60 % 60, second % 60);
            std::snprintf(date, sizeof date, "2026-03-%02d",
                          day + static_cast<int>(second / 86400));
            const bool last = i + 1 == sights;
            const bool runGiven = kind != OneCourse || last;
            char run[32] = ",";
            if (runGiven) std::snprintf(run, sizeof run, "%.1f,%.1f", course, speed);
            file +=
                "T" + std::to_string(track) + "," +
                (kind == Dated && (i == 0 || track % 2 == 0) ? date : "") + "," + time + "," +
                SightCells(s) + "," + DrCells(WholeMinutes(Sailed(ship, drBearing, drMiles))) +
                "," + run + "," +
                (last ? plot::LatitudeText(ship.lat) + "," + plot::LongitudeText(ship.lon) : ",") +
                "\n";
            ++line;
            if (last) break;
            // On to the next sight: the run made good from this one.
            const double hours = span / (sights - 1) * Uniform(random, 0.7, 1.3);
            ship = Sailed(ship, course, speed * hours);
            ut += hours;
        }
        lastLineOf[track] = line;
    }
    const SheetRun run = Sheet("--batch - --summary", file);
    ASSERT_EQ(run.status, 0) << run.err;
    int fixes[3] = {}, within[3] = {}, close[3] = {}, stopped = 0;
    double worst[3] = {};
    std::size_t at = 0;
    while ((at = run.out.find("\nfix,T", at)) != std::string::npos) {
        ++at;
        const std::vector<std::string> cells =
            Cells(run.out.substr(at, run.out.find('\n', at) - at));
        ASSERT_EQ(cells.size(), 13u) << cells[0];
        const int track = std::stoi(cells[1].substr(1));
        const int kind = track % 3;
        // The method stops on a few sights (Z out of its tables' range): the
        // fix has a line fewer, but the run still changes there; two lines
        // left may cut too finely for a fix.
        if (std::stoi(cells[6]) < sightsOf[track]) {
            ++stopped;
            // Stopped on the last, the fix is at the time of the one before.
            const std::string lastRow = "\n" + std::to_string(lastLineOf[track]) + ",";
            const std::size_t row = run.out.find(lastRow) + 1;
            const bool lastStopped =
                Cells(run.out.substr(row, run.out.find('\n', row) - row))[5] != "";
            if (cells[11].empty() || lastStopped) continue;
        }
        EXPECT_EQ(cells[8], "") << cells[1];  // no warning
        ASSERT_FALSE(cells[11].empty()) << cells[1] << ": " << cells[8];
        const double miles = std::stod(cells[11]);
        ++fixes[kind];
        within[kind] += cells[12] != "differs";
        close[kind] += miles <= 2.5;
        worst[kind] = std::max(worst[kind], miles);
        EXPECT_NE(cells[12], "differs") << cells[1] << " " << miles << " miles";
    }
    const char* const kinds[] = {"dated", "undated", "one course"};
    EXPECT_LT(stopped, kTracks / 20);
    EXPECT_GT(fixes[0] + fixes[1] + fixes[2], kTracks * 95 / 100);
    for (int kind = 0; kind < 3; ++kind) {
        // Most come within a few miles: a line advanced the wrong way or on
        // the wrong course is tens of miles off.
        EXPECT_GT(close[kind], fixes[kind] * 9 / 10) << kinds[kind];
        if (kind == 0) std::printf("%d fixes with a sight the method stopped on\n", stopped);
        std::printf(
            "%s: %d of %d within the fix's own accuracy, %d within 2.5 miles, the "
            "farthest %.1f miles\n",
            kinds[kind], within[kind], fixes[kind], close[kind], worst[kind]);
    }
}

}  // namespace
}  // namespace tohlu::test
