// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reduction/entries.h"
#include "reduction/record.h"

namespace tohlu {

// Writes the inputs of the record from the entries: GHA, the signed
// declination, the observed altitude with its degrees-and-minutes pair, the
// signed latitude to the whole minute and the signed longitude. Makes no
// range test of its own.
void DecimalDegrees(Record& r, const Entries& e);

}  // namespace tohlu
