// SPDX-License-Identifier: GPL-3.0-or-later
#include "reduction/field_value.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace tohlu {

double FieldValue(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The leading number is one run of the text: digits and at most one point.
    const std::size_t start = i;
    bool seenPoint = false, seenDigit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            seenDigit = true;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    const std::string_view number = text.substr(start, i - start);
    if (!seenDigit) return 0;

    // A field holds a few digits: as a whole number below 2^53 and a power
    // of ten, both exact, one correctly rounded division gives the double
    // nearest the decimal, which is what from_chars gives too.
    constexpr double kTens[] = {1,   10,  100,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (number.size() <= 15) {
        std::uint64_t digits = 0;
        std::size_t decimals = 0;
        bool afterPoint = false;
        for (const char c : number) {
            if (c == '.') {
                afterPoint = true;
                continue;
            }
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            if (afterPoint) ++decimals;
        }
        const double value = static_cast<double>(digits) / kTens[decimals];
        return negative ? -value : value;
    }

    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                           std::chars_format::fixed);
    (void)end;
    // Only a run of hundreds of digits overflows a double; it reads as the
    // largest finite number, never as infinity.
    if (ec == std::errc::result_out_of_range) value = std::numeric_limits<double>::max();
    return negative ? -value : value;
}

}  // namespace tohlu
