// SPDX-License-Identifier: GPL-3.0-or-later
#include "reduction/conversion.h"

#include <cmath>

#include "reduction/field_value.h"

namespace tohlu {

namespace {

// Entry texts longer than their fields allow could push the degrees past 16
// bits; converting such a double would be undefined, so it saturates.
int16_t SaturatedInt16(double v)
{
    if (!(v >= INT16_MIN)) return INT16_MIN;  // NaN too
    if (v > INT16_MAX) return INT16_MAX;
    return static_cast<int16_t>(v);
}

}  // namespace

EntryValues ReadEntryValues(const Entries& e)
{
    return {FieldValue(e.txtGHADeg), FieldValue(e.txtGHAMin), FieldValue(e.txtDecDeg),
            FieldValue(e.txtDecMin), FieldValue(e.txtHoDeg),  FieldValue(e.txtHoMin),
            FieldValue(e.txtLDeg),   FieldValue(e.txtLMin),   FieldValue(e.txtLoDeg),
            FieldValue(e.txtLoMin)};
}

double EntryValues::*ValueOf(std::string Entries::*text)
{
    static const struct {
        std::string Entries::*text;
        double EntryValues::*value;
    } kValues[] = {
        {&Entries::txtGHADeg, &EntryValues::GHADeg}, {&Entries::txtGHAMin, &EntryValues::GHAMin},
        {&Entries::txtDecDeg, &EntryValues::DecDeg}, {&Entries::txtDecMin, &EntryValues::DecMin},
        {&Entries::txtHoDeg, &EntryValues::HoDeg},   {&Entries::txtHoMin, &EntryValues::HoMin},
        {&Entries::txtLDeg, &EntryValues::LDeg},     {&Entries::txtLMin, &EntryValues::LMin},
        {&Entries::txtLoDeg, &EntryValues::LoDeg},   {&Entries::txtLoMin, &EntryValues::LoMin}};
    for (const auto& v : kValues)
        if (v.text == text) return v.value;
    return nullptr;
}

void DecimalDegrees(Record& r, const Entries& e)
{
    DecimalDegrees(r, e, ReadEntryValues(e));
}

void DecimalDegrees(Record& r, const Entries& e, const EntryValues& v)
{
    r.GHA = v.GHADeg + v.GHAMin / 60;

    r.DecAbs = v.DecDeg + v.DecMin / 60;
    r.Dec = r.DecAbs;
    if (e.cboDec == "S ") r.Dec = -r.DecAbs;

    r.Ho = v.HoDeg + v.HoMin / 60;
    r.HoTotalMin = r.Ho * 60;
    // The one value truncated toward zero: -0.2 degrees keeps 0 degrees and
    // negative minutes. Typed or pasted texts of at most five characters
    // keep the degrees far inside 16 bits.
    r.HoDeg = SaturatedInt16(std::trunc(r.HoTotalMin / 60));
    r.HoMin = r.HoTotalMin - 60 * r.HoDeg;
    // Minutes that show as 60.0 to the tenth carry into the degrees; negative
    // minutes never carry.
    const double tenths = std::floor(r.HoMin * 10 + 0.5) / 10;
    if (tenths == 60) {
        r.HoMin = 0;
        r.HoDeg = SaturatedInt16(r.HoDeg + 1.0);
    }

    r.L = v.LDeg + std::floor(v.LMin + 0.5) / 60;
    r.L = std::floor(r.L * 100000 + 0.5) / 100000;
    if (e.cboL == "S ") r.L = -r.L;

    r.Lo = v.LoDeg + v.LoMin / 60;
    if (e.cboLo == "E ") r.Lo = -r.Lo;
}

}  // namespace tohlu
