// SPDX-License-Identifier: GPL-3.0-or-later
// The one body of working state of a sight: inputs after conversion, every
// table value and angle of the method, the results and a few scratch values.
// Field names are the navigator's symbols; their order is the window's.
#pragma once

#include <cstdint>

namespace tohlu {

struct Record {
    double L = 0;          // DR latitude, signed (north +), whole minutes
    double ZN = 0;         // true azimuth Zn, to 0.1 degree
    double LHA = 0;        // local hour angle, 0 <= LHA < 360
    double Dec = 0;        // declination as entered, signed (north +)
    double GHA = 0;        // Greenwich hour angle as entered
    double DecAbs = 0;     // scratch of the entry conversion
    double Ho = 0;         // observed altitude, degrees
    double Hc = 0;         // computed altitude, degrees
    double Intercept = 0;  // intercept in miles, whole, never negative
    int16_t NumLen = 0;    // printed length of the last table value placed
    double Pi = 0;
    double z = 0;  // zenith distance
    int16_t HcDeg = 0;
    double HcMin = 0;
    double DecMin = 0;  // declination minutes to the whole minute, no carry
    int16_t HoDeg = 0;
    double HoMin = 0;
    double At = 0;
    double Bp = 0;
    double CD = 0;
    double CL = 0;
    double AX = 0;
    double BLHc = 0;
    double S = 0;
    double BX = 0;
    double BLD = 0;
    double Bz = 0;
    double CHc = 0;
    double CSum = 0;
    double AS = 0;
    double AZ = 0;
    double HoTotalMin = 0;  // scratch of the entry conversion
    double Lo = 0;          // DR longitude, signed (west +)
    double tRaw = 0;        // meridian angle before rounding
    int16_t tDeg = 0;
    double tMin = 0;
    double t = 0;  // meridian angle, 0 to 180, whole minutes
    double D = 0;  // declination used by the reduction, whole minutes
    int16_t zDeg = 0;
    double zMin = 0;
    int16_t Abort = 0;  // 0: ran to its end; -1: stopped
    double CosVal = 0;  // the cosine of the last reverse lookup
    double p = 0;       // polar distance 90 - D
    int16_t pDeg = 0;
    double pMin = 0;
    double X = 0;
    int16_t XDeg = 0;
    double XMin = 0;
    double SAng = 0;
    int16_t SDeg = 0;
    double SMin = 0;
    double LD = 0;  // L~D
    int16_t LDDeg = 0;
    double LDMin = 0;
    double LHc = 0;  // L~Hc
    int16_t LHcDeg = 0;
    double LHcMin = 0;
    double Z = 0;  // azimuth angle, unrounded
    int16_t ZDeg = 0;
    double ZMin = 0;
};

// Calls visit(name, field) for every field of the record, in the record's
// order; field is a double& or an int16_t&.
template <class R, class Visit>
void VisitFields(R& r, Visit&& visit)
{
    // clang-format off
#define TOHLU_FIELD(name) visit(#name, r.name)
    TOHLU_FIELD(L); TOHLU_FIELD(ZN); TOHLU_FIELD(LHA); TOHLU_FIELD(Dec);
    TOHLU_FIELD(GHA); TOHLU_FIELD(DecAbs); TOHLU_FIELD(Ho); TOHLU_FIELD(Hc);
    TOHLU_FIELD(Intercept); TOHLU_FIELD(NumLen); TOHLU_FIELD(Pi); TOHLU_FIELD(z);
    TOHLU_FIELD(HcDeg); TOHLU_FIELD(HcMin); TOHLU_FIELD(DecMin); TOHLU_FIELD(HoDeg);
    TOHLU_FIELD(HoMin); TOHLU_FIELD(At); TOHLU_FIELD(Bp); TOHLU_FIELD(CD);
    TOHLU_FIELD(CL); TOHLU_FIELD(AX); TOHLU_FIELD(BLHc); TOHLU_FIELD(S);
    TOHLU_FIELD(BX); TOHLU_FIELD(BLD); TOHLU_FIELD(Bz); TOHLU_FIELD(CHc);
    TOHLU_FIELD(CSum); TOHLU_FIELD(AS); TOHLU_FIELD(AZ); TOHLU_FIELD(HoTotalMin);
    TOHLU_FIELD(Lo); TOHLU_FIELD(tRaw); TOHLU_FIELD(tDeg); TOHLU_FIELD(tMin);
    TOHLU_FIELD(t); TOHLU_FIELD(D); TOHLU_FIELD(zDeg); TOHLU_FIELD(zMin);
    TOHLU_FIELD(Abort); TOHLU_FIELD(CosVal); TOHLU_FIELD(p); TOHLU_FIELD(pDeg);
    TOHLU_FIELD(pMin); TOHLU_FIELD(X); TOHLU_FIELD(XDeg); TOHLU_FIELD(XMin);
    TOHLU_FIELD(SAng); TOHLU_FIELD(SDeg); TOHLU_FIELD(SMin); TOHLU_FIELD(LD);
    TOHLU_FIELD(LDDeg); TOHLU_FIELD(LDMin); TOHLU_FIELD(LHc); TOHLU_FIELD(LHcDeg);
    TOHLU_FIELD(LHcMin); TOHLU_FIELD(Z); TOHLU_FIELD(ZDeg); TOHLU_FIELD(ZMin);
#undef TOHLU_FIELD
    // clang-format on
}

// Sets Pi as the window does when it is created: four times the arc tangent of 1.
void Initialize(Record& r);

}  // namespace tohlu
