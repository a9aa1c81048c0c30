#pragma once
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string_view>
#include <vector>

namespace xui::bench {

// The allocator a benchmark program measures with. glibc's malloc moves its own thresholds as a
// program runs: freeing a block above the mmap threshold raises that threshold to the block's
// size and the trim threshold to twice it, and memory freed at the top of the heap beyond the
// trim threshold goes back to the kernel. Whether the next block of megabytes then comes from
// memory the program holds, or from fresh pages (a page fault and a page cleared for every
// 4 KB touched), depends on which sizes ran before and in what order: a 2N / N figure measured
// that state as much as the code (the same 4 MB run took 22 ms alone and 29 ms after the 2 MB
// runs). Pinned, every block comes from the heap (none from mmap, whatever its size) and freed
// memory stays with the program, so every run of a case finds the allocator as the one before
// it left it.
inline void PinAllocator() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_MAX, 0);
}

// benchmark::Initialize with the runs of repeated benchmarks interleaved in random order
// (unless the command line sets --benchmark_enable_random_interleaving itself), and the
// allocator pinned. Interleaved, the five runs of the N case and of the 2N case take turns, so a
// spell of load from the machine's other work falls on both sizes instead of on one of them.
// `argc` and `argv` are left as benchmark::Initialize leaves them, less the added flag.
inline void InitializeSteadyRuns(int* argc, char** argv) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + *argc);
    bool given = false;
    for (const char* argument : arguments)
        given = given ||
                std::string_view(argument).starts_with("--benchmark_enable_random_interleaving");
    if (!given)
        arguments.insert(arguments.begin() + (arguments.empty() ? 0 : 1), interleave);
    arguments.push_back(nullptr);
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    // What is left, back into the caller's arrays (the added flag was taken out).
    *argc = 0;
    for (int i = 0; i < count; ++i) {
        if (arguments[size_t(i)] != interleave)
            argv[(*argc)++] = arguments[size_t(i)];
    }
    argv[*argc] = nullptr;
    PinAllocator();
}

}  // namespace xui::bench
