// The sheet tool reports a stopped reduction on a line of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>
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

TEST(SheetMessage, StoppedReductionPrintsItsMessageFirst)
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

TEST(SheetMessage, ReducedSightHasNoMessage)
{
    const SheetRun run = Sheet("--record 350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.find("message:"), std::string::npos);
    EXPECT_NE(run.out.find("\nIntercept 5\n"), std::string::npos);
    EXPECT_NE(run.out.find("\nAbort 0\n"), std::string::npos);
}

}  // namespace
