// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line sheet tool, run as a process.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/sheet/sheet_run.h"

namespace {

using tohlu::test::Sheet;
using tohlu::test::SheetRun;

std::string FieldLine(const std::string& out, const std::string& name)
{
    const auto at = out.find("\n" + name + " ");
    if (at == std::string::npos) return {};
    return out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

TEST(SheetTool, RecordListsEveryFieldInOrder)
{
    const SheetRun r = Sheet("--record 350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(FieldLine(r.out, "GHA"), "GHA 350.69499999999999");
    EXPECT_EQ(FieldLine(r.out, "L"), "L 8.25");
    EXPECT_EQ(FieldLine(r.out, "HoDeg"), "HoDeg 18");
    EXPECT_EQ(FieldLine(r.out, "Pi"), "Pi 3.1415926535897931");
    // The record block starts with L and ends with ZMin, 60 fields in all.
    const auto block = r.out.substr(r.out.find("record:\n"));
    EXPECT_EQ(block.rfind("record:\nL ", 0), 0u);
    EXPECT_EQ(std::count(block.begin(), block.end(), '\n'), 61);
    EXPECT_NE(block.find("\nZMin "), std::string::npos);
}

TEST(SheetTool, EmptyArgumentsAreEmptyFields)
{
    const SheetRun r = Sheet("--record '' '' '' '' S '' '-12.5' '' '' N '' '' E");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(FieldLine(r.out, "HoMin"), "HoMin -12.5");
    EXPECT_EQ(FieldLine(r.out, "Lo"), "Lo -0");
}

TEST(SheetTool, PrintsTheWorksheetThenTheRecord)
{
    const SheetRun r = Sheet("--record 350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W");
    ASSERT_EQ(r.status, 0);
    const auto record = r.out.find("record:\n");
    ASSERT_NE(record, std::string::npos);
    const std::string sheet = r.out.substr(0, record);
    EXPECT_EQ(std::count(sheet.begin(), sheet.end(), '\n'), 15);
    EXPECT_EQ(sheet.rfind("                          INTERCEPT and AZIMUTH by TOHLU METHOD\n", 0),
              0u);
    EXPECT_NE(
        sheet.find("\nt*    71\u00b048'E  A   46365          p    86\u00b030'    B   46948\n"),
        std::string::npos)
        << sheet;
    EXPECT_EQ(sheet.find(" \n"), std::string::npos);  // line ends trimmed
    EXPECT_EQ(r.out.find("message:"), std::string::npos);
    EXPECT_NE(r.out.find("\nIntercept 5\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nAbort 0\n"), std::string::npos);
}

TEST(SheetTool, StoppedReductionPrintsOnlyItsMessageBeforeTheRecord)
{
    const SheetRun stopped = Sheet("--record 62 30 20 '' N 30 '' 40 '' N 62 30 W");
    EXPECT_EQ(stopped.status, 0);
    EXPECT_EQ(stopped.out.rfind("message: Meridian angle t must be at least 1'.\nrecord:\n", 0), 0u)
        << stopped.out;
    EXPECT_NE(stopped.out.find("\nAbort -1\n"), std::string::npos);

    const SheetRun limit = Sheet("180 '' 20 '' N 30 '' 40 '' N '' '' W");
    EXPECT_EQ(limit.status, 0);
    EXPECT_EQ(limit.out, "message: S is out of the range of the tables.\n");
}

TEST(SheetTool, HelpAndVersionPrintOnStandardOutput)
{
    for (const char* option : {"--help", "-h"}) {
        const SheetRun help = Sheet(option);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind("usage: tohlu-sheet [--record] [--] GHADeg", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("--batch FILE"), std::string::npos);
        EXPECT_EQ(help.err, "");
    }
    for (const char* option : {"--version", "-V"}) {
        const SheetRun version = Sheet(option);
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, "tohlu-sheet 1.00\n");
        EXPECT_EQ(version.err, "");
    }
}

TEST(SheetTool, MisuseGivesUsageOnStandardErrorAndExit2)
{
    const struct {
        const char* args;
        const char* why;  // the line before the usage, empty for none
    } cases[] = {
        {"", ""},
        {"1 2 3", "expected 13 field texts, got 3"},
        {"350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W 1", "expected 13 field texts, got 14"},
        // A second --record is refused, not read as the text of GHADeg.
        {"--record --record 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W", "--record given twice"},
        {"--record 350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W --record", "--record given twice"},
        {"--recrod 350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W", "unknown option --recrod"},
        {"-x 350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W", "unknown option -x"},
        // After -- an option's name is a field text, and counts as one.
        {"-- --record 350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W", "expected 13 field texts, got 14"},
        {"--summary 350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W", "--summary goes with --batch"},
        {"--batch", "--batch needs a FILE"},
        {"--batch=", "--batch needs a FILE"},
        {"--batch - 350", "--batch takes no field texts"},
        {"--batch - --batch -", "--batch given twice"},
        {"--batch=- --batch -", "--batch given twice"},
        {"--batch - --summary --record", "--summary and --record do not go together"},
        {"--batch - --totals", "--totals goes with --summary"},
        {"--totals 350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W",
         "--totals goes with --batch and --summary"},
    };
    for (const auto& c : cases) {
        const SheetRun r = Sheet(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        const std::string why = *c.why ? std::string("tohlu-sheet: ") + c.why + "\n" : "";
        EXPECT_EQ(r.err.rfind(why + "usage: tohlu-sheet ", 0), 0u) << c.args << "\n" << r.err;
    }
}

// A sight refused is an answer about the sight, not misuse: its reason
// alone, and exit 1.
TEST(SheetTool, RefusedSightGivesItsReasonAndExit1)
{
    const struct {
        const char* args;
        const char* why;
    } cases[] = {
        {"350 41.7 3 29.8 X 18 25.3 8 15 N 62 30 W", "DecName must be N or S"},
        {"350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 N", "LoName must be W or E"},
        {"350 41.7 3 29.8 N 18 25.3 8 15 NS 62 30 W", "LName must be N or S"},
        {"3500 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W",
         "GHA degrees \"3500\": the field holds at most 3 characters"},
        {"350 \"$(printf '4\\377')\" 3 29.8 N 18 25.3 8 15 N 62 30 W",
         "GHA minutes \"4\\xFF\": the text is not valid UTF-8"},
        {"350 41.7 3 29.8 N '' 99999 8 15 N 62 30 W", "Ho minutes 99999 is beyond 59.9"},
    };
    for (const auto& c : cases) {
        const SheetRun r = Sheet(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(r.err, std::string("tohlu-sheet: ") + c.why + "\n") << c.args;
    }
}

// A field text may start with "-" (Ho minutes), and "--" ends the options.
TEST(SheetTool, SignedTextsAreFieldTexts)
{
    const SheetRun plain = Sheet("--record '' '' '' '' S '' -12.5 '' '' N '' '' E");
    const SheetRun ended = Sheet("--record -- '' '' '' '' S '' -12.5 '' '' N '' '' E");
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(FieldLine(plain.out, "HoMin"), "HoMin -12.5");
    EXPECT_EQ(ended.out, plain.out);
}

}  // namespace
