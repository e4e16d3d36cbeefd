// The search and its windows on a full table of 4,999 records, each against
// a bare baseline measured in the same run:
//   the results window filled with 4,999 hits, view shown
//                          / the same rows set inside one update bracket
//   a substring search ignoring case over FIO, its loop
//                          / QString::contains(..., Qt::CaseInsensitive)
//                            over the same cells
//   the same search as a whole command (both modules, progress window,
//   message, list)         / the modules, the progress window and the
//                            bare loop, done bare
//   4,999 hit lines into the find dialog's list / QListWidget::addItems of
//                            the same lines
//   4,999 hit lines into a text file / one QSaveFile write of the same bytes
//   the results window sorted by FIO / std::sort of the keys with a bare
//                            Russian case-insensitive QCollator
//   "Удалить" of the first of 4,999 hits, view shown
//                          / the same shift and renumbering in one bracket
#include "BenchSupport.h"

#include "modules/FieldcheckLibrary.h"
#include "look/Office2003Menus.h"
#include "modules/DocbridgeLibrary.h"
#include "platform/Collation.h"
#include "platform/Cp1251.h"
#include "platform/MessageBoxes.h"
#include "platform/ModuleLoader.h"
#include "platform/StringGrid.h"
#include "search/FindEntries.h"
#include "search/uFind.h"
#include "search/uResults.h"
#include "store/RecordTable.h"

#include <QCollator>
#include <QCoreApplication>
#include <QListWidget>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <numeric>

