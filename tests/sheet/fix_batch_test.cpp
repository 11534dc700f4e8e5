// SPDX-License-Identifier: GPL-3.0-or-later
// Fixes in a batch file: the rows a Fix column groups, crossed into a fix
// (advanced by the group's course and speed), the student's fix marked, and
// the plotting sheets --plot writes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "plot/plot.h"
#include "tests/sheet/sheet_run.h"

namespace {

using tohlu::test::Sheet;
using tohlu::test::SheetRun;

// Three bodies observed from 40°05' N 070°10' W at 20:00 (Ho by direct
// computation, to 0.1'), worked from a DR of 40° N 070° W; then a running
// fix: the first body from 40°05' N 070°36.1' W at 20:00, the second from
// 40°05' N 070°10' W at 22:00 after 20 miles run on 090 at 10 knots.
const std::string kClass =
    "Student,Fix,UT,GHADeg,GHAMin,DecDeg,DecMin,DecName,HoDeg,HoMin,LDeg,LMin,LName,LoDeg,"
    "LoMin,LoName,Course,Speed,FixLat,FixLon\n"
    "Ann,A,20:00,40,0,20,0,N,57,20.0,40,0,N,70,0,W,,,,\n"
    "Ann,A,20:00,110,0,30,0,N,56,10.7,40,0,N,70,0,W,,,,\n"
    "Ann,A,20:00,10,0,45,0,N,46,25.4,40,0,N,70,0,W,,,40 05.0 N,070 10.0 W\n"
    "Bob,R,20:00,40,0,20,0,N,57,2.4,40,0,N,70,30,W,090,10,,\n"
    "Bob,R,22:00,110,0,30,0,N,56,10.7,40,0,N,70,0,W,090,10,40 00.0 N,070 00.0 W\n"
    "Cid,,21:00,40,0,20,0,N,57,20.0,40,0,N,70,0,W,,,,\n";

// The cells of the summary's row that starts with start.
std::vector<std::string> Row(const std::string& out, const std::string& start)
{
    const std::size_t at = out.find("\n" + start);
    std::vector<std::string> cells;
    if (at == std::string::npos) return cells;
    const std::string line = out.substr(at + 1, out.find('\n', at + 1) - at - 1);
    bool quoted = false;
    std::string cell;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted) {
            cells.push_back(cell);
            cell.clear();
        } else
            cell += c;
    }
    cells.push_back(cell);
    return cells;
}

double MilesFrom(const std::string& lat, const std::string& lon, tohlu::plot::Position p)
{
    const auto la = tohlu::plot::ParseLatitude(lat), lo = tohlu::plot::ParseLongitude(lon);
    if (!la || !lo) return 1e9;
    return tohlu::plot::MilesBetween({*la, *lo}, p);
}

TEST(FixBatch, FixesAndRunningFixesOfAClass)
{
    const SheetRun run = Sheet("--batch - --summary --totals", kClass);
    ASSERT_EQ(run.status, 0) << run.err;
    const tohlu::plot::Position observed{40 + 5 / 60.0, -(70 + 10 / 60.0)};
    // fix, name, lat, lon, distance, bearing, lines, trust, message, student...
    const std::vector<std::string> a = Row(run.out, "fix,A,");
    ASSERT_EQ(a.size(), 13u) << run.out;
    EXPECT_LT(MilesFrom(a[2], a[3], observed), 1.0) << a[2] << " " << a[3];
    EXPECT_EQ(a[6], "3");
    EXPECT_EQ(a[7].rfind("largest ", 0), 0u) << a[7];
    EXPECT_EQ(a[8], "");
    EXPECT_EQ(a[9], "40 05.0 N");
    // Ann's fix is where the ship was: within the method's own accuracy of
    // its fix, as a fix from direct computation always is.
    EXPECT_EQ(a[12], "differs (within the fix's own accuracy)") << a[11];
    // The earlier line advanced 20 miles east meets the later one where the
    // ship was at 22:00.
    const std::vector<std::string> r = Row(run.out, "fix,R,");
    ASSERT_EQ(r.size(), 13u) << run.out;
    EXPECT_LT(MilesFrom(r[2], r[3], observed), 1.0) << r[2] << " " << r[3];
    EXPECT_EQ(r[6], "2");
    EXPECT_EQ(r[7].rfind("cut ", 0), 0u);
    // Bob put his fix at his DR: some 11 miles off, far past the fix's own
    // accuracy.
    EXPECT_GT(std::stod(r[11]), 8);
    EXPECT_EQ(r[12], "differs");
    // The fix rows follow their groups; Cid's lone sight makes none.
    EXPECT_LT(run.out.find("\n4,Ann,"), run.out.find("\nfix,A,"));
    EXPECT_LT(run.out.find("\nfix,A,"), run.out.find("\n5,Bob,"));
    EXPECT_LT(run.out.find("\nfix,R,"), run.out.find("\n7,Cid,"));
    EXPECT_NE(run.out.find("totals,Fix agree,0\ntotals,Fix differs (within the fix's own "
                           "accuracy),1\ntotals,Fix differs,1\ntotals,Fix not given,0\n"),
              std::string::npos);
}

