// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tohlu::plot::detail {

namespace {

// The digits of a figure to a few decimals without to_chars' exact
// printing, when the rounding cannot be in doubt: scaled below 2^40 its
// product is within 2^-13 of the true one, so a fraction not within 10^-3
// of a half rounds the same way. Returns false to leave it to to_chars.
bool AppendShortFixed(std::string& out, double v, int decimals, int wholeDigits)
{
    static constexpr double kTens[] = {1, 10, 100, 1000};
    if (decimals < 0 || decimals > 3) return false;
    const double scaled = std::fabs(v) * kTens[decimals];
    if (!(scaled < 0x1p40)) return false;
    const double down = std::floor(scaled);
    if (std::fabs(scaled - down - 0.5) < 1e-3) return false;
    auto n = static_cast<unsigned long long>(down) + (scaled - down > 0.5 ? 1 : 0);
    // Written backwards: the decimals, the point, the whole digits.
    char digits[24];
    char* at = digits + sizeof digits;
    for (int place = 0; place < decimals; ++place, n /= 10) *--at = static_cast<char>('0' + n % 10);
    if (decimals > 0) *--at = '.';
    do *--at = static_cast<char>('0' + n % 10);
    while ((n /= 10) > 0);
    const auto length = static_cast<std::size_t>(digits + sizeof digits - at);
    const bool zero =
        std::all_of(at, digits + sizeof digits, [](char c) { return c == '0' || c == '.'; });
    if (v < 0 && !zero) out += '-';
    const std::size_t whole = length - (decimals > 0 ? static_cast<std::size_t>(decimals) + 1 : 0);
    for (std::size_t i = whole; i < static_cast<std::size_t>(wholeDigits); ++i) out += '0';
    out.append(at, length);
    return true;
}

}  // namespace

void AppendFixed(std::string& out, double v, int decimals, int wholeDigits)
{
    if (!std::isfinite(v)) {
        out += "-";
        return;
    }
    if (AppendShortFixed(out, v, decimals, wholeDigits)) return;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, decimals);
    if (r.ec != std::errc{}) {
        out += "-";
        return;
    }
    std::string digits(buf, r.ptr);
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    if (v < 0 && !zero) out += '-';
    const std::size_t point = digits.find('.');
    const std::size_t whole = point == std::string::npos ? digits.size() : point;
    for (std::size_t i = whole; i < static_cast<std::size_t>(wholeDigits); ++i) out += '0';
    out += digits;
}

std::string Fixed(double v, int decimals, int wholeDigits)
{
    std::string s;
    AppendFixed(s, v, decimals, wholeDigits);
    return s;
}

void AppendShort(std::string& out, double v)
{
    std::string s = Fixed(v, 3);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    out += s;
}

}  // namespace tohlu::plot::detail
