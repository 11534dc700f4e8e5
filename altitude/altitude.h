// SPDX-License-Identifier: GPL-3.0-or-later
// From the sextant altitude Hs to the observed altitude Ho, line by line, as
// the Nautical Almanac's altitude correction tables give it: the index
// correction, the dip, the apparent altitude Ha, the main correction of the
// table for the body, Venus's and Mars's additional correction, the
// additional correction for non-standard temperature and pressure, the
// Moon's HP correction, and Ho.
//
// Every line carries two figures: the one a student reads from the printed
// tables (the critical tables by their own rule, "in critical cases ascend";
// the Moon's tables interpolated), and the exact value of the formulas the
// tables are made from. The student's lines add up to the student's Ho; the
// exact lines to the exact Ho.
//
// The tables are built, not copied: the refraction is Hohenkerk and
// Sinclair's model atmosphere at the conditions the almanac states for its
// tables (refraction.h), which gives the printed Sun, star and planet
// tables boundary for boundary, but for 9 of the 265 where the correction
// at the boundary is within 0.00003' of the half tenth. The Sun's
// semi-diameters are the tables' 16.15' and 15.9', its parallax 8.794"; the
// dip is 1.76' root h. Bennett's formula, which the almanac gives for a
// calculator, would move the stars' 10°-90° boundaries by up to 49'.
//
// The exact column of the Sun and the Moon is their rigorous reduction at
// the instant (CentreAltitude): the date's semi-diameter, topocentric, and
// the parallax asin(sin HP cos h), where the tables take a season's or a
// mean figure; so the difference at Ho is what the tables cost.
//
// Standard library only: no Qt, no ephemeris. What the almanac's daily pages
// give (the Moon's HP, a planet's HP) is an input here.
#pragma once

#include <string>

namespace tohlu::altitude {

// The bodies the tables treat apart. Jupiter and Saturn take the stars'
// column and no additional correction.
enum class Body { Sun, Moon, Star, Venus, Mars, Jupiter, Saturn };

// The limb brought to the horizon; used for the Sun and the Moon only.
enum class Limb { Lower, Upper };

// The international foot, for a height of eye given in feet.
inline constexpr double kMetresPerFoot = 0.3048;

// The tables' standard atmosphere.
inline constexpr double kStandardTemperature = 10.0;  // degrees Celsius
inline constexpr double kStandardPressure = 1010.0;   // hectopascals (millibars)

struct Sight {
    Body body = Body::Star;
    Limb limb = Limb::Lower;
    // Sextant altitude in degrees (27°15.9' is 27 + 15.9 / 60). A student's
    // Hs is read to 0.1'.
    double hs = 0;
    // Index error in minutes of arc: positive ON the arc (the index
    // correction takes it off), negative OFF the arc.
    double indexError = 0;
    // Height of eye in metres (a caller converts feet by kMetresPerFoot).
    double heightOfEye = 0;
    double temperature = kStandardTemperature;  // degrees Celsius
    double pressure = kStandardPressure;        // hectopascals
    // Month of the sight, 1 to 12: the Sun's column, October-March or
    // April-September. Needed for the Sun only.
    int month = 0;
    // The Moon's horizontal parallax in minutes, from the daily page.
    // Needed for the Moon only.
    double moonHp = 0;
    // Venus's or Mars's horizontal parallax in minutes (8.794" divided by
    // its distance in astronomical units): the additional correction is
    // HP cos Ha. Needed for Venus and Mars only.
    double planetHp = 0;
    // The Sun's or the Moon's geocentric semi-diameter and horizontal
    // parallax at the instant of the sight, in minutes, for the exact
    // column's rigorous reduction (the tables' figures never use them).
    // Zero when not known: the exact column then takes the Sun's season SD
    // and 8.794", the Moon's SD 0.2725 HP and its HP from the daily page.
    double exactSd = 0;
    double exactHp = 0;
};

enum class Status {
    Ok,
    // Worked, but the tables warn the figures are less reliable here (a low
    // altitude, a temperature or pressure outside the graph); the message
    // says why.
    Unreliable,
    // Nothing could be read; the message says why and every line is 0.
    Refused,
};

// One line of the form, in minutes of arc with its sign as it is applied.
struct Line {
    bool applies = false;  // false where the body has no such line
    double table = 0;      // as read from the printed table, to 0.1'
    double exact = 0;      // from the formulas the table is made from
};

// An altitude in degrees, as the student works it from the table figures
// (a whole number of tenths of a minute) and exactly.
struct Altitude {
    double table = 0;
    double exact = 0;
};

// Which Sun column of the 10°-90° table (or the 0°-10° table) was read.
enum class SunSeason { None, OctoberMarch, AprilSeptember };

struct Corrections {
    Status status = Status::Refused;
    std::string message;  // empty when Ok

    Line indexCorrection;  // -indexError
    Line dip;              // never positive
    Altitude ha;           // Hs + index correction + dip
    Line main;             // refraction, and for the Sun and Moon SD and parallax
    Line additional;       // Venus and Mars: parallax, HP cos Ha
    // The standard refraction less the sight's, by the almanac's rule that
    // refraction scales as 0.28 P / (T + 273): R0 (1 - f), 0 at 10 °C and
    // 1010 hPa. Its table figure is the correction rounded to the tenth (the
    // almanac's graph of zone letters is not drawn here).
    Line temperaturePressure;
    Line moonHp;  // the Moon's correction for HP, its upper limb's 30' taken off
    Altitude ho;

    SunSeason season = SunSeason::None;
};

// Works a sight from Hs to Ho.
//
// Refuses (status Refused, the reason in the message, every line 0): an Hs
// above 90° or not a number; an index error of 60' or more; a height of eye
// below 0 or above 100 m; an Ha below 0° (the tables begin at the horizon)
// or above 90°; a Sun without its month; a Moon's HP outside 53.5'-62.0';
// a Venus or Mars without its HP (above 0', at most 1'); a temperature
// outside -90 °C to +60 °C or a pressure outside 800-1100 hPa.
//
// Works but warns (status Unreliable): an Ha below 5°, where the almanac
// says refraction is uncertain (from 0° to 10° it reads the 0°-10° table,
// as the almanac sends a student there); a temperature or pressure outside
// the almanac's graph, -20 °C to +40 °C and 970-1050 hPa; a Moon's HP
// beyond the table's rows, 54.0'-61.5', where the nearest row is read.
Corrections Correct(const Sight& sight);

}  // namespace tohlu::altitude
