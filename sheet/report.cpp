// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/report.h"

#include <cstdio>
#include <type_traits>

namespace tohlu::sheet {

void AppendRecord(const Record& r, std::string& text)
{
    text += "record:\n";
    char line[96];
    VisitFields(r, [&](const char* name, const auto& field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, double>)
            std::snprintf(line, sizeof line, "%s %.17g\n", name, field);
        else
            std::snprintf(line, sizeof line, "%s %d\n", name, static_cast<int>(field));
        text += line;
    });
}

}  // namespace tohlu::sheet
