// SPDX-License-Identifier: GPL-3.0-or-later
// A class of whole sights, each student with one known slip, none, or
// figures no slip explains, marked by the batch: the slip column names the
// slip each student made, and none for the others. Each slipped student's
// figures are the sight worked through the almanac, the altitude tables and
// the reduction with the slipped input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "almanac/almanac.h"
#include "almanac/calendar.h"
#include "altitude/altitude.h"
#include "class_making.h"
#include "reduction/record.h"
#include "sheet/batch.h"
#include "sheet/csv.h"
#include "sheet/output.h"
#include "sight/whole_sight.h"
#include "surface/text_surface.h"
#include "worksheet/display211.h"
#include "worksheet/work_sight.h"

namespace {

using namespace tohlu;
using namespace tohlu::slips_test;

struct Dr {
    int lat = 0, lon = 0;  // tenths of a minute, north and west positive
};

struct ClassSight {
    sight::FormTexts form;
    int hs = 0;  // tenths of a minute
    Dr dr;
};

// A student's figures as written.
struct Written {
    std::string gha, dec, ho, hc, zn, intercept, direction;
    double znDegrees = 0;
    bool operator==(const Written&) const = default;
};

// The right working's figures from a worked form, reduced from the DR with
// its names as given, or reversed.
std::optional<Written> Reduced(const sight::WholeSight& w, const Dr& dr, bool decOther = false,
                               bool loOther = false)
{
    Entries e;
    if (sight::PutIntoEntries(w, e)) return std::nullopt;
    e.txtLDeg = std::to_string(std::abs(dr.lat) / 600);
    e.txtLMin = Printed("%.1f", std::abs(dr.lat) % 600 / 10.0);
    e.cboL = dr.lat < 0 ? "S " : "N ";
    e.txtLoDeg = std::to_string(std::abs(dr.lon) / 600);
    e.txtLoMin = Printed("%.1f", std::abs(dr.lon) % 600 / 10.0);
    e.cboLo = dr.lon < 0 ? "E " : "W ";
    if (decOther) e.cboDec = e.cboDec == "N " ? "S " : "N ";
    if (loOther) e.cboLo = e.cboLo == "W " ? "E " : "W ";
    Record r;
    Initialize(r);
    TextSurface surface;
    if (ReduceSight(r, e, surface).Stopped()) return std::nullopt;
    const char direction = Direction(r);
    return Written{sight::GhaText(w.gha),
                   sight::DecText(w.dec),
                   sight::HoText(w.ho),
                   HcText(r),
                   ZnText(r),
                   InterceptText(r),
                   direction ? std::string(1, direction) : std::string(),
                   r.ZN};
}

std::optional<Written> WorkedAndReduced(const ClassSight& s)
{
    const auto w = Worked(s.form);
    return w ? Reduced(*w, s.dr) : std::nullopt;
}

int Wrapped(int gha)
{
    return (gha % 216000 + 216000) % 216000;
}

bool SunOrMoon(const ClassSight& s)
{
    return s.form.body == "Sun" || s.form.body == "Moon";
}

// A student's working of the sight with a slip, in one of its variants (the
// hours off, the day, the star, the rule); none where the slip cannot be
// made on this sight.
using Make = std::function<std::optional<Written>(ClassSight, int)>;
// An arithmetic slip's working, with the dice for its size.
using MakeUnexplained = std::function<std::optional<Written>(ClassSight, Dice&)>;

// A slip's working: the form's almanac figures changed, then reduced.
Make Almanac(std::function<bool(sight::WholeSight&)> change)
{
    return [change](ClassSight s, int) -> std::optional<Written> {
        auto w = Worked(s.form);
        if (!w || !change(*w)) return std::nullopt;
        return Reduced(*w, s.dr);
    };
}

// The table of slips: each student's figures worked with the slipped input.
const struct {
    const char* key;
    int variants;
    Make make;
} kSlips[] = {
    {"IE sign", 1,
     [](ClassSight s, int) -> std::optional<Written> {
         if (s.form.ie.empty() || std::stod(s.form.ie) == 0) return std::nullopt;
         s.form.ie = s.form.ie[0] == '-' ? s.form.ie.substr(1) : "-" + s.form.ie;
         return WorkedAndReduced(s);
     }},
    {"HE unit", 1,
     [](ClassSight s, int) {
         const std::size_t feet = s.form.he.find(" ft");
         s.form.he = feet != std::string::npos ? s.form.he.substr(0, feet) : s.form.he + " ft";
         return WorkedAndReduced(s);
     }},
    {"dip sign", 1,
     [](ClassSight s, int) -> std::optional<Written> {
         const auto w = Worked(s.form);
         if (!w) return std::nullopt;
         // Hs as the dip added makes Ha.
         s.form.hs = Arc(s.hs - 2 * static_cast<int>(std::lround(w->altitude.dip.table * 10)));
         return WorkedAndReduced(s);
     }},
    {"limb", 1,
     [](ClassSight s, int) -> std::optional<Written> {
         if (!SunOrMoon(s)) return std::nullopt;
         s.form.limb = s.form.limb == "U" ? "L" : "U";
         return WorkedAndReduced(s);
     }},
    {"main column", 1,
     [](ClassSight s, int) -> std::optional<Written> {
         auto w = Worked(s.form);
         if (!w || s.form.body != "Sun") return std::nullopt;
         altitude::Sight a = w->altitudeSight;
         a.month = a.month >= 4 && a.month <= 9 ? 12 : 6;
         w->ho = static_cast<int>(std::lround(altitude::Correct(a).ho.table * 600));
         return Reduced(*w, s.dr);
     }},
    {"UT hours", 25,
     [](ClassSight s, int variant) -> std::optional<Written> {
         const int hour = std::stoi(s.form.ut.substr(0, 2)) + variant - 12;
         if (variant == 12 || hour < 0 || hour > 23) return std::nullopt;
         s.form.ut = Printed("%02.0f", hour) + s.form.ut.substr(2);
         return WorkedAndReduced(s);
     }},
    {"day", 2,
     [](ClassSight s, int variant) {
         const almanac::UtDate date{std::stoi(s.form.date.substr(0, 4)),
                                    std::stoi(s.form.date.substr(5, 2)),
                                    std::stoi(s.form.date.substr(8, 2))};
         s.form.date = DateText(almanac::DateOf(almanac::JulianDate(date) + (variant ? 1 : -1)));
         return WorkedAndReduced(s);
     }},
    {"SHA", static_cast<int>(almanac::Bodies().size()),
     [](ClassSight s, int variant) -> std::optional<Written> {
         auto w = Worked(s.form);
         if (!w || !w->almanac.page.has_sha) return std::nullopt;
         const almanac::Body& other = almanac::Bodies()[static_cast<std::size_t>(variant)];
         if (other.kind != almanac::BodyKind::Star || &other == w->almanac.body)
             return std::nullopt;
         const almanac::PageLine line =
             almanac::DailyPage(other, w->almanac.date, w->almanac.time.hour);
         w->gha = Wrapped(w->gha - w->almanac.page.sha + line.sha);
         return Reduced(*w, s.dr);
     }},
    // The d correction is the Dec less the page's, whatever sign it was given.
    {"d sign", 1, Almanac([](sight::WholeSight& w) {
         const int d = w.dec - w.almanac.page.dec;
         w.dec = w.almanac.page.dec - d;
         return d != 0;
     })},
    {"d left out", 1, Almanac([](sight::WholeSight& w) {
         const bool changed = w.dec != w.almanac.page.dec;
         w.dec = w.almanac.page.dec;
         return changed;
     })},
    {"v sign", 1, Almanac([](sight::WholeSight& w) {
         w.gha = Wrapped(w.gha - 2 * w.almanac.v_correction);
         return w.almanac.v_correction != 0;
     })},
    {"v left out", 1, Almanac([](sight::WholeSight& w) {
         w.gha = Wrapped(w.gha - w.almanac.v_correction);
         return w.almanac.v_correction != 0;
     })},
    // Written with the other name, or written right and reduced with it.
    {"Dec name", 1, Almanac([](sight::WholeSight& w) {
         w.dec = -w.dec;
         return w.dec != 0;
     })},
    {"Dec name", 1,
     [](ClassSight s, int) -> std::optional<Written> {
         const auto w = Worked(s.form);
         return w ? Reduced(*w, s.dr, true) : std::nullopt;
     }},
    {"Lo name", 1,
     [](ClassSight s, int) -> std::optional<Written> {
         const auto w = Worked(s.form);
         return w ? Reduced(*w, s.dr, false, true) : std::nullopt;
     }},
    {"T/A", 1,
     [](ClassSight s, int) -> std::optional<Written> {
         auto written = WorkedAndReduced(s);
         if (!written || written->direction.empty()) return std::nullopt;
         written->direction = written->direction == "T" ? "A" : "T";
         return written;
     }},
    // East and west's rules swapped, the south latitude's rule, both.
    {"Zn rule", 3,
     [](ClassSight s, int variant) -> std::optional<Written> {
         auto written = WorkedAndReduced(s);
         if (!written) return std::nullopt;
         const double zn = written->znDegrees;
         const double wrong[] = {360 - zn, 180 - zn, zn + 180};
         written->zn = ZnText(std::fmod(wrong[variant] + 360, 360));
         return written;
     }},
};

// Figures of an arithmetic slip somewhere, or of three slips at once.
const MakeUnexplained kUnexplained[] = {
    [](ClassSight s, Dice& dice) -> std::optional<Written> {  // the increment misread
        auto w = Worked(s.form);
        if (!w) return std::nullopt;
        w->gha = Wrapped(w->gha + dice.Between(5, 300) * (dice.Below(2) ? 1 : -1));
        return Reduced(*w, s.dr);
    },
    [](ClassSight s, Dice& dice) -> std::optional<Written> {  // a correction added wrong
        auto w = Worked(s.form);
        if (!w) return std::nullopt;
        w->ho += dice.Between(3, 60) * (dice.Below(2) ? 1 : -1);
        return Reduced(*w, s.dr);
    },
    [](ClassSight s, Dice& dice) -> std::optional<Written> {  // the Dec misread
        auto w = Worked(s.form);
        if (!w) return std::nullopt;
        w->dec += dice.Between(3, 100) * (dice.Below(2) ? 1 : -1);
        return Reduced(*w, s.dr);
    },
    [](ClassSight s, Dice& dice) -> std::optional<Written> {  // the haversine's sum
        auto written = WorkedAndReduced(s);
        if (!written) return std::nullopt;
        const int deg = std::stoi(written->hc.substr(0, written->hc.find("\u00b0")));
        written->hc =
            Printed("%.0f\u00b0%02.0f'", deg + (dice.Below(2) ? 1 : -1), dice.Between(0, 59));
        return written;
    },
    [](ClassSight s, Dice& dice) -> std::optional<Written> {  // Z misread
        auto written = WorkedAndReduced(s);
        if (!written) return std::nullopt;
        written->zn = ZnText(std::fmod(written->znDegrees + dice.Between(2, 20) + 360, 360));
        return written;
    },
    [](ClassSight s, Dice&) -> std::optional<Written> {  // three slips at once
        if (s.form.ie.empty() || std::stod(s.form.ie) == 0) return std::nullopt;
        s.form.ie = s.form.ie[0] == '-' ? s.form.ie.substr(1) : "-" + s.form.ie;
        const auto w = Worked(s.form);
        if (!w) return std::nullopt;
        auto written = Reduced(*w, s.dr, false, true);
        if (!written || written->direction.empty()) return std::nullopt;
        written->direction = written->direction == "T" ? "A" : "T";
        return written;
    },
};

constexpr const char* kBodies[] = {"Sun",    "Sun",      "Sun",   "Sun",     "Moon",
                                   "Moon",   "Venus",    "Mars",  "Jupiter", "Saturn",
                                   "Sirius", "Vega",     "Rigel", "Canopus", "Kochab",
                                   "Spica",  "Achernar", "Deneb", "Polaris"};

// A sight of the class: a body well up from a DR, its Hs a few miles from
// the DR's altitude, that the method reduces.
ClassSight MakeSight(Dice& dice)
{
    for (;;) {
        ClassSight s;
        s.form.body = kBodies[dice.Below(static_cast<int>(std::size(kBodies)))];
        s.form.date =
            DateText({dice.Between(2025, 2027), dice.Between(1, 12), dice.Between(1, 28)});
        s.form.ut = Printed("%02.0f:%02.0f:%02.0f", dice.Between(0, 23), dice.Between(0, 59),
                            dice.Between(0, 59));
        s.form.limb = SunOrMoon(s) && dice.Below(3) == 0 ? "U" : "L";
        const int ie = dice.Between(-30, 30);
        s.form.ie = ie == 0 ? "" : Printed("%.1f", ie / 10.0);
        s.form.he = dice.Below(2) ? Printed("%.0f ft", dice.Between(6, 40))
                                  : Printed("%.1f", dice.Between(20, 150) / 10.0);
        s.dr = {dice.Between(-55 * 600, 55 * 600), dice.Between(-179 * 600, 179 * 600)};
        s.form.hs = "45 00.0";
        const auto w = Worked(s.form);
        if (!w) continue;
        const double pi = std::acos(-1.0), rad = pi / 180;
        const double lat = s.dr.lat / 600.0 * rad;
        const double dec = w->dec / 600.0 * rad, lha = (w->gha - s.dr.lon) / 600.0 * rad;
        const double h = std::asin(std::sin(lat) * std::sin(dec) +
                                   std::cos(lat) * std::cos(dec) * std::cos(lha)) /
                         rad;
        if (h < 15 || h > 70) continue;
        // Hs: the altitude less the corrections at 45°, a few miles off.
        const double corrections = w->ho / 600.0 - 45;
        s.hs = static_cast<int>(std::lround((h - corrections) * 600)) + dice.Between(-60, 60);
        s.form.hs = Arc(s.hs);
        // A sight the method stops at (out of its tables' range) has no
        // figures to mark.
        if (WorkedAndReduced(s)) return s;
    }
}

std::string Row(const std::string& name, const ClassSight& s, const Written& w)
{
    const auto dr = [](int tenths, char plus, char minus) {
        return std::to_string(std::abs(tenths) / 600) + ',' +
               Printed("%.1f", std::abs(tenths) % 600 / 10.0) + ',' + (tenths < 0 ? minus : plus);
    };
    return name + ',' + s.form.body + ',' + s.form.date + ',' + s.form.ut + ',' + s.form.hs + ',' +
           s.form.ie + ',' + s.form.he + ',' + s.form.limb + ',' + dr(s.dr.lat, 'N', 'S') + ',' +
           dr(s.dr.lon, 'W', 'E') + ',' + w.gha + ',' + w.dec + ',' + w.ho + ',' + w.hc + ',' +
           w.zn + ',' + w.intercept + ',' + w.direction + '\n';
}

const std::string kHeader =
    "Student,Body,Date,UT,Hs,IE,HE,Limb,LDeg,LMin,LName,LoDeg,LoMin,LoName,GHA,Dec,Ho,Hc,Zn,"
    "Intercept,Direction\n";

std::string RunClass(const std::string& csv, sheet::BatchOutput output, bool totals,
                     std::string* errText = nullptr)
{
    std::string outText, err;
    sheet::Output out(outText), errOut(err);
    sheet::LineReader in(csv);
    sheet::BatchOptions options;
    options.output = output;
    options.totals = totals;
    sheet::RunBatch(in, options, out, errOut);
    if (errText) *errText = err;
    return outText;
}

// The class: each sight's right figures, each slip of the table in a
// variant the dice choose, and arithmetic slips no slip of the table gives.
struct Class {
    std::string csv;                    // the rows, without their header
    std::vector<std::string> expected;  // each student's slip; "" right; "?" unexplained
};

Class MakeClass()
{
    Dice dice(20270104);
    Class c;
    for (int sight = 0; sight < 40; ++sight) {
        const ClassSight s = MakeSight(dice);
        const std::optional<Written> right = WorkedAndReduced(s);
        const auto add = [&](const std::string& key, const std::optional<Written>& w) {
            if (!w || (key != "" && *w == *right)) return;
            c.csv += Row(std::to_string(c.expected.size()), s, *w);
            c.expected.push_back(key);
        };
        add("", right);
        // Each slip in a variant of the dice that changes the figures.
        std::vector<Written> slipped;
        for (const auto& slip : kSlips) {
            for (int variant = 0; variant < slip.variants; ++variant) {
                const std::optional<Written> w = slip.make(s, variant);
                if (w && *w != *right) slipped.push_back(*w);
            }
            for (int tries = 0; tries < 8; ++tries) {
                const std::optional<Written> w = slip.make(s, dice.Below(slip.variants));
                if (w && *w != *right) {
                    add(slip.key, w);
                    break;
                }
            }
        }
        // An arithmetic slip's figures that happen to be a known slip's are
        // that slip's: they are not among the figures no slip explains.
        for (const MakeUnexplained& unexplained : kUnexplained) {
            const std::optional<Written> w = unexplained(s, dice);
            if (w && std::find(slipped.begin(), slipped.end(), *w) == slipped.end()) add("?", w);
        }
    }
    return c;
}

const Class& TheClass()
{
    static const Class c = MakeClass();
    return c;
}

struct Rates {
    int slipped = 0, found = 0, wrong = 0;  // students with a slip: named it, named another
    int others = 0, named = 0;              // students right or unexplained: named a slip
    std::map<std::string, std::pair<int, int>> byKey;  // found, made
};

// The class marked with the header given, its slip column set beside each
// student's slip.
Rates Mark(const std::string& header)
{
    const Class& c = TheClass();
    const std::string out = RunClass(header + c.csv, sheet::BatchOutput::Summary, false);
    std::vector<std::string> named;
    std::size_t at = out.find('\n') + 1;  // past the header
    EXPECT_NE(out.substr(0, at).find(",slip\n"), std::string::npos);
    while (at < out.size()) {
        const std::size_t end = out.find('\n', at);
        const std::string row = out.substr(at, end - at);
        named.push_back(row.substr(row.rfind(',') + 1));
        at = end + 1;
    }
    EXPECT_EQ(named.size(), c.expected.size());
    Rates rates;
    for (std::size_t i = 0; i < std::min(named.size(), c.expected.size()); ++i) {
        const std::string& made = c.expected[i];
        if (made == "" || made == "?") {
            ++rates.others;
            if (!named[i].empty()) ++rates.named;
            EXPECT_EQ(named[i], "")
                << "student " << i << (made == "" ? ", right" : ", unexplained");
            continue;
        }
        ++rates.slipped;
        ++rates.byKey[made].second;
        if (named[i] == made) {
            ++rates.found;
            ++rates.byKey[made].first;
        } else if (!named[i].empty()) {
            ++rates.wrong;
        }
        if (named[i] != made) std::cout << "not named: student " << i << ", " << made << "\n";
        EXPECT_TRUE(named[i] == made || named[i].empty())
            << "student " << i << " made " << made << ", named " << named[i];
    }
    std::cout << "slipped students " << rates.slipped << ": named " << rates.found << " ("
              << 100.0 * rates.found / rates.slipped << "%), another named " << rates.wrong
              << "; others " << rates.others << ": named " << rates.named << "\n";
    for (const auto& [key, counts] : rates.byKey)
        std::cout << "  " << key << ": " << counts.first << " of " << counts.second << "\n";
    return rates;
}

TEST(SlipClass, TheSlipColumnNamesEachStudentsSlipAndNoneForTheOthers)
{
    const Rates rates = Mark(kHeader);
    EXPECT_GE(rates.found, 0.95 * rates.slipped);
    EXPECT_EQ(rates.wrong, 0);
    EXPECT_EQ(rates.named, 0);
    // Every slip of the table was made and measured.
    for (const auto& slip : kSlips) EXPECT_TRUE(rates.byKey.count(slip.key)) << slip.key;
}

// With the reduction's figures alone (the form's GHA, Dec and Ho not
// given, their columns passed over) fewer slips can be told, and a slip is
// never named from what it does to Hc and the intercept alone: no student
// is given another's slip, and none of the others one.
TEST(SlipClass, FewerFiguresNameFewerSlipsButNoWrongOne)
{
    std::string header = kHeader;
    for (const std::string column : {",GHA,", ",Dec,", ",Ho,"})
        header.replace(header.find(column), column.size(),
                       column.substr(0, column.size() - 1) + " not marked,");
    const Rates rates = Mark(header);
    EXPECT_EQ(rates.wrong, 0);
    EXPECT_EQ(rates.named, 0);
    EXPECT_GT(rates.found, 0);
}

}  // namespace

namespace {

// The hand-back says the slip in words on the first line it shows on, and
// the totals count each slip: a lone slip, a pair, and a student's
// figures no slip explains.
TEST(SlipClass, TheHandBackSaysTheSlipAndTheTotalsCountIt)
{
    ClassSight s;
    s.form = {"Sun", "2026-12-26", "14:23:05", "27 15.9", "2.0", "3", "L", "", ""};
    s.hs = 27 * 600 + 159;
    s.dr = {8 * 600 + 150, 62 * 600 + 300};
    const std::optional<Written> ie = kSlips[0].make(s, 0);
    ASSERT_TRUE(ie);
    Written pair = *ie;
    pair.direction = pair.direction == "T" ? "A" : "T";
    Written unexplained = *WorkedAndReduced(s);
    unexplained.hc = "20\u00b000'";
    const std::string csv =
        kHeader + Row("Ann", s, *ie) + Row("Bob", s, pair) + Row("Cid", s, unexplained);

    std::string err;
    const std::string sheets = RunClass(csv, sheet::BatchOutput::Worksheets, false, &err);
    EXPECT_NE(sheets.find("student Ho 27\u00b029.3' differs by 4.0': the index correction (2.0' "
                          "on the arc) was applied with the wrong sign\nstudent intercept"),
              std::string::npos)
        << sheets;
    EXPECT_NE(sheets.find("with the wrong sign, and toward and away were swapped\n"),
              std::string::npos);
    EXPECT_NE(err.find("\nslips: 2 IE sign, 1 T/A, 1 none found\n"), std::string::npos) << err;

    const std::string summary = RunClass(csv, sheet::BatchOutput::Summary, true);
    for (const char* end : {",agrees,IE sign\n", ",differs,IE sign; T/A\n", ",agrees,\n",
                            "totals,slip IE sign,2\ntotals,slip HE unit,0\n", "totals,slip T/A,1\n",
                            "totals,slip none found,1\n"})
        EXPECT_NE(summary.find(end), std::string::npos) << end << '\n' << summary;
}

}  // namespace
