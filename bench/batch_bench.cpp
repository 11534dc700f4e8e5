// SPDX-License-Identifier: GPL-3.0-or-later
// The batch path of tohlu-sheet (read a CSV line, reduce the sight, print it)
// on realistic sights, in sights per second, beside its floor: the same CSV
// parsed with from_chars, the figures by direct trigonometry, written with
// to_chars into one buffer. With --write N, a CSV file of N such sights for
// timing the whole program and its memory (scripts/bench.sh); with --floor
// FILE [--summary], the floor as a whole program on such a file, writing
// what it makes in large buffered writes (scripts/instructions.sh).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/floor.h"
#include "bench/ratio_reporter.h"
#include "sheet/batch.h"
#include "sheet/csv.h"
#include "sheet/output.h"
#include "surface/text_surface.h"
#include "tests/sheet/true_sights.h"
#include "tools/sight_sample.h"
#include "worksheet/work_sight.h"

namespace {

constexpr std::uint64_t kSeed = 20261222;

void AppendSight(const tohlu::Entries& e, std::string& csv)
{
    const char* separator = "";
    for (const tohlu::EntryRule& entry : tohlu::EntryTable()) {
        csv += separator;
        separator = ",";
        // The list items are "N ", "S ", ...: the file holds their letter.
        const std::string& text = e.*entry.text;
        csv += tohlu::sheet::CsvField(entry.list ? text.substr(0, 1) : text);
    }
    csv += '\n';
}

std::string SightsCsv(long count)
{
    std::string csv;
    for (const tohlu::EntryRule& entry : tohlu::EntryTable()) {
        if (!csv.empty()) csv += ',';
        csv += entry.column;
    }
    csv += '\n';
    tohlu::sample::SightSampler sampler(kSeed);
    for (long i = 0; i < count; ++i) AppendSight(sampler.Next().entries, csv);
    return csv;
}

void Batch(benchmark::State& state, tohlu::sheet::BatchOutput output)
{
    constexpr long kSights = 10000;
    std::string csv = SightsCsv(kSights);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    tohlu::sheet::Output out(devNull);
    tohlu::sheet::Output err(STDERR_FILENO);
    tohlu::sheet::BatchOptions options;
    options.output = output;
    for (auto _ : state) {
        tohlu::sheet::LineReader in{std::string_view(csv)};
        const tohlu::sheet::BatchCounts counts = tohlu::sheet::RunBatch(in, options, out, err);
        if (counts.sights != kSights) state.SkipWithError("not every sight was reduced");
    }
    out.Close();
    state.SetItemsProcessed(state.iterations() * kSights);
}

void BatchWorksheets(benchmark::State& state)
{
    Batch(state, tohlu::sheet::BatchOutput::Worksheets);
}
BENCHMARK(BatchWorksheets)->Unit(benchmark::kMillisecond);

void BatchSummary(benchmark::State& state)
{
    Batch(state, tohlu::sheet::BatchOutput::Summary);
}
BENCHMARK(BatchSummary)->Unit(benchmark::kMillisecond);

void Floor(benchmark::State& state, bool summary)
{
    constexpr long kSights = 10000;
    const std::string csv = SightsCsv(kSights);
    const std::string_view lines = std::string_view(csv).substr(csv.find('\n') + 1);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::string out;
    for (auto _ : state) {
        out.clear();
        const long sights = tohlu::floor::Batch(lines, 2, summary, out);
        if (sights != kSights) state.SkipWithError("not every sight was read");
        if (write(devNull, out.data(), out.size()) != static_cast<ssize_t>(out.size()))
            state.SkipWithError("the write failed");
    }
    close(devNull);
    state.SetItemsProcessed(state.iterations() * kSights);
}

void FloorWorksheets(benchmark::State& state)
{
    Floor(state, false);
}
BENCHMARK(FloorWorksheets)->Unit(benchmark::kMillisecond);

void FloorSummary(benchmark::State& state)
{
    Floor(state, true);
}
BENCHMARK(FloorSummary)->Unit(benchmark::kMillisecond);

// The floor as a whole program on a file of sights: read it whole, then
// write out in pieces of about a megabyte.
int FloorProgram(const char* file, bool summary)
{
    std::FILE* in = std::fopen(file, "rb");
    if (!in) return std::perror(file), 2;
    std::string csv;
    char block[1 << 16];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) csv.append(block, n);
    std::fclose(in);
    std::string_view rest = std::string_view(csv).substr(csv.find('\n') + 1);
    long line = 2;
    std::string out;
    if (summary) out = "line,Hc,Zn,intercept,direction,message,warning\n";
    while (!rest.empty()) {
        // About a thousand lines at a time, cut at a line end.
        const std::size_t end =
            rest.size() < (1 << 16) ? std::string_view::npos : rest.find('\n', 1 << 16);
        const std::size_t cut = end == std::string_view::npos ? rest.size() : end + 1;
        line += tohlu::floor::Batch(rest.substr(0, cut), line, summary, out);
        rest.remove_prefix(cut);
        if (out.size() > (1 << 20) || rest.empty()) {
            if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) return 2;
            out.clear();
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 2;
}

// The floor of --summary on a file of fixes (--write-fixes) as a whole
// program: read whole, worked in one piece (a fix may cross any cut), one
// write.
int FloorFixes(const char* file)
{
    std::FILE* in = std::fopen(file, "rb");
    if (!in) return std::perror(file), 2;
    std::string csv;
    char block[1 << 16];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) csv.append(block, n);
    std::fclose(in);
    std::string out = "line,Hc,Zn,intercept,direction,message,warning\n";
    tohlu::floor::FixBatch(std::string_view(csv).substr(csv.find('\n') + 1), 2, out);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) return 2;
    return std::fflush(stdout) == 0 ? 0 : 2;
}

