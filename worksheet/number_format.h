// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts of the worksheet: the general string form that measures a
// number for alignment, and the fixed formats the numbers are printed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tohlu {

// A blank or "-", then the magnitude to at most 15 significant digits, with no
// trailing zeros, no point when nothing follows it and no zero before the
// point below 1: 798 -> " 798", 0.3 -> " .3", -1 -> "-1", 1e-05 -> " .00001".
// Used to measure lengths.
std::string GeneralForm(double v);

// The number in a picture of zeros with an optional point: "0", "0.0", "00",
// "000.0". The digits before the point are at least as many as the zeros
// there (leading zeros added); the number is rounded, halves away from zero,
// to as many decimals as there are zeros after the point. The rounding works
// on the number's 15-significant-digit decimal form, so 0.15 gives 0.2. A
// result of zero carries no minus sign.
std::string Format(double v, std::string_view picture);

// A number's 15-significant-digit decimal form, worked out once: the
// worksheet measures each value and then prints it, and both read this.
// Length() is the length of GeneralForm(v), Format(p) is Format(v, p).
class DecimalForm {
public:
    explicit DecimalForm(double v);

    int Length() const;
    std::string General() const;
    std::string Format(std::string_view picture) const;
    // The same text written at out, which has room for kMostFormatted bytes
    // (the pictures have at most four zeros); returns its length. Bytes
    // beyond that length may be written over.
    std::size_t FormatTo(char* out, std::string_view picture) const
    {
        // A picture is a few characters, mostly a literal: read here, where
        // the compiler can read it once and for all.
        std::size_t point = 0;
        while (point < picture.size() && picture[point] != '.') ++point;
        const std::size_t decimals = point < picture.size() ? picture.size() - point - 1 : 0;
        return kind_ == Kind::Short ? ShortFormatTo(out, point, static_cast<int>(decimals))
                                    : Lay(out, point, decimals);
    }

    // The longest text of a picture of up to four zeros: a sign, 309 digits
    // of the largest double, a point and decimals.
    static constexpr std::size_t kMostFormatted = 1 + 309 + 1 + 4;

private:
    // Short: whole or a few decimals, as most table values are.
    enum class Kind { Zero, Short, Finite, NaN, Infinite };

    // The number with wholeZeros zeros before the point and decimals after:
    // a value that is not short, and a short one.
    std::size_t Lay(char* out, std::size_t wholeZeros, std::size_t decimalPlaces) const;
    std::size_t ShortFormatTo(char* out, std::size_t wholeZeros, int decimals) const;

    static constexpr int kSignificant = 15;

    double v_;
    Kind kind_ = Kind::Finite;
    // A short value is whole_ / 10^scale_, fewer than fifteen digits.
    std::uint64_t whole_ = 0;
    int scale_ = 0;
    // Its digits, then zeros; any other finite value's d1 d2 ... d15, the
    // value being d1.d2...d15 x 10^exponent_.
    char digits_[32];
    int exponent_ = 0;
    int significant_ =
        0;  // digits of a short value; else those left once trailing zeros are dropped
};

}  // namespace tohlu
