// Start-up of the program to a shown, idle main window, in the same run as
// its baselines:
//
// - Process: the whole start of a process, from exec to exit: the program
//   (bench/probes/startup_probe, as main runs it) up to its shown, idle main
//   window and its shutdown, against a Qt program that shows one empty
//   window of the same size. At most 2x.
// - Cold: each run makes its own application object, as a process start
//   does (the program also registers its fonts), and destroys it again.
// - Warm: the application object exists already; only the program's own
//   start-up (module set-up, lock, test-version warning, all windows, the
//   main window shown and idle, shutdown).
//
// Cold and warm compare with a plain main window a reader can picture: a
// QMainWindow with a menu bar, two toolbars, a status bar and a 5-column
// table view of a screenful of rows, shown until idle. At most 3x.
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
#include <QTemporaryDir>
#include <spawn.h>
#include <sys/wait.h>
#include <QWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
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

// The reference main window: five menus of six items, two toolbars of ten
// buttons with icons, a status bar and a table view of 5 columns and 30
// rows, the program's size.
void ShowPlainMainWindow()
{
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Varnel"));
    for (const char *title : {"Файл", "Таблица", "Запись", "Сервис", "Справка"}) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromUtf8(title));
        for (int i = 0; i < 6; ++i)
            menu->addAction(QStringLiteral("Пункт меню %1").arg(i + 1), QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + i)));
    }
    QStyle *style = window.style();
    for (int bar = 0; bar < 2; ++bar) {
        QToolBar *toolBar = window.addToolBar(QStringLiteral("Панель %1").arg(bar + 1));
        for (int i = 0; i < 10; ++i)
            toolBar->addAction(style->standardIcon(QStyle::StandardPixmap(QStyle::SP_FileIcon + i + 10 * bar)),
                               QStringLiteral("Кнопка %1").arg(i + 1));
    }
    window.statusBar()->showMessage(QStringLiteral("Таблица данных"));
    QStandardItemModel model(30, 5);
    model.setHorizontalHeaderLabels({QStringLiteral("№ п/п"), QStringLiteral("Ф.И.О."), QStringLiteral("Адрес"),
                                     QStringLiteral("Телефон"), QStringLiteral("Примечание")});
    for (int row = 0; row < 30; ++row) {
        model.setItem(row, 0, new QStandardItem(QString::number(row + 1)));
        model.setItem(row, 1, new QStandardItem(QStringLiteral("Иванов Иван Иванович")));
        model.setItem(row, 2, new QStandardItem(QStringLiteral("г. Москва, ул. Ленина, д. 1")));
        model.setItem(row, 3, new QStandardItem(QStringLiteral("8 495 123-45-67")));
        model.setItem(row, 4, new QStandardItem(QStringLiteral("примечание")));
    }
    QTableView table;
    table.setModel(&model);
    window.setCentralWidget(&table);
    window.resize(794, 592);
    window.show();
    ProcessUntilIdle();
    window.takeCentralWidget();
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

void RunProgram()
{
    ExitAllowed = false;
    RunVarnel();
    ReleaseInstanceLock();
    MessageBoxes::takeLog();
}

// ---- cold: a new application object every run ---------------------------------

void Baseline_ColdPlainMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QApplication app(appArgc, appArgv);
        ShowPlainMainWindow();
    }
}

void ColdStartupToIdleMainWindow(benchmark::State &state)
{
    PrepareProgram();
    MainWindowShown() = true;
    for (auto _ : state) {
        QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
        QApplication app(appArgc, appArgv);
        Fonts::registerProgramFonts();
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

void Baseline_WarmPlainMainWindow(benchmark::State &state)
{
    for (auto _ : state)
        ShowPlainMainWindow();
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
BENCHMARK(Baseline_ColdPlainMainWindow)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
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
    Fonts::registerProgramFonts();
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("Baseline_WarmPlainMainWindow", Baseline_WarmPlainMainWindow)
        ->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WarmStartupToIdleMainWindow", WarmStartupToIdleMainWindow)
        ->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-30s %-26s %11s %11s %7s %6s\n", "figure", "baseline", "median", "baseline", "ratio", "limit");
    PrintRatio(reporter, "ProcessStartupToIdleMainWindow", "Baseline_ProcessEmptyWindow", 2.0);
    PrintRatio(reporter, "ColdStartupToIdleMainWindow", "Baseline_ColdPlainMainWindow", 3.0);
    PrintRatio(reporter, "WarmStartupToIdleMainWindow", "Baseline_WarmPlainMainWindow", 3.0);
    WarmApp().reset();
    benchmark::Shutdown();
    return 0;
}
