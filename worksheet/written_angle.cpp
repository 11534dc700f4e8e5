// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/written_angle.h"

#include <charconv>
#include <system_error>

namespace tohlu {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<double> TakeNumber(std::string_view& s)
{
    std::size_t end = 0;
    while (end < s.size() && IsDigit(s[end])) ++end;
    if (end == 0) return std::nullopt;
    if (end + 1 < s.size() && s[end] == '.' && IsDigit(s[end + 1])) {
        ++end;
        while (end < s.size() && IsDigit(s[end])) ++end;
    }
    double value = 0;
    const auto result = std::from_chars(s.data(), s.data() + end, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return std::nullopt;
    s.remove_prefix(end);
    return value;
}

bool TakeAny(std::string_view& s, std::initializer_list<std::string_view> marks)
{
    for (const std::string_view mark : marks) {
        if (s.substr(0, mark.size()) == mark) {
            s.remove_prefix(mark.size());
            return true;
        }
    }
    return false;
}

std::optional<double> ReadWrittenAngle(std::string_view s, double mostDegrees, bool signed_)
{
    const bool below = signed_ && TakeAny(s, {"-"});
    if (!below && signed_) TakeAny(s, {"+"});
    const std::string_view before = s;
    const std::optional<double> degrees = TakeNumber(s);
    if (!degrees) return std::nullopt;
    const bool decimal =
        before.substr(0, before.size() - s.size()).find('.') != std::string_view::npos;
    const bool sign = TakeAny(s, {kDegreeSign, kOrdinalSign});
    double minutes = *degrees * 60;
    if (!decimal && !s.empty()) {
        bool blanks = false;
        while (TakeAny(s, {" "})) blanks = true;
        const bool dash = !sign && !blanks && TakeAny(s, {"-"});
        if (!sign && !blanks && !dash) return std::nullopt;
        const std::optional<double> m = TakeNumber(s);
        if (!m || *m >= 60) return std::nullopt;
        TakeAny(s, {"'", kPrime});
        minutes += *m;
    }
    if (!s.empty() || minutes > mostDegrees * 60) return std::nullopt;
    return below ? -minutes : minutes;
}

std::optional<double> ReadWrittenNamedAngle(std::string_view s, double mostDegrees, char positive,
                                            char negative)
{
    const auto name = [positive, negative](std::string_view& t) -> int {
        if (t.empty()) return 0;
        const char c = static_cast<char>(t.front() & ~0x20);  // upper case
        if (c != positive && c != negative) return 0;
        t.remove_prefix(1);
        return c == positive ? 1 : -1;
    };
    int sign = name(s);
    while (sign && TakeAny(s, {" "})) {
    }
    if (!sign) {
        // The name after the angle: 12 34.5 S.
        std::size_t end = s.size();
        while (end > 0 && s[end - 1] == ' ') --end;
        if (end == 0) return std::nullopt;
        std::string_view last = s.substr(end - 1, 1);
        sign = name(last);
        if (!sign) return std::nullopt;
        s = s.substr(0, end - 1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    }
    const std::optional<double> minutes = ReadWrittenAngle(s, mostDegrees, false);
    if (!minutes) return std::nullopt;
    return sign * *minutes;
}

std::optional<double> ReadWrittenDeclination(std::string_view s)
{
    return ReadWrittenNamedAngle(s, 90, 'N', 'S');
}

std::optional<WrittenTime> ReadWrittenTime(std::string_view s)
{
    // Each part exactly two digits, after a colon but the first.
    int parts[3] = {0, 0, 0};
    const std::size_t count = s.size() == 5 ? 2 : s.size() == 8 ? 3 : 0;
    if (count == 0) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = i * 3;
        if ((i > 0 && s[at - 1] != ':') || !IsDigit(s[at]) || !IsDigit(s[at + 1]))
            return std::nullopt;
        parts[i] = (s[at] - '0') * 10 + (s[at + 1] - '0');
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    return WrittenTime{parts[0], parts[1], parts[2]};
}

}  // namespace tohlu
