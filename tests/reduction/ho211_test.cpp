// SPDX-License-Identifier: GPL-3.0-or-later
// Reducing a sight from the entries, as the command "To&hlu" does: the
// worked examples to their last figure, the three checks, and the limits of
// the tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "reduction/conversion.h"
#include "reduction/entry_rules.h"
#include "reduction/ho211.h"
#include "surface/text_surface.h"
#include "tools/sight_sample.h"

namespace tohlu {
namespace {

// The thirteen entries in the order the navigator reads them off his sheet.
template <typename... Texts>
Entries Sight(const Texts&... texts)
{
    static_assert(sizeof...(texts) == kEntryCount);
    return EntriesOf({std::string_view(texts)...});
}

const Entries kExample1 = sample::FirstWorkedSight();
const Entries kExample2 =
    Sight("75", "19.4", "5", "11.7", "N", "50", "44.2", "13", "11", "S", "40", "18", "W");

std::map<std::string, double> Fields(const Record& r)
{
    std::map<std::string, double> fields;
    VisitFields(r, [&](const char* name, const auto& field) { fields[name] = field; });
    return fields;
}

std::vector<std::string> NonFiniteFields(const Record& r)
{
    std::vector<std::string> names;
    for (const auto& [name, value] : Fields(r))
        if (!std::isfinite(value)) names.push_back(name);
    return names;
}

std::string SixPlaces(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

// A record and a surface that still shows the worksheet of an earlier sight.
class Reduction : public testing::Test {
protected:
    void SetUp() override
    {
        Initialize(r);
        surface.Print("an earlier worksheet");
        surface.EndLine();
    }

    std::optional<std::string> Reduce(const Entries& e)
    {
        DecimalDegrees(r, e);
        return HO211(r, e, surface);
    }

    Record r;
    TextSurface surface;
};

struct WorkedRow {
    const char* field;
    double example1, example2;
};

// Decimal angles to six places; every other value exactly.
const WorkedRow kWorkedTable[] = {
    {"LHA", 288.195000, 35.023333},
    {"tRaw", 71.805000, 35.023333},
    {"tDeg", 71, 35},
    {"tMin", 48, 1},
    {"t", 71.800000, 35.016667},
    {"At", 46365, 104332},
    {"DecMin", 30, 12},
    {"D", 3.500000, 5.200000},
    {"p", 86.500000, 84.800000},
    {"pDeg", 86, 84},
    {"pMin", 30, 48},
    {"Bp", 46948, 45468},
    {"CD", 81.1, 179.1},
    {"CL", 452, 1160},
    {"AX", 46898.1, 105671.1},
    {"X", 71.300000, 34.466667},
    {"XDeg", 71, 34},
    {"XMin", 18, 28},
    {"BX", 33969, 8777},
    {"LD", 4.750000, 18.383333},
    {"LDDeg", 4, 18},
    {"LDMin", 45, 23},
    {"BLD", 171.7, 2552},
    {"Bz", 34140.7, 11329},
    {"z", 71.500000, 39.333333},
    {"zDeg", 71, 39},
    {"zMin", 30, 20},
    {"Hc", 18.500000, 50.666667},
    {"HcDeg", 18, 50},
    {"HcMin", 30, 40},
    {"LHc", 10.250000, 63.850000},
    {"LHcDeg", 10, 63},
    {"LHcMin", 15, 51},
    {"BLHc", 798, 27964},
    {"S", 46150, 17504},
    {"SAng", 85.583333, 49.466667},
    {"SDeg", 85, 49},
    {"SMin", 35, 28},
    {"AS", 33583, 75683},
    {"CHc", 2304, 19803},
    {"CSum", 2756, 20963},
    {"AZ", 30827, 54720},
    {"Z", 89.052712, 64.362398},
    {"ZDeg", 89, 64},
    {"ZMin", 3, 22},
    {"ZN", 89.1, 295.6},
    {"HoMin", 25, 44},
    {"Intercept", 5, 4},
    {"Abort", 0, 0},
};

const char* const kDecimalAngles[] = {"LHA", "tRaw", "t",  "D",   "p",    "X",
                                      "LD",  "z",    "Hc", "LHc", "SAng", "Z"};

bool IsDecimalAngle(const std::string& field)
{
    for (const char* name : kDecimalAngles)
        if (field == name) return true;
    return false;
}

struct WorkedExample {
    const char* name;
    Entries entries;
    double WorkedRow::*column;
};

std::ostream& operator<<(std::ostream& os, const WorkedExample& w)
{
    return os << w.name;
}

class WorkedExamples : public Reduction, public testing::WithParamInterface<WorkedExample> {};

TEST_P(WorkedExamples, EveryFigureAsInTheTable)
{
    const WorkedExample& w = GetParam();
    EXPECT_EQ(Reduce(w.entries), std::nullopt);
    const std::map<std::string, double> fields = Fields(r);
    for (const WorkedRow& row : kWorkedTable) {
        const auto at = fields.find(row.field);
        ASSERT_NE(at, fields.end()) << row.field;
        const double expected = row.*w.column;
        if (IsDecimalAngle(row.field))
            EXPECT_EQ(SixPlaces(at->second), SixPlaces(expected)) << row.field;
        else
            EXPECT_EQ(at->second, expected) << row.field;
    }
    EXPECT_TRUE(surface.Empty());
}

INSTANTIATE_TEST_SUITE_P(Sights, WorkedExamples,
                         testing::Values(WorkedExample{"Example1", kExample1, &WorkedRow::example1},
                                         WorkedExample{"Example2", kExample2,
                                                       &WorkedRow::example2}));

struct CheckCase {
    const char* what;
    Entries entries;
    const char* message;
};

std::ostream& operator<<(std::ostream& os, const CheckCase& c)
{
    return os << c.what;
}

class Checks : public Reduction, public testing::WithParamInterface<CheckCase> {};

TEST_P(Checks, StopAtTheFirstThatFails)
{
    EXPECT_EQ(Reduce(GetParam().entries), GetParam().message);
    EXPECT_EQ(r.Abort, -1);
    EXPECT_TRUE(surface.Empty());
}

const char kMeridian[] = "Meridian angle t must be at least 1'.";
const char kDec[] = "Dec must be at least 1'.";
const char kLatitude[] = "Latitude must be at least 1'.";

// A case that passes a check is sent on to the latitude check to show it.
INSTANTIATE_TEST_SUITE_P(
    InOrder, Checks,
    testing::Values(
        CheckCase{"t0_4", Sight("0", "0.4", "20", "", "N", "30", "", "40", "", "N", "", "", "W"),
                  kMeridian},
        CheckCase{"t0_5", Sight("0", "0.5", "20", "", "N", "30", "", "", "0.4", "N", "", "", "W"),
                  kLatitude},
        CheckCase{"GHAEqualsLo",
                  Sight("62", "30", "20", "", "N", "30", "", "40", "", "N", "62", "30", "W"),
                  kMeridian},
        CheckCase{"AllZero", Sight("", "", "", "", "N", "", "", "", "", "N", "", "", "W"),
                  kMeridian},
        CheckCase{"DecAndLatitudeZero",
                  Sight("30", "", "", "", "S", "", "", "", "", "S", "", "", "E"), kDec},
        CheckCase{"Dec0_4", Sight("30", "", "0", "0.4", "N", "30", "", "40", "", "N", "", "", "W"),
                  kDec},
        CheckCase{"Dec0_5",
                  Sight("30", "", "0", "0.5", "N", "30", "", "0", "0.4", "N", "", "", "W"),
                  kLatitude},
        CheckCase{"Latitude0_4",
                  Sight("30", "", "20", "", "N", "30", "", "0", "0.4", "S", "", "", "W"),
                  kLatitude}));

TEST_F(Reduction, FailedCheckLeavesLaterFieldsAlone)
{
    ASSERT_EQ(Reduce(kExample1), std::nullopt);
    Entries noLatitude = kExample2;
    noLatitude.txtLDeg = noLatitude.txtLMin = "";
    EXPECT_EQ(Reduce(noLatitude), kLatitude);
    // Written before the check, from the second sight...
    EXPECT_EQ(r.tMin, 1);
    EXPECT_EQ(r.Bp, 45468);
    EXPECT_EQ(r.CD, 179.1);
    // ...and after it still the first sight's.
    EXPECT_EQ(r.CL, 452);
    EXPECT_EQ(r.AX, 46898.1);
    EXPECT_EQ(r.Intercept, 5);
}

TEST_F(Reduction, DeclinationMinutesOfSixtyAreNotCarried)
{
    Reduce(Sight("30", "", "20", "59.7", "N", "30", "", "40", "", "N", "", "", "W"));
    EXPECT_EQ(r.DecMin, 60);
    EXPECT_EQ(r.D, 21);
    EXPECT_EQ(r.pDeg, 69);
    EXPECT_EQ(r.pMin, 0);
}

TEST_F(Reduction, HourAngleIsBroughtIntoOneTurn)
{
    Reduce(Sight("600", "", "20", "", "N", "30", "", "40", "", "N", "150", "", "E"));
    EXPECT_EQ(r.LHA, 30);
    EXPECT_EQ(r.t, 30);
    Reduce(Sight("10", "", "20", "", "N", "30", "", "40", "", "N", "20", "", "W"));
    EXPECT_EQ(r.LHA, 350);
    EXPECT_EQ(r.tRaw, 10);
}

TEST_F(Reduction, SouthernDeclination)
{
    Entries south = kExample1;
    south.cboDec = "S ";
    EXPECT_EQ(Reduce(south), std::nullopt);
    EXPECT_EQ(r.D, -3.5);
    EXPECT_EQ(r.p, 93.5);
    EXPECT_EQ(r.pDeg, 93);
    EXPECT_EQ(r.pMin, 30);
    EXPECT_EQ(r.LD, 11.75);  // L + |D| for a northern latitude
    EXPECT_EQ(r.CD, 81.1);   // as for the same declination north
    EXPECT_EQ(r.Abort, 0);
    EXPECT_TRUE(NonFiniteFields(r).empty());
}

struct SmallAngleCase {
    const char* what;
    Entries entries;
    double Record::*field;
    double printed;
};

std::ostream& operator<<(std::ostream& os, const SmallAngleCase& c)
{
    return os << c.what;
}

class CValueOfSixDegreesTwelve : public Reduction,
                                 public testing::WithParamInterface<SmallAngleCase> {};

TEST_P(CValueOfSixDegreesTwelve, WholeUnlessTestedWithASouthernSign)
{
    Reduce(GetParam().entries);
    EXPECT_EQ(r.*GetParam().field, GetParam().printed);
}

// The latitude is tested with its sign, the declination by its magnitude.
INSTANTIATE_TEST_SUITE_P(
    NorthAndSouth, CValueOfSixDegreesTwelve,
    testing::Values(
        SmallAngleCase{"LatitudeNorth",
                       Sight("30", "", "20", "", "N", "30", "", "6", "12", "N", "", "", "W"),
                       &Record::CL, 255},
        SmallAngleCase{"LatitudeSouth",
                       Sight("30", "", "20", "", "N", "30", "", "6", "12", "S", "", "", "W"),
                       &Record::CL, 254.8},
        SmallAngleCase{"DeclinationNorth",
                       Sight("30", "", "6", "12", "N", "30", "", "40", "", "N", "", "", "W"),
                       &Record::CD, 255},
        SmallAngleCase{"DeclinationSouth",
                       Sight("30", "", "6", "12", "S", "30", "", "40", "", "N", "", "", "W"),
                       &Record::CD, 255}));

struct AltitudeCase {
    const char* name;
    const char* hoDeg;
    const char* hoMin;
    double HoMin, Intercept;
};

std::ostream& operator<<(std::ostream& os, const AltitudeCase& c)
{
    return os << c.name;
}

class AltitudeMinutes : public Reduction, public testing::WithParamInterface<AltitudeCase> {};

TEST_P(AltitudeMinutes, AreTakenToTheWholeMinuteForTheIntercept)
{
    Entries e = kExample1;  // Hc 18 degrees 30 minutes
    e.txtHoDeg = GetParam().hoDeg;
    e.txtHoMin = GetParam().hoMin;
    EXPECT_EQ(Reduce(e), std::nullopt);
    EXPECT_EQ(r.HoMin, GetParam().HoMin);
    EXPECT_EQ(r.Intercept, GetParam().Intercept);
}

INSTANTIATE_TEST_SUITE_P(HalvesGoUp, AltitudeMinutes,
                         testing::Values(AltitudeCase{"Plus25_5", "18", "25.5", 26, 4},
                                         AltitudeCase{"Minus3_2", "", "-3.2", -3, 1113},
                                         AltitudeCase{"Minus3_5", "", "-3.5", -3, 1113},
                                         AltitudeCase{"Above", "18", "45", 45, 15}));

struct LimitCase {
    const char* what;
    Entries entries;
    const char* name;
};

std::ostream& operator<<(std::ostream& os, const LimitCase& c)
{
    return os << c.what;
}

class TableLimits : public Reduction, public testing::WithParamInterface<LimitCase> {};

TEST_P(TableLimits, StopNamingTheValue)
{
    EXPECT_EQ(Reduce(GetParam().entries),
              std::string(GetParam().name) + " is out of the range of the tables.");
    EXPECT_EQ(r.Abort, -1);
    EXPECT_TRUE(surface.Empty());
    EXPECT_EQ(NonFiniteFields(r), std::vector<std::string>{});
}

const std::string kHundredsOfNines(400, '9');

INSTANTIATE_TEST_SUITE_P(
    Sights, TableLimits,
    testing::Values(
        LimitCase{"OnTheMeridianBelowThePole",
                  Sight("180", "", "20", "", "N", "30", "", "40", "", "N", "", "", "W"), "S"},
        LimitCase{"OneMinuteFromTheMeridianBearingNorth",
                  Sight("0", "1", "40", "", "N", "30", "", "20", "", "N", "", "", "W"), "S"},
        LimitCase{"OneMinuteFromTheMeridianBearingSouth",
                  Sight("0", "1", "20", "", "N", "30", "", "40", "", "N", "", "", "W"), "AZ"},
        LimitCase{"Zenith", Sight("0", "1", "30", "", "N", "30", "", "30", "", "N", "", "", "W"),
                  "Bz"},
        LimitCase{"Nadir", Sight("180", "", "30", "", "S", "30", "", "30", "", "N", "", "", "W"),
                  "Bz"},
        LimitCase{"Declination90",
                  Sight("30", "", "90", "", "N", "30", "", "40", "", "N", "", "", "W"), "AX"},
        LimitCase{"DeclinationBeyond90",
                  Sight("30", "", "90", "30", "S", "30", "", "40", "", "N", "", "", "W"), "CD"},
        LimitCase{"Latitude90",
                  Sight("30", "", "20", "", "N", "30", "", "90", "", "S", "", "", "W"), "AX"},
        LimitCase{"LatitudeBeyond90",
                  Sight("30", "", "20", "", "N", "30", "", "90", "30", "N", "", "", "W"), "CL"},
        LimitCase{"T180NearTheEquator",
                  Sight("180", "", "0", "1", "N", "30", "", "0", "1", "N", "", "", "W"), "AX"},
        LimitCase{
            "AltitudeBeyondSixteenBitMinutes",
            Sight("350", "41.7", "3", "29.8", "N", "99", "99999", "8", "15", "N", "62", "30", "W"),
            "Ho"},
        LimitCase{"HourAngleOfHundredsOfDigits",
                  Sight(kHundredsOfNines, "", "20", "", "N", "30", "", "40", "", "N",
                        kHundredsOfNines, "", "E"),
                  "LHA"}));

TEST_F(Reduction, BodyOnTheMeridianBelowThePole)
{
    Reduce(Sight("180", "", "20", "", "N", "30", "", "40", "", "N", "", "", "W"));
    EXPECT_EQ(r.LHA, 180);
    EXPECT_EQ(r.tDeg, 180);
    EXPECT_EQ(r.tMin, 0);
    // L~Hc equals p, so S = Bp - BLHc is 0: a body due north.
    EXPECT_EQ(r.BLHc, r.Bp);
    EXPECT_EQ(r.S, 0);
}

}  // namespace
}  // namespace tohlu
