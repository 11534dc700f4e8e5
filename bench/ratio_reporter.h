// SPDX-License-Identifier: GPL-3.0-or-later
// Prints, after the usual table, each benchmark's time beside its floor's:
// each pair is named by Compare(benchmark, floor).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tohlu::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void Compare(std::string benchmark, std::string floor)
    {
        pairs_.emplace_back(std::move(benchmark), std::move(floor));
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, floor] : pairs_) {
            const auto a = times_.find(name), b = times_.find(floor);
            if (a == times_.end() || b == times_.end() || b->second <= 0) continue;
            std::printf("%s / %s: %.2f times its floor in time\n", name.c_str(), floor.c_str(),
                        a->second / b->second);
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, double> times_;
};

}  // namespace tohlu::bench
