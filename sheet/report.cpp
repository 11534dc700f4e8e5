// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/report.h"

#include <cstdio>
#include <type_traits>

namespace tohlu::sheet {

namespace {

// Line n (from 0) of a text whose lines each end in "\n".
std::string_view LineOf(std::string_view text, int n)
{
    for (; n > 0; --n) {
        const std::size_t lf = text.find('\n');
        if (lf == std::string_view::npos) return {};
        text.remove_prefix(lf + 1);
    }
    return text.substr(0, text.find('\n'));
}

std::string_view AfterBlanks(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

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

std::optional<Summary> SummaryOf(std::string_view worksheet)
{
    // Line 11 "Hc    18°30'--->", line 14 "a         5 miles A (Hc greater)...",
    // line 15 "...Zn 089.1° <---".
    const std::string_view hcLine = LineOf(worksheet, 10);
    const std::string_view interceptLine = LineOf(worksheet, 13);
    const std::string_view znLine = LineOf(worksheet, 14);
    if (!StartsWith(hcLine, "Hc") || !StartsWith(interceptLine, "a")) return std::nullopt;

    Summary s;
    const std::string_view hc = AfterBlanks(hcLine.substr(2));
    const std::size_t minuteSign = hc.find('\'');
    if (minuteSign == std::string_view::npos) return std::nullopt;
    s.hc = hc.substr(0, minuteSign + 1);

    const std::string_view intercept = AfterBlanks(interceptLine.substr(1));
    constexpr std::string_view kMiles = " miles ";
    const std::size_t miles = intercept.find(kMiles);
    if (miles == std::string_view::npos) return std::nullopt;
    s.intercept = intercept.substr(0, miles);
    const std::string_view direction = intercept.substr(miles + kMiles.size(), 1);
    if (direction == "T" || direction == "A") s.direction = direction;

    constexpr std::string_view kZn = "Zn ";
    const std::size_t zn = znLine.find(kZn);
    if (zn == std::string_view::npos) return std::nullopt;
    const std::string_view azimuth = znLine.substr(zn + kZn.size());
    const std::size_t degreeSign = azimuth.find("\u00b0");
    if (degreeSign == std::string_view::npos) return std::nullopt;
    s.zn = azimuth.substr(0, degreeSign);
    return s;
}

}  // namespace tohlu::sheet
