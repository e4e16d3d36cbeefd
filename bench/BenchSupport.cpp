#include "BenchSupport.h"

#include "platform/Fonts.h"

#include <QApplication>
#include <cstdio>
#include <map>

namespace BenchSupport {

namespace {

void startApplication()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Console output as usual, and the medians kept by benchmark name.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> medians; // nanoseconds per iteration

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime()
                    * (run.time_unit == benchmark::kMillisecond ? 1e6 : run.time_unit == benchmark::kMicrosecond ? 1e3 : 1.0);
        }
    }
};

} // namespace

int runBenchmarks(int argc, char **argv)
{
    startApplication();
    QApplication app(argc, argv);
    Fonts::registerProgramFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

int runBenchmarksWithRatios(int argc, char **argv, const std::vector<Ratio> &ratios)
{
    startApplication();
    QApplication app(argc, argv);
    Fonts::registerProgramFonts();
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-28s %-28s %12s %12s %8s %8s\n", "figure", "baseline", "median", "baseline", "ratio", "limit");
    for (const Ratio &r : ratios) {
        const auto f = reporter.medians.find(r.figure);
        const auto b = reporter.medians.find(r.baseline);
        if (f == reporter.medians.end() || b == reporter.medians.end() || b->second <= 0) {
            std::printf("%-28s %-28s (not measured in this run)\n", r.figure.c_str(), r.baseline.c_str());
            continue;
        }
        const double ratio = f->second / b->second;
        std::printf("%-28s %-28s %10.3fms %10.3fms %8.2f %8.2f %s\n", r.figure.c_str(), r.baseline.c_str(), f->second / 1e6,
                    b->second / 1e6, ratio, r.limit, ratio <= r.limit ? "ok" : "OVER");
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport
