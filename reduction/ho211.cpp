// SPDX-License-Identifier: GPL-3.0-or-later
#include "reduction/ho211.h"

#include <cmath>
#include <cstdint>

#include "reduction/field_value.h"
#include "reduction/tables.h"

namespace tohlu {

namespace {

constexpr const char* kMeridianAngleMessage = "Meridian angle t must be at least 1'.";
constexpr const char* kDeclinationMessage = "Dec must be at least 1'.";
constexpr const char* kLatitudeMessage = "Latitude must be at least 1'.";

// No hour angle of a real sight comes near a thousand turns, and whole turns
// are taken off one at a time: for the largest doubles that would never end.
constexpr double kMaxHourAngle = 360.0 * 1000;

std::optional<std::string> Stop(Record& r, std::string message)
{
    r.Abort = -1;
    return message;
}

// A value the tables cannot give or take: stop, naming it, rather than let
// NaN, infinity or a wrapped integer reach the worksheet.
std::optional<std::string> OutOfRange(Record& r, const char* name)
{
    return Stop(r, std::string(name) + " is out of the range of the tables.");
}

bool StorePair(const std::optional<AnglePair>& pair, int16_t& degrees, double& minutes)
{
    if (!pair) return false;
    degrees = pair->degrees;
    minutes = pair->minutes;
    return true;
}

// Reads an angle back to the whole minute, as the navigator writes it: the
// pair goes into degrees and minutes, and the angle becomes what the pair
// re-forms. False when the angle could not be split.
bool ReadBack(const std::optional<AnglePair>& pair, int16_t& degrees, double& minutes,
              double& angle)
{
    if (!StorePair(pair, degrees, minutes)) return false;
    angle = Reform({degrees, minutes});
    return true;
}

// Whole degrees in minutes, formed as a 16-bit integer; none when the
// product does not fit 16 bits.
std::optional<int16_t> DegreesTimes60(int16_t degrees)
{
    const int minutes = degrees * 60;
    if (minutes < INT16_MIN || minutes > INT16_MAX) return std::nullopt;
    return static_cast<int16_t>(minutes);
}

}  // namespace

std::optional<std::string> HO211(Record& r, const Entries& e, PrintSurface& surface)
{
    surface.Clear();
    r.Abort = 0;

    // Local hour angle, brought into one turn.
    double lha = r.GHA - r.Lo;
    if (!(std::fabs(lha) <= kMaxHourAngle)) return OutOfRange(r, "LHA");
    while (lha >= 360) lha = lha - 360;
    if (lha < 0) lha = lha + 360;
    r.LHA = lha;

    // Meridian angle t, to the whole minute.
    r.tRaw = r.LHA <= 180 ? r.LHA : 360 - r.LHA;
    if (!ReadBack(NudgedSplit(r.tRaw, Carry::Yes), r.tDeg, r.tMin, r.t))
        return OutOfRange(r, "tRaw");
    if (r.t == 0) return Stop(r, kMeridianAngleMessage);
    const std::optional<double> at = AValue(r.t, r.Pi);
    if (!at) return OutOfRange(r, "At");
    r.At = TableRoundAB(*at, r.t);

    // Declination to the whole minute, read from its entries; minutes of 60
    // are not carried.
    r.DecMin = PlainMinutes(FieldValue(e.txtDecMin));
    const double declination = FieldValue(e.txtDecDeg) + r.DecMin / 60;
    if (!std::isfinite(declination)) return OutOfRange(r, "D");
    r.D = e.cboDec == "S " ? -declination : declination;
    if (r.D == 0) return Stop(r, kDeclinationMessage);

    // Polar distance from the north pole, split but kept unrounded.
    r.p = 90 - r.D;
    if (!StorePair(PlainSplit(r.p, Carry::No), r.pDeg, r.pMin)) return OutOfRange(r, "p");
    r.Bp = TableRoundAB(BValue(r.p, r.Pi), r.p);
    const std::optional<double> cd = CValue(r.D, r.Pi);
    if (!cd) return OutOfRange(r, "CD");
    r.CD = TableRoundC(*cd, std::fabs(r.D));

    if (r.L == 0) return Stop(r, kLatitudeMessage);
    // The latitude is tested with its sign: a southern one is never "small".
    const std::optional<double> cl = CValue(r.L, r.Pi);
    if (!cl) return OutOfRange(r, "CL");
    r.CL = TableRoundC(*cl, r.L);

    // Altitude: A(X) = A(t) + C(D) + C(L), then B(z) = B(X) + B(L~D).
    r.AX = (r.CD + r.At) + r.CL;
    const std::optional<double> x = AngleFromA(r.AX, r.Pi, r.CosVal);
    if (!x) return OutOfRange(r, "AX");
    r.X = *x;
    if (!ReadBack(NudgedSplit(r.X, Carry::Yes), r.XDeg, r.XMin, r.X)) return OutOfRange(r, "X");
    r.BX = WholeRound(BValue(r.X, r.Pi));

    r.LD = std::fabs(r.L - r.D);
    if (!ReadBack(PlainSplit(r.LD, Carry::Yes), r.LDDeg, r.LDMin, r.LD)) return OutOfRange(r, "LD");
    r.BLD = TableRoundAB(BValue(r.LD, r.Pi), r.LD);

    r.Bz = r.BLD + r.BX;
    const std::optional<double> z = AngleFromB(r.Bz, r.Pi, r.CosVal);
    if (!z) return OutOfRange(r, "Bz");
    r.z = *z;
    if (!ReadBack(NudgedSplit(r.z, Carry::Yes), r.zDeg, r.zMin, r.z)) return OutOfRange(r, "z");
    r.Hc = 90 - r.z;

    // Azimuth: B(S) = B(p) - B(L~Hc), then A(Z) = A(S) - (C(Hc) + C(L)).
    r.LHc = std::fabs(r.L - r.Hc);
    if (!ReadBack(PlainSplit(r.LHc, Carry::Yes), r.LHcDeg, r.LHcMin, r.LHc))
        return OutOfRange(r, "LHc");
    r.BLHc = WholeRound(BValue(r.LHc, r.Pi));

    r.S = r.Bp - r.BLHc;
    const std::optional<double> sAng = AngleFromB(r.S, r.Pi, r.CosVal);
    if (!sAng) return OutOfRange(r, "S");
    r.SAng = *sAng;
    if (!ReadBack(NudgedSplit(r.SAng, Carry::Yes), r.SDeg, r.SMin, r.SAng))
        return OutOfRange(r, "SAng");
    const std::optional<double> as = AValue(r.SAng, r.Pi);
    if (!as) return OutOfRange(r, "AS");
    r.AS = WholeRound(*as);

    if (!ReadBack(PlainSplit(r.Hc, Carry::Yes), r.HcDeg, r.HcMin, r.Hc)) return OutOfRange(r, "Hc");
    const std::optional<double> cHc = CValue(r.Hc, r.Pi);
    if (!cHc) return OutOfRange(r, "CHc");
    r.CHc = TableRoundC(*cHc, r.Hc);
    r.CSum = r.CHc + r.CL;

    r.AZ = r.AS - r.CSum;
    const std::optional<double> azimuth = AngleFromA(r.AZ, r.Pi, r.CosVal);
    if (!azimuth) return OutOfRange(r, "AZ");
    r.Z = *azimuth;
    // Z keeps its unrounded angle; Zn is formed from it, not from the pair.
    if (!StorePair(NudgedSplit(r.Z, Carry::Yes), r.ZDeg, r.ZMin)) return OutOfRange(r, "Z");
    // Z is counted from north toward the body: east of the meridian Zn = Z.
    r.ZN = r.LHA > 180 ? r.Z : 360 - r.Z;
    r.ZN = OneDecimalRound(r.ZN);

    // Intercept in whole miles between Hc and Ho, both to the whole minute.
    if (!std::isfinite(r.HoMin)) return OutOfRange(r, "HoMin");
    r.HoMin = PlainMinutes(r.HoMin);
    const std::optional<int16_t> hcMinutes = DegreesTimes60(r.HcDeg);
    if (!hcMinutes) return OutOfRange(r, "HcDeg");
    // The degrees field holds two digits: only minutes such as 99999, carried
    // into the degrees, take HoDeg this far, so the message names Ho as typed.
    const std::optional<int16_t> hoMinutes = DegreesTimes60(r.HoDeg);
    if (!hoMinutes) return OutOfRange(r, "Ho");
    r.Intercept = WholeRound(std::fabs((*hcMinutes + r.HcMin) - *hoMinutes - r.HoMin));
    return std::nullopt;
}

}  // namespace tohlu
