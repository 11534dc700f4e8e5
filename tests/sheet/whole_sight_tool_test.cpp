// SPDX-License-Identifier: GPL-3.0-or-later
// tohlu-sheet with sights from the sextant and the clock: --sight, and a
// batch file whose header names Body, Date, UT, Hs... in place of GHA, Dec
// and Ho; the worksheet is the one the worked GHA, Dec and Ho give.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/sheet/sheet_run.h"

namespace {

using tohlu::test::Sheet;
using tohlu::test::SheetRun;

const std::string kDr = "LDeg=8 LMin=15 LName=N LoDeg=62 LoMin=30 LoName=W";
constexpr const char* kPlain = "350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W";
const std::string kSun = "Body=Sun Date=2026-12-26 UT=14:23:05 'Hs=27 15.9' IE=2.0 HE=3";

// The line of the sheet that starts with the label, less the label.
std::string Figure(const std::string& out, const std::string& label)
{
    const std::size_t at = out.find("\n" + label + "   ");
    if (at == std::string::npos) return {};
    const std::size_t end = out.find('\n', at + 1);
    std::string line = out.substr(at + 1 + label.size(), end - at - 1 - label.size());
    line.erase(0, line.find_first_not_of(' '));
    return line.substr(0, line.find("  "));
}

TEST(WholeSightTool, TheWorksheetIsTheOneOfTheWorkedFigures)
{
    const SheetRun sight = Sheet("--sight " + kSun + " " + kDr);
    ASSERT_EQ(sight.status, 0) << sight.err;
    // GHA 35°37.5', Dec S 23°21.0', Ho 27°25.3' as the sheet works them.
    const std::string gha = Figure(sight.out, "GHA"), dec = Figure(sight.out, "Dec"),
                      ho = Figure(sight.out, "Ho");
    ASSERT_EQ(gha.substr(gha.size() - 1), "'") << sight.out;
    const auto degrees = [](const std::string& a) { return a.substr(0, a.find("\u00b0")); };
    const auto minutes = [](const std::string& a) {
        const std::size_t sign = a.find("\u00b0") + std::string("\u00b0").size();
        return a.substr(sign, a.size() - sign - 1);
    };
    const std::string plain = "'" + degrees(gha) + "' '" + minutes(gha) + "' '" +
                              degrees(dec.substr(2)) + "' '" + minutes(dec.substr(2)) + "' " +
                              dec.substr(0, 1) + " '" + degrees(ho) + "' '" + minutes(ho) +
                              "' 8 15 N 62 30 W";
    const SheetRun reduced = Sheet(plain);
    ASSERT_EQ(reduced.status, 0) << plain << reduced.err;
    const std::size_t sheetAt = sight.out.find("                          INTERCEPT and AZIMUTH");
    ASSERT_NE(sheetAt, std::string::npos);
    EXPECT_EQ(sight.out.substr(sheetAt), reduced.out);
    EXPECT_EQ(sight.out.rfind("SIGHT  Sun, lower limb  2026-12-26  14:23:05 UT\n", 0), 0u);
}

TEST(WholeSightTool, UsageAndRefusals)
{
    const struct {
        std::string args;
        int status;
        std::string err;  // its first line
    } cases[] = {
        {"--sight " + kSun, 2, "tohlu-sheet: --sight needs LDeg"},
        {"--sight " + kSun + " " + kDr + " Star=Vega", 2, "tohlu-sheet: --sight knows no Star"},
        {"--sight " + kSun + " " + kDr + " GHADeg=3", 2, "tohlu-sheet: --sight knows no GHADeg"},
        {"--sight --batch - " + kDr, 2, "tohlu-sheet: --sight and --batch do not go together"},
        {"--sight Body=Sun Date=2026-12-26 UT=24:00:00 'Hs=27 15.9' HE=3 " + kDr, 1,
         "tohlu-sheet: UT \"24:00:00\": write it as 14:23:05 or 14:23, from 00:00:00 to "
         "23:59:59"},
        // A name given twice, in any case: which one was meant cannot be told.
        {"--sight " + kSun + " Body=Moon " + kDr, 2, "tohlu-sheet: Body given twice"},
        {"--sight " + kSun + " hs=20 " + kDr, 2, "tohlu-sheet: Hs given twice"},
        {"--sight " + kSun + " " + kDr + " LDeg=9", 2, "tohlu-sheet: LDeg given twice"},
        {"--sight " + kSun + " " + kDr + " --summary", 2,
         "tohlu-sheet: --summary and --totals go with --batch"},
        {"--plot /tmp " + std::string(kPlain), 2,
         "tohlu-sheet: --plot goes with --batch or --sight"},
        // What no sight can be.
        {"--sight Body=Sun Date=2026-12-26 UT=14:23:05 Hs=90 HE=3 " + kDr, 1,
         "tohlu-sheet: Ho 90\u00b013.1' is over 90\u00b0, past the zenith: check Hs and IE"},
        {"--sight Body=Sirius Date=2026-12-26 UT=14:23:05 Hs=40 HE=3 Limb=U " + kDr, 1,
         "tohlu-sheet: Limb \"U\": the limb is the Sun's and the Moon's; a sight of Sirius is of "
         "its centre: leave Limb empty"},
        {"--sight Body=Mars Date=2026-12-26 UT=14:23:05 Hs=40 HE=3 limb=u " + kDr, 1,
         "tohlu-sheet: Limb \"u\": the limb is the Sun's and the Moon's; a sight of Mars is of "
         "its centre: leave Limb empty"},
        // The DR as the window's fields would hold it.
        {"--sight " + kSun + " LDeg=8 LMin=4l LName=N LoDeg=62 LoMin=30 LoName=W", 1,
         "tohlu-sheet: DR latitude minutes \"4l\": the field takes digits and one point"},
    };
    for (const auto& c : cases) {
        const SheetRun r = Sheet(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err) << c.args;
    }
}

const std::string kFormHeader =
    "Student,Body,Date,UT,Hs,IE,HE,Limb,LDeg,LMin,LName,LoDeg,LoMin,LoName,GHA,Dec,Ho\n";
const std::string kSunRow = "Sun,2026-12-26,14:23:05,27 15.9,2.0,3,L,8,15,N,62,30,W,";

// Written as the fixes' times and the window's lists are: a time without
// its seconds, a name in either case, a star's other spelling.
TEST(WholeSightTool, TakesTheCommonWaysOfWriting)
{
    const struct {
        std::string given, same;
    } cases[] = {
        {"Body=Sun Date=2026-12-26 UT=14:23 'Hs=27 15.9' HE=3 " + kDr,
         "Body=Sun Date=2026-12-26 UT=14:23:00 'Hs=27 15.9' HE=3 " + kDr},
        {kSun + " LDeg=8 LMin=15 LName=n LoDeg=62 LoMin=30 LoName=w", kSun + " " + kDr},
        {"Body=Alnair Date=2026-12-26 UT=14:23:05 Hs=30 HE=3 " + kDr,
         "\"Body=Al Na'ir\" Date=2026-12-26 UT=14:23:05 Hs=30 HE=3 " + kDr},
        {"'Body=Kaus Aust.' Date=2026-12-26 UT=14:23:05 Hs=30 HE=3 " + kDr,
         "'Body=Kaus Australis' Date=2026-12-26 UT=14:23:05 Hs=30 HE=3 " + kDr},
        {"Body=Sun Date=2026-12-26 UT=14:23:05 'Hs=27 15.9' IE=-0 HE=-0 Temp=-0 " + kDr,
         "Body=Sun Date=2026-12-26 UT=14:23:05 'Hs=27 15.9' IE=0 HE=0 Temp=0 " + kDr},
    };
    for (const auto& c : cases) {
        const SheetRun given = Sheet("--sight " + c.given), same = Sheet("--sight " + c.same);
        EXPECT_EQ(given.status, 0) << c.given << "\n" << given.err;
        EXPECT_EQ(given.out, same.out) << c.given;
        EXPECT_NE(given.out.find("INTERCEPT and AZIMUTH"), std::string::npos) << c.given;
    }
}

// The form's rows of a class file are read as --sight reads its operands.
TEST(WholeSightTool, AClassFileReadsItsRowsAsTheSight)
{
    const std::string header = "Body,Date,UT,Hs,HE,Limb,LDeg,LMin,LName,LoDeg,LoMin,LoName\n";
    const SheetRun run =
        Sheet("--batch - --summary", header + "Sirius,2026-12-26,14:23:05,40,3,U,8,15,N,62,30,W\n" +
                                         "Sun,2026-12-26,14:23,27 15.9,3,,8,15,n,62,30,w\n" +
                                         "Sun,2026-12-26,14:23:05,90,3,L,8,15,N,62,30,W\n" +
                                         "Alnair,2026-12-26,14:23:05,30,3,,8,15,N,62,30,W\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.substr(0, run.err.find("line 3")),
              "line 2: Limb \"U\": the limb is the Sun's and the Moon's; a sight of Sirius is of "
              "its centre: leave Limb empty\n")
        << run.err;
    EXPECT_NE(run.err.find("line 4: Ho 90\u00b013.1' is over 90\u00b0"), std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("\n3,35\u00b036.2',S 23\u00b021.0',"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n5,338\u00b023.6',S 46\u00b050.0',"), std::string::npos) << run.out;
}

// A folder of its own under the system's temporary one, removed after.
struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tohlu-sight-plots-" + std::to_string(getpid()));
    ~Folder() { std::filesystem::remove_all(path); }
    std::vector<std::string> Names(const std::filesystem::path& in) const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(in))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// --sight --plot writes the sight's plotting sheet, named by its body and
// time; the folder is made with the folders above it, as an output folder;
// one that cannot be is refused before anything is written.
TEST(WholeSightTool, PlotsTheSightsLine)
{
    const Folder folder;
    const std::filesystem::path deep = folder.path / "watch" / "plots";
    const SheetRun run = Sheet("--sight " + kSun + " " + kDr + " --plot '" + deep.string() + "/'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(folder.Names(deep), (std::vector<std::string>{"line-Sun-2026-12-26-142305.pdf",
                                                            "line-Sun-2026-12-26-142305.svg"}));
    std::ifstream in(deep / "line-Sun-2026-12-26-142305.svg");
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(svg.find("Sun 2026-12-26 14:23:05 UT"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // The same sheet as a batch's sight of its own.
    EXPECT_EQ(run.out, Sheet("--sight " + kSun + " " + kDr).out);

    // A batch makes its folder the same way.
    const SheetRun batch = Sheet("--batch - --plot '" + (folder.path / "class").string() + "'",
                                 std::string(kFormHeader) + "Ann," + kSunRow + ",,\n");
    EXPECT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(folder.Names(folder.path / "class"),
              (std::vector<std::string>{"line-2.pdf", "line-2.svg"}));

    // A sight the method stops at has no line to draw, and says so.
    const std::filesystem::path none = folder.path / "none";
    const SheetRun stopped =
        Sheet("--sight " + kSun + " LDeg=90 LMin=0 LName=N LoDeg=0 LoMin=0 LoName=W --plot '" +
              none.string() + "'");
    EXPECT_EQ(stopped.status, 0) << stopped.err;
    EXPECT_NE(stopped.out.find("\nmessage: "), std::string::npos);
    EXPECT_EQ(stopped.err,
              "tohlu-sheet: no plotting sheet: the method gives no line of position\n");
    EXPECT_TRUE(folder.Names(none).empty());

    std::ofstream(folder.path / "file") << "not a folder";
    for (const std::string& args : {"--sight " + kSun + " " + kDr, std::string("--batch -")}) {
        const SheetRun refused =
            Sheet(args + " --plot '" + (folder.path / "file" / "plots").string() + "'", "");
        EXPECT_EQ(refused.status, 2) << args;
        EXPECT_EQ(refused.out, "") << args;
        EXPECT_EQ(refused.err, "tohlu-sheet: " + (folder.path / "file").string() +
                                   " is a file, not a folder: no folder to write the plots into\n")
            << args;
    }
}

// A class's GHA, Dec and Ho marked against the worked figures: agreeing,
// within the almanac's own interpolation (the exact place rounded), or not.
TEST(WholeSightTool, AClassFormMarked)
{
    const SheetRun run = Sheet("--batch - --summary --totals",
                               kFormHeader + "Ann," + kSunRow + "35 37.5,S 23 21.0,27 25.3\n" +
                                   "Bob," + kSunRow + "35\u00b037.4',23\u00b021.0' S,27 25.2\n" +
                                   "Cid," + kSunRow + "35 27.5,N 23 21.0,27 31.3\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("line,name,GHA,Dec,Ho,Hc,Zn,intercept,direction,message,warning,"
                           "student GHA,GHA difference,GHA verdict,student Dec,Dec difference,Dec "
                           "verdict,student Ho,Ho difference,Ho verdict,slip\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("2,Ann,35\u00b037.5',S 23\u00b021.0',27\u00b025.3',"),
              std::string::npos);
    EXPECT_NE(run.out.find(",35 37.5,0.0,agrees,S 23 21.0,0.0,agrees,27 25.3,0.0,agrees,\n"),
              std::string::npos);
    // The exact GHA is 35°37.44': a tenth off the worked figure, toward the
    // exact, is the almanac's own interpolation. The exact Ho, 27°25.37',
    // lies above the worked 27°25.3': a tenth the other way is a slip.
    EXPECT_NE(run.out.find(",-0.1,differs (within the almanac's interpolation),23\u00b021.0' S,0.0,"
                           "agrees,27 25.2,-0.1,differs,\n"),
              std::string::npos)
        << run.out;
    // Ten minutes off, the wrong name, six minutes off: three slips, which
    // none of the known slips, nor two of them, explains.
    EXPECT_NE(
        run.out.find(",35 27.5,-10.0,differs,N 23 21.0,2802.0,differs,27 31.3,6.0,differs,\n"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("totals,GHA agree,1\ntotals,GHA differs (within the almanac's "
                           "interpolation),1\ntotals,GHA differs,1\n"),
              std::string::npos);
}

TEST(WholeSightTool, FormHeadersThatCannotBeRead)
{
    const struct {
        std::string header, err;
    } cases[] = {
        {"Body,Date,UT,Hs,HE,GHADeg,LDeg,LMin,LName,LoDeg,LoMin,LoName",
         "line 1: the header names both GHADeg and the sight's Body, Date, UT and Hs: give one or "
         "the other; no sight reduced\n"},
        {"Body,Date,Hs,HE,LDeg,LMin,LName,LoDeg,LoMin,LoName",
         "line 1: the header does not name UT; no sight reduced\n"},
        {"GHADeg,GHAMin,DecDeg,DecMin,DecName,HoDeg,HoMin,LDeg,LMin,LName,LoDeg,LoMin,LoName,GHA",
         "line 1: the header names a student's GHA but no Body, Date, UT and Hs to work it from; "
         "no sight reduced\n"},
    };
    for (const auto& c : cases) {
        const SheetRun r = Sheet("--batch - --summary", c.header + "\n");
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.err) << c.header;
        EXPECT_EQ(r.status, 1) << c.header;
    }
}

}  // namespace
