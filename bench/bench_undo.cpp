// The table's history on a full table of 4,999 records with the view shown,
// each against a baseline measured in the same run:
//   undo and redo of a delete of row 1 / the delete itself
//   undo of a sort, undo of an import / opening the same full file
// and the heap that 100 single-record steps keep (changes, deletes, moves
// and adds, 25 of each): what clearing the history gives back, beside what
// the full table itself takes.
#include "BenchSupport.h"

#include "editing/RecordOperations.h"
#include "modules/DocbridgeLibrary.h"
#include "platform/MessageBoxes.h"
#include "platform/StringGridView.h"
#include "office/TableImport.h"
#include "search/SortGrid.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUndoStack>
#include <malloc.h>
#include <memory>

namespace {

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString fullFile() { return workDir().filePath(QStringLiteral("full.vdb")); }

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The full file written once, the table shown in a view of the main
// window's size.
void prepare()
{
    // Left to the end of the process, as the program's windows are.
    static StringGridView *view = nullptr;
    if (view)
        return;
    BenchSupport::prepareMainTable();
    BenchSupport::fillFullTable();
    RenumberRows();
    SaveBookFile(fullFile());
    view = new StringGridView(&Table());
    view->resize(794, 495);
    view->show();
    LoadBookFile(fullFile());
    settle();
}

void checkQuiet(benchmark::State &state)
{
    if (!MessageBoxes::takeLog().isEmpty() || Table().rowCount() != MaxEntries + 1)
        state.SkipWithError("a command was refused or the table is not full");
}

void OpenFullFile(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        LoadBookFile(fullFile());
        settle();
    }
    checkQuiet(state);
}

void DeleteShown(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        DeleteEntry(1);
        settle();
        state.PauseTiming();
        TableHistory().undo();
        settle();
        state.ResumeTiming();
    }
    checkQuiet(state);
}

void UndoDeleteShown(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        state.PauseTiming();
        DeleteEntry(1);
        settle();
        state.ResumeTiming();
        TableHistory().undo();
        settle();
    }
    checkQuiet(state);
}

void RedoDeleteShown(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        state.PauseTiming();
        DeleteEntry(1);
        TableHistory().undo();
        settle();
        state.ResumeTiming();
        TableHistory().redo();
        settle();
        state.PauseTiming();
        TableHistory().undo();
        settle();
        state.ResumeTiming();
    }
    checkQuiet(state);
}

void UndoSortShown(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        state.PauseTiming();
        SortTable(AddressColumn, false);
        settle();
        state.ResumeTiming();
        TableHistory().undo();
        settle();
    }
    checkQuiet(state);
}

// What an import leaves: another full table, through the one import path.
void UndoImportShown(benchmark::State &state)
{
    prepare();
    QList<QStringList> other;
    for (int r = 1; r < MaxEntries; ++r) {
        QStringList row = Table().rowTexts(r);
        std::reverse(row.begin() + 1, row.end());
        other.append(row);
    }
    const TableReader reader = [&other](DocbridgeLibrary &, StringGrid &scratch) {
        scratch.setRowCount(MaxEntries + 1);
        for (int r = 1; r < MaxEntries; ++r)
            scratch.setRowTexts(r, other[r - 1]);
        DocbridgeConverters::ImportResult result;
        result.ok = true;
        return result;
    };
    for (auto _ : state) {
        state.PauseTiming();
        {
            DocbridgeLibrary library;
            ImportIntoTable(library, reader, QString(), TImportHooks{});
        }
        settle();
        state.ResumeTiming();
        TableHistory().undo();
        settle();
    }
    checkQuiet(state);
}

size_t heapInUse() { return mallinfo2().uordblks; }

void Memory100RecordSteps(benchmark::State &state)
{
    prepare();
    double historyKiB = 0;
    double estimateKiB = 0;
    double tableKiB = 0;
    for (auto _ : state) {
        LoadBookFile(fullFile());
        ClearTableRows();
        const size_t empty = heapInUse();
        LoadBookFile(fullFile());
        tableKiB = double(heapInUse() - empty) / 1024;

        for (int i = 0; i < 25; ++i) {
            const QString initial = QString(QChar(u'А' + i)) + QLatin1Char('.');
            ChangeEntry(QStringLiteral("Новиков Николай ") + initial, QStringLiteral("Самара"),
                        QStringLiteral("8-846-%1").arg(100000 + i), QString(), 10 + i);
            DeleteEntry(100 + i);
            Table().setRow(200 + i);
            MoveRecordDown();
            AddEntry(QStringLiteral("Зайцев Захар ") + initial, QStringLiteral("Курск"), QStringLiteral("22-33-%1").arg(i),
                     QString());
        }
        if (TableHistory().count() != 100 || !MessageBoxes::takeLog().isEmpty())
            state.SkipWithError("a step was refused");
        estimateKiB = double(TableHistoryBytes()) / 1024;
        const size_t withHistory = heapInUse();
        ClearTableHistory();
        historyKiB = (double(withHistory) - double(heapInUse())) / 1024;
    }
    state.counters["history_KiB"] = historyKiB;
    state.counters["history_estimate_KiB"] = estimateKiB;
    state.counters["table_KiB"] = tableKiB;
}

} // namespace

BENCHMARK(Memory100RecordSteps)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenFullFile)->Repetitions(9)->MinTime(0.1)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteShown)->Repetitions(9)->MinTime(0.1)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoDeleteShown)->Repetitions(9)->MinTime(0.1)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(RedoDeleteShown)->Repetitions(9)->MinTime(0.1)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoSortShown)->Repetitions(9)->MinTime(0.1)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoImportShown)->Repetitions(9)->MinTime(0.1)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchSupport::runBenchmarksWithRatios(argc, argv,
                                                 {{"UndoDeleteShown", "DeleteShown", 2.0},
                                                  {"RedoDeleteShown", "DeleteShown", 2.0},
                                                  {"UndoSortShown", "OpenFullFile", 2.0},
                                                  {"UndoImportShown", "OpenFullFile", 2.0}});
}