// Sights given from the sextant and the clock (Body, Date, UT, Hs, IE, HE)
// in place of GHA, Dec and Ho, their almanac and altitude corrections worked
// before each reduction: bodies of every kind, instants over a year, each
// sight shared by `students` lines as in a class where all work the same
// sights (1: every line its own instant, as a navigator's season of sights).
std::string FormCsv(long count, int students)
{
    static const char* const kBodies[] = {"Sun",     "Moon",           "Venus",  "Mars",
                                          "Jupiter", "Saturn",         "Sirius", "Vega",
                                          "Polaris", "Rigil Kentaurus"};
    std::string csv = "Body,Date,UT,Hs,IE,HE,Limb,LDeg,LMin,LName,LoDeg,LoMin,LoName\n";
    std::mt19937_64 random(kSeed);
    const auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
    char line[160];
    for (long i = 0; i < count; i += students) {
        std::snprintf(line, sizeof line,
                      "%s,2026-%02u-%02u,%02u:%02u:%02u,%u %u.%u,1.0,3,L,40,0,N,70,0,W\n",
                      kBodies[below(std::size(kBodies))], 1 + below(12), 1 + below(28), below(24),
                      below(60), below(60), 10 + below(70), below(60), below(10));
        for (int s = 0; s < students && i + s < count; ++s) csv += line;
    }
    return csv;
}

void FormBatch(benchmark::State& state, int students)
{
    constexpr long kSights = 2000;
    const std::string csv = FormCsv(kSights, students);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    tohlu::sheet::Output out(devNull);
    std::string messages;
    tohlu::sheet::Output err(messages);
    tohlu::sheet::BatchOptions options;
    options.output = tohlu::sheet::BatchOutput::Summary;
    for (auto _ : state) {
        tohlu::sheet::LineReader in{std::string_view(csv)};
        const tohlu::sheet::BatchCounts counts = tohlu::sheet::RunBatch(in, options, out, err);
        if (counts.sights != kSights) state.SkipWithError("not every sight was worked");
        messages.clear();
    }
    out.Close();
    state.SetItemsProcessed(state.iterations() * kSights);
}

void BatchFormSummary(benchmark::State& state)
{
    FormBatch(state, 1);
}
BENCHMARK(BatchFormSummary)->Unit(benchmark::kMillisecond);

void BatchFormClassSummary(benchmark::State& state)
{
    FormBatch(state, 20);
}
BENCHMARK(BatchFormClassSummary)->Unit(benchmark::kMillisecond);

