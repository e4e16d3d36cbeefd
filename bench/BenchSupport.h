#pragma once

// Shared helpers of the benchmarks: a QApplication on the offscreen platform
// and a main that runs Google Benchmark inside it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace BenchSupport {

int runBenchmarks(int argc, char **argv);

// The program-wide state a benchmark of the main table starts from: the
// modules from the build folder, the load's services connected, message
// boxes answered by their seam, the column titles in row 0 and the table in
// the program's font (Tahoma, 11 pixels).
void prepareMainTable();

// Fills Table() with 4,999 records of realistic Russian texts (the same ones
// in every run) above the blank last row.
void fillFullTable();

// A figure to report as the ratio of its median to a baseline's median,
// both measured in the same run, with the most it may be.
struct Ratio {
    std::string figure;
    std::string baseline;
    double limit;
};

// Runs the registered benchmarks (each should use repetitions so that a
// median exists) and then prints every ratio with its limit.
int runBenchmarksWithRatios(int argc, char **argv, const std::vector<Ratio> &ratios);

} // namespace BenchSupport

#define VARNEL_BENCHMARK_MAIN() \
    int main(int argc, char **argv) { return BenchSupport::runBenchmarks(argc, argv); }
