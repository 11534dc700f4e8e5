// SPDX-License-Identifier: GPL-3.0-or-later
// The measuring form and the print formats of worksheet numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "worksheet/number_format.h"

namespace tohlu {
namespace {

struct GeneralCase {
    double value;
    const char* form;
};

class GeneralFormTest : public testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralFormTest, MeasuresAsTheNavigatorsTablesRead)
{
    EXPECT_EQ(GeneralForm(GetParam().value), GetParam().form);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, GeneralFormTest,
    testing::Values(GeneralCase{798, " 798"}, GeneralCase{272.4, " 272.4"}, GeneralCase{0.3, " .3"},
                    GeneralCase{-1, "-1"}, GeneralCase{0, " 0"}, GeneralCase{-0.0, " 0"},
                    GeneralCase{-0.25, "-.25"}, GeneralCase{105671.1, " 105671.1"},
                    // sums of tenths carry binary noise beyond 15 digits
                    GeneralCase{46898.100000000006, " 46898.1"}, GeneralCase{0.1 + 0.2, " .3"},
                    GeneralCase{2756.0000000000005, " 2756"},
                    // the 15th significant digit still counts, the 16th is rounded off
                    GeneralCase{12345.6789012345, " 12345.6789012345"},
                    GeneralCase{1234567890.123456, " 1234567890.12346"},
                    GeneralCase{123456789012345, " 123456789012345"},
                    GeneralCase{1e15, " 1000000000000000"},
                    GeneralCase{-2.5e20, "-250000000000000000000"}, GeneralCase{0.0001, " .0001"},
                    GeneralCase{0.00001, " .00001"}, GeneralCase{100000, " 100000"}));

struct FormatCase {
    double value;
    const char* picture;
    const char* text;
};

class FormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, PrintsInThePicture)
{
    EXPECT_EQ(Format(GetParam().value, GetParam().picture), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, FormatTest,
    testing::Values(FormatCase{46365, "0", "46365"}, FormatCase{-1, "0", "-1"},
                    FormatCase{0, "0", "0"}, FormatCase{2.5, "0", "3"}, FormatCase{-2.5, "0", "-3"},
                    FormatCase{119.1, "0.0", "119.1"}, FormatCase{0.3, "0.0", "0.3"},
                    FormatCase{46898.100000000006, "0.0", "46898.1"},
                    // halves away from zero, judged on the 15-digit decimal form
                    FormatCase{0.25, "0.0", "0.3"}, FormatCase{-0.25, "0.0", "-0.3"},
                    FormatCase{0.15, "0.0", "0.2"}, FormatCase{99.95, "0.0", "100.0"},
                    FormatCase{0.04, "0.0", "0.0"}, FormatCase{-0.04, "0.0", "0.0"},
                    FormatCase{5, "00", "05"}, FormatCase{60, "00", "60"},
                    FormatCase{0, "00", "00"}, FormatCase{73.9, "000.0", "073.9"},
                    FormatCase{5, "000.0", "005.0"}, FormatCase{359.95, "000.0", "360.0"},
                    FormatCase{89.1, "000.0", "089.1"}));

// The plain way to the same forms, from printf's correctly rounded 15
// significant digits. The worksheet takes a quicker road for values that
// are whole or hold a tenth; both must print every value alike.
std::string Digits15(double magnitude, int& exponent)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", magnitude);  // "d.dddddddddddddde+XX"
    exponent = std::atoi(buf + 17);
    return std::string(1, buf[0]) + std::string(buf + 2, 14);
}

std::string PlainGeneralForm(double v)
{
    std::string out = v < 0 ? "-" : " ";
    const double magnitude = std::fabs(v);
    if (magnitude == 0) return out + "0";
    if (std::isnan(v)) return out + "NaN";
    if (std::isinf(v)) return out + "Inf";
    int e = 0;
    std::string digits = Digits15(magnitude, e);
    digits.erase(digits.find_last_not_of('0') + 1);
    if (e < 0) return out + "." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
    const auto whole = static_cast<std::size_t>(e + 1);
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string PlainFormat(double v, const std::string& picture)
{
    const auto point = picture.find('.');
    const std::size_t wholeZeros = point == std::string::npos ? picture.size() : point;
    const std::size_t decimals = point == std::string::npos ? 0 : picture.size() - point - 1;
    std::string digits = "0";
    const double magnitude = std::fabs(v);
    if (magnitude != 0 && std::isfinite(magnitude)) {
        int e = 0;
        const std::string all = Digits15(magnitude, e);
        const int shift = e - 14 + static_cast<int>(decimals);
        if (shift >= 0) {
            digits = all + std::string(static_cast<std::size_t>(shift), '0');
        } else if (-shift <= 15) {
            std::string kept = all.substr(0, static_cast<std::size_t>(15 + shift));
            if (all[static_cast<std::size_t>(15 + shift)] >= '5') {
                std::size_t i = kept.size();
                while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
                if (i == 0)
                    kept.insert(kept.begin(), '1');
                else
                    ++kept[i - 1];
            }
            const auto first = kept.find_first_not_of('0');
            digits = first == std::string::npos ? "0" : kept.substr(first);
        }
    }
    const bool negative = v < 0 && digits != "0";
    if (digits.size() < wholeZeros + decimals)
        digits.insert(0, wholeZeros + decimals - digits.size(), '0');
    if (decimals > 0) digits.insert(digits.size() - decimals, ".");
    return negative ? "-" + digits : digits;
}

// Values of every kind the reduction makes and some it never should: whole
// numbers and tenths, sums of tenths with their binary noise, halves at
// every place, neighbours of powers of ten, and doubles of any bit pattern.
std::vector<double> ManyValues()
{
    std::mt19937_64 rng(15);
    std::vector<double> values = {0.05,
                                  0.95,
                                  9.95,
                                  99.95,
                                  999.95,
                                  0.5,
                                  9.5,
                                  1e15,
                                  1e15 - 1,
                                  999999999999999.0,
                                  99999999999999.95,
                                  1e-5,
                                  9.99995e-5,
                                  5e-324,
                                  1.7976931348623157e308};
    const double tens[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7};
    for (int i = 0; i < 20000; ++i) {
        const auto whole = static_cast<double>(rng() % 2000000);
        const double tenths = whole / tens[rng() % 8];
        values.push_back(tenths);
        values.push_back(tenths + 0.1 * static_cast<double>(rng() % 50));  // noisy sums
        values.push_back(std::nextafter(tenths, 0.0));
        values.push_back(std::nextafter(tenths, 1e300));
        std::uint64_t bits = rng();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);
    }
    const std::size_t n = values.size();
    for (std::size_t i = 0; i < n; i += 3) values.push_back(-values[i]);
    return values;
}

TEST(NumberForms, TheQuickRoadAgreesWithPrintfDigits)
{
    for (const double v : ManyValues()) {
        ASSERT_EQ(GeneralForm(v), PlainGeneralForm(v)) << "value " << std::hexfloat << v;
        for (const char* picture : {"0", "0.0", "00", "000.0"})
            ASSERT_EQ(Format(v, picture), PlainFormat(v, picture))
                << "value " << std::hexfloat << v << " picture " << picture;
        ASSERT_EQ(DecimalForm(v).Length(), static_cast<int>(GeneralForm(v).size()))
            << "value " << std::hexfloat << v;
    }
}

}  // namespace
}  // namespace tohlu