namespace {

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

struct Setup {
    QList<int> allRows;      // 1 .. 4,999
    QStringList allLines;    // a hit line for every record
    QList<QStringList> hitRows; // what the results window shows for every record
    QTemporaryDir dir;
};

Setup &setup()
{
    static Setup *s = [] {
        Module::setDirectory(QStringLiteral(VARNEL_MODULE_DIR));
        MessageBoxes::setTestMode(true);
        Collation::setLocaleForTesting(QLocale(QLocale::Russian, QLocale::Russia));
        FillColumnTitles();
        for (int c = 0; c < TableColumns; ++c)
            Table().setCell(c, 0, ColumnTitles[c]);
        BenchSupport::fillFullTable();
        RenumberRows();
        CreateMenuPainter();
        new TFindForm;
        new TResultOUT;
        auto *result = new Setup;
        for (int r = 1; r < MaxEntries; ++r) {
            result->allRows.append(r);
            result->allLines.append(HitLine(r));
            QStringList cells = Table().rowTexts(r);
            cells.append(QString::number(r));
            result->hitRows.append(cells);
        }
        ResultOUT->show();
        settle();
        return result;
    }();
    return *s;
}

void fillResults()
{
    ResultOUT->ClearR();
    ResultOUT->AddRows(setup().allRows);
    settle();
}

// ---- the results window ------------------------------------------------------

void BareResultsFill(benchmark::State &state)
{
    const Setup &s = setup();
    StringGrid &grid = *ResultOUT->ResultTable;
    for (auto _ : state) {
        state.PauseTiming();
        ResultOUT->ClearR();
        settle();
        state.ResumeTiming();
        grid.beginUpdate();
        grid.setRowCount(MaxEntries + 1);
        for (int r = 1; r < MaxEntries; ++r)
            grid.setRowTexts(r, s.hitRows[r - 1]);
        grid.endUpdate();
        settle();
    }
}

void ResultsFill(benchmark::State &state)
{
    const Setup &s = setup();
    for (auto _ : state) {
        state.PauseTiming();
        ResultOUT->ClearR();
        settle();
        state.ResumeTiming();
        ResultOUT->AddRows(s.allRows);
        settle();
    }
    if (ResultOUT->ResultTable->rowCount() != MaxEntries + 1)
        state.SkipWithError("the window was not filled");
}

void BareCollatorSort(benchmark::State &state)
{
    setup();
    QStringList original;
    for (int r = 1; r < MaxEntries; ++r)
        original.append(Table().cell(FIOColumn, r));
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

void ResultsSortByFIO(benchmark::State &state)
{
    setup();
    for (auto _ : state) {
        state.PauseTiming();
        fillResults();
        state.ResumeTiming();
        ResultOUT->N8->trigger();
        settle();
    }
}

void BareShiftAndRenumber(benchmark::State &state)
{
    setup();
    StringGrid &grid = *ResultOUT->ResultTable;
    for (auto _ : state) {
        state.PauseTiming();
        fillResults();
        state.ResumeTiming();
        grid.beginUpdate();
        grid.removeRows(1, 1);
        for (int r = 1; r < grid.rowCount(); ++r)
            grid.setCell(NumberColumn, r, QString::number(r));
        grid.endUpdate();
        settle();
    }
}

void ResultsDeleteFirst(benchmark::State &state)
{
    setup();
    StringGrid &grid = *ResultOUT->ResultTable;
    for (auto _ : state) {
        state.PauseTiming();
        fillResults();
        grid.setRow(1);
        state.ResumeTiming();
        ResultOUT->N19->trigger();
        settle();
    }
    if (grid.rowCount() != MaxEntries)
        state.SkipWithError("nothing was deleted");
}

// ---- the search ----------------------------------------------------------------

const QString Wanted = QStringLiteral("иванов");

void BareContainsLoop(benchmark::State &state)
{
    setup();
    const StringGrid &grid = Table();
    for (auto _ : state) {
        QList<int> hits;
        for (int r = 1; r <= grid.rowCount() - 2; ++r) {
            if (grid.cell(FIOColumn, r).contains(Wanted, Qt::CaseInsensitive))
                hits.append(r);
        }
        benchmark::DoNotOptimize(hits.data());
    }
}

// What every search pays besides its loop, done bare: both modules loaded
// and released, Docbridge's progress window over 4,999 steps, and the bare
// loop.
void BareProgressAndContains(benchmark::State &state)
{
    setup();
    const StringGrid &grid = Table();
    for (auto _ : state) {
        DocbridgeLibrary progress;
        const FieldcheckLibrary fieldcheck;
        progress.SetNameProcess(QStringLiteral("Поиск записи в таблице"));
        progress.NextProc(QStringLiteral("Подготовка к поиску"));
        progress.SetProcessValue(grid.rowCount() - 2);
        progress.NextProc(QStringLiteral("Поиск записи"));
        QList<int> hits;
        for (int r = 1; r <= grid.rowCount() - 2; ++r) {
            if (grid.cell(FIOColumn, r).contains(Wanted, Qt::CaseInsensitive))
                hits.append(r);
            progress.Step();
        }
        progress.Finish();
        benchmark::DoNotOptimize(hits.data());
        settle();
    }
}

void SearchLoop(benchmark::State &state)
{
    setup();
    const FieldcheckLibrary fieldcheck;
    qsizetype found = 0;
    for (auto _ : state)
        found = MatchingRows(fieldcheck, nullptr, smInclude, true, FIOColumn, {}, {}, Wanted).size();
    if (found == 0)
        state.SkipWithError("nothing found");
}

void SearchCommand(benchmark::State &state)
{
    setup();
    for (auto _ : state) {
        FindEntries(*FindForm, smInclude, roList, true, FIOColumn, {}, {}, Wanted, {});
        settle();
    }
    if (FindForm->Results->count() == 0 || MessageBoxes::takeLog().isEmpty())
        state.SkipWithError("nothing found");
}

// ---- the list and the file ------------------------------------------------------

void BareAddItems(benchmark::State &state)
{
    const Setup &s = setup();
    QListWidget *list = FindForm->Results;
    for (auto _ : state) {
        state.PauseTiming();
        list->clear();
        settle();
        state.ResumeTiming();
        list->addItems(s.allLines);
        settle();
    }
}

// The list output of a search that found every record: the hit lines made
// and put into the find dialog's list, as the search hands them over.
void ListOutput(benchmark::State &state)
{
    const Setup &s = setup();
    SearchTargets &targets = *FindForm;
    for (auto _ : state) {
        state.PauseTiming();
        FindForm->Results->clear();
        settle();
        state.ResumeTiming();
        targets.ClearLines();
        QStringList lines;
        lines.reserve(s.allRows.size());
        for (int r : s.allRows)
            lines.append(HitLine(r));
        targets.AddLines(lines);
        settle();
    }
    if (FindForm->Results->count() != MaxEntries - 1)
        state.SkipWithError("not every line is in the list");
}

void BareSaveFile(benchmark::State &state)
{
    Setup &s = setup();
    QByteArray bytes;
    for (const QString &line : s.allLines)
        bytes += Cp1251::encode(line) + "\r\n";
    const QString name = s.dir.filePath("bare.txt");
    for (auto _ : state) {
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            state.SkipWithError("the file was not written");
    }
}

void FileOutput(benchmark::State &state)
{
    Setup &s = setup();
    const QString name = s.dir.filePath("hits.txt");
    for (auto _ : state) {
        if (!WriteHitLines(name, s.allLines))
            state.SkipWithError("the file was not written");
    }
}

} // namespace

#define VARNEL_BENCH(name, unit) BENCHMARK(name)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::unit)
VARNEL_BENCH(BareResultsFill, kMillisecond);
VARNEL_BENCH(ResultsFill, kMillisecond);
VARNEL_BENCH(BareContainsLoop, kMicrosecond);
VARNEL_BENCH(SearchLoop, kMicrosecond);
VARNEL_BENCH(BareProgressAndContains, kMicrosecond);
VARNEL_BENCH(SearchCommand, kMicrosecond);
VARNEL_BENCH(BareAddItems, kMillisecond);
VARNEL_BENCH(ListOutput, kMillisecond);
VARNEL_BENCH(BareSaveFile, kMillisecond);
VARNEL_BENCH(FileOutput, kMillisecond);
VARNEL_BENCH(BareCollatorSort, kMillisecond);
VARNEL_BENCH(ResultsSortByFIO, kMillisecond);
VARNEL_BENCH(BareShiftAndRenumber, kMillisecond);
VARNEL_BENCH(ResultsDeleteFirst, kMillisecond);

int main(int argc, char **argv)
{
    return BenchSupport::runBenchmarksWithRatios(argc, argv,
                                                 {{"ResultsFill", "BareResultsFill", 3.0},
                                                  {"SearchLoop", "BareContainsLoop", 5.0},
                                                  {"SearchCommand", "BareProgressAndContains", 5.0},
                                                  {"ListOutput", "BareAddItems", 3.0},
                                                  {"FileOutput", "BareSaveFile", 3.0},
                                                  {"ResultsSortByFIO", "BareCollatorSort", 5.0},
                                                  {"ResultsDeleteFirst", "BareShiftAndRenumber", 5.0}});
}
