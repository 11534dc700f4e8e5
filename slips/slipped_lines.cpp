// SPDX-License-Identifier: GPL-3.0-or-later
// SlippedLines
//
// Given:
//    sight    the form as written, its right working and the entries
//    memo     the workings a class's students share
//
// Returned:
//    the line of position under each slip alone that moves it
//
// Notes:
// 1) Each slip is worked through the layers of the form as the finder of
//    a student's figures works it (SlippedWork), so a slip's line is the
//    one its figures give.
#include "slips/slipped_lines.h"

#include <span>

#include "slips/slipped_work.h"

namespace tohlu::slips {

namespace {

char DirectionOf(int direction)
{
    return direction > 0 ? 'T' : direction < 0 ? 'A' : 0;
}

}  // namespace

std::vector<SlippedLine> SlippedLines(const SightWorked& sight, SlipMemo& memo)
{
    SlippedWork work(sight, memo.For(sight.form));
    std::vector<SlippedLine> lines;
    const std::optional<AlmanacWorked> almanac = work.Almanac({});
    if (!almanac) return lines;
    const std::optional<WorkedFigures> right = work.Reduce(*almanac, almanac->sight->ho, {});
    if (!right) return lines;
    for (const Choice& c : work.Choices()) {
        const Choice slips[] = {c};
        const std::optional<AlmanacWorked> a = work.Almanac(slips);
        if (!a) continue;
        const std::optional<almanac::Tenths> ho = work.Ho(*a, slips);
        if (!ho) continue;
        const std::optional<WorkedFigures> f = work.Reduce(*a, *ho, slips);
        if (!f || (f->zn == right->zn && f->intercept == right->intercept &&
                   f->direction == right->direction))
            continue;
        lines.push_back({{c.slip, c.variant, work.Words(c, *f)},
                         f->zn / 10.0,
                         f->intercept,
                         DirectionOf(f->direction)});
    }
    return lines;
}

}  // namespace tohlu::slips
