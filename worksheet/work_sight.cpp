// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/work_sight.h"

#include "reduction/conversion.h"
#include "reduction/ho211.h"
#include "worksheet/display211.h"

namespace tohlu {

SightResult ReduceSight(Record& r, const Entries& e, PrintSurface& surface)
{
    DecimalDegrees(r, e);
    SightResult result;
    result.message = HO211(r, e, surface);
    if (result.Stopped()) return result;
    SightFigures& f = result.figures;
    f.hc = HcText(r);
    f.zn = ZnText(r);
    f.intercept = InterceptText(r);
    if (const char direction = Direction(r)) f.direction.assign(1, direction);
    return result;
}

SightResult WorkSight(Record& r, const Entries& e, PrintSurface& surface)
{
    SightResult result = ReduceSight(r, e, surface);
    // The record keeps the length the sheet measured last, as it always has.
    if (!result.Stopped()) r.NumLen = Display211(r, e, surface);
    return result;
}

}  // namespace tohlu
