// SPDX-License-Identifier: GPL-3.0-or-later
// The positions, times and sentences every front end shows and a screen
// reader speaks.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "plot/number_text.h"
#include "plot/plot.h"

namespace tohlu::plot {
namespace {

TEST(PositionText, LatitudeAndLongitudeToATenthOfAMinute)
{
    struct Case {
        double value;
        const char *latitude, *longitude;
    } cases[] = {
        {12 + 34.5 / 60, "12°34.5' N", "012°34.5' E"},
        {-(45 + 6.7 / 60), "45°06.7' S", "045°06.7' W"},
        {0, "00°00.0' N", "000°00.0' E"},
        // Rounding to the tenth carries into the degrees, and a value that
        // rounds to zero has no south or west.
        {12 + 59.96 / 60, "13°00.0' N", "013°00.0' E"},
        {-0.04 / 60, "00°00.0' N", "000°00.0' E"},
        {-0.06 / 60, "00°00.1' S", "000°00.1' W"},
        {5 + 0.04 / 60, "05°00.0' N", "005°00.0' E"},
        {90, "90°00.0' N", "090°00.0' E"},
        {179 + 59.99 / 60, "", "180°00.0' E"},
        {-179.999, "", "179°59.9' W"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LatitudeText(c.value), c.latitude) << c.value;
        EXPECT_EQ(LongitudeText(c.value), c.longitude) << c.value;
    }
    // Longitude past 180 is brought round; a latitude past 90 or a figure
    // that is not a number has no text.
    EXPECT_EQ(LongitudeText(190), "170°00.0' W");
    EXPECT_EQ(LongitudeText(-365.5), "005°30.0' W");
    EXPECT_EQ(LatitudeText(NAN), "");
    EXPECT_EQ(LongitudeText(INFINITY), "");
}

TEST(PositionText, AStudentsPositionRead)
{
    struct Case {
        const char* text;
        std::optional<double> latitude, longitude;
    } cases[] = {
        {"12°34.5' N", 12 + 34.5 / 60, {}},
        {"12°34.5'S", -(12 + 34.5 / 60), {}},
        {"045°06.7' W", {}, -(45 + 6.7 / 60)},
        {" 45 06.7 w ", {}, -(45 + 6.7 / 60)},
        {"0°00.0' E", {}, 0},
        {"90°00.0' N", 90, {}},
        {"179°59.9' E", {}, 179 + 59.9 / 60},
        {"12°34' n", 12 + 34 / 60.0, {}},
        {"90°00.1' N", {}, {}},
        {"180°00.1' W", {}, {}},
        {"12°60.0' N", {}, {}},
        {"181°00.0' E", {}, {}},
        {"12°34.5'", {}, {}},
        {"12°34.' N", {}, {}},
        {"12.5° N", {}, {}},
        {"-12°34.5' N", {}, {}},
        {"12°34.5' NE", {}, {}},
        {"", {}, {}},
        {"1234°00' N", {}, {}},
    };
    for (const Case& c : cases) {
        const std::optional<double> lat = ParseLatitude(c.text), lon = ParseLongitude(c.text);
        ASSERT_EQ(lat.has_value(), c.latitude.has_value()) << '"' << c.text << '"';
        ASSERT_EQ(lon.has_value(), c.longitude.has_value()) << '"' << c.text << '"';
        if (lat) {
            EXPECT_NEAR(*lat, *c.latitude, 1e-12) << c.text;
        }
        if (lon) {
            EXPECT_NEAR(*lon, *c.longitude, 1e-12) << c.text;
        }
    }
    // What the program writes it reads back to the tenth of a minute.
    for (double v : {-89.99, -45.1234, -0.001, 0.0, 3.5, 12.575, 71.99999}) {
        EXPECT_NEAR(*ParseLatitude(LatitudeText(v)), v, 0.05 / 60) << v;
        EXPECT_NEAR(*ParseLongitude(LongitudeText(v * 2)), v * 2, 0.05 / 60) << v;
    }
}

TEST(PositionText, MilesAndBearings)
{
    EXPECT_EQ(MilesText(4.249), "4.2");
    EXPECT_EQ(MilesText(0.04), "0.0");
    EXPECT_EQ(MilesText(123.45), "123.5");
    EXPECT_EQ(BearingText(71.4), "071");
    EXPECT_EQ(BearingText(359.6), "000");
    EXPECT_EQ(BearingText(-0.4), "000");
    EXPECT_EQ(BearingText(5), "005");
    // Past a turn either way, and a bearing that is no number.
    EXPECT_EQ(BearingText(725.2), "005");
    EXPECT_EQ(BearingText(-1.2), "359");
    EXPECT_EQ(BearingText(NAN), "-");
    // Between two places as the sheet measures: a minute of latitude is a
    // mile, a minute of longitude cos L of one, across 180° the short way.
    EXPECT_NEAR(MilesBetween({10, 20}, {10.5, 20}), 30, 1e-9);
    EXPECT_NEAR(MilesBetween({60, 179.9}, {60, -179.9}), 12 * 0.5, 1e-9);
    EXPECT_NEAR(MilesBetween({-30, 5}, {-30, 5}), 0, 1e-12);
}

// What to_chars' exact printing gives, signed and padded as the sheets write
// numbers: the figures written by the quicker road must be the same.
std::string ExactlyPrinted(double v, int decimals, int wholeDigits)
{
    char buf[400];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, decimals);
    const std::string digits(buf, r.ptr);
    std::string out = v < 0 && digits.find_first_not_of("0.") != std::string::npos ? "-" : "";
    const std::size_t point = digits.find('.');
    for (std::size_t i = point == std::string::npos ? digits.size() : point;
         i < static_cast<std::size_t>(wholeDigits); ++i)
        out += '0';
    return out + digits;
}

TEST(NumberText, FixedAsExactPrintingGivesIt)
{
    std::vector<double> values = {0,     -0.0,  0.05, 0.25,  0.35,   2.675,  1.005,
                                  -0.04, -0.05, 9.95, 99.95, 359.5,  0.5,    1.5,
                                  2.5,   1e12,  1e13, -1e13, 0x1p40, 5e-324, 123.456789};
    std::mt19937_64 random(37);
    for (int i = 0; i < 20000; ++i) {
        // Near the halves and whole tenths as well as anywhere.
        const double whole = static_cast<double>(random() % 100000) / 1000;
        values.push_back(whole);
        values.push_back(whole + 0.0005);
        values.push_back(-whole - 0.00049999);
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), -int(random() % 60)));
    }
    for (const double v : values)
        for (int decimals = 0; decimals <= 4; ++decimals)
            for (int wholeDigits = 1; wholeDigits <= 3; ++wholeDigits)
                ASSERT_EQ(tohlu::plot::detail::Fixed(v, decimals, wholeDigits),
                          ExactlyPrinted(v, decimals, wholeDigits))
                    << v << " to " << decimals << " decimals";
}

