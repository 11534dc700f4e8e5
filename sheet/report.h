// SPDX-License-Identifier: GPL-3.0-or-later
// What the tool prints of a reduced sight besides its worksheet.
#pragma once

#include <string>

#include "reduction/record.h"

namespace tohlu::sheet {

// "record:", then every field of the record as "name value", one a line.
void AppendRecord(const Record& r, std::string& text);

}  // namespace tohlu::sheet
