// SPDX-License-Identifier: GPL-3.0-or-later
// The fifteen-line worksheet of a reduced sight.
#pragma once

#include "reduction/entries.h"
#include "reduction/record.h"
#include "surface/print_surface.h"

namespace tohlu {

// Prints the worksheet from the record (and from the declination and
// latitude entries) on the surface in Courier New, from 2260 twips down.
// Writes NumLen and nothing else of the record.
void Display211(Record& r, const Entries& e, PrintSurface& surface);

}  // namespace tohlu
