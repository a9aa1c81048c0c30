#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace xui::bench {

// One size of a growth case: `run` is the timed work; `prepare` (may be empty) readies the
// case for a spell of runs of this size, `settle` (may be empty) what must happen between two
// runs; neither is timed.
struct GrowthSide {
    std::function<void()> run;
    std::function<void()> prepare;
    std::function<void()> settle;
};

// The two sizes of a growth case, N and 2N, and optionally the same two sizes of a bare
// baseline (`bareSmall.run` empty: none). Whatever they need (a host, a desktop) they share
// through their functions' captures.
struct GrowthCase {
    GrowthSide small;
    GrowthSide large;
    GrowthSide bareSmall;
    GrowthSide bareLarge;
};

// A growth figure: the time of a run at 2N against the time at N. It is measured in pairs, one
// run of each size back to back (in turns, which size goes first), and the figure is the
// median of the pairs' ratios. This machine shares its cores with others' work: spells of
// several seconds run everything here at half speed, and a figure made of separate runs of each
// size (the best of five of each) read anything from 1.2 to 4 as the spells fell on one size or
// the other. Both runs of a pair fall in the same spell, so its ratio does not see it.
//
// A case with a bare baseline is measured in fours: the pair of the case, then the pair of the
// baseline, and its figure is the case's ratio against the baseline's, times 2 (growing as the
// baseline does gives 2). That is for work that moves megabytes: between 2 and 4 MB a text's
// copies outgrow the part of the shared cache this machine gets, and the bare copies of the
// same texts grow as much (2.3 to 4 for a plain copy chain of 2 MB / 4 MB), which is the
// machine, not the code.
//
// `make()` prepares both sizes of the case; they are made before the first pair and live until
// the last. The benchmark is registered as "BM_Growth/<name>", runs once, and reports the
// median figure as its counter "growth" (RatioReporter::Counter), and with a baseline the
// medians of the case's own ratios and of the baseline's as "run" and "bare".
inline void RegisterGrowth(const std::string& name, std::function<GrowthCase()> make,
                           int pairs = 21) {
    benchmark::RegisterBenchmark(
        ("BM_Growth/" + name).c_str(),
        [make = std::move(make), pairs](benchmark::State& state) {
            GrowthCase sides = make();
            GrowthSide& small = sides.small;
            GrowthSide& large = sides.large;
            using Clock = std::chrono::steady_clock;
            const auto timed = [](GrowthSide& side, int times) {
                if (side.prepare)
                    side.prepare();
                double seconds = 0;
                for (int i = 0; i < times; ++i) {
                    const Clock::time_point start = Clock::now();
                    side.run();
                    seconds += std::chrono::duration<double>(Clock::now() - start).count();
                    if (side.settle)
                        side.settle();
                }
                return seconds;
            };
            const bool bare = bool(sides.bareSmall.run);
            // Warmed once each; then enough runs a side that the smaller size takes at least
            // 20 ms a pair, so that the clock's own grain does not count.
            const int times = std::clamp(int(0.02 / std::max(timed(small, 1), 1e-7)), 1, 10000);
            timed(large, 1);
            const int bareTimes =
                bare ? std::clamp(int(0.02 / std::max(timed(sides.bareSmall, 1), 1e-7)), 1, 10000)
                     : 0;
            if (bare)
                timed(sides.bareLarge, 1);
            double total = 0;
            // The ratio of one pair, the smaller size first in every other pair.
            const auto ratio = [&](GrowthSide& a, GrowthSide& b, int count, bool turn) {
                const double first = timed(turn ? b : a, count);
                const double second = timed(turn ? a : b, count);
                total += first + second;
                return turn ? first / second : second / first;
            };
            std::vector<double> runs;
            std::vector<double> bares;
            std::vector<double> figures;
            for (auto _ : state) {
                for (int pair = 0; pair < pairs; ++pair) {
                    runs.push_back(ratio(small, large, times, pair % 2 == 1));
                    if (bare) {
                        bares.push_back(
                            ratio(sides.bareSmall, sides.bareLarge, bareTimes, pair % 2 == 1));
                        figures.push_back(2 * runs.back() / bares.back());
                    } else {
                        figures.push_back(runs.back());
                    }
                }
                state.SetIterationTime(total);
            }
            const auto median = [](std::vector<double> values) {
                std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2),
                                 values.end());
                return values[values.size() / 2];
            };
            state.counters["growth"] = median(figures);
            if (bare) {
                state.counters["run"] = median(runs);
                state.counters["bare"] = median(bares);
            }
        })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace xui::bench
