// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic and the worksheet text of one sight, without a window,
// beside the floor: the same figures by direct trigonometry written with
// std::to_chars into one buffer. With --count ROAD N (ROAD sight or floor),
// N sampled sights through that road alone, for counting instructions
// (scripts/instructions.sh).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/floor.h"
#include "bench/ratio_reporter.h"
#include "reduction/conversion.h"
#include "reduction/ho211.h"
#include "surface/text_surface.h"
#include "tools/sight_sample.h"
#include "worksheet/display211.h"
#include "worksheet/work_sight.h"

namespace {

constexpr std::uint64_t kSeed = 20261222;

std::vector<tohlu::Entries> SampledSights(std::size_t n)
{
    std::vector<tohlu::Entries> sights;
    tohlu::sample::SightSampler sampler(kSeed);
    for (std::size_t i = 0; i < n; ++i) sights.push_back(sampler.Next().entries);
    return sights;
}

// One sight, entries to the text of its worksheet, as a press of the
// reduce command or a line of the batch makes it.
std::size_t SightText(const tohlu::Entries& e, tohlu::TextSurface& surface, std::string& text)
{
    tohlu::Record r;
    tohlu::Initialize(r);
    tohlu::WorkSight(r, e, surface);
    text.clear();
    surface.AppendText(text);
    return text.size();
}

std::size_t FloorText(const tohlu::Entries& e, std::string& text)
{
    text.resize(tohlu::floor::kMostSheet);
    char* end = tohlu::floor::Sheet(tohlu::floor::TextsOf(e), text.data());
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text.size();
}

void ConversionAndReduction(benchmark::State& state)
{
    const tohlu::Entries e = tohlu::sample::FirstWorkedSight();
    tohlu::Record r;
    tohlu::Initialize(r);
    tohlu::TextSurface surface;
    for (auto _ : state) {
        tohlu::DecimalDegrees(r, e);
        auto message = tohlu::HO211(r, e, surface);
        benchmark::DoNotOptimize(message);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(ConversionAndReduction);

void WorksheetText(benchmark::State& state)
{
    const tohlu::Entries e = tohlu::sample::FirstWorkedSight();
    tohlu::Record r;
    tohlu::Initialize(r);
    tohlu::TextSurface surface;
    tohlu::DecimalDegrees(r, e);
    tohlu::HO211(r, e, surface);
    for (auto _ : state) {
        tohlu::Display211(r, e, surface);
        std::string text = surface.Text();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(WorksheetText);

// What one press of the reduce command costs without its painting, on
// realistic sights, and its floor.
void SightToWorksheetText(benchmark::State& state)
{
    const std::vector<tohlu::Entries> sights = SampledSights(1000);
    tohlu::TextSurface surface;
    std::string text;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SightText(sights[i], surface, text));
        i = (i + 1) % sights.size();
    }
}
BENCHMARK(SightToWorksheetText);

void FloorSightText(benchmark::State& state)
{
    const std::vector<tohlu::Entries> sights = SampledSights(1000);
    std::string text;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloorText(sights[i], text));
        i = (i + 1) % sights.size();
    }
}
BENCHMARK(FloorSightText);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--count") == 0) {
        const bool floor = std::strcmp(argv[2], "floor") == 0;
        const long n = std::atol(argv[3]);
        const std::vector<tohlu::Entries> sights = SampledSights(1000);
        tohlu::TextSurface surface;
        std::string text;
        std::size_t bytes = 0;
        for (long i = 0; i < n; ++i) {
            const tohlu::Entries& e = sights[static_cast<std::size_t>(i) % sights.size()];
            bytes += floor ? FloorText(e, text) : SightText(e, surface, text);
        }
        std::printf("%ld sights, %zu bytes of text\n", n, bytes);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    tohlu::bench::RatioReporter reporter;
    reporter.Compare("SightToWorksheetText", "FloorSightText");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
