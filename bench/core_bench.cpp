// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic and the worksheet text of one sight, without a window.
#include <benchmark/benchmark.h>

#include "reduction/conversion.h"
#include "reduction/ho211.h"
#include "surface/text_surface.h"
#include "worksheet/display211.h"
#include "worksheet/work_sight.h"

namespace {

tohlu::Entries FirstSight()
{
    tohlu::Entries e;
    e.txtGHADeg = "350", e.txtGHAMin = "41.7", e.txtDecDeg = "3", e.txtDecMin = "29.8";
    e.txtHoDeg = "18", e.txtHoMin = "25.3", e.txtLDeg = "8", e.txtLMin = "15";
    e.txtLoDeg = "62", e.txtLoMin = "30";
    return e;
}

void ConversionAndReduction(benchmark::State& state)
{
    const tohlu::Entries e = FirstSight();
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
    const tohlu::Entries e = FirstSight();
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

// What one press of the reduce command costs without its painting.
void SightToWorksheetText(benchmark::State& state)
{
    const tohlu::Entries e = FirstSight();
    tohlu::Record r;
    tohlu::Initialize(r);
    tohlu::TextSurface surface;
    for (auto _ : state) {
        tohlu::WorkSight(r, e, surface);
        std::string text = surface.Text();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(SightToWorksheetText);

}  // namespace

BENCHMARK_MAIN();
