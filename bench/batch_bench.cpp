// SPDX-License-Identifier: GPL-3.0-or-later
// The batch path of tohlu-sheet (read a CSV line, reduce the sight, print it)
// on realistic sights, in sights per second; and, with --write N, a CSV file
// of N such sights for timing the whole program and its memory
// (scripts/bench.sh).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sheet/batch.h"
#include "sheet/csv.h"
#include "sheet/output.h"
#include "surface/text_surface.h"
#include "tools/sight_sample.h"
#include "worksheet/work_sight.h"

namespace {

constexpr std::uint64_t kSeed = 20261222;

void AppendSight(const tohlu::Entries& e, std::string& csv)
{
    for (const std::string* text :
         {&e.txtGHADeg, &e.txtGHAMin, &e.txtDecDeg, &e.txtDecMin, &e.cboDec, &e.txtHoDeg,
          &e.txtHoMin, &e.txtLDeg, &e.txtLMin, &e.cboL, &e.txtLoDeg, &e.txtLoMin, &e.cboLo}) {
        // The list items are "N ", "S ", ...: the file holds their letter.
        const bool list = text == &e.cboDec || text == &e.cboL || text == &e.cboLo;
        csv += tohlu::sheet::CsvField(list ? text->substr(0, 1) : *text);
        csv += text == &e.cboLo ? '\n' : ',';
    }
}

std::string SightsCsv(long count)
{
    std::string csv =
        "GHADeg,GHAMin,DecDeg,DecMin,DecName,HoDeg,HoMin,LDeg,LMin,LName,LoDeg,"
        "LoMin,LoName\n";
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
            auto message = tohlu::WorkSight(r, e, surface);
            benchmark::DoNotOptimize(message);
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