TEST(TimeText, ReadAndWritten)
{
    struct Case {
        const char* text;
        std::optional<double> hours;
    } cases[] = {
        {"14:32", 14 + 32 / 60.0},
        // Two digits to each part, as the sight's UT: the form's one rule.
        {"9:05", {}},
        {"00:00", 0},
        {"23:59:59", 23 + 59 / 60.0 + 59 / 3600.0},
        {"14:32:10", 14 + 32 / 60.0 + 10 / 3600.0},
        {"14:32:10.5", {}},
        {"14-32", {}},
        {"24:00", {}},
        {"14:60", {}},
        {"14:32:60", {}},
        {"14:3", {}},
        {"1432", {}},
        {"", {}},
        {"14:32:", {}},
        {" 14:32", {}},
        {"14:32 ", {}},
        {"-1:00", {}},
        {"14:32:1", {}},
        {"123:00", {}},
    };
    for (const Case& c : cases) {
        const std::optional<double> read = ParseTime(c.text);
        ASSERT_EQ(read.has_value(), c.hours.has_value()) << '"' << c.text << '"';
        if (read) {
            EXPECT_NEAR(*read, *c.hours, 1e-12) << c.text;
        }
    }
    EXPECT_EQ(TimeText(14 + 32 / 60.0), "14:32");
    EXPECT_EQ(TimeText(14 + 32.6 / 60), "14:33");  // to the nearest minute
    EXPECT_EQ(TimeText(23 + 59.7 / 60), "00:00");
    EXPECT_EQ(TimeText(25.5), "01:30");
    EXPECT_EQ(TimeText(-0.5), "23:30");
}

Sight Line(double zn, double intercept, char direction, std::optional<double> ut = {},
           std::string body = {})
{
    return {{12 + 34.5 / 60, -(45 + 6.7 / 60)}, zn, intercept, direction, ut, std::move(body)};
}

TEST(Sentences, TheFixAsAScreenReaderHearsIt)
{
    // Three lines from one DR, their cocked hat 2 miles each way; two at
    // right angles; and a running fix.
    const std::vector<Sight> three = {Line(0, 3, 'T'), Line(120, 1, 'T'), Line(240, 2, 'T')};
    EXPECT_EQ(
        FixSentence(FixOf(three)),
        "Fix 12°35.5' N 045°07.3' W, 1.2 miles 330° from DR, three lines, largest 2.0 miles.");
    const std::vector<Sight> two = {Line(0, 6, 'T'), Line(78, 0, 0)};
    const Fix twoFix = FixOf(two);
    EXPECT_EQ(TrustText(twoFix), "cut 78°");
    EXPECT_EQ(FixSentence(twoFix).substr(0, 4), "Fix ");
    EXPECT_NE(FixSentence(twoFix).find(", two lines, cut 78°"), std::string::npos);

    const std::vector<Sight> run = {Line(90, 0, 0, 9.0, "Sun"), Line(0, 4, 'T', 12.0, "Sun")};
    const Fix running = FixOf(run, plot::Run{90, 10});
    const std::string sentence = FixSentence(running);
    EXPECT_EQ(sentence.substr(0, 12), "Running fix ") << sentence;
    EXPECT_NE(sentence.find(", two lines, cut 90°"), std::string::npos) << sentence;
    // 30 miles east and 4 north of the DR (which was not moved here).
    EXPECT_NE(sentence.find("30.3 miles 082° from DR"), std::string::npos) << sentence;
    EXPECT_EQ(sentence.back(), '.') << sentence;
}

