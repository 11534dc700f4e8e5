// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace tohlu {

namespace {

constexpr double kPowers[] = {1, 10, 100, 1000, 1e4, 1e5, 1e6};
constexpr double kBeyond15Digits = 1e15;

// Almost every number on a worksheet is whole or holds a tenth: the double
// nearest to a decimal r / 10^k of at most 15 significant digits. Such a
// double lies within half a unit of its own last place of that decimal, far
// inside half a unit of the 15th digit, so its 15-digit form is that decimal
// itself. The division proves it exactly: r / 10^k, correctly rounded, must
// give back the very same double. Anything else goes the long way.
bool ShortDecimal(double magnitude, std::uint64_t& whole, int& scale)
{
    for (std::size_t k = 0; k < std::size(kPowers); ++k) {
        const double scaled = magnitude * kPowers[k];
        if (!(scaled < kBeyond15Digits)) return false;
        // Only a guess at r, which the division then proves or not; below
        // 10^15 it fits a signed whole number, the quicker conversion.
        const auto r = static_cast<std::int64_t>(scaled + 0.5);
        if (r == 0) continue;
        // Dividing by 1 changes nothing: a whole number, the commonest case,
        // is proved without waiting on a division.
        const double back = static_cast<double>(r);
        if ((k == 0 ? back : back / kPowers[k]) != magnitude) continue;
        // The first k that proves it leaves no trailing zero behind a point:
        // r / 10 would have been proved one place sooner.
        whole = static_cast<std::uint64_t>(r);
        scale = static_cast<int>(k);
        return true;
    }
    return false;
}

// The digits of n written backwards from end, two at a time; returns where
// they begin.
char* DigitsBefore(char* end, std::uint64_t n)
{
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    while (n >= 100) {
        const std::uint64_t rest = n / 100;
        end -= 2;
        std::memcpy(end, kPairs + 2 * (n - 100 * rest), 2);
        n = rest;
    }
    if (n >= 10) {
        end -= 2;
        std::memcpy(end, kPairs + 2 * n, 2);
    } else {
        *--end = static_cast<char>('0' + n);
    }
    return end;
}

// Correctly rounded, as printf's %.14e rounds: "d.dddddddddddddde+XX".
void LongDecimal(double magnitude, char (&digits)[32], int& exponent)
{
    char buf[40];
    const char* end =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14).ptr;
    digits[0] = buf[0];
    std::memcpy(digits + 1, buf + 2, 14);
    const char* sign = buf + 2 + 14 + 1;
    int e = 0;
    std::from_chars(sign + 1, end, e);
    exponent = *sign == '-' ? -e : e;
}

}  // namespace

DecimalForm::DecimalForm(double v) : v_(v)
{
    const double magnitude = std::fabs(v);
    // Zero, NaN and infinity are never short: the commonest case first.
    if (ShortDecimal(magnitude, whole_, scale_)) {
        kind_ = Kind::Short;
        // The digits, then zeros enough for any picture's decimals: the
        // digits are made right before the zeros, and the lot copied.
        char text[16 + 2 * sizeof digits_];
        char* const zeros = text + 16;
        std::memset(zeros, '0', sizeof digits_);
        const char* const first = DigitsBefore(zeros, whole_);
        std::memcpy(digits_, first, sizeof digits_);
        significant_ = static_cast<int>(zeros - first);
        return;
    }
    if (magnitude == 0) {
        kind_ = Kind::Zero;
        return;
    }
    if (std::isnan(v)) {
        kind_ = Kind::NaN;
        return;
    }
    if (std::isinf(v)) {
        kind_ = Kind::Infinite;
        return;
    }
    LongDecimal(magnitude, digits_, exponent_);
    significant_ = kSignificant;
    while (digits_[significant_ - 1] == '0') --significant_;  // d1 is never 0
}

// A blank or "-", then: 0, NaN or Inf; the point and leading zeros below 1;
// the whole digits, with zeros to fill up to the point, and the point only
// when a fraction follows. Never an exponent, however large or small.
int DecimalForm::Length() const
{
    if (kind_ == Kind::Zero) return 2;
    if (kind_ == Kind::Short) {
        // Whole: a blank and the digits. Else a point too, and below 1 a
        // point and all the decimals.
        const int n = significant_;
        return scale_ == 0 ? 1 + n : n > scale_ ? 2 + n : 2 + scale_;
    }
    if (kind_ != Kind::Finite) return 4;
    const int e = exponent_;
    if (e < 0) return 1 + 1 + (-e - 1) + significant_;
    const int whole = e + 1;
    return 1 + (significant_ <= whole ? whole : significant_ + 1);
}

std::string DecimalForm::General() const
{
    const char sign = v_ < 0 ? '-' : ' ';
    if (kind_ == Kind::Zero) return {sign, '0'};
    if (kind_ == Kind::NaN) return {sign, 'N', 'a', 'N'};
    if (kind_ == Kind::Infinite) return {sign, 'I', 'n', 'f'};

    std::string out;
    out.reserve(static_cast<std::size_t>(Length()));
    out += sign;
    if (kind_ == Kind::Short) {
        const int n = significant_;
        const std::string_view all(digits_, static_cast<std::size_t>(n));
        if (scale_ == 0) return out += all;
        if (n > scale_) {
            out += all.substr(0, static_cast<std::size_t>(n - scale_));
            out += '.';
            return out += all.substr(static_cast<std::size_t>(n - scale_));
        }
        out += '.';
        out.append(static_cast<std::size_t>(scale_ - n), '0');
        return out += all;
    }
    const int e = exponent_;
    const auto digits = [this](int from, int to) {
        return std::string_view(digits_ + from, static_cast<std::size_t>(to - from));
    };
    if (e < 0) {
        out += '.';
        out.append(static_cast<std::size_t>(-e - 1), '0');
        out += digits(0, significant_);
    } else if (const int whole = e + 1; significant_ <= whole) {
        out += digits(0, significant_);
        out.append(static_cast<std::size_t>(whole - significant_), '0');
    } else {
        out += digits(0, whole);
        out += '.';
        out += digits(whole, significant_);
    }
    return out;
}

