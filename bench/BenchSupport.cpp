#include "BenchSupport.h"

#include "platform/Fonts.h"
#include "platform/MessageBoxes.h"
#include "platform/ModuleLoader.h"
#include "shell/Forms.h"
#include "store/RecordTable.h"

#include <QApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <map>

namespace BenchSupport {

namespace {

// Must run before the QApplication is constructed, since Qt picks its platform plugin there. A
// platform already named in the environment is kept.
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
            // Medians exist only for repeated benchmarks. The key is the bare function name
            // without the repetitions suffix, so it can equal the name given in a Ratio. The
            // adjusted time comes in the run's own unit: 2.5 in milliseconds is stored as
            // 2,500,000.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime()
                    * (run.time_unit == benchmark::kMillisecond ? 1e6 : run.time_unit == benchmark::kMicrosecond ? 1e3 : 1.0);
        }
    }
};

} // namespace

void prepareMainTable()
{
    Module::setDirectory(QStringLiteral(VARNEL_MODULE_DIR));
    ConnectServices();
    MessageBoxes::setTestMode(true);
    FillColumnTitles();
    for (int c = 0; c < TableColumns; ++c)
        Table().setCell(c, 0, ColumnTitles[c]);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    Table().setFont(font);
}

void fillFullTable()
{
    static const char16_t *surnames[] = {u"Иванов", u"Смирнова", u"Кузнецов", u"Попова", u"Васильев", u"Петрова",
                                         u"Соколов", u"Михайлова", u"Новиков", u"Фёдорова", u"Морозов", u"Волкова"};
    static const char16_t *names[] = {u"Александр Сергеевич", u"Елена Викторовна", u"Дмитрий Иванович",
                                      u"Ольга Петровна", u"Сергей Николаевич", u"Татьяна Алексеевна"};
    static const char16_t *streets[] = {u"ул. Ленина", u"пр. Мира", u"ул. Садовая", u"Невский пр.", u"ул. Гагарина",
                                        u"Комсомольская ул."};
    static const char16_t *cities[] = {u"г. Москва", u"г. Санкт-Петербург", u"г. Новосибирск", u"г. Екатеринбург",
                                       u"г. Казань"};
    static const char16_t *notes[] = {u"коллега по работе", u"звонить после 18:00", u"день рождения 12 марта",
                                      u"", u"сосед по даче", u"стоматолог, запись за неделю"};
    // The constant seed repeats the draws from run to run; an added or moved draw shifts the texts
    // after it.
    QRandomGenerator rng(5252);
    StringGrid &grid = Table();
    grid.beginUpdate();
    grid.setRowCount(MaxEntries + 1);
    // Row 0 is left for the titles, and row MaxEntries is not written, as the blank last row.
    for (int r = 1; r < MaxEntries; ++r) {
        auto pick = [&](const auto &list) { return QString::fromUtf16(list[rng.bounded(int(std::size(list)))]); };
        grid.setCell(FIOColumn, r, pick(surnames) + QLatin1Char(' ') + pick(names));
        grid.setCell(AddressColumn, r, pick(cities) + QStringLiteral(", ") + pick(streets) + QStringLiteral(", д. %1, кв. %2")
                                           .arg(rng.bounded(1, 200)).arg(rng.bounded(1, 400)));
        grid.setCell(TelColumn, r, QStringLiteral("+7 (%1) %2-%3-%4").arg(rng.bounded(300, 999)).arg(rng.bounded(100, 999))
                                       .arg(rng.bounded(10, 99)).arg(rng.bounded(10, 99)));
        grid.setCell(NoteColumn, r, pick(notes));
    }
    grid.endUpdate();
}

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
        // A name is missing when a filter left the benchmark out or it had no repetitions. The
        // test of the baseline keeps the division below defined.
        if (f == reporter.medians.end() || b == reporter.medians.end() || b->second <= 0) {
            std::printf("%-28s %-28s (not measured in this run)\n", r.figure.c_str(), r.baseline.c_str());
            continue;
        }
        // 3 ms over 2 ms gives 1.50, which still meets a limit of 1.5. The verdict is only
        // printed; the exit code stays 0.
        const double ratio = f->second / b->second;
        std::printf("%-28s %-28s %10.3fms %10.3fms %8.2f %8.2f %s\n", r.figure.c_str(), r.baseline.c_str(), f->second / 1e6,
                    b->second / 1e6, ratio, r.limit, ratio <= r.limit ? "ok" : "OVER");
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport
