// SPDX-License-Identifier: GPL-3.0-or-later
// Fixes in a batch file: the rows a Fix column groups, crossed into a fix
// (advanced by the group's course and speed), the student's fix marked, and
// the plotting sheets --plot writes.
#include <gtest/gtest.h>

#include <algorithm>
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

TEST(FixBatch, TheSummaryHeaderNamesTheStudentsFix)
{
    // The student's fix stands under its names, after the fix row's own
    // cells and the sights' columns alike, whichever is the wider.
    // Each line with a student's Hc after it.
    std::string withHc;
    for (std::size_t at = 0, end; (end = kClass.find('\n', at)) != std::string::npos; at = end + 1)
        withHc += kClass.substr(at, end - at) + (at == 0 ? ",Hc\n" : ",57 29\n");
    for (const std::string& file : {kClass, withHc}) {
        const SheetRun run = Sheet("--batch - --summary", file);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> header = Row("\n" + run.out, "line,");
        const std::vector<std::string> a = Row(run.out, "fix,A,");
        ASSERT_EQ(a.size(), header.size()) << run.out;
        const auto cell = [&](const std::string& name) {
            const auto at = std::find(header.begin(), header.end(), name);
            return at == header.end() ? std::string("(no column)") : a[at - header.begin()];
        };
        EXPECT_EQ(cell("student fix latitude"), "40 05.0 N") << run.out;
        EXPECT_EQ(cell("student fix longitude"), "070 10.0 W");
        EXPECT_EQ(cell("student fix miles"), a[a.size() - 2]);
        EXPECT_EQ(cell("fix verdict"), "differs (within the fix's own accuracy)");
    }
    // Without a student's fix the header is the sights' alone.
    const SheetRun plain = Sheet("--batch - --summary",
                                 "Fix,UT,GHADeg,GHAMin,DecDeg,DecMin,DecName,"
                                 "HoDeg,HoMin,LDeg,LMin,LName,LoDeg,LoMin,"
                                 "LoName\nA,20:00,40,0,20,0,N,57,20.0,40,0,"
                                 "N,70,0,W\n");
    EXPECT_EQ(plain.out.substr(0, plain.out.find('\n')),
              "line,Hc,Zn,intercept,direction,message,warning");
}

TEST(FixBatch, AStudentsFixAsWritten)
{
    // Ann's fix written every way a navigator writes a position: the same
    // place, the same distance from the method's.
    const char* const written[][2] = {
        {"40 05.0 N", "070 10.0 W"},    {"40°05.0' N", "070°10.0' W"}, {"40°05'N", "70°10'W"},
        {"N 40 05", "W 70 10"},         {"40-05 n", "70-10 w"},        {"40.0833 N", "70.1667 W"},
        {" 40 05.0 N ", " 070 10.0 W"},
    };
    for (const auto& [lat, lon] : written) {
        std::string file = kClass;
        const std::string was = "40 05.0 N,070 10.0 W";
        file.replace(file.find(was), was.size(), std::string(lat) + "," + std::string(lon));
        const SheetRun run = Sheet("--batch - --summary", file);
        ASSERT_EQ(run.status, 0) << lat << " " << lon << ": " << run.err;
        const std::vector<std::string> a = Row(run.out, "fix,A,");
        ASSERT_EQ(a.size(), 13u) << run.out;
        EXPECT_NEAR(std::stod(a[11]), 0.8, 0.051) << lat << " " << lon;
    }
}

