// The command-line sheet tool, run as a process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {

struct SheetRun {
    int status;
    std::string out;
};

SheetRun Sheet(const std::string& args)
{
    const std::string cmd = std::string("'") + TOHLU_SHEET + "' " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int rc = pclose(p);
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, out};
}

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

TEST(SheetTool, WrongArgumentsGiveUsageAndExit2)
{
    for (const char* args :
         {"", "1 2 3", "350 41.7 3 29.8 X 18 25.3 8 15 N 62 30 W",
          "350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 N", "3500 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W"})
        EXPECT_EQ(Sheet(args).status, 2) << args;
}

}  // namespace
