// SPDX-License-Identifier: GPL-3.0-or-later
// Hs to Ho: worked examples from public sources, line by line, the
// refusals, the warnings, and the corrections for temperature and pressure
// and for Venus and Mars.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "altitude/altitude.h"
#include "altitude/refraction.h"
#include "altitude/standard_refraction.h"

namespace tohlu::altitude {
namespace {

double Angle(int degrees, double minutes)
{
    return degrees + minutes / 60;
}

// An altitude in tenths of a minute, as the form writes it.
long long TenthsOf(double degrees)
{
    return std::llround(degrees * 600);
}

long long TenthsOf(const Line& line)
{
    return std::llround(line.table * 10);
}

struct Example {
    const char* source;
    Sight sight;
    double indexCorrection, dip, ha, main, moonHp, ho;  // ha and ho in degrees
};

std::ostream& operator<<(std::ostream& os, const Example& e)
{
    return os << e.source;
}

Sight Sun(Limb limb, double hs, double indexError, double heightOfEye, int month)
{
    Sight s;
    s.body = Body::Sun;
    s.limb = limb;
    s.hs = hs;
    s.indexError = indexError;
    s.heightOfEye = heightOfEye;
    s.month = month;
    return s;
}

Sight Star(double hs, double indexError, double heightOfEye)
{
    Sight s;
    s.hs = hs;
    s.indexError = indexError;
    s.heightOfEye = heightOfEye;
    return s;
}

Sight Moon(Limb limb, double hs, double hp)
{
    Sight s;
    s.body = Body::Moon;
    s.limb = limb;
    s.hs = hs;
    s.moonHp = hp;
    return s;
}

class WorkedExample : public testing::TestWithParam<Example> {};

TEST_P(WorkedExample, GivesEveryLineOfTheForm)
{
    const Example& e = GetParam();
    const Corrections c = Correct(e.sight);
    ASSERT_EQ(c.status, Status::Ok) << c.message;
    EXPECT_EQ(TenthsOf(c.indexCorrection), std::llround(e.indexCorrection * 10));
    EXPECT_EQ(TenthsOf(c.dip), std::llround(e.dip * 10));
    EXPECT_EQ(TenthsOf(c.ha.table), TenthsOf(e.ha));
    EXPECT_EQ(TenthsOf(c.main), std::llround(e.main * 10));
    EXPECT_EQ(TenthsOf(c.moonHp), std::llround(e.moonHp * 10));
    EXPECT_EQ(TenthsOf(c.ho.table), TenthsOf(e.ho));
    // The student's Ho is the sum of the student's lines, to the tenth.
    EXPECT_EQ(TenthsOf(c.ho.table), TenthsOf(e.sight.hs) + TenthsOf(c.indexCorrection) +
                                        TenthsOf(c.dip) + TenthsOf(c.main) +
                                        TenthsOf(c.additional) + TenthsOf(c.temperaturePressure) +
                                        TenthsOf(c.moonHp));
    // The exact Ho is never far from the student's.
    EXPECT_NEAR(c.ho.exact, c.ho.table, 0.3 / 60);
}

INSTANTIATE_TEST_SUITE_P(
    PublicSources, WorkedExample,
    testing::Values(
        // astronavigationdemystified.com, course unit 3.2: 12 February, Sun,
        // Hs 14°35.5', index correction -2.3', 4.2 m. (Its Ho adds table A4
        // for 20 °C and 1020 hPa; here at the standard, so Ho is Ha + main.)
        Example{"Sun lower limb, February", Sun(Limb::Lower, Angle(14, 35.5), 2.3, 4.2, 2), -2.3,
                -3.6, Angle(14, 29.6), 12.6, 0, Angle(14, 42.2)},
        Example{"Sun upper limb, February", Sun(Limb::Upper, Angle(14, 35.5), 2.3, 4.2, 2), -2.3,
                -3.6, Angle(14, 29.6), -19.7, 0, Angle(14, 9.9)},
        // The same page: 20 May, Ha of the lower limb 10°47.0', +11.1'.
        Example{"Sun lower limb, May", Sun(Limb::Lower, Angle(10, 47.0), 0, 0, 5), 0, 0,
                Angle(10, 47.0), 11.1, 0, Angle(10, 58.1)},
        // nauticalinformation.blogspot.com, "Finding Ho of stars", 2007:
        // Antares, Hs 38°18.7', 2.4' on the arc, 40 ft.
        Example{"Antares", Star(Angle(38, 18.7), 2.4, 40 * kMetresPerFoot), -2.4, -6.1,
                Angle(38, 10.2), -1.2, 0, Angle(38, 9.0)},
        // G. LaPook, NavList, 4 October 2014: the Moon's lower limb at Ha
        // 31°01.9', HP 59.3'.
        Example{"Moon lower limb", Moon(Limb::Lower, Angle(31, 1.9), 59.3), 0, 0, Angle(31, 1.9),
                58.5, 6.8, Angle(32, 7.2)}));

TEST(Correct, TakesTheIndexErrorOffOnTheArcAndAddsItOff)
{
    Sight on = Star(Angle(40, 0), 3.0, 0);
    Sight off = Star(Angle(40, 0), -3.0, 0);
    EXPECT_EQ(Correct(on).indexCorrection.table, -3.0);
    EXPECT_EQ(Correct(off).indexCorrection.table, 3.0);
    EXPECT_EQ(TenthsOf(Correct(on).ha.table), TenthsOf(Angle(39, 57)));
    EXPECT_EQ(TenthsOf(Correct(off).ha.table), TenthsOf(Angle(40, 3)));
}

TEST(Correct, NamesTheSunsSeasonByTheMonth)
{
    for (int month = 1; month <= 12; ++month) {
        const Corrections c = Correct(Sun(Limb::Lower, Angle(30, 0), 0, 0, month));
        const bool summer = month >= 4 && month <= 9;
        EXPECT_EQ(c.season, summer ? SunSeason::AprilSeptember : SunSeason::OctoberMarch) << month;
        // 29°58' to 31°33' April-September +14.4'; 29°13' to 30°44'
        // October-March +14.6'.
        EXPECT_EQ(c.main.table, summer ? 14.4 : 14.6) << month;
    }
}

struct Refusal {
    const char* what;
    std::function<void(Sight&)> change;
    const char* says;
};

std::ostream& operator<<(std::ostream& os, const Refusal& r)
{
    return os << r.what;
}

class Refuses : public testing::TestWithParam<Refusal> {};

TEST_P(Refuses, WithItsReasonAndNoFigures)
{
    Sight s = Star(Angle(20, 0), 0, 3);
    GetParam().change(s);
    const Corrections c = Correct(s);
    EXPECT_EQ(c.status, Status::Refused);
    EXPECT_NE(c.message.find(GetParam().says), std::string::npos) << c.message;
    EXPECT_FALSE(c.main.applies);
    EXPECT_EQ(c.ho.table, 0);
    EXPECT_EQ(c.ho.exact, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Refuses,
    testing::Values(
        Refusal{"Hs a tenth over 90°", [](Sight& s) { s.hs = Angle(90, 0.1); }, "above 90°"},
        Refusal{"Hs not a number",
                [](Sight& s) { s.hs = std::numeric_limits<double>::quiet_NaN(); }, "not a number"},
        Refusal{"a negative height of eye", [](Sight& s) { s.heightOfEye = -0.1; },
                "below the sea"},
        Refusal{"an infinite height of eye",
                [](Sight& s) { s.heightOfEye = std::numeric_limits<double>::infinity(); },
                "not a number"},
        Refusal{"an index error of a degree", [](Sight& s) { s.indexError = 60; }, "index error"},
        Refusal{"Ha below the horizon",
                [](Sight& s) {
                    s.hs = Angle(0, 3);
                    s.heightOfEye = 4;
                },
                "below 0°"},
        Refusal{"Hs far below the horizon", [](Sight& s) { s.hs = -1e300; }, "below 0°"},
        Refusal{"Ha over 90° by the index error",
                [](Sight& s) {
                    s.hs = 90;
                    s.heightOfEye = 0;
                    s.indexError = -0.5;
                },
                "above 90°"},
        Refusal{"the Sun without its month", [](Sight& s) { s.body = Body::Sun; }, "month"},
        Refusal{"the Sun in a 13th month",
                [](Sight& s) {
                    s.body = Body::Sun;
                    s.month = 13;
                },
                "month"},
        Refusal{"the Moon without its HP", [](Sight& s) { s.body = Body::Moon; }, "HP"},
        Refusal{"Venus without its HP", [](Sight& s) { s.body = Body::Venus; }, "HP"},
        Refusal{"Mars with the Moon's HP",
                [](Sight& s) {
                    s.body = Body::Mars;
                    s.planetHp = 57;
                },
                "HP"},
        Refusal{"a temperature no sea has", [](Sight& s) { s.temperature = -100; }, "temperature"},
        Refusal{"a pressure no sea has", [](Sight& s) { s.pressure = 500; }, "pressure"}));

TEST(Correct, WarnsBelowFiveDegreesAndOutsideTheGraph)
{
    // Below Ha 5° the figure is given and marked less reliable.
    const Corrections low = Correct(Star(Angle(3, 0), 0, 0));
    EXPECT_EQ(low.status, Status::Unreliable);
    EXPECT_NE(low.message.find("5°"), std::string::npos);
    EXPECT_EQ(low.main.table, -14.3);
    EXPECT_EQ(Correct(Star(Angle(5, 0), 0, 0)).status, Status::Ok);

    Sight hot = Star(Angle(30, 0), 0, 0);
    hot.temperature = 45;
    const Corrections c = Correct(hot);
    EXPECT_EQ(c.status, Status::Unreliable);
    EXPECT_NE(c.message.find("graph"), std::string::npos);
    EXPECT_TRUE(c.temperaturePressure.applies);
}

TEST(TemperatureAndPressure, IsNothingAtTheStandard)
{
    const Corrections c = Correct(Star(Angle(2, 0), 0, 0));
    EXPECT_TRUE(c.temperaturePressure.applies);
    EXPECT_EQ(c.temperaturePressure.table, 0);
    EXPECT_EQ(c.temperaturePressure.exact, 0);
}

TEST(TemperatureAndPressure, AgreesWithTheModelAtmosphereAboveTenDegrees)
{
    // The correction follows the almanac's rule, refraction as 0.28 P /
    // (T + 273). From 10° up the model atmosphere worked at the sight's own
    // temperature and pressure agrees with it to 0.06' across the graph
    // (0.057' measured, at 10° and 40 °C);
    // nearer the horizon they part (at 0°, -20 °C and 1050 hPa the rule
    // gives -5.5', the model -9.1'), which is why the almanac calls such
    // sights less reliable.
    for (double ha : {10.0, 15.0, 30.0, 70.0}) {
        for (double t : {-20.0, 0.0, 25.0, 40.0}) {
            for (double p : {970.0, 990.0, 1050.0}) {
                Sight s = Star(ha, 0, 0);
                s.temperature = t;
                s.pressure = p;
                const Corrections c = Correct(s);
                const double model = Refraction(ha, 10, 1010) - Refraction(ha, t, p);
                SCOPED_TRACE(testing::Message() << ha << "° " << t << " °C " << p << " hPa");
                EXPECT_NEAR(c.temperaturePressure.exact, model, 0.06);
                EXPECT_EQ(TenthsOf(c.temperaturePressure),
                          std::llround(c.temperaturePressure.exact * 10));
                // Air thinner than the standard refracts less: the
                // correction adds.
                EXPECT_EQ(c.temperaturePressure.exact > 0, p * 283 < 1010 * (t + 273));
            }
        }
    }
}

TEST(TemperatureAndPressure, ReadsAtTheStudentsHa)
{
    // 1 °C and 1040 hPa at Ha 2°00': f = 1.0635, the standard refraction
    // 18.17', the correction -1.155', read -1.2'.
    Sight s = Star(Angle(2, 0), 0, 0);
    s.temperature = 1;
    s.pressure = 1040;
    const Corrections c = Correct(s);
    EXPECT_NEAR(c.temperaturePressure.exact, -18.172 * (1040.0 / 1010 * 283 / 274 - 1), 0.002);
    EXPECT_EQ(c.temperaturePressure.table, -1.2);
    EXPECT_EQ(c.status, Status::Unreliable);
}

TEST(PlanetParallax, IsHpCosHaReadByWholeDegrees)
{
    Sight venus = Star(Angle(20, 0), 0, 0);
    venus.body = Body::Venus;
    venus.planetHp = 0.5;
    Corrections c = Correct(venus);
    ASSERT_EQ(c.status, Status::Ok) << c.message;
    EXPECT_TRUE(c.additional.applies);
    EXPECT_NEAR(c.additional.exact, 0.5 * std::cos(20 * 4 * std::atan(1.0) / 180), 1e-12);
    EXPECT_EQ(c.additional.table, 0.5);
    // HP 0.2': p cos Ha falls through 0.15' at 41.4°, so the table changes
    // after 41°: 41°00.0' reads +0.2', 41°00.1' reads +0.1'.
    Sight mars = venus;
    mars.body = Body::Mars;
    mars.planetHp = 0.2;
    mars.hs = Angle(41, 0);
    EXPECT_EQ(Correct(mars).additional.table, 0.2);
    mars.hs = Angle(41, 0.1);
    EXPECT_EQ(Correct(mars).additional.table, 0.1);
    // Jupiter and the stars have no such line.
    Sight jupiter = venus;
    jupiter.body = Body::Jupiter;
    EXPECT_FALSE(Correct(jupiter).additional.applies);
    EXPECT_FALSE(Correct(jupiter).moonHp.applies);
}

TEST(Correct, GivesTheSameFiguresOnEveryThread)
{
    // The standard refraction is kept minute by minute as sights ask for
    // it; threads that fill it at once must still all read the model's
    // figures. The Moon at every degree reads minutes no test before has.
    auto work = [](std::vector<double>& out) {
        for (int degrees = 0; degrees < 90; ++degrees) {
            const Corrections c = Correct(Moon(Limb::Upper, degrees + 0.7, 58.8));
            out.push_back(c.ho.exact);
            out.push_back(c.ho.table);
        }
    };
    std::vector<std::vector<double>> results(4);
    std::vector<std::thread> threads;
    for (auto& r : results) threads.emplace_back(work, std::ref(r));
    for (auto& t : threads) t.join();
    std::vector<double> alone;
    work(alone);
    for (const auto& r : results) EXPECT_EQ(r, alone);
}

}  // namespace
}  // namespace tohlu::altitude

namespace tohlu::altitude {
namespace {

// The exact column of the Sun and the Moon against the sight worked
// forward: the body placed at a known geocentric altitude and distance, its
// centre seen from the observer on the Earth's surface (vectors, not the
// formulas under test), the limb a topocentric semi-diameter off it, the
// standard refraction added back to give Hs (no dip, no index error).
// Correct's exact Ho must give the geocentric altitude back; the table's
// figures stay the tables' (within their own rounding).
TEST(RigorousExactColumn, GivesTheGeocentricAltitudeBack)
{
    constexpr double kRad = 3.14159265358979323846 / 180;
    const struct {
        Body body;
        double hp, sd;  // minutes, geocentric
    } bodies[] = {
        {Body::Moon, 54.2, 14.77},  {Body::Moon, 57.7, 15.72},  {Body::Moon, 61.3, 16.70},
        {Body::Sun, 0.1485, 16.27}, {Body::Sun, 0.1440, 15.76},
    };
    double worst = 0, worstTable = 0;
    for (const auto& b : bodies) {
        for (const double altitude : {6.0, 12.0, 30.0, 55.0, 80.0, 88.0}) {
            for (const Limb limb : {Limb::Lower, Limb::Upper}) {
                // Earth radii: the body at distance 1 / sin HP.
                const double distance = 1 / std::sin(b.hp / 60 * kRad);
                const double radius = std::sin(b.sd / 60 * kRad) * distance;
                const double x = distance * std::cos(altitude * kRad);
                const double y = distance * std::sin(altitude * kRad) - 1;
                const double centre = std::atan2(y, x) / kRad;
                const double sd = std::asin(radius / std::hypot(x, y)) / kRad;
                const double limbTrue = centre + (limb == Limb::Lower ? -sd : sd);
                // The apparent altitude whose refraction brings it to limbTrue.
                double ha = limbTrue;
                for (int i = 0; i < 20; ++i) ha = limbTrue + StandardRefraction(ha) / 60;
                Sight s;
                s.body = b.body;
                s.limb = limb;
                s.hs = ha;
                s.month = b.sd > 16 ? 1 : 7;
                s.moonHp = std::round(b.hp * 10) / 10;
                s.exactHp = b.hp;
                s.exactSd = b.sd;
                const Corrections c = Correct(s);
                ASSERT_NE(c.status, Status::Refused) << c.message;
                worst = std::max(worst, std::fabs(c.ho.exact - altitude) * 60);
                worstTable = std::max(worstTable, std::fabs(c.ho.table - altitude) * 60);
                // The lines add up to the exact Ho.
                EXPECT_NEAR((c.ha.exact * 60 + c.main.exact + c.moonHp.exact +
                             c.temperaturePressure.exact) /
                                60,
                            c.ho.exact, 1e-12);
            }
        }
    }
    std::printf("rigorous exact Ho: worst %.6f' from the geocentric altitude (tables %.2f')\n",
                worst, worstTable);
    EXPECT_LT(worst, 0.00002);
    EXPECT_LT(worstTable, 0.5);
}

// Without the date's SD and HP the Sun's exact column is the season's
// figures, as before; with them it moves by the SD's difference.
TEST(RigorousExactColumn, TheSunsDateSemiDiameter)
{
    Sight s;
    s.body = Body::Sun;
    s.hs = 27 + 10.9 / 60;
    s.month = 12;
    const Corrections season = Correct(s);
    s.exactSd = 16.26;
    s.exactHp = 8.794 / 60;
    const Corrections date = Correct(s);
    EXPECT_EQ(season.main.table, date.main.table);
    EXPECT_EQ(season.ho.table, date.ho.table);
    EXPECT_NEAR(date.main.exact - season.main.exact, 16.26 - 16.15, 0.001);
}

}  // namespace
}  // namespace tohlu::altitude
