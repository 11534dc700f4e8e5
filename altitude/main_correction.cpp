// SPDX-License-Identifier: GPL-3.0-or-later
#include "altitude/main_correction.h"

#include <algorithm>
#include <cmath>

#include "altitude/altitude.h"
#include "altitude/standard_refraction.h"

namespace tohlu::altitude {

namespace {

const double kPi = 4 * std::atan(1.0);

constexpr long long kCriticalTableFrom = 10 * 60;  // minutes of Ha
constexpr long long kColumnsBegin = 9 * 60 + 30;   // minutes of Ha
// The last minute the critical table is worked for. At 90°00' itself the
// Sun's lower limb October-March is 16.15', exactly the half tenth; the
// printed table carries its last value, 16.1', up to the zenith.
constexpr long long kLastMinute = 90 * 60 - 1;

// The correction at a whole minute of Ha, from the kept refraction there.
double CorrectionAtMinutes(Column column, long long minutes)
{
    return -StandardRefractionAtMinute(minutes) +
           SunSemiDiameterAndParallax(column, static_cast<double>(minutes) / 60);
}

}  // namespace

Tenths LowAltitudeValue(Column column, long long minutes)
{
    return RoundToTenths(-StandardRefractionAtMinute(minutes)) +
           RoundToTenths(SunSemiDiameterAndParallax(column, static_cast<double>(minutes) / 60));
}

double SunSemiDiameterAndParallax(Column column, double apparentAltitude)
{
    const double parallax = kSunParallaxMinutes * std::cos(apparentAltitude * kPi / 180);
    switch (column) {
        case Column::SunLowerOctMar:
            return kSunSemiDiameterOctMar + parallax;
        case Column::SunUpperOctMar:
            return -kSunSemiDiameterOctMar + parallax;
        case Column::SunLowerAprSep:
            return kSunSemiDiameterAprSep + parallax;
        case Column::SunUpperAprSep:
            return -kSunSemiDiameterAprSep + parallax;
        case Column::StarsPlanets:
            break;
    }
    return 0;
}

double MainCorrection(Column column, double apparentAltitude)
{
    return -StandardRefraction(apparentAltitude) +
           SunSemiDiameterAndParallax(column, apparentAltitude);
}

std::vector<long long> LowAltitudeArguments()
{
    std::vector<long long> arguments;
    for (long long m = 0; m < 90; m += 3) arguments.push_back(m);
    for (long long m = 90; m < 360; m += 5) arguments.push_back(m);
    for (long long m = 360; m <= 600; m += 10) arguments.push_back(m);
    return arguments;
}

Tenths MainCorrectionFromTable(Column column, long long apparentAltitudeTenths)
{
    if (apparentAltitudeTenths >= kCriticalTableFrom * 10) {
        // Each minute's rounded value, read for the minute at or above Ha:
        // what the critical table gives (see BuildCriticalTable).
        const long long minute = std::min((apparentAltitudeTenths + 9) / 10, kLastMinute);
        return RoundToTenths(CorrectionAtMinutes(column, minute));
    }
    // Interpolated between the two tabulated values about Ha.
    static const std::vector<long long> arguments = LowAltitudeArguments();
    std::size_t i = 0;
    while (i + 2 < arguments.size() && arguments[i + 1] * 10 <= apparentAltitudeTenths) ++i;
    const long long a0 = arguments[i] * 10;
    const long long a1 = arguments[i + 1] * 10;
    const Tenths v0 = LowAltitudeValue(column, arguments[i]);
    const Tenths v1 = LowAltitudeValue(column, arguments[i + 1]);
    const double fraction =
        static_cast<double>(apparentAltitudeTenths - a0) / static_cast<double>(a1 - a0);
    return std::llround(static_cast<double>(v0) + static_cast<double>(v1 - v0) * fraction);
}

std::vector<CriticalRow> MainCorrectionTable(Column column)
{
    return BuildCriticalTable([column](long long m) { return CorrectionAtMinutes(column, m); },
                              kColumnsBegin, kLastMinute);
}

}  // namespace tohlu::altitude
