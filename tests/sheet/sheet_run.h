// SPDX-License-Identifier: GPL-3.0-or-later
// Runs tohlu-sheet as a process: arguments as a shell would split them,
// optional standard input, and both output streams kept apart.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace tohlu::test {

struct SheetRun {
    int status;
    std::string out, err;
};

inline std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// args is shell text, so '' is an empty argument.
inline SheetRun Sheet(const std::string& args, const std::string& input = {})
{
    char dir[] = "/tmp/tohlu-sheet-test-XXXXXX";
    if (!mkdtemp(dir)) return {-1, {}, "mkdtemp failed"};
    const std::string base = dir;
    std::ofstream(base + "/in", std::ios::binary) << input;
    const std::string cmd = std::string("'") + TOHLU_SHEET + "' " + args + " <'" + base +
                            "/in' >'" + base + "/out' 2>'" + base + "/err'";
    const int rc = std::system(cmd.c_str());
    SheetRun run{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Slurp(base + "/out"), Slurp(base + "/err")};
    for (const char* name : {"/in", "/out", "/err"}) std::remove((base + name).c_str());
    rmdir(dir);
    return run;
}

}  // namespace tohlu::test