// The same number of sights with their GHA, Dec and Ho given.
void BatchGivenSummary(benchmark::State& state)
{
    constexpr long kSights = 2000;
    std::string csv = SightsCsv(kSights);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    tohlu::sheet::Output out(devNull);
    tohlu::sheet::Output err(STDERR_FILENO);
    tohlu::sheet::BatchOptions options;
    options.output = tohlu::sheet::BatchOutput::Summary;
    for (auto _ : state) {
        tohlu::sheet::LineReader in{std::string_view(csv)};
        benchmark::DoNotOptimize(tohlu::sheet::RunBatch(in, options, out, err));
    }
    out.Close();
    state.SetItemsProcessed(state.iterations() * kSights);
}
BENCHMARK(BatchGivenSummary)->Unit(benchmark::kMillisecond);

// Fixes of three lines each, from known true positions: a CSV with a Fix
// column naming each group, the three bodies spread round the horizon, the
// DR within ten miles of where the ship is.
std::string FixesCsv(long fixes, bool header)
{
    std::string csv;
    if (header) {
        csv = "Fix";
        for (const tohlu::EntryRule& entry : tohlu::EntryTable()) (csv += ',') += entry.column;
        csv += '\n';
    }
    std::mt19937_64 random(kSeed);
    using tohlu::test::Uniform;
    for (long i = 0; i < fixes; ++i) {
        const tohlu::test::Place ship{Uniform(random, -60, 60), Uniform(random, -179, 179)};
        const tohlu::test::Place dr = tohlu::test::WholeMinutes(
            tohlu::test::Sailed(ship, Uniform(random, 0, 360), Uniform(random, 0, 10)));
        const double zn = Uniform(random, 0, 360);
        for (int line = 0; line < 3; ++line) {
            const tohlu::test::TrueSight sight = tohlu::test::SightFrom(
                ship, std::fmod(zn + 120 * line + Uniform(random, -20, 20) + 360, 360),
                Uniform(random, 20, 70));
            csv += std::to_string(i + 1) + ',' + tohlu::test::SightCells(sight) + ',' +
                   tohlu::test::DrCells(dr) + '\n';
        }
    }
    return csv;
}

// The same sights through the core road alone, already read: what the
// batch costs beyond reading and printing.
void WorkSightOnly(benchmark::State& state)
{
    constexpr long kSights = 10000;
    std::vector<tohlu::Entries> sights;
    tohlu::sample::SightSampler sampler(kSeed);
    for (long i = 0; i < kSights; ++i) sights.push_back(sampler.Next().entries);
    tohlu::TextSurface surface;
    for (auto _ : state) {
        for (const tohlu::Entries& e : sights) {
            tohlu::Record r;
            tohlu::Initialize(r);
            auto result = tohlu::WorkSight(r, e, surface);
            benchmark::DoNotOptimize(result);
            benchmark::DoNotOptimize(surface);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSights);
}
BENCHMARK(WorkSightOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        const long count = std::atol(argv[2]);
        // Written in pieces: a million sights need no million-line string.
        std::fputs(SightsCsv(0).c_str(), stdout);
        tohlu::sample::SightSampler sampler(kSeed);
        std::string piece;
        for (long i = 0; i < count; ++i) {
            AppendSight(sampler.Next().entries, piece);
            if (piece.size() > (1 << 16)) std::fputs(piece.c_str(), stdout), piece.clear();
        }
        std::fputs(piece.c_str(), stdout);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--write-fixes") == 0) {
        std::fputs(FixesCsv(std::atol(argv[2]), true).c_str(), stdout);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--floor-fixes") == 0) return FloorFixes(argv[2]);
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--floor") == 0)
        return FloorProgram(argv[2], argc == 4 && std::strcmp(argv[3], "--summary") == 0);
    benchmark::Initialize(&argc, argv);
    tohlu::bench::RatioReporter reporter;
    reporter.Compare("BatchWorksheets", "FloorWorksheets");
    reporter.Compare("BatchSummary", "FloorSummary");
    // A sight with its almanac: the target is at most 3 times one given.
    reporter.Compare("BatchFormSummary", "BatchGivenSummary");
    reporter.Compare("BatchFormClassSummary", "BatchGivenSummary");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
