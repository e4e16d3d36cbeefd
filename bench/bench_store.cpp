// Opening, fitting and saving a full record file (4,999 records of realistic
// Russian texts), and the progress window's steps, each against a bare
// baseline measured in the same run.
#include "BenchSupport.h"

#include "modules/DocbridgeLibrary.h"
#include "platform/Cp1251.h"
#include "platform/MessageBoxes.h"
#include "platform/StringGridView.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "varnel_abi.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Created on first use and shared by the benchmarks. QTemporaryDir deletes the folder and the
// files in it when the static is destroyed at exit.
QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString fullFile() { return workDir().filePath(QStringLiteral("full.vdb")); }

void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    BenchSupport::prepareMainTable();
    FileLabel = 254;
    BenchSupport::fillFullTable();
    SaveBookFile(fullFile());
}

// The bare reference: read the whole file and decode every field through a
// plain 256-entry table.
void Baseline_ReadDecode(benchmark::State &state)
{
    prepare();
    // Built before the loop, so the timed part does only a table lookup for each byte.
    std::array<char16_t, 256> map{};
    for (int b = 0; b < 256; ++b)
        map[b] = Cp1251::charAt(uchar(b)).unicode();
    // Kept across iterations, so the strings can reuse their storage and later passes measure
    // mostly reading and decoding.
    std::vector<QString> texts(MaxEntries * FieldCount);
    auto block = std::make_unique<TBookFile>();
    for (auto _ : state) {
        QFile file(fullFile());
        file.open(QIODevice::ReadOnly);
        file.read(reinterpret_cast<char *>(block.get()), BookFileSize);
        // Leaves out the last counted entry: a count of 5000 gives 4999 decoded records.
        const int count = block->count() - 1;
        for (int r = 0; r < count; ++r) {
            for (int c = 1; c <= FieldCount; ++c) {
                const TField &f = block->Entries[r].field(c);
                // Fields count from 1 and records from 0. With four fields, record 2, field 3
                // lands at 2 * 4 + 3 - 1 = 10.
                QString &out = texts[r * FieldCount + c - 1];
                out.resize(f.Length);
                // The cast to uchar matters where char is signed: byte 0xC0 would be index -64
                // instead of 192.
                for (int i = 0; i < f.Length; ++i)
                    out[i] = QChar(map[uchar(f.Text[i])]);
            }
        }
        // Keeps the compiler from dropping the decoding, whose result is not used otherwise.
        benchmark::DoNotOptimize(texts.data());
    }
}

void OpenFullFile(benchmark::State &state)
{
    prepare();
    StringGridView view(&Table());
    view.resize(794, 495);
    view.show();
    for (auto _ : state) {
        // The table paints the file it shows once the program is back in its
        // event loop; that paint belongs to the load before, not to this one.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        LoadBookFile(fullFile());
    }
    if (!MessageBoxes::takeLog().isEmpty())
        state.SkipWithError("the load showed messages");
}

// The open as the user sees it: the load, then the table's first paint of
// the file in a window of the main window's size.
void OpenAndPaintFullFile(benchmark::State &state)
{
    prepare();
    StringGridView view(&Table());
    view.resize(794, 495);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        LoadBookFile(fullFile());
        view.viewport()->repaint();
    }
    if (!MessageBoxes::takeLog().isEmpty())
        state.SkipWithError("the load showed messages");
}

void FitColumnsFullTable(benchmark::State &state)
{
    prepare();
    // Loads a known full table first; the loop then times the fitting alone.
    LoadBookFile(fullFile());
    for (auto _ : state)
        FitColumns();
}

void ProgressSteps20000(benchmark::State &state)
{
    prepare();
    DocbridgeLibrary docbridge;
    for (auto _ : state) {
        // Opening and finishing the progress window stay outside the timing. Only the 20000 steps
        // count, as many as SetProcessValue announced.
        state.PauseTiming();
        docbridge.SetNameProcess(QStringLiteral("Открытие файла"));
        docbridge.SetProcessValue(20000);
        state.ResumeTiming();
        for (int i = 0; i < 20000; ++i)
            docbridge.Step();
        state.PauseTiming();
        docbridge.Finish();
        state.ResumeTiming();
    }
}

// Writes the block into a new file, flushed to the disk before it counts as
// done when asked (as an atomic save must be before it replaces the old file).
void bareWrite(benchmark::State &state, const QString &name, bool flush)
{
    prepare();
    const QString target = workDir().filePath(name);
    // A deep copy of the block, taken once, so the loop writes the same bytes each time.
    const QByteArray block(reinterpret_cast<const char *>(&BookBlock()), BookFileSize);
    for (auto _ : state) {
        state.PauseTiming();
        // Removed untimed, so each iteration creates the file anew instead of overwriting it.
        QFile::remove(target);
        state.ResumeTiming();
        QFile file(target);
        file.open(QIODevice::WriteOnly);
        file.write(block);
        if (flush) {
            // Qt's own buffer has to reach the kernel first; fdatasync only covers what the kernel
            // already has.
            file.flush();
            ::fdatasync(file.handle());
        }
        file.close();
    }
}

void Baseline_BareWrite(benchmark::State &state) { bareWrite(state, QStringLiteral("bare.vdb"), false); }

void Baseline_BareWriteFlushed(benchmark::State &state) { bareWrite(state, QStringLiteral("flushed.vdb"), true); }

void SaveFullTable(benchmark::State &state)
{
    prepare();
    // Other benchmarks share the same table and may have emptied it, so it is loaded again here.
    LoadBookFile(fullFile());
    const QString target = workDir().filePath(QStringLiteral("saved.vdb"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        SaveBookFile(target);
    }
}

// The second field of statm is the number of resident pages, counted here as 4 KiB each: 2500
// pages give 10000. Returns 0 when the file cannot be opened or has too few fields.
long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

// How much the full table adds to the resident memory: an empty table, then
// the full file loaded into it.
void MemoryOfFullTable(benchmark::State &state)
{
    prepare();
    long added = 0;
    for (auto _ : state) {
        // Emptied before the first reading, so the difference covers the loaded rows.
        ClearTableRows();
        const long before = residentKiB();
        LoadBookFile(fullFile());
        added = residentKiB() - before;
    }
    state.counters["added_KiB"] = double(added);
}

} // namespace

BENCHMARK(MemoryOfFullTable)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline_ReadDecode)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenFullFile)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndPaintFullFile)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(FitColumnsFullTable)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(ProgressSteps20000)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline_BareWrite)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline_BareWriteFlushed)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveFullTable)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchSupport::runBenchmarksWithRatios(argc, argv,
                                                 {{"OpenFullFile", "Baseline_ReadDecode", 6.0},
                                                  {"OpenAndPaintFullFile", "Baseline_ReadDecode", 12.0},
                                                  {"FitColumnsFullTable", "Baseline_ReadDecode", 4.0},
                                                  {"ProgressSteps20000", "Baseline_ReadDecode", 1.0},
                                                  {"SaveFullTable", "Baseline_BareWrite", 3.0},
                                                  {"SaveFullTable", "Baseline_BareWriteFlushed", 1.5}});
}

namespace {
void TableToBlockFull(benchmark::State &state)
{
    prepare();
    LoadBookFile(fullFile());
    for (auto _ : state)
        TableToBlock();
}
} // namespace
// Registration happens during static initialisation, before main runs, so its place below main
// does not matter. It has no row in the ratio list.
BENCHMARK(TableToBlockFull)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
