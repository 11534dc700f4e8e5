// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <string>
#include <utility>

#include "altitude/altitude.h"
#include "altitude/centre_altitude.h"
#include "altitude/dip.h"
#include "altitude/main_correction.h"
#include "altitude/moon.h"
#include "altitude/planet.h"
#include "altitude/standard_refraction.h"

namespace tohlu::altitude {

namespace {

constexpr const char* kBelowHorizon =
    "Ha is below 0°: the altitude correction tables begin at the horizon.";
constexpr double kMaxIndexError = 60;        // minutes: a degree is no sextant's error
constexpr double kMaxHeightOfEye = 100;      // metres
constexpr double kMaxPlanetHp = 1;           // minutes: Venus's is at most 0.6'
constexpr double kMoonHpSlack = 0.5;         // minutes beyond the table's rows still the Moon's
constexpr long long kLowAltitude = 5 * 600;  // tenths of a minute: below 5° less reliable
// The range of the almanac's graph of temperature and pressure.
constexpr double kGraphLowestTemperature = -20, kGraphHighestTemperature = 40;
constexpr double kGraphLowestPressure = 970, kGraphHighestPressure = 1050;

// The almanac's factor for the refraction at a temperature and pressure,
// 0.28 P / (T + 273), written so that it is exactly 1 at the standard.
double DensityFactor(double temperature, double pressure)
{
    return (pressure / kStandardPressure) * ((kStandardTemperature + 273) / (temperature + 273));
}

Corrections Refuse(std::string message)
{
    Corrections c;
    c.status = Status::Refused;
    c.message = std::move(message);
    return c;
}

void Warn(Corrections& c, const std::string& message)
{
    c.status = Status::Unreliable;
    if (!c.message.empty()) c.message += ' ';
    c.message += message;
}

Line Applied(Tenths table, double exact)
{
    return {true, static_cast<double>(table) / 10, exact};
}

bool IsSun(Body b)
{
    return b == Body::Sun;
}

Column SunColumn(SunSeason season, Limb limb)
{
    if (season == SunSeason::OctoberMarch)
        return limb == Limb::Lower ? Column::SunLowerOctMar : Column::SunUpperOctMar;
    return limb == Limb::Lower ? Column::SunLowerAprSep : Column::SunUpperAprSep;
}

// The first reason a sight's entries cannot be worked, or an empty text.
std::string EntryProblem(const Sight& s)
{
    if (!std::isfinite(s.hs)) return "Hs is not a number.";
    if (s.hs > 90) return "Hs cannot be above 90°.";
    // No index correction or dip lifts an Hs below -1° to the horizon.
    if (s.hs < -1) return kBelowHorizon;
    if (!std::isfinite(s.indexError) || std::fabs(s.indexError) >= kMaxIndexError)
        return "The index error must be less than 60' on or off the arc.";
    if (!std::isfinite(s.heightOfEye)) return "The height of eye is not a number.";
    if (s.heightOfEye < 0) return "The height of eye cannot be below the sea.";
    if (s.heightOfEye > kMaxHeightOfEye) return "The dip is worked for heights of eye up to 100 m.";
    if (!std::isfinite(s.temperature) || s.temperature < -90 || s.temperature > 60)
        return "The temperature must be between -90 °C and +60 °C.";
    if (!std::isfinite(s.pressure) || s.pressure < 800 || s.pressure > 1100)
        return "The pressure must be between 800 and 1100 hPa.";
    if (IsSun(s.body) && (s.month < 1 || s.month > 12))
        return "The Sun's table needs the month of the sight (1 to 12).";
    if (s.body == Body::Moon &&
        !(s.moonHp >= kMoonLowestHp - kMoonHpSlack && s.moonHp <= kMoonHighestHp + kMoonHpSlack))
        return "The Moon's HP must be between 53.5' and 62.0'.";
    if ((s.body == Body::Venus || s.body == Body::Mars) &&
        !(s.planetHp > 0 && s.planetHp <= kMaxPlanetHp))
        return "Venus's and Mars's additional correction needs the planet's HP (above 0', at "
               "most 1').";
    return {};
}

}  // namespace

Corrections Correct(const Sight& s)
{
    if (std::string problem = EntryProblem(s); !problem.empty()) return Refuse(problem);

    Corrections c;
    c.status = Status::Ok;

    // The student's figures are whole tenths of a minute, so their sums are
    // exact; the exact ones are minutes in double.
    const Tenths hs = std::llround(s.hs * 600);
    const Tenths indexError = std::llround(s.indexError * 10);
    c.indexCorrection = Applied(-indexError, -s.indexError);
    const Tenths dip = DipFromTable(s.heightOfEye);
    c.dip = Applied(-dip, -Dip(s.heightOfEye));

    const Tenths ha = hs - indexError - dip;
    const double haExact = s.hs * 60 - s.indexError - Dip(s.heightOfEye);  // minutes
    if (ha < 0 || haExact < 0) return Refuse(kBelowHorizon);
    if (ha > 90 * 600 || haExact > 90 * 60) return Refuse("Ha cannot be above 90°.");
    c.ha = {static_cast<double>(ha) / 600, haExact / 60};
    const double haDegrees = haExact / 60;

    Tenths sum = ha;
    double sumExact = haExact;
    auto add = [&](Line& line, Tenths table, double exact) {
        line = Applied(table, exact);
        sum += table;
        sumExact += exact;
    };

    // Non-standard refraction by the almanac's rule, the standard refraction
    // times 1 - f, read at the student's Ha for the table's figure.
    const double f = DensityFactor(s.temperature, s.pressure);
    auto nonStandard = [f](double altitude) {
        if (f == 1) return 0.0;  // the standard itself: nothing to work
        return StandardRefraction(altitude) * (1 - f);
    };
    const double nonStandardExact = nonStandard(haDegrees);
    // The Sun's and the Moon's rigorous reduction (the exact column): the
    // centre's altitude from the limb's, refraction taken off, less Ha and
    // the line of temperature and pressure, is what their main (and the
    // Moon's HP) lines come to exactly.
    auto rigorous = [&](double hp, double sd) {
        const double limb = haDegrees - StandardRefraction(haDegrees) / 60 + nonStandardExact / 60;
        return (CentreAltitude(limb, hp, sd, s.limb) - haDegrees) * 60 - nonStandardExact;
    };

    switch (s.body) {
        case Body::Sun: {
            c.season = (s.month >= 4 && s.month <= 9) ? SunSeason::AprilSeptember
                                                      : SunSeason::OctoberMarch;
            const Column column = SunColumn(c.season, s.limb);
            const double seasonSd = c.season == SunSeason::AprilSeptember ? kSunSemiDiameterAprSep
                                                                          : kSunSemiDiameterOctMar;
            add(c.main, MainCorrectionFromTable(column, ha),
                rigorous(s.exactHp > 0 ? s.exactHp : kSunParallaxMinutes,
                         s.exactSd > 0 ? s.exactSd : seasonSd));
            break;
        }
        case Body::Moon: {
            const double hp = s.exactHp > 0 ? s.exactHp : s.moonHp;
            constexpr double kRadPerMinute = 3.14159265358979323846 / 10800;
            const double sd =
                s.exactSd > 0
                    ? s.exactSd
                    : std::asin(kMoonRadiusRatio * std::sin(hp * kRadPerMinute)) / kRadPerMinute;
            const double first = MoonFirstCorrection(haDegrees);
            add(c.main, MoonFirstCorrectionFromTable(ha), first);
            // The HP line: the rest of the rigorous correction.
            add(c.moonHp, MoonHpCorrectionFromTable(ha, s.moonHp, s.limb),
                rigorous(hp, sd) - first);
            if (s.moonHp < kMoonLowestHp || s.moonHp > kMoonHighestHp)
                Warn(c,
                     "The Moon's HP is outside the table's rows (54.0' to 61.5'): the nearest "
                     "row was read.");
            break;
        }
        case Body::Venus:
        case Body::Mars:
            add(c.main, MainCorrectionFromTable(Column::StarsPlanets, ha),
                MainCorrection(Column::StarsPlanets, haDegrees));
            add(c.additional, PlanetParallaxFromTable(s.planetHp, static_cast<double>(ha) / 600),
                PlanetParallax(s.planetHp, haDegrees));
            break;
        case Body::Star:
        case Body::Jupiter:
        case Body::Saturn:
            add(c.main, MainCorrectionFromTable(Column::StarsPlanets, ha),
                MainCorrection(Column::StarsPlanets, haDegrees));
            break;
    }

    add(c.temperaturePressure, RoundToTenths(nonStandard(static_cast<double>(ha) / 600)),
        nonStandardExact);

    c.ho = {static_cast<double>(sum) / 600, sumExact / 60};

    if (ha < kLowAltitude)
        Warn(c,
             "Below Ha 5° the refraction is uncertain: the almanac warns the result is less "
             "reliable.");
    if (s.temperature < kGraphLowestTemperature || s.temperature > kGraphHighestTemperature ||
        s.pressure < kGraphLowestPressure || s.pressure > kGraphHighestPressure)
        Warn(c,
             "The temperature or pressure is outside the almanac's graph (-20 °C to +40 °C, "
             "970 to 1050 hPa): its correction carries the almanac's rule beyond it.");
    return c;
}

}  // namespace tohlu::altitude
