// SPDX-License-Identifier: GPL-3.0-or-later
#include "reduction/field_value.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace tohlu {

namespace {

// A run of more digits than a double holds exactly, read by from_chars:
// apart, so that the few digits of a field pay nothing for it.
[[gnu::noinline]] double LongValue(const char* start, const char* end)
{
    double value = 0;
    const auto [last, ec] = std::from_chars(start, end, value, std::chars_format::fixed);
    (void)last;
    // Only a run of hundreds of digits overflows a double; it reads as
    // the largest finite number, never as infinity.
    if (ec == std::errc::result_out_of_range) value = std::numeric_limits<double>::max();
    return value;
}

}  // namespace

double FieldValue(std::string_view text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // The leading number is one run of the text: digits and at most one
    // point, read as a whole number and its decimals on the way, the whole
    // digits and the decimals each in a loop of its own.
    const char* const start = p;
    std::uint64_t digits = 0;  // wraps past 19 digits, and is then not used
    for (unsigned d; p < end && (d = static_cast<unsigned>(*p - '0')) < 10; ++p)
        digits = digits * 10 + d;
    bool seenDigit = p != start;
    std::size_t decimals = 0;
    if (p < end && *p == '.') {
        const char* const point = ++p;
        for (unsigned d; p < end && (d = static_cast<unsigned>(*p - '0')) < 10; ++p)
            digits = digits * 10 + d;
        decimals = static_cast<std::size_t>(p - point);
        seenDigit = seenDigit || decimals > 0;
    }
    if (!seenDigit) return 0;

    double value = 0;
    const auto length = static_cast<std::size_t>(p - start);
    if (length <= 15) {
        // A field holds a few digits.
        value = ShortDecimalValue(digits, decimals);
    } else {
        value = LongValue(start, p);
    }
    return negative ? -value : value;
}

}  // namespace tohlu
