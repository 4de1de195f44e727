#pragma once
// How many runs a benchmark of a fixed number of runs makes. The test
// command runs every benchmark once (bench/run-all.sh --once sets
// KV_BENCH_ONCE), only to see that it still works: each then makes as few
// runs as it can, one, or two where it reports a median over repetitions.

#include <cstdlib>

inline int Runs(int runs, int fewest = 1) {
    return std::getenv("KV_BENCH_ONCE") != nullptr ? fewest : runs;
}
