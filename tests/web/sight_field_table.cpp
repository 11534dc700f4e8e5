// SPDX-License-Identifier: GPL-3.0-or-later
// The sight window's table of its fields as this build's core has it, one
// field a line: control, name, tooltip and length, tab-separated; then the
// sight form's lists and the student's, one a line: control, name and items,
// tab-separated. The
// page's checks compare the page's fields and lists with it.
#include <cstdio>

#include "worksheet/sight_field_rules.h"

int main()
{
    for (const tohlu::SightFieldRule& rule : tohlu::SightFieldTable())
        if (std::printf("%s\t%s\t%s\t%d\n", rule.field, rule.name, rule.tooltip, rule.maxLength) <
            0)
            return 1;
    for (const tohlu::SightListRule& list : tohlu::SightListTable()) {
        if (std::printf("%s\t%s", list.list, list.name) < 0) return 1;
        for (const char* item : list.items)
            if (std::printf("\t%s", item) < 0) return 1;
        if (std::printf("\n") < 0) return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
