// SPDX-License-Identifier: GPL-3.0-or-later
// The slip a student's fix shows where the student's figures of its sights
// show none: the group's lines crossed again with one sight's line as a
// known slip makes it, sight by sight and slip by slip.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "plot/plot.h"
#include "slips/slipped_lines.h"

namespace tohlu::sheet {

// How near a slipped fix must lie to the student's to be the one plotted.
// The student crosses the slipped lines from the same whole miles and
// tenths of a degree the slipped working gives, so the two fixes differ by
// the writing of the student's position alone: 0.05' of latitude and of
// longitude, 0.07 mile at most. Half a mile (the bound of a fix that
// agrees) would leave slips whose fixes lie a few tenths apart (an index
// correction beside another star's SHA) both unnamed, and a random error
// falls near one of a star's fifty-odd SHAs the more often.
inline constexpr double kFixSlipMiles = 0.075;

struct FixSlip {
    std::size_t sight = 0;  // its index in the group
    slips::SlipMade made;
};

// The one sight and slip whose fix lies within kFixSlipMiles of the
// student's; none where no slipped fix does, or where another sight or
// another slip's does as well. slipped holds each sight's slipped lines
// (none for a sight not to be tried).
std::optional<FixSlip> FindFixSlip(std::span<const plot::Sight> sights,
                                   std::span<const std::vector<slips::SlippedLine>> slipped,
                                   plot::Position student);

}  // namespace tohlu::sheet