TEST(FixBatch, WorksheetsGiveTheFixSentence)
{
    const SheetRun run = Sheet("--batch -", kClass);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t at = run.out.find("fix A\nFix ");
    ASSERT_NE(at, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("three lines, largest", at), std::string::npos);
    EXPECT_NE(run.out.find("fix R\nRunning fix ", at), std::string::npos);
    EXPECT_NE(run.out.find("student fix 40 00.0 N 070 00.0 W differs by"), std::string::npos);
}

TEST(FixBatch, PlotsOfEachFixAndLoneSight)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tohlu-plots-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const SheetRun run = Sheet("--batch - --summary --plot '" + folder.string() + "'", kClass);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"fix-2-A.pdf", "fix-2-A.svg", "fix-5-R.pdf",
                                               "fix-5-R.svg", "line-7.pdf", "line-7.svg"}));
    std::ifstream pdf(folder / "fix-5-R.pdf", std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
    EXPECT_EQ(page.rfind("%PDF-", 0), 0u);
    EXPECT_NE(page.find("%%EOF"), std::string::npos);
    std::ifstream in(folder / "fix-2-A.svg");
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    std::filesystem::remove_all(folder);

    EXPECT_EQ(Sheet("--plot /tmp 350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W").status, 2);
}

TEST(FixBatch, HeadersAndCellsThatCannotBeRead)
{
    const std::string fields =
        "GHADeg,GHAMin,DecDeg,DecMin,DecName,HoDeg,HoMin,LDeg,LMin,LName,LoDeg,LoMin,LoName";
    const std::string sight = "40,0,20,0,N,57,20.0,40,0,N,70,0,W";
    const struct {
        std::string input, err;
    } cases[] = {
        {fields + ",FixLat\n",
         "line 1: the header names FixLat without FixLon; no sight reduced\n"},
        {fields + ",Course\n",
         "line 1: the header names a fix's columns but no Fix column to group its sights; no sight "
         "reduced\n"},
        {fields + ",Fix,UT\n" + sight + ",A,25:00\n",
         "line 2: UT \"25:00\": write it as 14:23:05 or 14:23, from 00:00:00 to 23:59:59\n"},
        {fields + ",Fix,Course\n" + sight + ",A,400\n",
         "line 2: Course \"400\": write it in degrees true, 0 to 360\n"},
        {fields + ",Fix,FixLat,FixLon\n" + sight + ",A,40 00 N,70 X\n",
         "line 2: FixLon \"70 X\": write it as 045\u00b006.7' W or 45 06.7 W\n"},
        {fields + ",Fix,FixLat,FixLon\n" + sight + ",A,40,70 00 W\n",
         "line 2: FixLat \"40\": write it as 12\u00b034.5' N or 12 34.5 N\n"},
    };
    for (const auto& c : cases) {
        const std::string err = Sheet("--batch - --summary", c.input).err;
        EXPECT_EQ(err.substr(0, err.find('\n') + 1), c.err) << c.input;
    }
}

}  // namespace
