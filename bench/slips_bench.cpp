// SPDX-License-Identifier: GPL-3.0-or-later
// A class of whole sights marked, every student with the index correction
// applied with the wrong sign: each line's slip looked for (every slip of
// the table, alone and in pairs), beside the same class with no figures
// to mark. Each of 100 sights is shared by 20 students, as in a class.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/ratio_reporter.h"
#include "sheet/batch.h"
#include "sheet/csv.h"
#include "sheet/output.h"
#include "sight/whole_sight.h"

namespace {

constexpr long kSights = 2000;
constexpr int kStudents = 20;

const char* const kBodies[] = {"Sun",    "Moon",   "Venus", "Mars",    "Jupiter",
                               "Saturn", "Sirius", "Vega",  "Polaris", "Rigil Kentaurus"};

// The class's lines: with the student's GHA, Dec and Ho of the slipped
// working, or with no student figures at all.
std::string ClassCsv(bool marked)
{
    std::string csv = "Body,Date,UT,Hs,IE,HE,Limb,LDeg,LMin,LName,LoDeg,LoMin,LoName";
    csv += marked ? ",GHA,Dec,Ho\n" : "\n";
    unsigned state = 20270104;
    const auto below = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    char line[200];
    for (long i = 0; i < kSights; i += kStudents) {
        tohlu::sight::FormTexts form;
        form.body = kBodies[below(std::size(kBodies))];
        std::snprintf(line, sizeof line, "2026-%02u-%02u", 1 + below(12), 1 + below(28));
        form.date = line;
        std::snprintf(line, sizeof line, "%02u:%02u:%02u", below(24), below(60), below(60));
        form.ut = line;
        std::snprintf(line, sizeof line, "%u %u.%u", 10 + below(70), below(60), below(10));
        form.hs = line;
        form.he = "3";
        form.limb = "L";
        form.ie = "-2.0";  // the student's working: 2.0' on the arc taken the wrong way
        const tohlu::sight::WholeSight slipped = tohlu::sight::WorkWholeSight(form);
        std::string row =
            form.body + ',' + form.date + ',' + form.ut + ',' + form.hs + ",2.0,3,L,40,0,N,70,0,W";
        if (marked)
            row += ',' + tohlu::sight::GhaText(slipped.gha) + ',' +
                   tohlu::sight::DecText(slipped.dec) + ',' + tohlu::sight::HoText(slipped.ho);
        for (int s = 0; s < kStudents; ++s) csv += row + '\n';
    }
    return csv;
}

void Mark(benchmark::State& state, bool marked)
{
    const std::string csv = ClassCsv(marked);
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

void ClassSlipsFound(benchmark::State& state)
{
    Mark(state, true);
}
BENCHMARK(ClassSlipsFound)->Unit(benchmark::kMillisecond);

void ClassUnmarked(benchmark::State& state)
{
    Mark(state, false);
}
BENCHMARK(ClassUnmarked)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tohlu::bench::RatioReporter reporter;
    reporter.Compare("ClassSlipsFound", "ClassUnmarked");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
