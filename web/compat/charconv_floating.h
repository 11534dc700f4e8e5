// SPDX-License-Identifier: GPL-3.0-or-later
// The floating-point std::to_chars and std::from_chars of C++17, for a
// standard library that does not have them yet: the libc++ 13 of Debian's
// emscripten 3.1.6. Given to each file of the core by -include, so that the
// core is compiled unchanged. Only the two forms the core calls are given,
// each through the C library, whose conversions are exact (musl's printf
// prints the binary value rounded to nearest, its strtod rounds the decimal
// correctly), as the C++ forms must be. Declaring them in std is the
// library's own business: this stands in for the library's missing part.
#pragma once

#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

#if _LIBCPP_VERSION < 14000
// Scientific or fixed notation with the precision given, as printf's "%.*e"
// and "%.*f" (libc++ has them from version 14).
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt,
                                int precision)
{
    if (fmt != chars_format::scientific && fmt != chars_format::fixed)
        return {last, errc::invalid_argument};
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, fmt == chars_format::fixed ? "%.*f" : "%.*e",
                                precision, value);
    if (n < 0 || n >= static_cast<int>(sizeof buffer) || n > last - first)
        return {last, errc::value_too_large};
    for (int i = 0; i < n; ++i) first[i] = buffer[i];
    return {first + n, errc{}};
}
#endif

// Fixed notation: digits with at most one point, no sign and no exponent
// (libc++ has it from version 20).
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt)
{
    if (fmt != chars_format::fixed) return {first, errc::invalid_argument};
    const char* p = first;
    bool point = false, digit = false;
    for (; p < last; ++p) {
        if (*p >= '0' && *p <= '9')
            digit = true;
        else if (*p == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digit) return {first, errc::invalid_argument};
    const std::string text(first, p);
    errno = 0;
    const double read = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE) return {p, errc::result_out_of_range};
    value = read;
    return {p, errc{}};
}

}  // namespace std

#endif
