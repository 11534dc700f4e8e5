#include "number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tohlu {

namespace {

constexpr int kSignificant = 15;

// A positive finite magnitude as its 15 significant digits d1 d2 ... d15 and
// the power of ten of d1: the value is d1.d2...d15 x 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal Decimal15(double magnitude)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*e", kSignificant - 1, magnitude);
    // buf reads "d.dddddddddddddde+XX"
    Decimal d;
    d.digits = std::string(1, buf[0]) + std::string(buf + 2, kSignificant - 1);
    d.exponent = std::atoi(buf + 2 + kSignificant - 1 + 1);
    return d;
}

std::string StripLeadingZeros(std::string s)
{
    const auto first = s.find_first_not_of('0');
    return first == std::string::npos ? "0" : s.substr(first);
}

// The digits of the magnitude times 10^decimals, rounded half up, with no
// leading zeros ("0" for zero).
std::string ScaledRoundedDigits(double magnitude, int decimals)
{
    if (magnitude == 0 || !std::isfinite(magnitude)) return "0";
    const Decimal d = Decimal15(magnitude);
    const int shift = d.exponent - (kSignificant - 1) + decimals;
    if (shift >= 0) return d.digits + std::string(static_cast<std::size_t>(shift), '0');

    const int dropped = -shift;
    if (dropped > kSignificant) return "0";
    std::string kept = d.digits.substr(0, static_cast<std::size_t>(kSignificant - dropped));
    if (d.digits[static_cast<std::size_t>(kSignificant - dropped)] >= '5') {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    return StripLeadingZeros(kept);
}

}  // namespace

std::string GeneralForm(double v)
{
    std::string out = v < 0 ? "-" : " ";
    const double magnitude = std::fabs(v);
    if (magnitude == 0) return out + "0";
    if (std::isnan(v)) return out + "NaN";
    if (std::isinf(v)) return out + "Inf";

    const Decimal d = Decimal15(magnitude);
    std::string digits = d.digits;
    digits.erase(digits.find_last_not_of('0') + 1);  // d1 is never 0
    const int e = d.exponent;

    if (e >= kSignificant || e < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char exponent[16];
        std::snprintf(exponent, sizeof exponent, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
        return out + exponent;
    }
    if (e < 0) return out + "." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;

    const auto whole = static_cast<std::size_t>(e + 1);
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string Format(double v, std::string_view picture)
{
    const auto point = picture.find('.');
    const std::size_t wholeZeros = point == std::string_view::npos ? picture.size() : point;
    const std::size_t decimals = point == std::string_view::npos ? 0 : picture.size() - point - 1;

    std::string digits = ScaledRoundedDigits(std::fabs(v), static_cast<int>(decimals));
    const bool negative = v < 0 && digits != "0";
    if (digits.size() < wholeZeros + decimals)
        digits.insert(0, wholeZeros + decimals - digits.size(), '0');
    if (decimals > 0) digits.insert(digits.size() - decimals, ".");
    return negative ? "-" + digits : digits;
}

}  // namespace tohlu
