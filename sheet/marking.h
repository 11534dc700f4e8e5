// SPDX-License-Identifier: GPL-3.0-or-later
// A student's own figures at the foot of a worksheet and of a sight's form,
// read and marked as the core marks them (slips/student_marks.h), and the
// slip that explains them.
#pragma once

#include <array>
#include <iterator>
#include <optional>

#include "slips/slips.h"
#include "slips/student_marks.h"

namespace tohlu::sheet {

using slips::ColumnName;
using slips::DifferenceCell;
using slips::DifferenceWords;
using slips::Figure;
using slips::FormFigure;
using slips::HandBackLine;
using slips::HowToWrite;
using slips::kFigures;
using slips::Mark;
using slips::MarkFigure;
using slips::MarkFormFigure;
using slips::ReadFigure;
using slips::Verdict;
using slips::VerdictText;

// The slip that explains a student's figures of a whole sight, found where
// one of the figures given differs (not where all are within the method's
// accuracy or the almanac's interpolation); none where none differs.
// The memo keeps the workings a class's students share.
slips::Finding FindStudentSlip(const slips::SightWorked& sight,
                               const std::array<std::optional<double>, std::size(kFigures)>& given,
                               const std::array<Mark, std::size(kFigures)>& marks,
                               slips::SlipMemo& memo);

}  // namespace tohlu::sheet
