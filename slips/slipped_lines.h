// SPDX-License-Identifier: GPL-3.0-or-later
// A sight's line of position as each known slip makes it: what a student
// plots who made the slip, to find the slip from the fix alone.
#pragma once

#include <vector>

#include "slips/slips.h"

namespace tohlu::slips {

// The line's figures of a working under one slip, as the worksheet's foot
// gives them: Zn in degrees to the tenth, the intercept in whole miles and
// its direction ('T', 'A', or 0 where Ho equals Hc).
struct SlippedLine {
    SlipMade made;
    double zn = 0;
    double intercept = 0;
    char direction = 0;
};

// Each known slip of the sight alone, worked once: only those that move the
// line from the right working's (a slip of the form's figures that leaves
// Hc, Zn and the intercept as they were plots the same line). Empty where
// the sight itself cannot be reduced.
std::vector<SlippedLine> SlippedLines(const SightWorked& sight, SlipMemo& memo);

}  // namespace tohlu::slips
