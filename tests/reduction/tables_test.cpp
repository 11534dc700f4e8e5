// SPDX-License-Identifier: GPL-3.0-or-later
// The haversine, the A, B and C table values with their printed rounding,
// the minute splits and the reverse lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

#include "reduction/tables.h"

namespace tohlu {
namespace {

const double kPi = 4 * std::atan(1.0);

// An angle as a navigator writes it, formed as the reduction re-forms one.
double Angle(int degrees, double minutes)
{
    return minutes / 60 + degrees;
}

TEST(Hav, IsExactAtTheQuarterTurns)
{
    EXPECT_EQ(Hav(0, kPi), 0.0f);
    EXPECT_EQ(Hav(90, kPi), 0.5f);
    EXPECT_EQ(Hav(180, kPi), 1.0f);
}

TEST(Hav, CarriesSinglePrecision)
{
    // The B value is the widened float, not the double haversine.
    const double x = Angle(71, 18);
    const double h = (1 - std::cos((kPi * x) / 180)) / 2;
    EXPECT_EQ(BValue(x, kPi), static_cast<double>(static_cast<float>(h)) * 100000);
    EXPECT_NE(BValue(x, kPi), h * 100000);
}

TEST(TableValues, AtTheQuarterTurns)
{
    // A of 180 degrees is computed as -0; the worksheet must never see "-0".
    const double a180 = *AValue(180, kPi);
    EXPECT_EQ(a180, 0);
    EXPECT_TRUE(std::signbit(a180));
    const double a180Rounded = TableRoundAB(a180, 180);
    EXPECT_EQ(a180Rounded, 0);
    EXPECT_FALSE(std::signbit(a180Rounded));

    EXPECT_EQ(BValue(90, kPi), 50000);
    EXPECT_EQ(BValue(0, kPi), 0);
    EXPECT_EQ(BValue(180, kPi), 100000);

    // 100000 log10 2 = 30102.999566...: a hair below the whole number.
    const double a90 = *AValue(90, kPi);
    EXPECT_LT(a90, 30103);
    EXPECT_GT(a90, 30102.99);
    EXPECT_EQ(WholeRound(a90), 30103);

    EXPECT_EQ(*CValue(0, kPi), 0);
    EXPECT_NEAR(*CValue(60, kPi), 30103, 0.001);
}

enum class Table { A, B, C };

struct TableCase {
    const char* what;
    Table table;
    double angle;
    double printed;
};

std::ostream& operator<<(std::ostream& os, const TableCase& c)
{
    return os << c.what;
}

class PrintedTableValue : public testing::TestWithParam<TableCase> {};

TEST_P(PrintedTableValue, RoundsAsTheTablePrintsIt)
{
    const TableCase& c = GetParam();
    double printed = 0;
    switch (c.table) {
        case Table::A:
            printed = TableRoundAB(*AValue(c.angle, kPi), c.angle);
            break;
        case Table::B:
            printed = TableRoundAB(BValue(c.angle, kPi), c.angle);
            break;
        case Table::C:
            printed = TableRoundC(*CValue(c.angle, kPi), c.angle);
            break;
    }
    EXPECT_EQ(printed, c.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, PrintedTableValue,
    testing::Values(TableCase{"B of 5d59 to one decimal", Table::B, Angle(5, 59), 272.4},
                    TableCase{"B of 6d00 whole", Table::B, Angle(6, 0), 274},
                    TableCase{"B of 90d", Table::B, 90, 50000},
                    TableCase{"A of 173d59 whole", Table::A, Angle(173, 59), 120},
                    TableCase{"A of 174d00 to one decimal", Table::A, Angle(174, 0), 119.1},
                    TableCase{"A of 90d", Table::A, 90, 30103},
                    TableCase{"C of 5d59 to one decimal", Table::C, Angle(5, 59), 237.2},
                    TableCase{"C of 6d00 whole", Table::C, Angle(6, 0), 239},
                    TableCase{"C of -6d24 to one decimal", Table::C, -Angle(6, 24), 271.5},
                    TableCase{"C of -6d25 whole", Table::C, -Angle(6, 25), 273},
                    TableCase{"C of 6d12 north", Table::C, Angle(6, 12), 255},
                    TableCase{"C of 6d12 south", Table::C, -Angle(6, 12), 254.8}));

struct RoundingCase {
    const char* what;
    double value, angle;
    double ab, c;  // rounded in the A/B form and in the C form
};

std::ostream& operator<<(std::ostream& os, const RoundingCase& c)
{
    return os << c.what;
}

class TableRounding : public testing::TestWithParam<RoundingCase> {};

TEST_P(TableRounding, ChoosesWholeOrOneDecimal)
{
    const RoundingCase& c = GetParam();
    EXPECT_EQ(TableRoundAB(c.value, c.angle), c.ab);
    EXPECT_EQ(TableRoundC(c.value, c.angle), c.c);
}

// The value bounds are "greater than", the angle bounds "at least" and "below".
INSTANTIATE_TEST_SUITE_P(
    Bounds, TableRounding,
    testing::Values(RoundingCase{"half a tenth goes up", 81.25, 3, 81.3, 81.3},
                    RoundingCase{"half a unit goes up", 238.5, 10, 239, 239},
                    RoundingCase{"small value at 272.4", 272.4, 5, 272.4, 272.4},
                    RoundingCase{"small value above 272.4", 272.44, 5, 272, 272},
                    RoundingCase{"angle of 6 exactly", 100.26, 6, 100, 100},
                    RoundingCase{"large angle, value at 238.6", 238.6, 175, 238.6, 239},
                    RoundingCase{"large angle, value above 238.6", 238.64, 175, 239, 239},
                    RoundingCase{"angle of 174 exactly", 100.26, 174, 100.3, 100},
                    RoundingCase{"negative angle", 200.26, -10, 200.3, 200.3}));

enum class Minutes { Plain, Nudged };

struct SplitCase {
    const char* what;
    double angle;
    Minutes rounding;
    Carry carry;
    int degrees;
    double minutes;
};

std::ostream& operator<<(std::ostream& os, const SplitCase& c)
{
    return os << c.what;
}

class MinuteSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(MinuteSplit, GivesDegreesAndWholeMinutes)
{
    const SplitCase& c = GetParam();
    const auto pair =
        c.rounding == Minutes::Plain ? PlainSplit(c.angle, c.carry) : NudgedSplit(c.angle, c.carry);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->degrees, c.degrees);
    EXPECT_EQ(pair->minutes, c.minutes);
}

// 20 degrees and a hair below 33.5 minutes.
const double kHairBelowHalf = 33.49999999999 / 60 + 20;

INSTANTIATE_TEST_SUITE_P(
    Angles, MinuteSplit,
    testing::Values(
        SplitCase{"10.99 plain", 10.99, Minutes::Plain, Carry::Yes, 10, 59},
        SplitCase{"10.992 plain carries", 10.992, Minutes::Plain, Carry::Yes, 11, 0},
        SplitCase{"10.992 plain without carry", 10.992, Minutes::Plain, Carry::No, 10, 60},
        SplitCase{"10.992 nudged carries", 10.992, Minutes::Nudged, Carry::Yes, 11, 0},
        SplitCase{"negative angle: floor degrees", -5.3, Minutes::Plain, Carry::Yes, -6, 42},
        SplitCase{"hair below half plain", kHairBelowHalf, Minutes::Plain, Carry::Yes, 20, 33},
        SplitCase{"hair below half nudged", kHairBelowHalf, Minutes::Nudged, Carry::Yes, 20, 34},
        SplitCase{"whole degrees", 180, Minutes::Nudged, Carry::Yes, 180, 0}));

TEST(MinuteSplit, HairBelowHalfIsWhatTheCaseSays)
{
    const double m = (kHairBelowHalf - 20) * 60;
    EXPECT_LT(m, 33.5);
    EXPECT_GT(m, 33.4999999999);
}

TEST(MinuteSplit, NoPairBeyondSixteenBits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double a : {nan, inf, -inf, 32768.0, -32769.0, 1e300})
        EXPECT_FALSE(PlainSplit(a, Carry::No)) << a;
    EXPECT_TRUE(PlainSplit(32767.5, Carry::No));
    EXPECT_TRUE(PlainSplit(-32768.0, Carry::Yes));
    // 32767 degrees 59.99 minutes would carry into 32768.
    EXPECT_FALSE(NudgedSplit(32767.9999, Carry::Yes));
    EXPECT_TRUE(NudgedSplit(32767.9999, Carry::No));
}

TEST(Reform, GivesTheDecimalAngleOfAPair)
{
    EXPECT_DOUBLE_EQ(Reform({-6, 42}), -5.3);
    EXPECT_EQ(Reform({90, 0}), 90);
}

TEST(ReverseLookup, ReadsTheAngleBack)
{
    double cosVal = 7;
    EXPECT_EQ(*AngleFromB(50000, kPi, cosVal), 90);
    EXPECT_EQ(cosVal, 0);

    // Within the float haversine's precision, which near 180 degrees is coarse.
    for (double x : {0.5, Angle(34, 28), 90.0, Angle(149, 1), 170.0}) {
        EXPECT_NEAR(*AngleFromB(BValue(x, kPi), kPi, cosVal), x, 1e-4) << x;
        EXPECT_NEAR(*AngleFromA(*AValue(x, kPi), kPi, cosVal), x, 1e-4) << x;
        EXPECT_EQ(cosVal, CosineFromA(*AValue(x, kPi)));
    }
}

TEST(ReverseLookup, CosineOfEachTable)
{
    EXPECT_EQ(CosineFromB(46150), 1 - (46150.0 + 46150.0) / 100000);
    EXPECT_EQ(CosineFromA(30827), 1 - 2 * std::pow(10.0, -30827.0 / 100000));
    EXPECT_EQ(CosineFromA(0), -1);
}

TEST(Domains, NoValueWhereTheTablesEnd)
{
    double cosVal = 7;
    // B 0 and 100000 are cosines 1 and -1; beyond them no square root.
    // The cosine is stored before the angle is formed, as on paper.
    for (double b : {0.0, 100000.0, -0.1, 100000.1}) {
        EXPECT_FALSE(AngleFromB(b, kPi, cosVal)) << b;
        EXPECT_EQ(cosVal, CosineFromB(b)) << b;
    }
    for (double a : {0.0, -1.0, 2e6}) {
        EXPECT_FALSE(AngleFromA(a, kPi, cosVal)) << a;
        EXPECT_EQ(cosVal, CosineFromA(a)) << a;
    }

    EXPECT_FALSE(AValue(0, kPi));
    EXPECT_FALSE(AValue(360, kPi));
    // At 90 degrees the double cosine is 6.1e-17: a large but finite C value.
    const std::optional<double> c90 = CValue(90, kPi);
    ASSERT_TRUE(c90);
    EXPECT_TRUE(std::isfinite(*c90));
    EXPECT_GT(*c90, 1.6e6);
    for (double x : {90.01, -90.01, 180.0}) EXPECT_FALSE(CValue(x, kPi)) << x;
}

}  // namespace
}  // namespace tohlu
