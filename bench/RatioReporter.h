#pragma once
#include <benchmark/benchmark.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

namespace xui::bench {

// Shows the runs as the console reporter does and keeps the real time per iteration of every run
// that succeeded, by name, for the ratios a benchmark prints at its end. A benchmark run several
// times (Repetitions) keeps its best time, under its name without "/repeats:N": on a shared
// machine the best of several runs is the one least disturbed by others.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type == Run::RT_Aggregate)
                continue;
            benchmark::BenchmarkName name = run.run_name;
            name.repetitions.clear();
            // Kept in seconds, whatever unit the console shows.
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            auto [at, added] = seconds_.try_emplace(name.str(), seconds);
            if (!added && seconds < at->second)
                at->second = seconds;
            for (const auto& [counter, value] : run.counters)
                counters_[run.run_name.function_name + "/" + counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration of the run `name`; not a number when it did not run or failed.
    double Seconds(const std::string& name) {
        auto found = seconds_.find(name);
        if (found == seconds_.end() || found->second <= 0) {
            complete_ = false;
            return std::numeric_limits<double>::quiet_NaN();
        }
        return found->second;
    }

    // The counter `counter` of the benchmark registered as `function` (its name without
    // arguments or run options); not a number when it did not run or failed.
    double Counter(const std::string& function, const std::string& counter) {
        auto found = counters_.find(function + "/" + counter);
        if (found == counters_.end()) {
            complete_ = false;
            return std::numeric_limits<double>::quiet_NaN();
        }
        return found->second;
    }

    // Seconds(a) / Seconds(b): the figure of `a` against its baseline `b`.
    double Ratio(const std::string& a, const std::string& b) { return Seconds(a) / Seconds(b); }

    // False once a figure asked for had no run to compute it from (a filter left it out, or it
    // failed): the program then exits non-zero.
    bool Complete() const { return complete_; }

private:
    std::map<std::string, double> seconds_;
    std::map<std::string, double> counters_;
    bool complete_ = true;
};

}  // namespace xui::bench
