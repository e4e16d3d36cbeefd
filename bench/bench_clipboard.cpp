// The record clipboard on a full table less one record (4,998 records), with
// the main window and the clipboard window shown, each figure against a bare
// baseline measured in the same run:
//   Paste (Shift+Ins) of a cell        / RenumberRows alone, with the view
//                                        shown and every number to change
//   Insert from the clipboard window   / the same baseline
//   Cut (Shift+Del) of record 1        / the same baseline
//   the clipboard window shown anew    / creating 32 plain push buttons with
//     with 32 cells in use               their captions in a shown window
#include "BenchSupport.h"

#include "clipboard/ClipboardCommands.h"
#include "clipboard/uClipBoard.h"
#include "clipboard/uMemory.h"
#include "look/Office2003Menus.h"
#include "platform/MessageBoxes.h"
#include "platform/ModuleLoader.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"

#include <QCoreApplication>
#include <QPushButton>

#include <memory>
#include <vector>

namespace {

constexpr int Records = MaxEntries - 2; // a full table less one record

struct FullTable {
    QList<QStringList> rows; // rows 1 .. Records as filled
};

const FullTable &fullTable()
{
    static const FullTable table = [] {
        Module::setDirectory(QStringLiteral(VARNEL_MODULE_DIR));
        MessageBoxes::setTestMode(true);
        FillColumnTitles();
        for (int c = 0; c < TableColumns; ++c)
            Table().setCell(c, 0, ColumnTitles[c]);
        BenchSupport::fillFullTable();
        FullTable t;
        for (int r = 1; r <= Records; ++r)
            t.rows.append(Table().rowTexts(r));
        return t;
    }();
    return table;
}

// The table as filled: Records records and the blank last row, numbered.
void restoreTable()
{
    const FullTable &t = fullTable();
    StringGrid &grid = Table();
    grid.beginUpdate();
    grid.setRowCount(Records + 2);
    for (int r = 1; r <= Records; ++r)
        grid.setRowTexts(r, t.rows[r - 1]);
    grid.clearRow(Records + 1);
    grid.endUpdate();
    RenumberRows();
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The main window and the clipboard window, shown, over the table.
void shownWindows()
{
    static const bool shown = [] {
        fullTable();
        CreateMenuPainter();
        BufferAllocate();
        auto *main = new TMainForm;
        new TClipboardForm;
        restoreTable();
        main->show();
        ClipboardForm->mnuBufferClick();
        settle();
        return true;
    }();
    (void)shown;
}

// One record in the clipboard, as a cut or a copy would leave it.
void oneCell()
{
    BufferClear();
    const QStringList &record = fullTable().rows[17];
    BufferAdd(record[FIOColumn], record[AddressColumn], record[TelColumn], record[NoteColumn]);
}

// Takes back the record a paste or an insert appended.
void dropAppended(benchmark::State &state)
{
    StringGrid &grid = Table();
    if (grid.rowCount() != Records + 3) {
        state.SkipWithError("the record was not appended");
        return;
    }
    grid.beginUpdate();
    grid.removeRows(Records + 1, 1);
    grid.endUpdate();
    RenumberRows();
    settle();
}

void RenumberRowsShown(benchmark::State &state)
{
    shownWindows();
    restoreTable();
    settle();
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

void PasteShown(benchmark::State &state)
{
    shownWindows();
    restoreTable();
    oneCell();
    settle();
    for (auto _ : state) {
        mnuPasteClick();
        settle();
        state.PauseTiming();
        dropAppended(state);
        state.ResumeTiming();
    }
    if (!MessageBoxes::takeLog().isEmpty())
        state.SkipWithError("the paste was refused");
}

void InsertShown(benchmark::State &state)
{
    shownWindows();
    restoreTable();
    oneCell();
    SelectedCell = 1;
    settle();
    for (auto _ : state) {
        ClipboardForm->btnInsertClick();
        settle();
        state.PauseTiming();
        dropAppended(state);
        state.ResumeTiming();
    }
    if (!MessageBoxes::takeLog().isEmpty())
        state.SkipWithError("the insert was refused");
}

void CutShown(benchmark::State &state)
{
    shownWindows();
    restoreTable();
    BufferClear();
    settle();
    StringGrid &grid = Table();
    const QStringList first = grid.rowTexts(1);
    for (auto _ : state) {
        grid.setRow(1);
        mnuCutClick();
        settle();
        state.PauseTiming();
        if (BufferCount() != 1 || grid.rowCount() != Records + 1)
            state.SkipWithError("the cut did not happen");
        BufferDelete(1);
        grid.beginUpdate();
        grid.insertRows(1, 1);
        grid.setRowTexts(1, first);
        grid.endUpdate();
        RenumberRows();
        settle();
        state.ResumeTiming();
    }
    if (!MessageBoxes::takeLog().isEmpty())
        state.SkipWithError("the cut was refused");
}

// Every cell rewritten between two sets of 32 records, so each refresh has
// 32 new captions and hints to show.
void RefreshWindowWith32Cells(benchmark::State &state)
{
    shownWindows();
    BufferClear();
    const QList<QStringList> &rows = fullTable().rows;
    for (int i = 0; i < BufferCells; ++i)
        BufferAdd(rows[i][FIOColumn], rows[i][AddressColumn], rows[i][TelColumn], rows[i][NoteColumn]);
    settle();
    int set = 0;
    for (auto _ : state) {
        state.PauseTiming();
        set = 1 - set;
        for (int n = 1; n <= BufferCells; ++n) {
            const QStringList &row = rows[set * BufferCells + n - 1];
            TEntry &cell = RecordBuffer->Cells[n - 1];
            SetFieldText(cell.FIO, row[FIOColumn]);
            SetFieldText(cell.Address, row[AddressColumn]);
            SetFieldText(cell.Tel, row[TelColumn]);
            SetFieldText(cell.Note, row[NoteColumn]);
        }
        state.ResumeTiming();
        UpdateBufferView();
        settle();
    }
}

void Create32PlainButtons(benchmark::State &state)
{
    shownWindows();
    const QList<QStringList> &rows = fullTable().rows;
    QWidget parent;
    parent.resize(382, 32 * 24);
    parent.show();
    settle();
    for (auto _ : state) {
        std::vector<std::unique_ptr<QPushButton>> buttons;
        for (int i = 0; i < BufferCells; ++i) {
            auto button = std::make_unique<QPushButton>(rows[i][FIOColumn], &parent);
            button->setGeometry(0, i * 24, 382, 24);
            button->show();
            buttons.push_back(std::move(button));
        }
        settle();
        state.PauseTiming();
        buttons.clear();
        settle();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(RenumberRowsShown)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(PasteShown)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(InsertShown)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(CutShown)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(Create32PlainButtons)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(RefreshWindowWith32Cells)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // The repetitions of all figures take turns, so a machine that is busier
    // for a while slows figures and baselines alike.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    args.push_back(nullptr);
    return BenchSupport::runBenchmarksWithRatios(count, args.data(),
                                                 {{"PasteShown", "RenumberRowsShown", 1.5},
                                                  {"InsertShown", "RenumberRowsShown", 1.5},
                                                  {"CutShown", "RenumberRowsShown", 1.5},
                                                  {"RefreshWindowWith32Cells", "Create32PlainButtons", 3.0}});
}
