// Sorting and record operations on a full table of 4,999 records, each
// against a bare baseline measured in the same run:
//   SortGrid by FIO            / std::sort of the 4,999 keys with a bare
//                                Russian case-insensitive QCollator
//   SortTable (progress window, renumbering) / the same baseline
//   DeleteEntry of row 1 with the view shown / RenumberRows alone, with
//                                the view shown and every number to change
//   the add's checks (load Fieldcheck, two calls, release) / a bare load
//                                and release of the module
#include "BenchSupport.h"

#include "editing/RecordOperations.h"
#include "look/Office2003Menus.h"
#include "platform/Collation.h"
#include "platform/MessageBoxes.h"
#include "platform/ModuleLoader.h"
#include "search/SortGrid.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"

#include <QCollator>
#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace {

struct FullTable {
    QList<QStringList> rows; // rows 1 .. 4,999 as filled
};

const FullTable &fullTable()
{
    static const FullTable table = [] {
        Module::setDirectory(QStringLiteral(VARNEL_MODULE_DIR));
        MessageBoxes::setTestMode(true);
        Collation::setLocaleForTesting(QLocale(QLocale::Russian, QLocale::Russia));
        FillColumnTitles();
        for (int c = 0; c < TableColumns; ++c)
            Table().setCell(c, 0, ColumnTitles[c]);
        BenchSupport::fillFullTable();
        RenumberRows();
        FullTable t;
        for (int r = 1; r < MaxEntries; ++r)
            t.rows.append(Table().rowTexts(r));
        return t;
    }();
    return table;
}

// Puts the full table back as it was filled (unsorted, no spaces).
void restoreTable()
{
    const FullTable &t = fullTable();
    StringGrid &grid = Table();
    grid.beginUpdate();
    grid.setRowCount(MaxEntries + 1);
    for (int r = 1; r < MaxEntries; ++r)
        grid.setRowTexts(r, t.rows[r - 1]);
    grid.clearRow(MaxEntries);
    grid.endUpdate();
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TMainForm &shownWindow()
{
    static TMainForm *form = [] {
        fullTable();
        CreateMenuPainter();
        auto *f = new TMainForm;
        restoreTable();
        RenumberRows();
        f->show();
        settle();
        return f;
    }();
    return *form;
}

void BareCollatorSort(benchmark::State &state)
{
    const FullTable &t = fullTable();
    QStringList original;
    for (const QStringList &row : t.rows)
        original.append(row[FIOColumn]);
    QCollator collator(QLocale(QLocale::Russian, QLocale::Russia));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto _ : state) {
        state.PauseTiming();
        QStringList keys = original;
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        benchmark::DoNotOptimize(keys.data());
    }
}

void SortGridByFIO(benchmark::State &state)
{
    fullTable();
    for (auto _ : state) {
        state.PauseTiming();
        restoreTable();
        state.ResumeTiming();
        SortGrid(Table(), FIOColumn, true);
    }
}

void SortTableByFIO(benchmark::State &state)
{
    fullTable();
    for (auto _ : state) {
        state.PauseTiming();
        restoreTable();
        state.ResumeTiming();
        SortTable(FIOColumn, false);
    }
    if (!MessageBoxes::takeLog().isEmpty())
        state.SkipWithError("the sort was refused");
}

// The renumbering a delete of row 1 needs: every row's number one too high
// (set up outside the timing), so every number changes and the view shows
// the new ones.
void RenumberRowsShown(benchmark::State &state)
{
    shownWindow();
    StringGrid &grid = Table();
    for (auto _ : state) {
        state.PauseTiming();
        grid.beginUpdate();
        for (int r = 1; r < grid.rowCount(); ++r)
            grid.setCell(NumberColumn, r, QString::number(r + 1));
        grid.endUpdate();
        settle();
        state.ResumeTiming();
        RenumberRows();
        settle();
    }
}

// The same when every number is already right: no cell changes, so the view
// has nothing to show again.
void RenumberRowsUnchangedShown(benchmark::State &state)
{
    shownWindow();
    for (auto _ : state) {
        RenumberRows();
        settle();
    }
}

void DeleteFirstRowShown(benchmark::State &state)
{
    shownWindow();
    StringGrid &grid = Table();
    for (auto _ : state) {
        state.PauseTiming();
        const QStringList first = grid.rowTexts(1);
        state.ResumeTiming();
        DeleteEntry(1);
        settle();
        state.PauseTiming();
        grid.beginUpdate();
        grid.insertRows(1, 1);
        grid.setRowTexts(1, first);
        grid.endUpdate();
        settle();
        state.ResumeTiming();
    }
    if (grid.rowCount() != MaxEntries + 1 || !MessageBoxes::takeLog().isEmpty())
        state.SkipWithError("the delete was refused");
}

void BareFieldcheckLoad(benchmark::State &state)
{
    fullTable();
    for (auto _ : state) {
        Module module(QStringLiteral("Fieldcheck.dll"));
        benchmark::DoNotOptimize(module.isLoaded());
    }
}

void AddChecks(benchmark::State &state)
{
    fullTable();
    bool accepted = true;
    for (auto _ : state)
        accepted = CheckRecordFields(QStringLiteral("Иванов Александр Сергеевич"),
                                     QStringLiteral("+7 (495) 123-45-67")) && accepted;
    if (!accepted)
        state.SkipWithError("a check failed");
}

} // namespace

BENCHMARK(BareCollatorSort)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(SortGridByFIO)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(SortTableByFIO)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(RenumberRowsShown)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(RenumberRowsUnchangedShown)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteFirstRowShown)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BareFieldcheckLoad)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(AddChecks)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return BenchSupport::runBenchmarksWithRatios(argc, argv,
                                                 {{"SortGridByFIO", "BareCollatorSort", 4.0},
                                                  {"SortTableByFIO", "BareCollatorSort", 6.0},
                                                  {"DeleteFirstRowShown", "RenumberRowsShown", 3.0},
                                                  {"AddChecks", "BareFieldcheckLoad", 4.0}});
}
