// SPDX-License-Identifier: GPL-3.0-or-later
// A student's fix that differs, with no figures of its sights to go by:
// the batch crosses the group's lines again with one sight slipped at a
// time and names the sight and slip whose fix is the student's. Each
// slipped student's fix is the batch's own fix of the group with that
// sight's form slipped, as the student worked it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "almanac/calendar.h"
#include "class_making.h"
#include "plot/plot.h"
#include "sheet/batch.h"
#include "sheet/csv.h"
#include "sheet/fix_group.h"
#include "sheet/output.h"
#include "sight/whole_sight.h"

namespace {

using namespace tohlu;
using namespace tohlu::slips_test;

const std::string kHeader =
    "Student,Body,Date,UT,Hs,IE,HE,Limb,LDeg,LMin,LName,LoDeg,LoMin,LoName,Fix,FixLat,FixLon\n";

struct Group {
    std::vector<sight::FormTexts> forms;
    int lat = 0, lon = 0;  // the DR, tenths of a minute, north and west positive
};

std::string Rows(const Group& g, const std::string& lat = {}, const std::string& lon = {})
{
    const auto dr = [](int tenths, char plus, char minus) {
        return std::to_string(std::abs(tenths) / 600) + ',' +
               Printed("%.1f", std::abs(tenths) % 600 / 10.0) + ',' + (tenths < 0 ? minus : plus);
    };
    std::string rows;
    for (std::size_t i = 0; i < g.forms.size(); ++i) {
        const sight::FormTexts& f = g.forms[i];
        rows += "S," + f.body + ',' + f.date + ',' + f.ut + ',' + f.hs + ',' + f.ie + ',' + f.he +
                ',' + f.limb + ',' + dr(g.lat, 'N', 'S') + ',' + dr(g.lon, 'W', 'E') + ",A," +
                (i + 1 == g.forms.size() ? lat + ',' + lon : std::string(",")) + '\n';
    }
    return rows;
}

std::string Summary(const std::string& csv)
{
    std::string outText, err;
    sheet::Output out(outText), errOut(err);
    sheet::LineReader in(csv);
    sheet::BatchOptions options;
    options.output = sheet::BatchOutput::Summary;
    sheet::RunBatch(in, options, out, errOut);
    return outText;
}

// The cells of the summary's fix row, and the header's names.
struct FixRow {
    std::vector<std::string> names, cells;
    std::string Cell(const std::string& name) const
    {
        for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i)
            if (names[i] == name) return cells[i];
        return {};
    }
};

std::vector<std::string> Split(std::string_view line)
{
    std::deque<std::string> store;
    std::vector<std::string_view> fields;
    sheet::SplitFields(line, store, fields);
    return {fields.begin(), fields.end()};
}

std::optional<FixRow> FixRowOf(const std::string& out)
{
    const std::size_t at = out.find("\nfix,");
    if (at == std::string::npos) return std::nullopt;
    const std::size_t end = out.find('\n', at + 1);
    return FixRow{Split(out.substr(0, out.find('\n'))), Split(out.substr(at + 1, end - at - 1))};
}

// The group's fix as the batch crosses it, as a student writes it.
std::optional<std::pair<std::string, std::string>> FixOf(const Group& g)
{
    const std::optional<FixRow> row = FixRowOf(Summary(kHeader + Rows(g)));
    if (!row || row->cells.size() < 4 || row->cells[2].empty()) return std::nullopt;
    return std::pair{row->cells[2], row->cells[3]};
}

constexpr const char* kBodies[] = {"Sun",    "Moon",     "Venus",  "Jupiter", "Sirius",
                                   "Vega",   "Rigel",    "Spica",  "Deneb",   "Capella",
                                   "Altair", "Arcturus", "Kochab", "Antares"};

// A fix of a few bodies well up and well apart in azimuth, taken together
// from a ship a few miles from the DR: each Hs the altitude there less the
// corrections, so the lines meet.
Group MakeGroup(Dice& dice, int sights)
{
    for (;;) {
        Group g;
        g.lat = dice.Between(-55 * 600, 55 * 600);
        g.lon = dice.Between(-179 * 600, 179 * 600);
        const int shipLat = g.lat + dice.Between(-60, 60), shipLon = g.lon + dice.Between(-60, 60);
        const std::string date =
            DateText({dice.Between(2025, 2027), dice.Between(1, 12), dice.Between(1, 28)});
        const int hour = dice.Between(0, 23), minute = dice.Between(0, 50);
        std::vector<double> azimuths;
        for (int tries = 0; tries < 60 && static_cast<int>(g.forms.size()) < sights; ++tries) {
            sight::FormTexts f;
            f.body = kBodies[dice.Below(static_cast<int>(std::size(kBodies)))];
            f.date = date;
            f.ut =
                Printed("%02.0f:%02.0f:%02.0f", hour, minute + g.forms.size(), dice.Between(0, 59));
            f.limb = dice.Below(2) ? "U" : "L";
            const int ie = dice.Between(-30, 30);
            f.ie = ie == 0 ? "" : Printed("%.1f", ie / 10.0);
            f.he = dice.Below(2) ? Printed("%.0f ft", dice.Between(6, 40))
                                 : Printed("%.1f", dice.Between(20, 150) / 10.0);
            f.hs = "45 00.0";
            const auto w = Worked(f);
            if (!w) continue;
            const double rad = std::acos(-1.0) / 180;
            const double lat = shipLat / 600.0 * rad, dec = w->dec / 600.0 * rad;
            const double lha = (w->gha - shipLon) / 600.0 * rad;
            const double h = std::asin(std::sin(lat) * std::sin(dec) +
                                       std::cos(lat) * std::cos(dec) * std::cos(lha));
            const double z = std::atan2(-std::cos(dec) * std::sin(lha),
                                        std::sin(dec) * std::cos(lat) -
                                            std::cos(dec) * std::sin(lat) * std::cos(lha)) /
                             rad;
            if (h / rad < 15 || h / rad > 70) continue;
            bool apart = true;
            for (const double a : azimuths)
                apart = apart && std::fabs(std::remainder(a - z, 180)) > 30;
            if (!apart) continue;
            // The corrections at 45 degrees, then at the altitude itself.
            int hs = static_cast<int>(std::lround((h / rad - (w->ho / 600.0 - 45)) * 600));
            f.hs = Arc(hs);
            const auto again = Worked(f);
            if (!again) continue;
            hs += static_cast<int>(std::lround(h / rad * 600)) - again->ho;
            f.hs = Arc(hs);
            azimuths.push_back(z);
            g.forms.push_back(f);
        }
        if (static_cast<int>(g.forms.size()) == sights && FixOf(g)) return g;
    }
}

// Slips a student makes on the form itself, so the batch can work the
// slipped sight: none where it cannot be made on this form.
struct FormSlip {
    const char* key;
    std::optional<sight::FormTexts> (*make)(sight::FormTexts);
};
const FormSlip kFormSlips[] = {
    {"IE sign",
     [](sight::FormTexts f) -> std::optional<sight::FormTexts> {
         if (f.ie.empty()) return std::nullopt;
         f.ie = f.ie[0] == '-' ? f.ie.substr(1) : "-" + f.ie;
         return f;
     }},
    {"HE unit",
     [](sight::FormTexts f) -> std::optional<sight::FormTexts> {
         const std::size_t feet = f.he.find(" ft");
         f.he = feet != std::string::npos ? f.he.substr(0, feet) : f.he + " ft";
         return f;
     }},
    {"limb",
     [](sight::FormTexts f) -> std::optional<sight::FormTexts> {
         if (f.body != "Sun" && f.body != "Moon") return std::nullopt;
         f.limb = f.limb == "U" ? "L" : "U";
         return f;
     }},
    {"day",
     [](sight::FormTexts f) -> std::optional<sight::FormTexts> {
         const almanac::UtDate d{std::stoi(f.date.substr(0, 4)), std::stoi(f.date.substr(5, 2)),
                                 std::stoi(f.date.substr(8, 2))};
         f.date = DateText(almanac::DateOf(almanac::JulianDate(d) + 1));
         return f;
     }},
};

