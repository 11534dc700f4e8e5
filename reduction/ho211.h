// SPDX-License-Identifier: GPL-3.0-or-later
// Reduction of one sight by the Tohlu method.
#pragma once

#include <optional>
#include <string>

#include "reduction/entries.h"
#include "reduction/record.h"
#include "surface/print_surface.h"

namespace tohlu {

// Clears the print surface, sets Abort to 0 and works the sight from the
// inputs that DecimalDegrees left in the record (and from the declination
// entries, which it reads itself). When a check fails, or a value falls
// outside the range of the tables, it sets Abort to -1 and returns the
// message the window must show; otherwise it returns nothing.
std::optional<std::string> HO211(Record& r, const Entries& e, PrintSurface& surface);

}  // namespace tohlu
