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

// Figures measured in pairs: two runs back to back, in turns which goes first, many times, and
// the figure is the median of the pairs' ratios. This machine shares its cores with others'
// work: spells of several seconds run everything here at about half speed, and a figure made of
// separate runs of each side (the best of five of each) read anything from 1.2 to 4 for a
// growth, and over its goal now and then for a ratio of two kinds of work, as the spells fell
// on one side or the other. Both runs of a pair fall in the same spell, so its ratio does not
// see it.

// One side of a pair: `run` is the timed work; `prepare` (may be empty) readies the side for a
// spell of its runs, `settle` (may be empty) what must happen between two of them; neither is
// timed.
struct PairedSide {
    std::function<void()> run;
    std::function<void()> prepare;
    std::function<void()> settle;
};

// The two sizes of a growth case, N and 2N, and optionally the same two sizes of a bare
// baseline (`bareSmall.run` empty: none). Whatever they need (a host, a desktop) they share
// through their functions' captures.
struct GrowthCase {
    PairedSide small;
    PairedSide large;
    PairedSide bareSmall;
    PairedSide bareLarge;
};

// A ratio of two kinds of work at one size: `run` against its `baseline`.
struct PairedCase {
    PairedSide run;
    PairedSide baseline;
};

namespace detail {

using Clock = std::chrono::steady_clock;

// Seconds of `times` runs of `side`, its preparing and settling not counted.
inline double Timed(PairedSide& side, int times) {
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
}

// Warms both sides once; gives how many runs a side makes in a pair so that the first side
// takes at least 20 ms, so that the clock's own grain does not count.
inline int Warm(PairedSide& first, PairedSide& second) {
    const int times = std::clamp(int(0.02 / std::max(Timed(first, 1), 1e-7)), 1, 10000);
    Timed(second, 1);
    return times;
}

// One pair: the time of `b` against the time of `a`, `a` first unless `turn`. Adds the pair's
// time to `total`.
inline double PairRatio(PairedSide& a, PairedSide& b, int times, bool turn, double* total) {
    const double first = Timed(turn ? b : a, times);
    const double second = Timed(turn ? a : b, times);
    *total += first + second;
    return turn ? first / second : second / first;
}

inline double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// Registers the benchmark `fullName`: the pairs of `make()`'s case (in fours with a bare baseline),
// their median figure as the counter `counter`, and with a baseline the medians of the case's own
// ratios and of the baseline's as "run" and "bare".
inline void RegisterPairs(const std::string& fullName, const char* counter,
                          std::function<GrowthCase()> make, int pairs) {
    benchmark::RegisterBenchmark(
        fullName.c_str(),
        [make = std::move(make), counter, pairs](benchmark::State& state) {
            GrowthCase sides = make();
            const bool bare = bool(sides.bareSmall.run);
            const int times = Warm(sides.small, sides.large);
            const int bareTimes = bare ? Warm(sides.bareSmall, sides.bareLarge) : 0;
            double total = 0;
            std::vector<double> runs;
            std::vector<double> bares;
            std::vector<double> figures;
            for (auto _ : state) {
                for (int pair = 0; pair < pairs; ++pair) {
                    const bool turn = pair % 2 == 1;
                    runs.push_back(PairRatio(sides.small, sides.large, times, turn, &total));
                    if (bare) {
                        bares.push_back(
                            PairRatio(sides.bareSmall, sides.bareLarge, bareTimes, turn, &total));
                        figures.push_back(2 * runs.back() / bares.back());
                    } else {
                        figures.push_back(runs.back());
                    }
                }
                state.SetIterationTime(total);
            }
            state.counters[counter] = Median(figures);
            if (bare) {
                state.counters["run"] = Median(runs);
                state.counters["bare"] = Median(bares);
            }
        })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace detail

// A growth figure: the time of a run at 2N against the time at N, measured in pairs.
//
// A case with a bare baseline is measured in fours: the pair of the case, then the pair of the
// baseline, and its figure is the case's ratio against the baseline's, times 2 (growing as the
// baseline does gives 2). That is for work that moves megabytes: between 2 and 4 MB a text's
// copies outgrow the part of the shared cache a core here gets, and the bare copies of the
// same texts grow as much (2.3 to 9.8 for a plain chain of five copies of 2 MB / 4 MB), which
// is the machine, not the code.
//
// `make()` prepares both sizes of the case; they are made before the first pair and live until
// the last. The benchmark is registered as "BM_Growth/<name>", runs once, and reports the
// median figure as its counter "growth" (RatioReporter::Counter), and with a baseline the
// medians of the case's own ratios and of the baseline's as "run" and "bare".
inline void RegisterGrowth(const std::string& name, std::function<GrowthCase()> make,
                           int pairs = 21) {
    detail::RegisterPairs("BM_Growth/" + name, "growth", std::move(make), pairs);
}

// A ratio of two kinds of work at one size (a run against its baseline), measured in pairs as
// a growth without a bare baseline is, the baseline in the place of the smaller size.
// Registered as "BM_Paired/<name>", run once; its counter "ratio" is the median.
inline void RegisterPairedRatio(const std::string& name, std::function<PairedCase()> make,
                                int pairs = 21) {
    detail::RegisterPairs(
        "BM_Paired/" + name, "ratio",
        [make = std::move(make)] {
            PairedCase sides = make();
            return GrowthCase{std::move(sides.baseline), std::move(sides.run), {}, {}};
        },
        pairs);
}

}  // namespace xui::bench
