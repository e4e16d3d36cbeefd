#pragma once

// Shared helpers of the benchmarks: a QApplication on the offscreen platform
// and a main that runs Google Benchmark inside it.
#include <benchmark/benchmark.h>

namespace BenchSupport {
int runBenchmarks(int argc, char **argv);
}

#define VARNEL_BENCHMARK_MAIN() \
    int main(int argc, char **argv) { return BenchSupport::runBenchmarks(argc, argv); }