TEST(FixBatch, WarningsOfAFixInItsRowAndSentence)
{
    const std::string header =
        "Fix,UT,GHADeg,GHAMin,DecDeg,DecMin,DecName,HoDeg,HoMin,LDeg,LMin,LName,LoDeg,LoMin,"
        "LoName,Course,Speed\n";
    const std::string first = "40,0,20,0,N,57,20.0,", second = "110,0,30,0,N,56,10.7,",
                      third = "10,0,45,0,N,46,25.4,";
    const struct {
        const char* what;
        std::string rows;
        std::vector<tohlu::plot::Status> warnings;
    } cases[] = {
        // A DR 300 miles north: intercepts of 300 miles are no lines.
        {"a DR far off",
         "A,20:00," + first + "45,0,N,70,0,W,,\nA,20:00," + second + "45,0,N,70,0,W,,\n",
         {tohlu::plot::Status::NotALine}},
        {"a day and more",
         "A,20:00," + first + "40,0,N,70,0,W,0,0\nA,08:00," + second + "40,0,N,70,0,W,,\nA,21:00," +
             third + "40,0,N,70,0,W,,\n",
         {tohlu::plot::Status::LongRun}},
        {"a course without a speed",
         "A,20:00," + first + "40,0,N,70,0,W,090,\nA,21:00," + second + "40,0,N,70,0,W,,\n",
         {tohlu::plot::Status::NoSpeed}},
        {"not advanced and no line",
         "A,20:00," + first + "45,0,N,70,0,W,,\nA,21:00," + second + "45,0,N,70,0,W,,\n",
         {tohlu::plot::Status::NotAdvanced, tohlu::plot::Status::NotALine}},
    };
    for (const auto& c : cases) {
        std::string message;
        for (const tohlu::plot::Status w : c.warnings)
            message += (message.empty() ? "" : " ") + tohlu::plot::StatusText(w);
        const SheetRun summary = Sheet("--batch - --summary", header + c.rows);
        EXPECT_EQ(summary.status, 0) << c.what << ": " << summary.err;
        const std::vector<std::string> row = Row(summary.out, "fix,A,");
        ASSERT_EQ(row.size(), 9u) << c.what << ": " << summary.out;
        EXPECT_FALSE(row[2].empty()) << c.what;  // a position, with its warnings
        EXPECT_EQ(row[8], message) << c.what;
        const SheetRun sheets = Sheet("--batch -", header + c.rows);
        const std::size_t sentence = sheets.out.find("\nfix A\n");
        ASSERT_NE(sentence, std::string::npos) << c.what << ": " << sheets.out;
        EXPECT_NE(sheets.out.substr(sentence + 7, 3), "No ") << c.what;
        EXPECT_NE(sheets.out.find(". " + message + "\n"), std::string::npos)
            << c.what << ": " << sheets.out;
    }
}

TEST(FixBatch, AFixOfMoreSightsThanItTakesIsRefused)
{
    // 66 sights of fix A: the 65th and 66th are refused, and with them the
    // fix, rather than a fix of some of them; fix B after it is given.
    const std::string header =
        "Fix,UT,GHADeg,GHAMin,DecDeg,DecMin,DecName,HoDeg,HoMin,LDeg,LMin,LName,LoDeg,LoMin,"
        "LoName\n";
    std::string file = header;
    for (int i = 0; i < 66; ++i)
        file += std::string("A,20:00,") + (i % 2 ? "40,0,20,0,N,57,20.0" : "110,0,30,0,N,56,10.7") +
                ",40,0,N,70,0,W\n";
    file +=
        "B,20:00,40,0,20,0,N,57,20.0,40,0,N,70,0,W\nB,20:00,110,0,30,0,N,56,10.7,40,0,N,70,0,W\n";
    const SheetRun run = Sheet("--batch - --summary --totals", file);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "line 66: fix \"A\" has 64 sights already, the most a fix takes\n"
              "line 67: fix \"A\" has 64 sights already, the most a fix takes\n");
    const std::vector<std::string> a = Row(run.out, "fix,A,");
    ASSERT_EQ(a.size(), 9u) << run.out;
    EXPECT_EQ(a[2], "");
    EXPECT_EQ(a[6], "66");
    EXPECT_EQ(a[8], "A fix takes 64 lines of position at most.");
    EXPECT_EQ(run.out.find("fix,A,", run.out.find("fix,A,") + 1), std::string::npos);
    EXPECT_FALSE(Row(run.out, "fix,B,")[2].empty());
    EXPECT_NE(run.out.find("totals,refused,2\n"), std::string::npos);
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
         "line 2: FixLon \"70 X\": write it as 045\u00b006.7' W, 45 06.7 W or 45.112 W\n"},
        // A latitude without its name is either.
        {fields + ",Fix,FixLat,FixLon\n" + sight + ",A,39.998,70 00 W\n",
         "line 2: FixLat \"39.998\": write it as 12\u00b034.5' N, 12 34.5 N or 12.575 N\n"},
        {fields + ",Fix,FixLat,FixLon\n" + sight + ",A,91 N,70 00 W\n",
         "line 2: FixLat \"91 N\": write it as 12\u00b034.5' N, 12 34.5 N or 12.575 N\n"},
        {fields + ",Fix,Date,UT\n" + sight + ",A,2026-02-30,10:00\n",
         "line 2: Date \"2026-02-30\": write it as 2026-12-26\n"},
        {fields + ",Fix,Date,UT\n" + sight + ",A,26-12-2026,10:00\n",
         "line 2: Date \"26-12-2026\": write it as 2026-12-26\n"},
        // Half a position is no position: the student's fix is not given.
        {fields + ",Fix,FixLat,FixLon\n" + sight + ",A,40 00 N,\n",
         "line 2: warning: FixLon is empty: the student's fix is taken as not given\n"},
    };
    for (const auto& c : cases) {
        const std::string err = Sheet("--batch - --summary", c.input).err;
        EXPECT_EQ(err.substr(0, err.find('\n') + 1), c.err) << c.input;
    }
}

}  // namespace
