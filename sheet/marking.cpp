// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/marking.h"

namespace tohlu::sheet {

slips::Finding FindStudentSlip(const slips::SightWorked& sight,
                               const std::array<std::optional<double>, std::size(kFigures)>& given,
                               const std::array<Mark, std::size(kFigures)>& marks,
                               slips::SlipMemo& memo)
{
    for (std::size_t i = 0; i < given.size(); ++i)
        if (given[i] && marks[i].verdict == Verdict::Differs)
            return slips::FindSlip(sight, given, memo);
    return {};
}

}  // namespace tohlu::sheet