std::size_t DecimalForm::Lay(char* out, std::size_t wholeZeros, std::size_t decimals) const
{
    // The digits of the magnitude times 10^decimals, rounded half up, with no
    // leading zeros ("0" for zero): kept[first..last) and then some zeros.
    // kept[0] takes a carry out of the first digit.
    char kept[kSignificant + 1] = {'0'};
    int first = 0, last = 1;
    std::size_t zeros = 0;
    if (kind_ == Kind::Finite) {
        const int shift = exponent_ - (kSignificant - 1) + static_cast<int>(decimals);
        if (shift >= 0) {
            std::memcpy(kept + 1, digits_, kSignificant);
            first = 1;
            last = kSignificant + 1;
            zeros = static_cast<std::size_t>(shift);
        } else if (const int dropped = -shift; dropped <= kSignificant) {
            const int n = kSignificant - dropped;
            // All fifteen: a copy of fixed length is cheaper, and only the
            // first n are read.
            std::memcpy(kept + 1, digits_, kSignificant);
            if (digits_[n] >= '5') {
                int i = n;
                while (kept[i] == '9') kept[i--] = '0';
                ++kept[i];
            }
            while (first < n && kept[first] == '0') ++first;
            last = n + 1;
        }
    }
    const std::size_t count = static_cast<std::size_t>(last - first) + zeros;
    const bool zero = count == 1 && kept[first] == '0';
    const bool negative = v_ < 0 && !zero;
    const std::size_t width = wholeZeros + decimals;
    const std::size_t padding = count < width ? width - count : 0;
    const auto keptCount = static_cast<std::size_t>(last - first);
    const std::size_t total = padding + count;  // never fewer than the decimals
    const std::size_t before = total - decimals;
    const std::size_t sign = negative ? 1 : 0;
    const std::size_t length = sign + total + (decimals > 0 ? 1 : 0);

    // Everything but the sign, the kept digits and the point is a zero: start
    // from zeros and put those in, the digits after the point one place on.
    std::memset(out, '0', length);
    if (negative) out[0] = '-';
    for (std::size_t i = 0; i < keptCount; ++i) {
        const std::size_t at = padding + i;
        out[sign + at + (at >= before ? 1 : 0)] = kept[static_cast<std::size_t>(first) + i];
    }
    if (decimals > 0) out[sign + before] = '.';
    return length;
}

// The number is whole_ / 10^scale_ exactly as its 15-digit form: rounding
// it to the decimals, halves up, is whole arithmetic on whole_.
std::size_t DecimalForm::ShortFormatTo(char* out, std::size_t wholeZeros, int decimals) const
{
    if (decimals >= scale_ && wholeZeros + static_cast<std::size_t>(decimals) <= 8) {
        // Nothing to round: the digits, the zeros after them (digits_ holds
        // them) and those before, copied a word at a time.
        const auto n = static_cast<std::size_t>(significant_);
        const auto places = static_cast<std::size_t>(decimals);
        const std::size_t count = n + places - static_cast<std::size_t>(scale_);
        const std::size_t total = std::max(count, wholeZeros + places);
        const std::size_t before = total - places;
        char* o = out;
        if (v_ < 0) *o++ = '-';
        if (total == count) {
            // No zeros before: the digits as they stand, the point put in.
            std::memcpy(o, digits_, sizeof digits_);
            if (places == 0) return static_cast<std::size_t>(o + total - out);
            o[before] = '.';
            std::memcpy(o + before + 1, digits_ + before, 8);
            return static_cast<std::size_t>(o + total + 1 - out);
        }
        char text[2 * sizeof digits_];
        std::memset(text, '0', sizeof digits_);
        std::memcpy(text + (total - count), digits_, sizeof digits_);
        std::memcpy(o, text, sizeof digits_);
        o += before;
        if (places > 0) {
            *o++ = '.';
            std::memcpy(o, text + before, 8);
            o += places;
        }
        return static_cast<std::size_t>(o - out);
    }
    static constexpr std::uint64_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    std::uint64_t q = whole_;
    std::size_t zeros = 0;  // after the digits of q
    if (decimals >= scale_) {
        zeros = static_cast<std::size_t>(decimals - scale_);
    } else {
        const std::uint64_t dropped = kTens[scale_ - decimals];
        q = (q + dropped / 2) / dropped;
    }
    char digits[20];
    const auto n =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, q).ptr - digits);
    const std::size_t count = q == 0 ? 1 : n + zeros;
    const auto places = static_cast<std::size_t>(decimals);
    const std::size_t total = std::max(count, wholeZeros + places);
    const std::size_t padding = total - count;
    const std::size_t before = total - places;
    char* o = out;
    if (v_ < 0 && q != 0) *o++ = '-';
    for (std::size_t i = 0; i < total; ++i) {
        if (i == before) *o++ = '.';
        *o++ = i >= padding && i - padding < n ? digits[i - padding] : '0';
    }
    return static_cast<std::size_t>(o - out);
}

std::string DecimalForm::Format(std::string_view picture) const
{
    char text[kMostFormatted];
    return std::string(text, FormatTo(text, picture));
}

std::string GeneralForm(double v)
{
    return DecimalForm(v).General();
}

std::string Format(double v, std::string_view picture)
{
    return DecimalForm(v).Format(picture);
}

}  // namespace tohlu
