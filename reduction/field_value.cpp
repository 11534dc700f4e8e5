// SPDX-License-Identifier: GPL-3.0-or-later
#include "reduction/field_value.h"

#include <charconv>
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
