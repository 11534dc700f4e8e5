// SPDX-License-Identifier: GPL-3.0-or-later
// The road of one sight as the reduce command of the window takes it.
#pragma once

#include <optional>
#include <string>

#include "reduction/entries.h"
#include "reduction/record.h"
#include "surface/print_surface.h"

namespace tohlu {

// Reads the entries into the record, reduces the sight and, unless the
// reduction stopped (Abort -1), prints the worksheet on the surface. Returns
// the message of a stopped reduction, which the caller shows. The record is
// used as it stands: a sight that must not depend on the one before starts
// from a record made by Initialize.
std::optional<std::string> WorkSight(Record& r, const Entries& e, PrintSurface& surface);

// The same road without the printing: the record as WorkSight leaves it but
// for NumLen, and the surface cleared.
std::optional<std::string> ReduceSight(Record& r, const Entries& e, PrintSurface& surface);

}  // namespace tohlu
