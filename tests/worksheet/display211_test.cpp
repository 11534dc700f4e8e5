// SPDX-License-Identifier: GPL-3.0-or-later
// Placement rules of the worksheet, on hand-filled records: the first worked
// sight with one or two values changed at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "reduction/entries.h"
#include "reduction/record.h"
#include "surface/text_surface.h"
#include "tools/sight_sample.h"
#include "worksheet/display211.h"
#include "worksheet/number_format.h"
#include "worksheet/work_sight.h"

namespace tohlu {
namespace {

// The record a reduction leaves for GHA 350°41.7', Dec N 3°29.8', Ho 18°25.3',
// DR L 8°15' N, Lo 62°30' W.
Record Example1()
{
    Record r;
    r.L = 8.25;
    r.ZN = 89.1;
    r.LHA = 288.195;
    r.Dec = 3 + 29.8 / 60;
    r.GHA = 350.695;
    r.Ho = 18 + 25.3 / 60;
    r.Hc = 18.5;
    r.Intercept = 5;
    r.tDeg = 71, r.tMin = 48;
    r.At = 46365;
    r.DecMin = 30;
    r.pDeg = 86, r.pMin = 30;
    r.Bp = 46948;
    r.CD = 81.1;
    r.CL = 452;
    r.AX = 46898.1;
    r.BX = 33969;
    r.LDDeg = 4, r.LDMin = 45;
    r.BLD = 171.7;
    r.Bz = 34140.7;
    r.zDeg = 71, r.zMin = 30;
    r.HcDeg = 18, r.HcMin = 30;
    r.LHcDeg = 10, r.LHcMin = 15;
    r.BLHc = 798;
    r.S = 46150;
    r.AS = 33583;
    r.CHc = 2304;
    r.CSum = 2756;
    r.AZ = 30827;
    r.Z = 89.052712;
    r.ZDeg = 89, r.ZMin = 3;
    r.HoDeg = 18, r.HoMin = 25;
    return r;
}

Entries Example1Entries()
{
    Entries e;
    e.txtGHADeg = "350", e.txtGHAMin = "41.7";
    e.txtDecDeg = "3", e.txtDecMin = "29.8";
    e.txtHoDeg = "18", e.txtHoMin = "25.3";
    e.txtLDeg = "8", e.txtLMin = "15";
    e.txtLoDeg = "62", e.txtLoMin = "30";
    return e;
}

std::string Dashes(int n)
{
    return std::string(static_cast<std::size_t>(n), '-');
}
std::string Blanks(int n)
{
    return std::string(static_cast<std::size_t>(n), ' ');
}

const std::vector<std::string> kExample1 = {
    "                          INTERCEPT and AZIMUTH by TOHLU METHOD",
    "Enter L & D south as (-)            p=90-D         Hc=90-z                *Table entry values",
    "Only observe L & D signs in calculating (L~D) & (L~H)",
    "",
    "t*    71°48'E  A   46365          p    86°30'    B   46948",
    "D*     3°30'N  C+     81.1        L~Hc 10°15'    B-    798",
    "L*     8°15'N  C+    452                        =B   46150 -------------> A   33583",
    "              =A   46898.1 ---> B   33969",
    "L~D    4°45' -----------------> B+    171.7 L*   8°15' ----> C     452",
    "z     71°30'<----------------- =B   34140.7",
    "Hc    18°30'" + Dashes(46) + "> C+    2304",
    Blanks(61) + "S=   2756 -> S-   2756",
    "Ho    18°25'",
    "a         5 miles A (Hc greater)  If t is W Zn=360-Z, else Zn=Z",
    "                                  Zn 089.1° <------ Z N 89°03' E <------- A=  30827",
};

std::vector<std::string> Print(const Record& r, const Entries& e)
{
    TextSurface s;
    Display211(r, e, s);
    return s.Lines();
}

// Hc, Zn, the intercept and its direction as they stand on the printed
// lines: after "Hc" up to the minute sign, after "Zn " up to the degree
// sign, after "a" up to " miles ", and the letter after that.
struct Foot {
    std::string hc, zn, intercept, direction;
    bool operator==(const Foot&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Foot& f)
{
    return os << f.hc << " " << f.zn << " " << f.intercept << " [" << f.direction << "]";
}

std::string AfterBlanks(const std::string& s, std::size_t from)
{
    return s.substr(std::min(s.find_first_not_of(' ', from), s.size()));
}

Foot PrintedFoot(const std::vector<std::string>& lines)
{
    Foot f;
    const std::string hc = AfterBlanks(lines.at(10), 2);
    f.hc = hc.substr(0, hc.find('\'') + 1);
    const std::string a = AfterBlanks(lines.at(13), 1);
    const std::size_t miles = a.find(" miles ");
    f.intercept = a.substr(0, miles);
    const char direction = a.at(miles + 7);
    if (direction == 'T' || direction == 'A') f.direction = direction;
    const std::string zn = lines.at(14).substr(lines.at(14).find("Zn ") + 3);
    f.zn = zn.substr(0, zn.find("\u00b0"));
    return f;
}

Foot FootOf(const Record& r)
{
    const char direction = Direction(r);
    return {HcText(r), ZnText(r), InterceptText(r),
            direction ? std::string(1, direction) : std::string()};
}

Foot FootOf(const SightFigures& f)
{
    return {f.Hc(), f.Zn(), f.Intercept(), f.Direction()};
}

struct SheetCase {
    const char* name;
    std::function<void(Record&, Entries&)> change;
    // Lines (numbered from 1) that differ from the first example's sheet.
    std::map<int, std::string> lines;
};

void PrintTo(const SheetCase& c, std::ostream* os)
{
    *os << c.name;
}

class Placement : public testing::TestWithParam<SheetCase> {};

// Every case checks the whole sheet: the lines it names, and all other lines
// exactly as in the first example, fifteen in all.
TEST_P(Placement, LinesStandInTheirColumns)
{
    Record r = Example1();
    Entries e = Example1Entries();
    GetParam().change(r, e);
    std::vector<std::string> expected = kExample1;
    for (const auto& [line, text] : GetParam().lines)
        expected[static_cast<std::size_t>(line - 1)] = text;
    const std::vector<std::string> printed = Print(r, e);
    ASSERT_EQ(printed.size(), 15u);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(printed[i], expected[i]) << "line " << i + 1;
    // The summary takes these from the record, never from the sheet.
    EXPECT_EQ(FootOf(r), PrintedFoot(printed));
}

const std::string kLine5Tail = "          p    86°30'    B   46948";

INSTANTIATE_TEST_SUITE_P(
    Worksheet, Placement,
    testing::Values(
        SheetCase{"FirstExampleAsIs", [](Record&, Entries&) {}, {}},
        SheetCase{"LhaExactly180IsWest",
                  [](Record& r, Entries&) { r.LHA = 180; },
                  {{5, "t*    71°48'W  A   46365" + kLine5Tail},
                   {15,
                    "                                  Zn 089.1° <------ Z N 89°03' W <------- "
                    "A=  30827"}}},
        SheetCase{"LhaAbove180IsEast", [](Record& r, Entries&) { r.LHA = 180.5; }, {}},
        // A tenth keeps the units digit in column 24, under the whole values.
        SheetCase{"TenthValuedAt",
                  [](Record& r, Entries&) { r.At = 119.1; },
                  {{5, "t*    71°48'E  A     119.1        p    86°30'    B   46948"}}},
        SheetCase{"SixDigitValuesAtEdge28",
                  [](Record& r, Entries&) {
                      r.At = 104332;
                      r.AX = 105671.1;
                  },
                  {{5, "t*    71°48'E  A  104332" + kLine5Tail},
                   {8, "              =A  105671.1 ---> B   33969"}}},
        SheetCase{"WholeZeroAtEdge28",
                  [](Record& r, Entries&) { r.CD = 0; },
                  {{6, "D*     3°30'N  C+      0          L~Hc 10°15'    B-    798"}}},
        // Below 1 the measure loses its leading zero: 0.4 ends a column right.
        SheetCase{"TenthBelowOneAtEdge28",
                  [](Record& r, Entries&) { r.CD = 0.4; },
                  {{6, "D*     3°30'N  C+       0.4       L~Hc 10°15'    B-    798"}}},
        SheetCase{"OneDigitMeridianAngle",
                  [](Record& r, Entries&) {
                      r.LHA = 5.05;
                      r.tDeg = 5, r.tMin = 3;
                  },
                  {{5, "t*     5°03'W  A   46365" + kLine5Tail},
                   {15,
                    "                                  Zn 089.1° <------ Z N 89°03' W <------- "
                    "A=  30827"}}},
        SheetCase{"ThreeDigitPolarDistance",
                  [](Record& r, Entries&) { r.pDeg = 108, r.pMin = 13; },
                  {{5, "t*    71°48'E  A   46365          p   108°13'    B   46948"}}},
        SheetCase{"SouthernDeclination",
                  [](Record& r, Entries& e) {
                      e.txtDecDeg = "23", e.txtDecMin = "29.8", e.cboDec = "S ";
                      r.Dec = -(23 + 29.8 / 60);
                  },
                  {{6, "D*   -23°30'S  C+     81.1        L~Hc 10°15'    B-    798"}}},
        SheetCase{"SouthernLatitude",
                  [](Record& r, Entries& e) {
                      e.txtLDeg = "13", e.txtLMin = "11", e.cboL = "S ";
                      r.L = -13.18333;
                  },
                  {{7,
                    "L*   -13°11'S  C+    452                        =B   46150 -------------> A "
                    "  33583"},
                   {9, "L~D    4°45' -----------------> B+    171.7 L* -13°11' ----> C     452"}}},
        // Degrees and minutes come from the entries: an empty minutes field
        // reads 0, and minutes that round to 60 stay 60 beside the degrees.
        SheetCase{"EmptyLatitudeMinutes",
                  [](Record&, Entries& e) { e.txtLMin = ""; },
                  {{7,
                    "L*     8°00'N  C+    452                        =B   46150 -------------> A "
                    "  33583"},
                   {9, "L~D    4°45' -----------------> B+    171.7 L*   8°00' ----> C     452"}}},
        SheetCase{"MinutesOf60WithoutCarry",
                  [](Record& r, Entries& e) {
                      e.txtLMin = "59.5";
                      r.DecMin = 60;
                      r.HoMin = 60;
                  },
                  {{6, "D*     3°60'N  C+     81.1        L~Hc 10°15'    B-    798"},
                   {7,
                    "L*     8°60'N  C+    452                        =B   46150 -------------> A "
                    "  33583"},
                   {9, "L~D    4°45' -----------------> B+    171.7 L*   8°60' ----> C     452"},
                   {13, "Ho    18°60'"}}},
        // Below the horizon Hc is written as sign and magnitude, as a
        // navigator writes it (the record holds the floor degrees and
        // positive minutes: -1 and 30 is -0°30'). The minus sign takes the
        // blank's place, so the angle and the arrow after it move one column
        // right; CHc keeps its edge.
        SheetCase{"ComputedAltitudeJustBelowTheHorizon",
                  [](Record& r, Entries&) { r.HcDeg = -1, r.HcMin = 30; },
                  {{11, "Hc     -0°30'" + Dashes(46) + "> C+   2304"}}},
        SheetCase{"ComputedAltitudeOneDegreeBelow",
                  [](Record& r, Entries&) { r.HcDeg = -2, r.HcMin = 31; },
                  {{11, "Hc     -1°29'" + Dashes(46) + "> C+   2304"}}},
        SheetCase{"ComputedAltitudeOnAWholeDegreeBelow",
                  [](Record& r, Entries&) { r.HcDeg = -1, r.HcMin = 0; },
                  {{11, "Hc     -1°00'" + Dashes(46) + "> C+   2304"}}},
        SheetCase{"ComputedAltitudeNearTheNadir",
                  [](Record& r, Entries&) { r.HcDeg = -90, r.HcMin = 53; },
                  {{11, "Hc    -89°07'" + Dashes(46) + "> C+   2304"}}},
        SheetCase{"NegativeObservedAltitude",
                  [](Record& r, Entries&) { r.HoDeg = 0, r.HoMin = -3; },
                  {{13, "Ho    -0°03'"}}},
        SheetCase{
            "HoEqualsHc",
            [](Record& r, Entries&) {
                r.Ho = 18 + 30.0 / 60, r.HoMin = 30;
                r.Intercept = 0;
            },
            {{13, "Ho    18°30'"}, {14, "a         0 miles    If t is W Zn=360-Z, else Zn=Z"}}},
        SheetCase{"InterceptZeroToward",
                  [](Record& r, Entries&) {
                      r.Ho = 18 + 30.2 / 60, r.HoMin = 30;
                      r.Intercept = 0;
                  },
                  {{13, "Ho    18°30'"},
                   {14, "a         0 miles T (Ho greater)  If t is W Zn=360-Z, else Zn=Z"}}},
        SheetCase{"TwoDigitIntercept",
                  [](Record& r, Entries&) { r.Intercept = 27; },
                  {{14, "a        27 miles A (Hc greater)  If t is W Zn=360-Z, else Zn=Z"}}},
        // Z is not aligned: the line grows or shrinks with its digits, and
        // only AZ keeps its edge.
        SheetCase{"OneDigitAzimuthAngle",
                  [](Record& r, Entries&) { r.ZN = 5, r.ZDeg = 5, r.ZMin = 0; },
                  {{15,
                    "                                  Zn 005.0° <------ Z N 5°00' E <------- A=   "
                    "30827"}}},
        SheetCase{"ThreeDigitAzimuthAngle",
                  [](Record& r, Entries&) {
                      r.ZN = 100.1, r.ZDeg = 100, r.ZMin = 3;
                      r.AZ = 23.4;
                  },
                  {{15,
                    "                                  Zn 100.1° <------ Z N 100°03' E <------- A="
                    "    23.4"}}},
        // Items whose column the value before them has passed follow on the
        // same line, one blank after it (none more after a blank). An S with
        // a tenth is small, so its A is large: pushed right by the arrow, it
        // still keeps a blank after "A".
        SheetCase{"TenthValuedSRunsPastTheArrow",
                  [](Record& r, Entries&) { r.S = 1.2, r.AS = 491419; },
                  {{7,
                    "L*     8°15'N  C+    452                        =B       1.2 -------------> "
                    "A 491419"}}},
        SheetCase{"FiveDigitTenthValuedCSumRunsPastItsSecondColumn",
                  [](Record& r, Entries&) {
                      r.CHc = 19803, r.CL = 255.3;
                      r.CSum = 20058.3;
                  },
                  {{7,
                    "L*     8°15'N  C+    255.3                      =B   46150 -------------> A "
                    "  33583"},
                   {9, "L~D    4°45' -----------------> B+    171.7 L*   8°15' ----> C     255.3"},
                   {11, "Hc    18°30'" + Dashes(46) + "> C+   19803"},
                   {12, Blanks(61) + "S=  20058.3 -> S- 20058.3"}}},
        SheetCase{"AxBelowOneRunsPastTheArrow",
                  [](Record& r, Entries&) { r.AX = 0.4; },
                  {{8, "              =A        0.4  ---> B 33969"}}}),
    [](const testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

TEST(Display211, StartsAFreshSheetInCourierNewAt2260Twips)
{
    TextSurface s;
    s.Print("an earlier sheet");
    s.EndLine();
    Record r = Example1();
    Display211(r, Example1Entries(), s);
    EXPECT_EQ(s.FontName(), "Courier New");
    EXPECT_EQ(s.CurrentY(), 2260);
    EXPECT_EQ(s.Lines(), kExample1);
    EXPECT_EQ(s.Line(), 15);
    EXPECT_EQ(s.Column(), 1);
}

// The sheet gives back the length it measures last (AZ's); the road of the
// sight keeps it in the record, whatever it held before.
TEST(Display211, GivesTheLastLengthForTheRecord)
{
    TextSurface s;
    EXPECT_EQ(Display211(Example1(), Example1Entries(), s), 8);

    Record r;
    Initialize(r);
    r.NumLen = -7;
    ASSERT_FALSE(WorkSight(r, Example1Entries(), s).Stopped());
    EXPECT_EQ(r.NumLen, 8);
}

// Realistic sights through the whole road: the figures read from the record
// are the printed ones, and reducing without printing leaves the record so.
TEST(Display211, FootFiguresOfSampledSightsAreThePrintedOnes)
{
    sample::SightSampler sampler(7);
    TextSurface s;
    for (int i = 0; i < 5000; ++i) {
        const Entries e = sampler.Next().entries;
        Record printed, reduced;
        Initialize(printed);
        Initialize(reduced);
        const SightResult worked = WorkSight(printed, e, s);
        if (worked.Stopped()) continue;
        ASSERT_EQ(FootOf(printed), PrintedFoot(s.Lines())) << "sight " << i;
        ASSERT_EQ(FootOf(worked.figures), FootOf(printed)) << "sight " << i;
        // The summary's cells are the same figures, a comma between them.
        const SightFigures& f = worked.figures;
        char cells[SightFigures::kMostCells];
        ASSERT_EQ(std::string(cells, f.CellsTo(cells)),
                  f.Hc() + ',' + f.Zn() + ',' + f.Intercept() + ',' + f.Direction())
            << "sight " << i;
        const SightResult redone = ReduceSight(reduced, e, s);
        ASSERT_FALSE(redone.Stopped());
        ASSERT_EQ(FootOf(redone.figures), FootOf(printed)) << "sight " << i;
        ASSERT_EQ(FootOf(reduced), FootOf(printed)) << "sight " << i;
        ASSERT_TRUE(s.Empty());
    }
}

// Whole figures are written from their digits, the rest by the general
// format: the same text either way, at every digit count, at zero of either
// sign, and past the whole numbers written from digits.
TEST(Display211, FootFiguresAreWrittenAsTheGeneralFormatWritesThem)
{
    for (const double v :
         {0.0,     -0.0,       1.0,         9.0,         10.0,   11.0,    99.0,
          100.0,   101.0,      999.0,       1000.0,      1001.0, 9999.0,  10000.0,
          65536.0, 99999999.0, 100000000.0, 999999999.0, 1e9,    1e9 + 1, 12345678901.0,
          0.5,     2.5,        59.96,       -1.0,        -100.0, 1e300})
        EXPECT_EQ(InterceptText(v), Format(v, "0")) << v;
    struct Angle {
        double degrees, minutes;
        const char* text;
    };
    for (const Angle& a : {Angle{0, 0, "0°00'"}, Angle{0, 5, "0°05'"}, Angle{9, 10, "9°10'"},
                           Angle{89, 59, "89°59'"}, Angle{-1, 59, "-0°01'"},
                           Angle{-13, 30, "-12°30'"}, Angle{100, 0, "100°00'"}})
        EXPECT_EQ(HcText(a.degrees, a.minutes), a.text) << a.degrees << " " << a.minutes;
    // Zn: every tenth of the compass as the reduction rounds it, and values
    // that are no tenth, past the compass or no number.
    for (int tenths = 0; tenths <= 3600; ++tenths) {
        const double zn = std::floor(tenths / 10.0 * 10 + 0.5) / 10;
        ASSERT_EQ(ZnText(zn), Format(zn, "000.0")) << zn;
    }
    for (const double zn : {0.04, 0.05, 89.12345, 359.96, 999.9, 999.95, 1000.5, 12345.6, -0.0,
                            -12.3, double(NAN), double(INFINITY)})
        EXPECT_EQ(ZnText(zn), Format(zn, "000.0")) << zn;
}

}  // namespace
}  // namespace tohlu
