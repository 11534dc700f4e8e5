// SPDX-License-Identifier: GPL-3.0-or-later
// The sight window's table of its fields as this build's core has it, one
// field a line (the page's, not the student's figures): control, name, tooltip and length,
// tab-separated. The page's checks compare the page's fields with it.
#include <cstdio>

#include "worksheet/sight_field_rules.h"

int main()
{
    for (const tohlu::SightFieldRule& rule : tohlu::SightFieldTable())
        if (!tohlu::SightFieldIsStudents(rule) &&
            std::printf("%s\t%s\t%s\t%d\n", rule.field, rule.name, rule.tooltip, rule.maxLength) <
                0)
            return 1;
    return std::fflush(stdout) == 0 ? 0 : 1;
}
