// SPDX-License-Identifier: GPL-3.0-or-later
// Reading entry texts as numbers, and turning the entries into the inputs of
// the reduction record.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "reduction/conversion.h"
#include "reduction/field_value.h"

namespace tohlu {
namespace {

struct TextCase {
    const char* text;
    double value;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class FieldValueTest : public testing::TestWithParam<TextCase> {};

TEST_P(FieldValueTest, ReadsTheLeadingNumber)
{
    EXPECT_EQ(FieldValue(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FieldValueTest,
    testing::Values(TextCase{"", 0}, TextCase{"-", 0}, TextCase{"+", 0}, TextCase{".", 0},
                    TextCase{"-.", 0}, TextCase{"45", 45}, TextCase{"5.", 5}, TextCase{".5", 0.5},
                    TextCase{"59.9", 59.9}, TextCase{"-12.5", -12.5}, TextCase{"+7", 7},
                    TextCase{"12'", 12}, TextCase{"1.5.2", 1.5}, TextCase{"5-", 5},
                    TextCase{"--5", 0}, TextCase{"-%3", 0}, TextCase{" 5", 0}, TextCase{"1e5", 1},
                    TextCase{"0x10", 0}, TextCase{"007", 7}, TextCase{"90.0", 90}));

TEST(FieldValue, MinusZeroIsNotNegative)
{
    EXPECT_FALSE(FieldValue("-0") < 0);
    EXPECT_FALSE(FieldValue("-0.0") < 0);
}

TEST(FieldValue, PointIsTheDecimalSeparatorInAnyLocale)
{
    // de_DE and similar write a comma; the field rule must not follow them.
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        // The test run compiles one into the build tree and points LOCPATH at it.
        if (std::getenv("LOCPATH")) FAIL() << "de_DE.UTF-8 not found under LOCPATH";
        GTEST_SKIP() << "no de_DE.UTF-8 locale; run through ctest, which provides one";
    }
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(FieldValue("12.5"), 12.5);
    EXPECT_EQ(FieldValue("12,5"), 12);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(FieldValue, HundredsOfDigitsStayFinite)
{
    EXPECT_TRUE(std::isfinite(FieldValue(std::string(400, '9'))));
}

// Short texts are read by whole arithmetic, longer ones by from_chars: both
// give the double nearest the decimal, at every length and point position.
TEST(FieldValue, ShortAndLongTextsReadAsFromChars)
{
    std::mt19937_64 rng(211);
    for (int i = 0; i < 200000; ++i) {
        const std::size_t length = 1 + rng() % 18;
        std::string text;
        for (std::size_t k = 0; k < length; ++k) text += static_cast<char>('0' + rng() % 10);
        if (rng() % 4 != 0) text.insert(rng() % (length + 1), ".");
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected, std::chars_format::fixed);
        ASSERT_EQ(FieldValue(text), expected) << text;
        ASSERT_EQ(FieldValue("-" + text), -expected) << text;
    }
}

Entries Sight(std::string ghaDeg, std::string ghaMin, std::string decDeg, std::string decMin,
              std::string decName, std::string hoDeg, std::string hoMin, std::string lDeg,
              std::string lMin, std::string lName, std::string loDeg, std::string loMin,
              std::string loName)
{
    return Entries{ghaDeg, ghaMin, decDeg, decMin,  hoDeg, hoMin, lDeg,
                   lMin,   loDeg,  loMin,  decName, lName, loName};
}

struct ConversionCase {
    const char* what;
    Entries entries;
    double GHA, Dec, Ho;
    int HoDeg;
    double HoMin, L, Lo;
};

void PrintTo(const ConversionCase& c, std::ostream* os)
{
    *os << c.what;
}

class ConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, WritesTheInputs)
{
    const ConversionCase& c = GetParam();
    Record r;
    Initialize(r);
    DecimalDegrees(r, c.entries);
    EXPECT_DOUBLE_EQ(r.GHA, c.GHA);
    EXPECT_DOUBLE_EQ(r.Dec, c.Dec);
    EXPECT_DOUBLE_EQ(r.Ho, c.Ho);
    EXPECT_EQ(r.HoDeg, c.HoDeg);
    EXPECT_NEAR(r.HoMin, c.HoMin, 1e-9);
    EXPECT_EQ(r.L, c.L);  // rounded to five decimals: exactly the nearest double
    EXPECT_DOUBLE_EQ(r.Lo, c.Lo);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ConversionTest,
    testing::Values(
        ConversionCase{"all empty, lists south and east",
                       Sight("", "", "", "", "S ", "", "", "", "", "S ", "", "", "E "), 0, 0, 0, 0,
                       0, 0, 0},
        ConversionCase{"GHA 45 30",
                       Sight("45", "30", "", "", "N ", "", "", "", "", "N ", "", "", "W "), 45.5, 0,
                       0, 0, 0, 0, 0},
        ConversionCase{"southern declination",
                       Sight("", "", "23", "26.5", "S ", "", "", "", "", "N ", "", "", "W "), 0,
                       -(23 + 26.5 / 60), 0, 0, 0, 0, 0},
        ConversionCase{"Ho minutes 59.96 carry",
                       Sight("", "", "", "", "N ", "30", "59.96", "", "", "N ", "", "", "W "), 0, 0,
                       30 + 59.96 / 60, 31, 0, 0, 0},
        ConversionCase{"Ho minutes 59.94 no carry",
                       Sight("", "", "", "", "N ", "30", "59.94", "", "", "N ", "", "", "W "), 0, 0,
                       30 + 59.94 / 60, 30, 59.94, 0, 0},
        // Only a text longer than the field can say this; the carry must not wrap.
        ConversionCase{"Ho degrees at the 16 bit limit carry no further",
                       Sight("", "", "", "", "N ", "32767", "59.96", "", "", "N ", "", "", "W "), 0,
                       0, 32767 + 59.96 / 60, 32767, 0, 0, 0},
        ConversionCase{"negative Ho minutes alone",
                       Sight("", "", "", "", "N ", "", "-12.5", "", "", "N ", "", "", "W "), 0, 0,
                       -12.5 / 60, 0, -12.5, 0, 0},
        ConversionCase{"negative Ho minutes never carry",
                       Sight("", "", "", "", "N ", "", "-59.99", "", "", "N ", "", "", "W "), 0, 0,
                       -59.99 / 60, 0, -59.99, 0, 0},
        ConversionCase{"latitude minutes half go up",
                       Sight("", "", "", "", "N ", "", "", "45", "29.5", "N ", "", "", "W "), 0, 0,
                       0, 0, 0, 45.5, 0},
        ConversionCase{"southern latitude, minutes rounded down",
                       Sight("", "", "", "", "N ", "", "", "45", "29.4", "S ", "", "", "W "), 0, 0,
                       0, 0, 0, -45.48333, 0},
        ConversionCase{"latitude 0 59.5 is one degree",
                       Sight("", "", "", "", "N ", "", "", "0", "59.5", "N ", "", "", "W "), 0, 0,
                       0, 0, 0, 1, 0},
        ConversionCase{"east longitude is negative",
                       Sight("", "", "", "", "N ", "", "", "", "", "N ", "150", "30", "E "), 0, 0,
                       0, 0, 0, 0, -150.5},
        ConversionCase{"list texts other than the two items count as north and west",
                       Sight("", "", "10", "", "s", "", "", "10", "", "S", "10", "", "E"), 0, 10, 0,
                       0, 0, 10, 10},
        ConversionCase{"lone signs and points read as 0",
                       Sight("", "-", "", "+", "N ", "", ".", "", "-.", "N ", "", "5.", "W "), 0, 0,
                       0, 0, 0, 0, 5.0 / 60}),
    [](const testing::TestParamInfo<ConversionCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(Conversion, InitializeSetsPi)
{
    Record r;
    Initialize(r);
    EXPECT_EQ(r.Pi, 4 * std::atan(1.0));
    EXPECT_EQ(r.Abort, 0);
}

}  // namespace
}  // namespace tohlu
