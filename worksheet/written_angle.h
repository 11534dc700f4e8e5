// SPDX-License-Identifier: GPL-3.0-or-later
// Angles and numbers as navigators write them on a form: 18°30', 18°30.0',
// 18 30, 18-30 or decimal degrees 18.5; a declination with its name, N 12°34.5'
// or 12 34.5 S; a time of day, 14:23 or 14:23:05. Read by the marking of a
// student's figures, by the sight's own entries (Hs, UT) and by the times of
// a fix's sights, so all read the same hands.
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

// A time of day as the form and the fix write it: hh:mm or hh:mm:ss, two
// digits each, from 00:00 to 23:59:59; the seconds 00 when not given. None
// for any other text (9:05, 14:23:05.5, 24:00, a blank around it).
struct WrittenTime {
    int hour = 0, minute = 0, second = 0;
};
std::optional<WrittenTime> ReadWrittenTime(std::string_view s);

}  // namespace tohlu