TEST(Sentences, RefusalsAndWarningsSayWhy)
{
    const std::vector<Sight> poor = {Line(90, 3, 'T'), Line(98, 2, 'A')};
    EXPECT_EQ(FixSentence(FixOf(poor)), "No fix: the lines of position cut at 8.0°, under 15°.");
    const std::vector<Sight> parallel = {Line(90, 3, 'T'), Line(270, 2, 'A')};
    EXPECT_EQ(FixSentence(FixOf(parallel)),
              "No fix: the lines of position are parallel and do not cut.");
    EXPECT_EQ(FixSentence(FixOf(std::vector<Sight>{Line(90, 3, 'T')})),
              "No fix: a fix needs two lines of position or more.");
    const std::vector<Sight> unmoved = {Line(90, 3, 'T', 9.0), Line(0, 2, 'A', 10.0)};
    const std::string warned = FixSentence(FixOf(unmoved));
    EXPECT_EQ(warned.substr(0, 4), "Fix ") << warned;
    EXPECT_NE(warned.find(". " + StatusText(Status::NotAdvanced)), std::string::npos) << warned;
    // Each warning after the fix, in one sentence each: lines at different
    // times not advanced, and a line its worksheet says is none.
    std::vector<Sight> twice = unmoved;
    twice[1].notALine = true;
    const Fix warnedTwice = FixOf(twice);
    EXPECT_EQ(warnedTwice.warnings, (std::vector{Status::NotAdvanced, Status::NotALine}));
    EXPECT_EQ(FixMessage(warnedTwice),
              StatusText(Status::NotAdvanced) + " " + StatusText(Status::NotALine));
    const std::string both = FixSentence(warnedTwice);
    EXPECT_EQ(both.substr(both.size() - FixMessage(warnedTwice).size() - 2),
              ". " + FixMessage(warnedTwice));
    EXPECT_EQ(FixMessage(FixOf(poor)), StatusText(Status::PoorCut));
    EXPECT_EQ(FixMessage(FixOf(std::vector<Sight>{Line(0, 3, 'T'), Line(90, 1, 'T')})), "");
    const std::vector<Sight> many(kMostLines + 1, Line(90, 3, 'T'));
    EXPECT_EQ(FixSentence(FixOf(many)), "No fix: a fix takes 64 lines of position at most.");
    // Every status has its own words but Ok, which has none.
    const Status all[] = {Status::NotAdvanced, Status::NoSpeed,     Status::LongRun,
                          Status::NotALine,    Status::TooFewLines, Status::Parallel,
                          Status::PoorCut,     Status::MixedTimes,  Status::NoTimes,
                          Status::NearPole,    Status::BadFigures,  Status::Unsettled,
                          Status::NoCourse,    Status::TooManyLines};
    EXPECT_EQ(StatusText(Status::Ok), "");
    for (Status a : all)
        for (Status b : all)
            if (a != b) {
                EXPECT_NE(StatusText(a), StatusText(b));
            }
}

TEST(Sentences, TheLineOfPosition)
{
    EXPECT_EQ(LopSentence(LineOfPosition(Line(89.1, 5, 'T', 14 + 32 / 60.0, "Sun"))),
              "Line of position, Sun 14:32 UT: from DR 12°34.5' N 045°06.7' W, Zn 089.1°, "
              "intercept 5 miles toward; the line runs 179.1° to 359.1° through 12°34.6' N "
              "045°01.6' W.");
    // One mile, away, no time or body; a line whose direction wraps past 000.
    EXPECT_EQ(LopSentence(LineOfPosition(Line(300, 1, 'A'))),
              "Line of position: from DR 12°34.5' N 045°06.7' W, Zn 300.0°, intercept 1 mile "
              "away; the line runs 030.0° to 210.0° through 12°34.0' N 045°05.8' W.");
    const std::vector<Sight> run = {Line(90, 0, 0, 9.0, "Sun"), Line(0, 4, 'T', 11 + 10 / 60.0)};
    const Fix fix = FixOf(run, plot::Run{90, 10});
    const std::string advanced = LopSentence(fix.lops[0]);
    EXPECT_NE(advanced.find(", advanced 2 h 10 min by 21.7 miles 090° to 11:10 UT from 12°34.5' N "
                            "045°06.7' W."),
              std::string::npos)
        << advanced;
    const std::string bad = LopSentence(LineOfPosition(Line(400, 5, 'T')));
    EXPECT_EQ(bad, "Line of position: none. " + StatusText(Status::BadFigures));
}

}  // namespace
}  // namespace tohlu::plot
