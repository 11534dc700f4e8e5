// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/work_sight.h"

#include "reduction/conversion.h"
#include "reduction/ho211.h"
#include "worksheet/display211.h"

namespace tohlu {

SightFigures::SightFigures(const Record& r)
    : hcDeg_(r.HcDeg), hcMin_(r.HcMin), zn_(r.ZN), intercept_(r.Intercept), ho_(r.Ho), hc_(r.Hc)
{
}

std::string SightFigures::Hc() const
{
    return HcText(hcDeg_, hcMin_);
}

std::string SightFigures::Zn() const
{
    return ZnText(zn_);
}

std::string SightFigures::Intercept() const
{
    return InterceptText(intercept_);
}

std::string SightFigures::Direction() const
{
    const char direction = tohlu::Direction(ho_, hc_);
    return direction ? std::string(1, direction) : std::string();
}

std::size_t SightFigures::CellsTo(char* const out) const
{
    char* at = out;
    at += HcTo(at, hcDeg_, hcMin_);
    *at++ = ',';
    at += ZnTo(at, zn_);
    *at++ = ',';
    at += InterceptTo(at, intercept_);
    *at++ = ',';
    if (const char direction = tohlu::Direction(ho_, hc_)) *at++ = direction;
    return static_cast<std::size_t>(at - out);
}

SightResult ReduceSight(Record& r, const Entries& e, PrintSurface& surface)
{
    return ReduceSight(r, e, ReadEntryValues(e), surface);
}

SightResult WorkSight(Record& r, const Entries& e, PrintSurface& surface)
{
    return WorkSight(r, e, ReadEntryValues(e), surface);
}

SightResult ReduceSight(Record& r, const Entries& e, const EntryValues& values,
                        PrintSurface& surface)
{
    DecimalDegrees(r, e, values);
    SightResult result;
    result.message = HO211(r, e, surface);
    if (result.Stopped()) return result;
    result.figures = SightFigures(r);
    result.warnings = SightWarnings(r);
    return result;
}

SightResult WorkSight(Record& r, const Entries& e, const EntryValues& values, PrintSurface& surface)
{
    SightResult result = ReduceSight(r, e, values, surface);
    // The record keeps the length the sheet measured last, as it always has.
    if (!result.Stopped()) r.NumLen = Display211(r, e, surface);
    return result;
}

}  // namespace tohlu
