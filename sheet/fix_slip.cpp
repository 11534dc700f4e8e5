// SPDX-License-Identifier: GPL-3.0-or-later
// FindFixSlip
//
// Given:
//    sights    the group's sights, as the fix crosses them
//    slipped   each sight's lines under the known slips
//    student   the student's fix
//
// Returned:
//    the sight and slip whose fix is the student's, or none
//
// Notes:
// 1) A slipped line too long to be a line of position gives no fix, as the
//    method's own would not: it is passed over.
// 2) Two variants of one slip on one sight that both fit (the hour off by
//    one or two) name the slip still, by the nearer's words.
#include "sheet/fix_slip.h"

#include "worksheet/method_accuracy.h"

namespace tohlu::sheet {

std::optional<FixSlip> FindFixSlip(std::span<const plot::Sight> sights,
                                   std::span<const std::vector<slips::SlippedLine>> slipped,
                                   plot::Position student)
{
    std::vector<plot::Sight> crossed(sights.begin(), sights.end());
    std::optional<FixSlip> found;
    double foundMiles = 0;
    for (std::size_t i = 0; i < crossed.size() && i < slipped.size(); ++i) {
        if (crossed[i].timeOnly) continue;
        const plot::Sight right = crossed[i];
        for (const slips::SlippedLine& line : slipped[i]) {
            if (line.intercept > accuracy::kLongInterceptMiles) continue;
            crossed[i].zn = line.zn;
            crossed[i].intercept = line.intercept;
            crossed[i].direction = line.direction;
            crossed[i].notALine = false;
            const plot::Fix fix = plot::FixOf(crossed);
            if (plot::Refused(fix.status)) continue;
            const double miles = plot::MilesBetween(student, fix.position);
            if (miles > kFixSlipMiles) continue;
            if (found && (found->sight != i || found->made.slip != line.made.slip)) return {};
            if (!found || miles < foundMiles) {
                found = FixSlip{i, line.made};
                foundMiles = miles;
            }
        }
        crossed[i] = right;
    }
    return found;
}

}  // namespace tohlu::sheet
