// Start-up of the program to a shown, idle main window against a bare Qt
// Widgets program that shows one empty window of the same size, both in this
// process and in the same run:
//
// - Cold: each run makes its own application object, as a process start
//   does (the program also registers its fonts), and destroys it again.
// - Warm: the application object exists already; only the program's own
//   start-up (module set-up, lock, test-version warning, all windows, the
//   main window shown and idle, shutdown) against showing an empty window.
//
// - Process: the whole start of a process, from exec to exit: the program
//   (bench/probes/startup_probe) up to its shown, idle main window and its
//   shutdown, against a Qt program that shows one empty window.
//
// The test-version warning is answered through the message-box seam; the
// message loop is replaced by one that runs until idle and returns.
#include "platform/Fonts.h"
#include "platform/MessageBoxes.h"
#include "platform/ModuleLoader.h"
#include "platform/SystemInfo.h"
#include "shell/FileCommands.h"
#include "shell/Startup.h"
#include "shell/uMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <spawn.h>
#include <sys/wait.h>
#include <QWidget>
#include <cstdio>
#include <map>
#include <memory>

namespace {

int appArgc = 1;
char appName[] = "varnel";
char *appArgv[] = {appName, nullptr};

// Runs the events the window's showing posted until none is left.
void ProcessUntilIdle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void ShowEmptyWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Varnel"));
    window->resize(794, 592);
    window->show();
    ProcessUntilIdle();
}

bool &MainWindowShown()
{
    static bool shown = true;
    return shown;
}

void PrepareProgram()
{
    Module::setDirectory(QStringLiteral(VARNEL_MODULE_DIR));
    // One-button boxes (the test-version warning) answer themselves.
    MessageBoxes::setTestMode(true);
    SystemInfo::setScreenSizeForTesting(QSize(1024, 768));
    SetCommandLineParameters({});
    SetMessageLoopForTesting([] {
        ProcessUntilIdle();
        MainWindowShown() = MainWindowShown() && MainForm && MainForm->isVisible();
        // The exit dialog's way out, without the dialog.
        ExitAllowed = true;
    });
}

// The program's fonts for a new application object: what the program's main
// does on every start (the registration itself remembers only the first).
void RegisterFontsForThisApplication()
{
    static bool first = true;
    if (first) {
        first = false;
        Fonts::registerProgramFonts();
        return;
    }
    for (const char *family : {"Tahoma", "MS Sans Serif"}) {
        if (QFontDatabase::hasFamily(QLatin1String(family)))
            continue;
        for (const char *file : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"})
            QFontDatabase::addApplicationFont(Fonts::wineFontDirectory() + QLatin1Char('/') + QLatin1String(file));
    }
}

void RunProgram()
{
    ExitAllowed = false;
    RunVarnel();
    ReleaseInstanceLock();
    MessageBoxes::takeLog();
}

// ---- cold: a new application object every run ---------------------------------

void Baseline_ColdEmptyWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QApplication app(appArgc, appArgv);
        ShowEmptyWindow();
    }
}

void ColdStartupToIdleMainWindow(benchmark::State &state)
{
    PrepareProgram();
    MainWindowShown() = true;
    for (auto _ : state) {
        QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
        QApplication app(appArgc, appArgv);
        RegisterFontsForThisApplication();
        RunProgram();
        ProcessUntilIdle();
    }
    if (!MainWindowShown())
        state.SkipWithError("the main window was not shown");
}

// ---- warm: the application object exists ---------------------------------------

std::unique_ptr<QApplication> &WarmApp()
{
    static std::unique_ptr<QApplication> app;
    return app;
}

void Baseline_WarmEmptyWindow(benchmark::State &state)
{
    for (auto _ : state)
        ShowEmptyWindow();
}

void WarmStartupToIdleMainWindow(benchmark::State &state)
{
    PrepareProgram();
    MainWindowShown() = true;
    for (auto _ : state) {
        RunProgram();
        ProcessUntilIdle();
    }
    if (!MainWindowShown())
        state.SkipWithError("the main window was not shown");
}

// ---- process: exec to exit ----------------------------------------------------

extern "C" char **environ;

// Runs one program to its end; false when it failed.
bool RunProcess(const std::string &program, const std::string &argument)
{
    std::vector<char *> argv{const_cast<char *>(program.c_str())};
    if (!argument.empty())
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RunProcessBenchmark(benchmark::State &state, const std::string &program, const std::string &argument)
{
    bool ok = true;
    for (auto _ : state)
        ok = RunProcess(program, argument) && ok;
    if (!ok)
        state.SkipWithError("the program did not reach its shown, idle window");
}

void Baseline_ProcessEmptyWindow(benchmark::State &state)
{
    RunProcessBenchmark(state, VARNEL_BENCH_DIR "/empty_window", {});
}

void ProcessStartupToIdleMainWindow(benchmark::State &state)
{
    QTemporaryDir lockDir;
    RunProcessBenchmark(state, VARNEL_BENCH_DIR "/startup_probe", lockDir.path().toStdString());
}

// Console output as usual, and the medians kept by benchmark name.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> medians; // milliseconds

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
};

void PrintRatio(const MedianReporter &reporter, const char *figure, const char *baseline, double limit)
{
    const auto f = reporter.medians.find(figure);
    const auto b = reporter.medians.find(baseline);
    if (f == reporter.medians.end() || b == reporter.medians.end() || b->second <= 0) {
        std::printf("%-30s %-26s (not measured in this run)\n", figure, baseline);
        return;
    }
    const double ratio = f->second / b->second;
    std::printf("%-30s %-26s %9.3fms %9.3fms %7.2f %6.2f %s\n", figure, baseline, f->second, b->second, ratio, limit,
                ratio <= limit ? "ok" : "OVER");
}

} // namespace

BENCHMARK(Baseline_ProcessEmptyWindow)->Iterations(5)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(ProcessStartupToIdleMainWindow)->Iterations(5)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline_ColdEmptyWindow)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(ColdStartupToIdleMainWindow)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The runs, and the programs they start, keep their settings file,
    // instance lock and recovery copy to themselves: the user's own stay
    // untouched.
    QTemporaryDir config, runtime, state;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    // Cold runs first, while no application object exists.
    benchmark::RunSpecifiedBenchmarks(&reporter);

    WarmApp() = std::make_unique<QApplication>(appArgc, appArgv);
    RegisterFontsForThisApplication();
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("Baseline_WarmEmptyWindow", Baseline_WarmEmptyWindow)
        ->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WarmStartupToIdleMainWindow", WarmStartupToIdleMainWindow)
        ->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-30s %-26s %11s %11s %7s %6s\n", "figure", "baseline", "median", "baseline", "ratio", "limit");
    PrintRatio(reporter, "ProcessStartupToIdleMainWindow", "Baseline_ProcessEmptyWindow", 3.0);
    PrintRatio(reporter, "ColdStartupToIdleMainWindow", "Baseline_ColdEmptyWindow", 3.0);
    PrintRatio(reporter, "WarmStartupToIdleMainWindow", "Baseline_WarmEmptyWindow", 3.0);
    WarmApp().reset();
    benchmark::Shutdown();
    return 0;
}
