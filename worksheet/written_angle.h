// SPDX-License-Identifier: GPL-3.0-or-later
// Angles and numbers as navigators write them on a form: 18°30', 18°30.0',
// 18 30, 18-30 or decimal degrees 18.5; a declination with its name, N 12°34.5'
// or 12 34.5 S. Read by the marking of a student's figures and by the
// sight's own entries (Hs), so both read the same hands.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

namespace tohlu {

// Takes a number of digits with at most one decimal point in it, neither
// first nor last, from the front of s.
std::optional<double> TakeNumber(std::string_view& s);
// Takes the first of the marks that s starts with; false when none.
bool TakeAny(std::string_view& s, std::initializer_list<std::string_view> marks);

inline constexpr std::string_view kDegreeSign = "\u00b0";
inline constexpr std::string_view kOrdinalSign =
    "\u00ba";  // typed for a degree sign on many keyboards
inline constexpr std::string_view kPrime = "\u2032";

// Minutes of arc of an angle written 18°30', 18°30.0', 18 30, 18-30 or
// 18.5 (decimal degrees), with a minus sign before it where signed allows
// (an altitude below the horizon, as sign and magnitude), of at most
// mostDegrees. None when the text cannot be read.
std::optional<double> ReadWrittenAngle(std::string_view s, double mostDegrees, bool signed_);

// Minutes of arc of an angle with its name before or after it, in either
// case (N 12°34.5', 12 34.5 s, 045 06.7 W), of at most mostDegrees; the
// positive name's positive.
std::optional<double> ReadWrittenNamedAngle(std::string_view s, double mostDegrees, char positive,
                                            char negative);

// Minutes of arc of a declination, north positive: the angle with its name
// N or S before or after it (N 12°34.5', 12 34.5 S), at most 90 degrees.
std::optional<double> ReadWrittenDeclination(std::string_view s);

}  // namespace tohlu
