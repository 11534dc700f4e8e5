// SPDX-License-Identifier: GPL-3.0-or-later
// What the tool prints of a reduced sight besides its worksheet.
#pragma once

#include <string>

#include "reduction/record.h"

namespace tohlu::sheet {

// "record:", then every field of the record as "name value", one a line.
void AppendRecord(const Record& r, std::string& text);

// The results of a reduced sight as its worksheet prints them.
struct Summary {
    std::string hc;         // "18°30'"
    std::string zn;         // "089.1"
    std::string intercept;  // whole miles, "5"
    std::string direction;  // "T", "A", or empty when Ho equals Hc
};

// Read from the record the reduction left, without printing the worksheet.
Summary SummaryOf(const Record& r);

}  // namespace tohlu::sheet
