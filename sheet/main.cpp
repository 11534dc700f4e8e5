// SPDX-License-Identifier: GPL-3.0-or-later
// tohlu-sheet: the reduce command of the window, on the command line.
//
//   tohlu-sheet [--record] GHADeg GHAMin DecDeg DecMin DecName HoDeg HoMin
//               LDeg LMin LName LoDeg LoMin LoName
//   tohlu-sheet --batch FILE [--record | --summary]
//
// The ten field texts as typed (an empty argument is an empty field, and no
// text may be longer than its field holds) and the three list choices as one
// letter each: N or S, N or S, W or E. With --batch, one sight a line of a
// CSV file (- for standard input).
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "reduction/entries.h"
#include "reduction/record.h"
#include "sheet/batch.h"
#include "sheet/report.h"
#include "sheet/sight_fields.h"
#include "surface/text_surface.h"
#include "worksheet/work_sight.h"

namespace {

constexpr const char* kUsage =
    "usage: tohlu-sheet [--record] GHADeg GHAMin DecDeg DecMin DecName(N|S) HoDeg HoMin "
    "LDeg LMin LName(N|S) LoDeg LoMin LoName(W|E)\n"
    "       tohlu-sheet --batch FILE [--record | --summary]\n"
    "       tohlu-sheet --help | --version\n";

constexpr const char* kHelp =
    "\n"
    "Reduces a sight by the Tohlu method and prints its worksheet, as the window's\n"
    "Tohlu command does. Give the ten field texts as typed (an empty argument is\n"
    "an empty field) and the three names as one letter each.\n"
    "\n"
    "  --record      also print every working value of the reduction\n"
    "  --batch FILE  one sight a line of a CSV file (- reads standard input): the\n"
    "                thirteen fields in the order above, or in the order of a\n"
    "                header line naming them; blank lines and lines starting with\n"
    "                # are skipped. Prints \"sight N\" (N the line number), the\n"
    "                worksheet or message, and a blank line for each sight.\n"
    "  --summary     with --batch: CSV of line, Hc, Zn, intercept, direction and\n"
    "                message, one row a sight\n"
    "  --help        print this help\n"
    "  --version     print the version\n"
    "\n"
    "A line of a batch that is not a sight is reported on standard error as\n"
    "\"line N: why\" and the others are reduced. Exit status: 0, 1 when a batch\n"
    "line was refused, 2 on a usage error.\n";

int Usage(const std::string& why = {})
{
    if (!why.empty()) std::fprintf(stderr, "tohlu-sheet: %s\n", why.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

struct Options {
    bool help = false, version = false, record = false, summary = false;
    const char* batch = nullptr;
    std::vector<std::string_view> operands;
};

// Every option is longer than any field holds, so an argument that spells
// one is never a field text, wherever it stands.
std::string ReadOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        bool* flag = arg == "--help"      ? &o.help
                     : arg == "--version" ? &o.version
                     : arg == "--record"  ? &o.record
                     : arg == "--summary" ? &o.summary
                                          : nullptr;
        if (flag) {
            if (*flag) return std::string(arg) + " given twice";
            *flag = true;
        } else if (arg == "--batch") {
            if (o.batch) return "--batch given twice";
            if (i + 1 == argc) return "--batch needs a FILE";
            o.batch = argv[++i];
        } else if (arg.size() > 2 && arg.substr(0, 2) == "--" && arg[2] != '.' &&
                   (arg[2] < '0' || arg[2] > '9')) {
            return "unknown option " + std::string(arg);
        } else {
            o.operands.push_back(arg);
        }
    }
    return {};
}

int OneSight(const Options& o)
{
    if (o.summary) return Usage("--summary goes with --batch");
    if (o.operands.size() != tohlu::sheet::kFieldCount) return Usage();
    std::array<std::string_view, tohlu::sheet::kFieldCount> texts;
    std::copy(o.operands.begin(), o.operands.end(), texts.begin());
    tohlu::Entries e;
    if (const auto why = tohlu::sheet::FillEntries(texts, e)) return Usage(*why);

    tohlu::Record r;
    tohlu::Initialize(r);
    tohlu::TextSurface surface;
    // A stopped reduction is an answer, not a failure of the tool: exit 0.
    if (const auto message = tohlu::WorkSight(r, e, surface))
        std::printf("message: %s\n", message->c_str());
    else
        std::fputs(surface.Text().c_str(), stdout);
    if (o.record) tohlu::sheet::PrintRecord(r, stdout);
    return 0;
}

int Batch(const Options& o)
{
    if (!o.operands.empty()) return Usage("--batch takes no field texts");
    if (o.summary && o.record) return Usage("--summary and --record do not go together");
    const bool standardInput = std::strcmp(o.batch, "-") == 0;
    std::FILE* in = standardInput ? stdin : std::fopen(o.batch, "rb");
    if (!in) {
        std::fprintf(stderr, "tohlu-sheet: %s: %s\n", o.batch, std::strerror(errno));
        return 2;
    }
    // Large writes: a batch prints far more than it reads.
    static char outBuffer[1 << 16];
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    tohlu::sheet::BatchOptions options;
    options.output =
        o.summary ? tohlu::sheet::BatchOutput::Summary : tohlu::sheet::BatchOutput::Worksheets;
    options.withRecord = o.record;
    const tohlu::sheet::BatchCounts counts = tohlu::sheet::RunBatch(in, options, stdout, stderr);
    const bool readFailed = std::ferror(in) != 0;
    if (!standardInput) std::fclose(in);
    if (readFailed) {
        std::fprintf(stderr, "tohlu-sheet: %s: read error\n", o.batch);
        return 2;
    }
    return counts.refused > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (const std::string why = ReadOptions(argc, argv, o); !why.empty()) return Usage(why);
    if (o.help) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (o.version) {
        std::puts("tohlu-sheet " TOHLU_VERSION);
        return 0;
    }
    return o.batch ? Batch(o) : OneSight(o);
}
