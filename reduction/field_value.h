// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace tohlu {

// The number an entry field's text reads as: an optional sign, then digits
// with at most one decimal point; reading stops at the first character that
// cannot continue the number. No digit at all reads as 0. The decimal point
// is always ".", whatever the locale.
double FieldValue(std::string_view text);

// The value of a run of digits with a point before the last decimals of
// them, read as a whole number: digits / 10^decimals, both exact below
// sixteen digits, so one correctly rounded division gives the double
// nearest the decimal (what from_chars gives too).
inline double ShortDecimalValue(unsigned long long digits, std::size_t decimals)
{
    static constexpr double kTens[] = {1,   10,  100,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    return static_cast<double>(digits) / kTens[decimals];
}

}  // namespace tohlu