// The fix row's slip for the group with the student's fix given, and the
// fix's verdict.
struct Marked {
    std::string slip, verdict;
};
Marked Mark(const Group& g, const std::pair<std::string, std::string>& fix)
{
    const std::optional<FixRow> row = FixRowOf(Summary(kHeader + Rows(g, fix.first, fix.second)));
    EXPECT_TRUE(row);
    if (!row) return {"?", "?"};
    return {row->Cell("slip"), row->Cell("fix verdict")};
}
std::string Named(const Group& g, const std::pair<std::string, std::string>& fix)
{
    return Mark(g, fix).slip;
}

std::string LineOf(std::size_t sight)
{
    return "line " + std::to_string(sight + 2);  // below the header
}

// A position some miles from the fix, as a student writes it.
std::pair<std::string, std::string> Moved(const std::pair<std::string, std::string>& fix,
                                          double miles, double bearing)
{
    const double lat = *sheet::ReadFixLatitude(fix.first);
    const double lon = *sheet::ReadFixLongitude(fix.second);
    const double rad = std::acos(-1.0) / 180;
    const double newLat = lat + miles * std::cos(bearing * rad) / 60;
    const double newLon = lon + miles * std::sin(bearing * rad) / 60 / std::cos(lat * rad);
    return {plot::LatitudeText(newLat), plot::LongitudeText(newLon)};
}

TEST(FixSlip, TheFixAloneNamesTheSlippedSightOrNothing)
{
    Dice dice(20270104);
    Group g = MakeGroup(dice, 3);
    // Slips large enough to take the fix past its own accuracy.
    g.forms[0].he = "35 ft";
    g.forms[1].ie = "-4.5";
    g.forms[2].ie = "5.5";
    const auto right = FixOf(g);
    ASSERT_TRUE(right);
    const auto slippedFix = [&](std::size_t sight, const FormSlip& slip) {
        Group s = g;
        const auto form = slip.make(s.forms[sight]);
        EXPECT_TRUE(form) << slip.key;
        s.forms[sight] = *form;
        return *FixOf(s);
    };
    const struct {
        std::size_t sight;
        const FormSlip& slip;
    } slipped[] = {{1, kFormSlips[0]}, {0, kFormSlips[1]}, {2, kFormSlips[0]}};
    for (const auto& c : slipped) {
        const auto fix = slippedFix(c.sight, c.slip);
        EXPECT_EQ(Mark(g, fix).verdict, "differs");
        EXPECT_EQ(Named(g, fix), LineOf(c.sight) + ": " + c.slip.key) << fix.first << fix.second;
    }
    EXPECT_EQ(Named(g, *right), "");
    // The worksheets say it after the fix's difference, in the slip's words.
    const auto ie = slippedFix(1, kFormSlips[0]);
    std::string sheets, err;
    sheet::Output out(sheets), errOut(err);
    const std::string csv = kHeader + Rows(g, ie.first, ie.second);
    sheet::LineReader in(csv);
    sheet::RunBatch(in, sheet::BatchOptions{}, out, errOut);
    EXPECT_NE(sheets.find(" miles: on line 3 the index correction (4.5' off the arc) was applied "
                          "with the wrong sign\n"),
              std::string::npos)
        << sheets;
    EXPECT_NE(err.find("slips: 1 IE sign"), std::string::npos) << err;
    // Four miles off, where no slip of the form put it.
    const Marked off = Mark(g, Moved(*right, 4, 70));
    EXPECT_EQ(off.verdict, "differs");
    EXPECT_EQ(off.slip, "");
}

// Two slips of one sight that make the same Ho (the index correction's sign
// and the dip's, the correction as large as the dip) give the same fix: the
// fix cannot tell them, and names neither.
TEST(FixSlip, TwoSlipsThatGiveTheSameFixNameNeither)
{
    Dice dice(7);
    Group g = MakeGroup(dice, 2);
    g.forms[0].he = "4.0";
    const auto w = Worked(g.forms[0]);
    ASSERT_TRUE(w);
    // The dip's correction, in minutes (taken off: negative).
    const double dip = w->altitude.dip.table;
    g.forms[0].ie = Printed("%.1f", -dip);
    Group flipped = g;
    flipped.forms[0].ie = Printed("%.1f", dip);
    Group dipAdded = g;
    const std::string& hsText = g.forms[0].hs;
    const std::size_t space = hsText.find(' ');
    const int hs = std::stoi(hsText.substr(0, space)) * 600 +
                   static_cast<int>(std::lround(std::stod(hsText.substr(space + 1)) * 10));
    // Hs raised by twice the dip makes the Ha of a dip added.
    dipAdded.forms[0].hs = Arc(hs - static_cast<int>(std::lround(2 * dip * 10)));
    const auto a = FixOf(flipped), b = FixOf(dipAdded);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(*a, *b) << "the two slips should make the same Ho";
    const Marked marked = Mark(g, *a);
    EXPECT_EQ(marked.verdict, "differs");
    EXPECT_EQ(marked.slip, "");
}

// A class of three-line fixes: each form slip on a sight the dice choose,
// and fixes some miles off in a direction the dice choose that no slip of
// the form gives.
TEST(FixSlip, AClassOfFixesIsNamedAndNoRandomFixIs)
{
    Dice dice(2027);
    int slipped = 0, named = 0, wrong = 0, randoms = 0, misnamed = 0;
    for (int group = 0; group < 60; ++group) {
        const Group g = MakeGroup(dice, 3);
        std::vector<std::pair<std::string, std::string>> fixes{*FixOf(g)};
        for (const FormSlip& slip : kFormSlips) {
            const std::size_t sight = static_cast<std::size_t>(dice.Below(3));
            Group s = g;
            const auto form = slip.make(s.forms[sight]);
            if (!form) continue;
            s.forms[sight] = *form;
            const auto fix = FixOf(s);
            if (!fix || *fix == fixes.front()) continue;
            fixes.push_back(*fix);
            const Marked marked = Mark(g, *fix);
            // A fix within its own accuracy of the method's is not marked
            // wrong, and no slip is looked for.
            if (marked.verdict != "differs") {
                EXPECT_EQ(marked.slip, "");
                continue;
            }
            const std::string& name = marked.slip;
            ++slipped;
            if (name == LineOf(sight) + ": " + slip.key)
                ++named;
            else if (!name.empty())
                ++wrong;
            else
                std::cout << "not named: " << slip.key << " on " << LineOf(sight) << ", group "
                          << group << "\n";
        }
        for (int k = 0; k < 20; ++k) {
            const auto fix =
                Moved(fixes.front(), dice.Between(10, 200) / 10.0, dice.Between(0, 359));
            if (std::find(fixes.begin(), fixes.end(), fix) != fixes.end()) continue;
            const Marked marked = Mark(g, fix);
            if (marked.verdict != "differs") continue;
            ++randoms;
            if (!marked.slip.empty()) {
                ++misnamed;
                std::cout << "named for a random fix: " << marked.slip << ", group " << group
                          << "\n";
            }
        }
    }
    std::cout << "slipped fixes " << slipped << ": named " << named << " ("
              << 100.0 * named / slipped << "%), another named " << wrong << "; random fixes "
              << randoms << ": named " << misnamed << "\n";
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(named, 0.8 * slipped);
    EXPECT_EQ(misnamed, 0);
}

}  // namespace
