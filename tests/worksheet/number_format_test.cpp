// The measuring form and the print formats of worksheet numbers.
#include <gtest/gtest.h>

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
                    GeneralCase{123456789012345, " 123456789012345"}, GeneralCase{1e15, " 1E+15"},
                    GeneralCase{-2.5e20, "-2.5E+20"}, GeneralCase{0.0001, " .0001"},
                    GeneralCase{0.00001, " 1E-05"}, GeneralCase{100000, " 100000"}));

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

}  // namespace
}  // namespace tohlu
