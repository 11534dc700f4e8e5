// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/work_sight.h"

#include "reduction/conversion.h"
#include "reduction/ho211.h"
#include "worksheet/display211.h"

namespace tohlu {

std::optional<std::string> ReduceSight(Record& r, const Entries& e, PrintSurface& surface)
{
    DecimalDegrees(r, e);
    return HO211(r, e, surface);
}

std::optional<std::string> WorkSight(Record& r, const Entries& e, PrintSurface& surface)
{
    std::optional<std::string> message = ReduceSight(r, e, surface);
    if (r.Abort != -1) Display211(r, e, surface);
    return message;
}

}  // namespace tohlu
