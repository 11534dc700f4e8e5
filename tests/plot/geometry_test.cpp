// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of position, fixes and running fixes against cases worked by hand on
// a plotting sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "plot/plot.h"

namespace tohlu::plot {
namespace {

constexpr double kRad = 3.14159265358979323846 / 180;

// Degrees of longitude for a departure in miles at a latitude.
double Dlon(double miles, double lat)
{
    return miles / (60 * std::cos(lat * kRad));
}

Sight Line(Position dr, double zn, double intercept, char direction)
{
    Sight s;
    s.dr = dr;
    s.zn = zn;
    s.intercept = intercept;
    s.direction = direction;
    return s;
}

TEST(LineOfPosition, StepsTheInterceptTowardOrAway)
{
    struct Case {
        double zn, intercept;
        char direction;
        Position point;
        double runs;  // the line's direction
    } cases[] = {
        {0, 6, 'T', {40.1, -50}, 90},
        {0, 6, 'A', {39.9, -50}, 90},
        {180, 6, 'A', {40.1, -50}, 90},
        {90, 4, 'T', {40, -50 + Dlon(4, 40)}, 0},
        {270, 4, 'A', {40, -50 + Dlon(4, 40)}, 0},
        {360, 3, 'T', {40.05, -50}, 90},
        {123.4, 0, 0, {40, -50}, 33.4},
        {300, 0, 0, {40, -50}, 30},
    };
    for (const Case& c : cases) {
        const Lop line = LineOfPosition(Line({40, -50}, c.zn, c.intercept, c.direction));
        EXPECT_EQ(line.status, Status::Ok) << c.zn;
        EXPECT_NEAR(line.direction, c.runs, 1e-9) << c.zn;
        EXPECT_NEAR(line.point.lat, c.point.lat, 1e-9) << c.zn << c.direction;
        EXPECT_NEAR(line.point.lon, c.point.lon, 1e-9) << c.zn << c.direction;
    }
    // Along 045 the run north and the departure are equal: the point's
    // longitude is set by the mid latitude of the step.
    const Lop diagonal = LineOfPosition(Line({40, -50}, 45, 10, 'T'));
    const double north = 10 * std::sqrt(0.5);
    EXPECT_NEAR(diagonal.point.lat, 40 + north / 60, 1e-9);
    EXPECT_NEAR(diagonal.point.lon, -50 + Dlon(north, 40 + north / 120), 1e-9);
}

TEST(LineOfPosition, RefusesFiguresOutOfRange)
{
    const Position dr{40, -50};
    const Sight bad[] = {
        Line(dr, 361, 5, 'T'), Line(dr, -0.1, 5, 'T'),
        Line(dr, 90, -1, 'T'), Line(dr, 90, 5, 0),
        Line(dr, 90, 5, 'X'),  Line({91, 0}, 90, 5, 'T'),
        Line(dr, NAN, 5, 'T'), Line({40, INFINITY}, 90, 5, 'T'),
    };
    for (const Sight& s : bad) {
        EXPECT_EQ(LineOfPosition(s).status, Status::BadFigures) << s.zn << " " << s.intercept;
        EXPECT_TRUE(Refused(LineOfPosition(s).status));
    }
    EXPECT_EQ(LineOfPosition(Line({89.5, 0}, 90, 5, 'T')).status, Status::NearPole);
    EXPECT_EQ(LineOfPosition(Line({88.9, 0}, 0, 7, 'T')).status, Status::NearPole);
    EXPECT_EQ(LineOfPosition(Line({-88.5, 0}, 0, 7, 'T')).status, Status::Ok);
}

TEST(Fix, TwoLinesAtRightAngles)
{
    // From DR 40°N 50°W: 6 miles toward Zn 000 puts the line on 40°06' N;
    // 4 miles away from Zn 090 puts the other on the meridian 4 miles of
    // departure west, 5.22' of longitude at 40°.
    const std::vector<Sight> sights = {Line({40, -50}, 0, 6, 'T'), Line({40, -50}, 90, 4, 'A')};
    const Fix fix = FixOf(sights);
    ASSERT_EQ(fix.status, Status::Ok);
    EXPECT_NEAR(fix.position.lat, 40.1, 1e-9);
    EXPECT_NEAR(fix.position.lon, -50 - Dlon(4, 40), 1e-9);
    EXPECT_EQ(fix.lines, 2);
    EXPECT_NEAR(fix.cut, 90, 1e-9);
    EXPECT_NEAR(fix.largest, 0, 1e-6);
    // 6 north and 5.22' west at the mid latitude 40°03'.
    const double west = Dlon(4, 40) * 60 * std::cos(40.05 * kRad);
    EXPECT_NEAR(fix.distance, std::hypot(6, west), 1e-6);
    EXPECT_NEAR(fix.bearing, 360 - std::atan2(west, 6) / kRad, 1e-6);
    EXPECT_FALSE(fix.running);
}

TEST(Fix, ThreeLinesAndTheirCockedHat)
{
    // Worked on the plane from the normal equations. Zn 000, 120, 240 with
    // intercepts 3, 1 and 2 toward: the fix is 1 mile north and 1/sqrt(3)
    // west, and every line passes 2 miles from it. Zn 000, 090, 045 with
    // 0, 0 and 2 toward: the fix 1 mile along 045, the third line 1 mile
    // from it and the others 0.71.
    struct Case {
        double zn[3], intercept[3];
        double north, east, largest;
    } cases[] = {
        {{0, 120, 240}, {3, 1, 2}, 1, -1 / std::sqrt(3.0), 2},
        {{0, 90, 45}, {0, 0, 2}, std::sqrt(0.5), std::sqrt(0.5), 1},
        {{0, 120, 240}, {2, 2, 2}, 0, 0, 2},
    };
    const Position dr{20, 60};
    for (const Case& c : cases) {
        std::vector<Sight> sights;
        for (int i = 0; i < 3; ++i) sights.push_back(Line(dr, c.zn[i], c.intercept[i], 'T'));
        const Fix fix = FixOf(sights);
        ASSERT_EQ(fix.status, Status::Ok);
        EXPECT_EQ(fix.lines, 3);
        // Within 0.01 mile: the sheet's plane differs from the flat one by
        // the change of departure over a few miles of latitude.
        EXPECT_NEAR((fix.position.lat - dr.lat) * 60, c.north, 0.01);
        EXPECT_NEAR((fix.position.lon - dr.lon) * 60 * std::cos(dr.lat * kRad), c.east, 0.01);
        EXPECT_NEAR(fix.largest, c.largest, 0.01);
        EXPECT_NEAR(fix.distance, std::hypot(c.north, c.east), 0.01);
        // The order the lines are given in does not move the fix.
        std::vector<int> order = {0, 1, 2};
        while (std::next_permutation(order.begin(), order.end())) {
            std::vector<Sight> shuffled;
            for (int i : order) shuffled.push_back(sights[i]);
            const Fix again = FixOf(shuffled);
            EXPECT_NEAR(again.position.lat, fix.position.lat, 1e-12);
            EXPECT_NEAR(again.position.lon, fix.position.lon, 1e-12);
            EXPECT_NEAR(again.largest, fix.largest, 1e-9);
        }
    }
}

TEST(Fix, RunningFixAdvancesTheEarlierLine)
{
    // At 30°N 140°W a sun line at 0900 along the meridian (Zn 090, no
    // intercept); run 090 at 10 knots, with or without a current; at 1200
    // from the DR then, Zn 180 and 5 miles away: 5 miles north of it. The
    // advanced meridian is the run's miles east.
    // The ground track's departure is taken at its mid latitude.
    struct Case {
        double firstUt, lastUt, hours;
        plot::Run run;
        double eastMiles, midLat;
    } cases[] = {
        {9, 12, 3, {90, 10, 0, 0}, 30, 30},
        {9, 12, 3, {90, 10, 90, 1}, 33, 30},
        // A current along the line moves it along itself: 6 miles south.
        {9, 12, 3, {90, 10, 180, 2}, 30, 29.95},
        {23, 1, 2, {90, 10, 0, 0}, 20, 30},  // across midnight
        {9, 9.5, 0.5, {270, 6, 0, 0}, -3, 30},
        // Undated, a sight whose UT is earlier than the one before it was
        // taken the next day: 00:30 then 23:50 is 23 h 20 min, not 40
        // minutes back.
        {0.5, 23 + 50 / 60.0, 23 + 1 / 3.0, {90, 9, 0, 0}, 210, 30},
        {10, 23.5, 13.5, {90, 10, 0, 0}, 135, 30},
    };
    for (const Case& c : cases) {
        Sight first = Line({30, -140}, 90, 0, 0);
        first.ut = c.firstUt;
        first.body = "Sun";
        const double hours = c.hours;
        const Position drThen{30,
                              -140 + Dlon(c.run.speed * hours * std::sin(c.run.course * kRad), 30)};
        Sight last = Line(drThen, 180, 5, 'A');
        last.ut = c.lastUt;
        const std::vector<Sight> sights = {first, last};
        const Fix fix = FixOf(sights, c.run);
        ASSERT_EQ(fix.status, Status::Ok) << c.firstUt;
        EXPECT_TRUE(fix.running);
        EXPECT_NEAR(fix.position.lat, 30 + 5.0 / 60, 1e-9);
        EXPECT_NEAR(fix.position.lon, -140 + Dlon(c.eastMiles, c.midLat), 1e-9) << c.firstUt;
        ASSERT_TRUE(fix.lops[0].advanced);
        EXPECT_FALSE(fix.lops[1].advanced);
        EXPECT_NEAR(fix.lops[0].runHours, hours, 1e-12);
        EXPECT_NEAR(fix.lops[0].drawnAt.lon, -140, 1e-12);
        ASSERT_TRUE(fix.ut && fix.lops[0].toUt);
        EXPECT_EQ(*fix.lops[0].toUt, c.lastUt);
        // From the DR at the last sight's time.
        const double currentEast =
            (fix.position.lon - drThen.lon) * 60 * std::cos((30 + 2.5 / 60) * kRad);
        EXPECT_NEAR(fix.distance, std::hypot(5, currentEast), 1e-6);
        if (c.run.drift == 0) {
            EXPECT_NEAR(fix.distance, 5, 1e-6);
        }
    }
}

TEST(Fix, TheTimeBetweenSightsOnOneClock)
{
    // Three lines from one DR at 40° N, run 000 at 10 knots from each sight
    // until the next: each earlier line moves north 10 miles an hour, so
    // its runHours is the time to the last sight. With dates the time is
    // the true one, in whatever order the rows come; without, each row is
    // later than the one before.
    struct Case {
        const char* what;
        double ut[3];
        std::optional<long> day[3];
        double runHours[3];  // 0: not advanced
        std::size_t last;    // the sight the fix is timed by
        bool longRun;
    } cases[] = {
        {"undated, across midnight", {14, 3.5, 4}, {}, {14, 0.5, 0}, 2, false},
        {"undated, 10:00 to 23:30", {10, 23.5, 23.5}, {}, {13.5, 0, 0}, 2, false},
        {"undated, a day and more", {20, 8, 21}, {}, {25, 13, 0}, 2, true},
        {"undated, a whole day", {20, 8, 20}, {}, {24, 12, 0}, 2, false},
        {"dated, the next day", {14, 3.5, 4}, {9000, 9001, 9001}, {14, 0.5, 0}, 2, false},
        {"dated, two days apart", {14, 3.5, 4}, {9000, 9002, 9002}, {38, 0.5, 0}, 2, true},
        {"dated, out of order",
         {0.5, 23 + 50 / 60.0, 23},
         {9001, 9000, 9000},
         {0, 2 / 3.0, 1.5},
         0,
         false},
        {"dated, the same day", {14, 3.5, 4}, {9000, 9000, 9000}, {0, 10.5, 10}, 0, false},
        // A date on one row: the others are later than the row before them,
        // or earlier than the row after.
        {"the first row dated", {14, 3.5, 4}, {9000, {}, {}}, {14, 0.5, 0}, 2, false},
        {"the last row dated", {14, 3.5, 4}, {{}, {}, 9001}, {14, 0.5, 0}, 2, false},
        {"a later row dated again", {14, 3.5, 4}, {9000, {}, 9002}, {38, 24.5, 0}, 2, true},
    };
    for (const Case& c : cases) {
        std::vector<Sight> sights;
        const double zns[] = {0, 60, 120};
        for (int i = 0; i < 3; ++i) {
            Sight s = Line({40, -50}, zns[i], 2, 'T');
            s.ut = c.ut[i];
            s.day = c.day[i];
            s.run = {0.0, 10.0, {}, {}};
            sights.push_back(s);
        }
        const Fix fix = FixOf(sights);
        ASSERT_FALSE(Refused(fix.status)) << c.what << ": " << StatusText(fix.status);
        for (int i = 0; i < 3; ++i) {
            const Lop& line = fix.lops[static_cast<std::size_t>(i)];
            EXPECT_EQ(line.advanced, c.runHours[i] != 0) << c.what << " " << i;
            EXPECT_NEAR(line.runHours, c.runHours[i], 1e-9) << c.what << " " << i;
            EXPECT_NEAR(line.runMiles, 10 * c.runHours[i], 1e-6) << c.what << " " << i;
        }
        EXPECT_EQ(fix.ut, c.ut[c.last]) << c.what;
        EXPECT_EQ(fix.dr.lat, sights[c.last].dr.lat) << c.what;
        const bool longRun = std::find(fix.warnings.begin(), fix.warnings.end(), Status::LongRun) !=
                             fix.warnings.end();
        EXPECT_EQ(longRun, c.longRun) << c.what;
    }
}

TEST(Fix, EachLegByItsOwnRun)
{
    // Sights at 14:00, 15:00 and 16:00 from 40° N 50° W, each line a
    // meridian or parallel through the DR. A row's run is the one made good
    // from it until the next; a figure not given is the last given, or the
    // first given after it; the last row's run is for after the fix, unless
    // no earlier row gives one.
    const auto none = std::nullopt;
    struct Case {
        const char* what;
        GivenRun runs[3];
        // The first line's run north and east, miles, and the second's.
        double north0, east0, north1, east1;
        Status status;
    } cases[] = {
        {"a run a row",
         {{45.0, 10.0, none, none}, {90.0, 10.0, none, none}, {180.0, 10.0, none, none}},
         10 * std::sqrt(0.5),
         10 * std::sqrt(0.5) + 10,
         0,
         10,
         Status::Ok},
        {"a course alone keeps the speed before it",
         {{45.0, 10.0, none, none}, {90.0, none, none, none}, {}},
         10 * std::sqrt(0.5),
         10 * std::sqrt(0.5) + 10,
         0,
         10,
         Status::Ok},
        {"one run on the last row holds for the whole run",
         {{}, {}, {90.0, 10.0, none, none}},
         0,
         20,
         0,
         10,
         Status::Ok},
        {"one run on the first row holds for the whole run",
         {{0.0, 6.0, none, none}, {}, {}},
         12,
         0,
         6,
         0,
         Status::Ok},
        {"a current a leg",
         {{90.0, 10.0, 0.0, 1.0}, {90.0, 10.0, 180.0, 1.0}, {}},
         0,
         20,
         -1,
         10,
         Status::Ok},
        {"a course without a speed",
         {{90.0, none, none, none}, {}, {}},
         0,
         0,
         0,
         0,
         Status::NoSpeed},
        {"a speed without a course",
         {{none, 10.0, none, none}, {}, {}},
         0,
         0,
         0,
         0,
         Status::NoCourse},
        {"a drift without a set", {{90.0, 10.0, none, 2.0}, {}, {}}, 0, 0, 0, 0, Status::NoCourse},
        {"a course out of range",
         {{361.0, 10.0, none, none}, {}, {}},
         0,
         0,
         0,
         0,
         Status::BadFigures},
    };
    for (const Case& c : cases) {
        std::vector<Sight> sights;
        const double zns[] = {90, 0, 45};
        for (int i = 0; i < 3; ++i) {
            Sight s = Line({40, -50}, zns[i], 0, 0);
            s.ut = 14 + i;
            s.run = c.runs[i];
            sights.push_back(s);
        }
        const Fix fix = FixOf(sights);
        EXPECT_EQ(fix.status, c.status) << c.what;
        if (Refused(fix.status)) continue;
        const double north[] = {c.north0, c.north1}, east[] = {c.east0, c.east1};
        for (int i = 0; i < 2; ++i) {
            const Lop& line = fix.lops[static_cast<std::size_t>(i)];
            EXPECT_NEAR((line.point.lat - 40) * 60, north[i], 1e-6) << c.what << " " << i;
            // Within 0.01 mile: each leg's departure is taken at its own mid
            // latitude, not the whole run's.
            const double mid = (40 + line.point.lat) / 2;
            EXPECT_NEAR((line.point.lon + 50) * 60 * std::cos(mid * kRad), east[i], 0.01)
                << c.what << " " << i;
        }
        if (c.status == Status::NoSpeed) {
            EXPECT_NE(FixSentence(fix).find(StatusText(Status::NoSpeed)), std::string::npos);
        }
    }
}

TEST(Fix, ASightWithoutALineStillChangesTheRun)
{
    // 14:00 a line, run 000; 15:00 no line (its reduction stopped), run
    // 090 from there; 16:00 a line. The first line goes 10 miles north,
    // then 10 east, and the fix has two lines, at 16:00.
    Sight first = Line({40, -50}, 90, 0, 0), stopped = Line({40, -50}, 0, 0, 0),
          last = Line({40, -50}, 0, 0, 0);
    first.ut = 14;
    first.run = {0.0, 10.0, {}, {}};
    stopped.ut = 15;
    stopped.run = {90.0, 10.0, {}, {}};
    stopped.timeOnly = true;
    stopped.notALine = true;  // its warning is of no line in the fix
    last.ut = 16;
    const Fix fix = FixOf(std::vector<Sight>{first, stopped, last});
    ASSERT_EQ(fix.status, Status::Ok);
    EXPECT_EQ(fix.lines, 2);
    ASSERT_EQ(fix.lops.size(), 2u);
    EXPECT_NEAR((fix.lops[0].point.lat - 40) * 60, 10, 1e-9);
    EXPECT_NEAR(fix.lops[0].runMiles, std::hypot(10, 10), 0.01);
    EXPECT_NEAR(fix.lops[0].runHours, 2, 1e-12);
    EXPECT_EQ(fix.ut, 16);
    // After the last line it changes nothing; with it a lone line has no fix.
    const Fix after = FixOf(std::vector<Sight>{first, last, stopped});
    EXPECT_NEAR(after.lops[0].runMiles, 20, 1e-6);
    EXPECT_EQ(FixOf(std::vector<Sight>{first, stopped}).status, Status::TooFewLines);
}

TEST(Fix, RunAlongTheCourseAndTheCurrent)
{
    // The run is over the ground: 2 h at 8 knots on 000 and 1 knot of
    // current setting 270 is 16 miles north and 2 west, 16.1 miles 353°.
    const Lop line = LineOfPosition(Line({10, 10}, 45, 3, 'T'));
    const Lop moved = Advanced(line, {0, 8, 270, 1}, 2);
    EXPECT_NEAR(moved.runMiles, std::hypot(16, 2), 1e-3);
    EXPECT_NEAR(moved.runBearing, 360 - std::atan2(2, 16) / kRad, 0.01);
    EXPECT_NEAR(moved.point.lat, line.point.lat + 16.0 / 60, 1e-9);
    // Moved back again it is where it was, and remembers where it was drawn.
    const Lop back = Advanced(moved, {0, 8, 270, 1}, -2);
    EXPECT_NEAR(back.point.lat, line.point.lat, 1e-9);
    EXPECT_NEAR(back.point.lon, line.point.lon, 1e-9);
    EXPECT_NEAR(back.drawnAt.lat, line.point.lat, 1e-12);
    EXPECT_NEAR(back.runHours, 0, 1e-12);
    EXPECT_EQ(Advanced(line, {0, -8, 0, 0}, 2).status, Status::BadFigures);
    EXPECT_EQ(Advanced(line, {400, 8, 0, 0}, 2).status, Status::BadFigures);
}

TEST(Fix, PoorCutsAreRefusedWithoutAPosition)
{
    struct Case {
        double zn1, zn2;
        Status status;
        double cut;
    } cases[] = {
        {90, 270, Status::Parallel, 0},    {90, 90, Status::Parallel, 0},
        {0, 179.5, Status::Parallel, 0.5}, {90, 100, Status::PoorCut, 10},
        {350, 4.9, Status::PoorCut, 14.9}, {90, 105, Status::Ok, 15},
        {350, 10, Status::Ok, 20},         {10, 200, Status::PoorCut, 10},
        {45, 315, Status::Ok, 90},
    };
    for (const Case& c : cases) {
        const std::vector<Sight> sights = {Line({40, -50}, c.zn1, 3, 'T'),
                                           Line({40, -50}, c.zn2, 7, 'A')};
        const Fix fix = FixOf(sights);
        EXPECT_EQ(fix.status, c.status) << c.zn1 << " " << c.zn2;
        EXPECT_NEAR(fix.cut, c.cut, 1e-9) << c.zn1 << " " << c.zn2;
        if (c.status != Status::Ok) {
            EXPECT_TRUE(std::isnan(fix.position.lat) && std::isnan(fix.position.lon));
            EXPECT_EQ(fix.lops.size(), 2u);  // still there to be drawn
        }
    }
    // Three lines all within 10° of each other give no fix either.
    const std::vector<Sight> close = {Line({40, -50}, 80, 3, 'T'), Line({40, -50}, 85, 5, 'T'),
                                      Line({40, -50}, 90, 1, 'A')};
    EXPECT_EQ(FixOf(close).status, Status::PoorCut);
    // But a third line well across two parallel ones fixes the position.
    const std::vector<Sight> crossed = {Line({40, -50}, 90, 3, 'T'), Line({40, -50}, 270, 1, 'T'),
                                        Line({40, -50}, 0, 2, 'T')};
    const Fix fix = FixOf(crossed);
    ASSERT_EQ(fix.status, Status::Ok);
    EXPECT_NEAR(fix.position.lat, 40 + 2.0 / 60, 1e-9);
    EXPECT_NEAR(fix.largest, 2, 1e-3);  // halfway between the parallel lines 4 miles apart
}

TEST(Fix, TimesAndRunsMustAgree)
{
    Sight a = Line({40, -50}, 0, 3, 'T'), b = Line({40, -50}, 90, 2, 'T');
    EXPECT_EQ(FixOf(std::vector<Sight>{a}).status, Status::TooFewLines);
    EXPECT_EQ(FixOf(std::vector<Sight>{}).status, Status::TooFewLines);
    EXPECT_EQ(FixOf(std::vector<Sight>{a, b}, plot::Run{90, 10}).status, Status::NoTimes);
    a.ut = 10;
    EXPECT_EQ(FixOf(std::vector<Sight>{a, b}).status, Status::MixedTimes);
    b.ut = 10.5;
    // Without a run the lines stay where they are, and the fix says so.
    const Fix unmoved = FixOf(std::vector<Sight>{a, b});
    EXPECT_EQ(unmoved.status, Status::NotAdvanced);
    EXPECT_FALSE(Refused(unmoved.status));
    EXPECT_NEAR(unmoved.position.lat, 40.05, 1e-9);
    EXPECT_EQ(FixOf(std::vector<Sight>{a, b}, plot::Run{90, -10}).status, Status::BadFigures);
    b.ut = 10;
    EXPECT_EQ(FixOf(std::vector<Sight>{a, b}).status, Status::Ok);
    // A bad line refuses the fix and is named by its status.
    EXPECT_EQ(FixOf(std::vector<Sight>{a, Line({40, -50}, 400, 2, 'T')}).status,
              Status::BadFigures);
}

TEST(Fix, HowFarItMovesWhenItsLinesMove)
{
    // Two lines cutting at c, each off by up to e: the far corners of the
    // parallelogram they sweep are e / sin(c / 2) away when the errors have
    // opposite signs (and e / cos(c / 2) when alike).
    for (const double cut : {15.0, 30.0, 60.0, 90.0}) {
        const std::vector<Sight> two = {Line({40, -50}, 10, 0, 0), Line({40, -50}, 10 + cut, 0, 0)};
        const Fix fix = FixOf(two);
        ASSERT_EQ(fix.status, Status::Ok) << cut;
        const LineError e[] = {{2, 0}, {2, 0}};
        EXPECT_NEAR(FixMovedMiles(fix, e), 2 / std::sin(cut / 2 * kRad), 1e-9) << cut;
    }
    // A turn of the azimuth moves a line, where the fix is, by the fix's
    // distance along it from the intercept point: 10 miles here, 1° is
    // 0.175 mile on the line that runs east.
    const std::vector<Sight> apart = {Line({40, -50}, 0, 0, 0),
                                      Line({40, -50 + Dlon(10, 40)}, 90, 0, 0)};
    const Fix fix = FixOf(apart);
    const LineError turned[] = {{0, 1}, {0, 0}};
    EXPECT_NEAR(FixMovedMiles(fix, turned), 10 * kRad, 1e-4);
    // Any number of lines: the farthest of every choice of signs.
    const double zns[] = {3, 41, 97, 150, 222, 301};
    const double miles[] = {1, 2.5, 0.5, 2, 1.5, 3};
    std::vector<Sight> six;
    for (double zn : zns) six.push_back(Line({-30, 20}, zn, 5, 'T'));
    const Fix many = FixOf(six);
    ASSERT_EQ(many.status, Status::Ok);
    std::vector<LineError> errors;
    for (double m : miles) errors.push_back({m, 0});
    double most = 0;
    for (int signs = 0; signs < 64; ++signs) {
        std::vector<Sight> moved = six;
        for (int i = 0; i < 6; ++i) moved[i].intercept += (signs >> i & 1 ? 1 : -1) * miles[i];
        most = std::max(most, MilesBetween(FixOf(moved).position, many.position));
    }
    EXPECT_NEAR(FixMovedMiles(many, errors), most, 0.01);
    EXPECT_EQ(FixMovedMiles(FixOf(std::vector<Sight>{six[0]}), std::vector<LineError>(1)), 0);
}

TEST(Fix, TheSameAcrossTheDateLineAsAnywhere)
{
    // The same sights from DRs around the globe give the same fix relative
    // to the DR: the difference of longitude is taken the short way across
    // 180°, and the fix's longitude is wrapped.
    const double lons[] = {0, -179.95, 179.95, 179.8, -120, 180};
    double distance0 = 0, bearing0 = 0;
    for (double lon : lons) {
        const std::vector<Sight> sights = {Line({-20, lon}, 90, 15, 'T'),
                                           Line({-20, lon}, 0, 2, 'A')};
        const Fix fix = FixOf(sights);
        ASSERT_EQ(fix.status, Status::Ok) << lon;
        EXPECT_GT(fix.position.lon, -180) << lon;
        EXPECT_LE(fix.position.lon, 180) << lon;
        double dlon = fix.position.lon - lon;
        dlon -= 360 * std::round(dlon / 360);
        EXPECT_NEAR(fix.position.lat, -20 - 2.0 / 60, 1e-9) << lon;
        EXPECT_NEAR(dlon, Dlon(15, -20), 1e-9) << lon;
        if (lon == 0) {
            distance0 = fix.distance;
            bearing0 = fix.bearing;
        }
        EXPECT_NEAR(fix.distance, distance0, 1e-9) << lon;
        EXPECT_NEAR(fix.bearing, bearing0, 1e-9) << lon;
    }
    // From 179°50' E, 15 miles east is past the date line: 179°54.0' W.
    const std::vector<Sight> across = {Line({-20, 179 + 50.0 / 60}, 90, 15, 'T'),
                                       Line({-20, 179 + 50.0 / 60}, 0, 2, 'A')};
    EXPECT_EQ(LongitudeText(FixOf(across).position.lon), "179°54.0' W");
}

TEST(Fix, NearTheEquatorTheLatitudeChangesName)
{
    // From 0°01' N, 3 miles toward Zn 180 and 2 toward Zn 270.
    const std::vector<Sight> sights = {Line({1.0 / 60, -10}, 180, 3, 'T'),
                                       Line({1.0 / 60, -10}, 270, 2, 'T')};
    const Fix fix = FixOf(sights);
    ASSERT_EQ(fix.status, Status::Ok);
    EXPECT_NEAR(fix.position.lat, -2.0 / 60, 1e-9);
    EXPECT_EQ(LatitudeText(fix.position.lat), "00°02.0' S");
    EXPECT_EQ(LongitudeText(fix.position.lon), "010°02.0' W");
    EXPECT_NEAR(fix.bearing, 180 + std::atan2(2, 3) / kRad, 1e-3);  // 2 west, 3 south
}

TEST(Fix, LinesFarApartAreSolvedAgainFromTheFix)
{
    // A meridian and a parallel cross where they cross, however far apart
    // their DRs: 0° from a DR at 60° N, and 61° N from a DR 3° east. On one
    // plane at the second DR the departure of the first line is taken at the
    // wrong latitude and the fix falls 2.8' of longitude off; solved again
    // from the fix it comes to 61° N 0°.
    const std::vector<Sight> sights = {Line({60, 0}, 90, 0, 0), Line({61, 3}, 0, 0, 0)};
    const Fix fix = FixOf(sights);
    ASSERT_EQ(fix.status, Status::Ok);
    EXPECT_GT(fix.iterations, 1);
    EXPECT_NEAR(fix.position.lat, 61, 1e-9);
    EXPECT_NEAR(fix.position.lon, 0, 1e-9);
    // High latitude: two lines at right angles at 70° N, the fix 14.1 miles
    // east of the DR, 41.3' of longitude there.
    const std::vector<Sight> high = {Line({70, 20}, 45, 10, 'T'), Line({70, 20}, 135, 10, 'T')};
    const Fix highFix = FixOf(high);
    ASSERT_EQ(highFix.status, Status::Ok);
    // Within 0.05': the meridians converge over the lines' 10 miles.
    EXPECT_NEAR(highFix.position.lat, 70, 0.05 / 60);
    EXPECT_NEAR(highFix.position.lon, 20 + Dlon(std::sqrt(200.0), 70), 0.05 / 60);
    EXPECT_EQ(LongitudeText(highFix.position.lon), "020°41.3' E");
    EXPECT_NEAR(highFix.distance, std::sqrt(200.0), 0.01);
    // Lines 700 miles apart at 60° and 64° N cut at 30° on the plane far to
    // the north, where each plane's departure differs so much from the last
    // that the fix never settles: refused, not given.
    const std::vector<Sight> apart = {Line({60, 0}, 90, 0, 0), Line({64, 24}, 60, 0, 0)};
    const Fix unsettled = FixOf(apart);
    EXPECT_EQ(unsettled.status, Status::Unsettled);
    EXPECT_TRUE(std::isnan(unsettled.position.lat));
}

}  // namespace
}  // namespace tohlu::plot
