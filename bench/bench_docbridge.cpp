// Docbridge's converters on full-size data (4,999 records), each against a
// bare baseline measured in the same run:
// - reading a 4,999-row .xls (open, both passes of the import) against
//   libfreexl opening it and reading every cell: at most 2x;
// - a 6 KB .xls with one cell at the far corner of each of 8 sheets: its
//   time and the memory it adds, as counters (under 50 ms, under 20 MB);
// - reading a 4,999-row Word table against reading the file's streams
//   through libgsf: at most 5x;
// - each export of the full table (through the module, as the program
//   calls it) against one QSaveFile write of the same bytes: text at most
//   2x, the others at most 5x;
// - filling the grid through the boundary's callbacks against setCell of
//   the same Windows-1251 texts, decoded the program's one way: at most
//   1.5x. (The texts cross the boundary as bytes, so both sides decode.)
#include "BenchSupport.h"

#include "Import.h"
#include "Ole2.h"
#include "Open.h"
#include "modules/DocbridgeConverters.h"
#include "modules/DocbridgeLibrary.h"
#include "platform/Cp1251.h"
#include "platform/ModuleLoader.h"
#include "store/RecordTable.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <freexl.h>
#include <gsf/gsf-input-gzip.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace {

// One directory for the whole process: a file exported for one benchmark is found again by the
// next, and Qt removes the directory when the static is destroyed at exit.
QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Benchmarks can be filtered, so whichever runs first has to prepare the table; later calls return
// at once. The titles go into row 0, which fillFullTable leaves alone.
void prepareTable()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Module::setDirectory(QStringLiteral(VARNEL_MODULE_DIR));
    FillColumnTitles();
    BenchSupport::fillFullTable();
    for (int c = 0; c < TableColumns; ++c)
        Table().setCell(c, 0, ColumnTitles[c]);
}

std::vector<std::uint8_t> readBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray b = f.readAll();
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

// The full table exported once by the module, per format.
QString exported(const char *extension)
{
    prepareTable();
    const QString path = workDir().filePath(QStringLiteral("full.") + extension);
    // The file itself is the cache mark: the first caller for a format pays for the export, and a
    // read benchmark and its baseline then work on the same file. An extension other than xls, doc
    // or txt is exported as HTML.
    if (!QFile::exists(path)) {
        DocbridgeLibrary library;
        const DocbridgeConverters::Columns all = {true, true, true, true};
        const QString ext = extension;
        if (ext == "xls")
            DocbridgeConverters::ExportExcelTable(library, path, QStringLiteral("Лист1"), all, Table());
        else if (ext == "doc")
            DocbridgeConverters::ExportWordTable(library, path, all, Table());
        else if (ext == "txt")
            DocbridgeConverters::ExportTextTable(library, path, 2, QStringLiteral("#"), all, Table());
        else
            DocbridgeConverters::ExportHTMLTable(library, path, all, Table());
    }
    return path;
}

std::vector<std::uint8_t> wordTable()
{
    // The fixture is kept gzip-compressed.
    std::ifstream in(VARNEL_FIXTURE_DIR "/office/table-4999.doc.gz", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    docbridge::keepGsfResident();
    // FALSE means libgsf neither copies nor frees the buffer, so packed has to outlive mem.
    GsfInput *mem = gsf_input_memory_new(packed.data(), gsf_off_t(packed.size()), FALSE);
    GsfInput *gz = gsf_input_gzip_new(mem, nullptr);
    std::vector<std::uint8_t> out;
    std::uint8_t buffer[65536];
    // Unpacks in pieces of at most 64 KB: 150,000 bytes come as 65,536, 65,536 and 18,928. A
    // failed read ends the loop and leaves what was unpacked so far.
    while (gz && gsf_input_remaining(gz) > 0) {
        const std::size_t n = std::size_t(std::min<gsf_off_t>(gsf_input_remaining(gz), sizeof buffer));
        if (!gsf_input_read(gz, n, buffer))
            break;
        out.insert(out.end(), buffer, buffer + n);
    }
    // Drops this function's own references. gz is null when libgsf could not open the data as
    // gzip, and g_object_unref needs a real object.
    if (gz)
        g_object_unref(gz);
    g_object_unref(mem);
    return out;
}

// Opens the bytes and imports each table in them, numbered from 1, adding up the records. A source
// that could not be opened is null, which stops the loop before count() is called and gives 0. The
// sum also gives callers a value to keep the work from being optimised away.
int importAll(const std::vector<std::uint8_t> &bytes, bool spreadsheet)
{
    std::string error;
    auto source = spreadsheet ? docbridge::openSpreadsheet(bytes, error) : docbridge::openDocument(bytes, error);
    int records = 0;
    for (int n = 1; source && n <= source->count(); ++n) {
        // Declared inside the loop so that one table's records are not counted again with the
        // next.
        docbridge::ImportResult result;
        docbridge::importTable(*source, spreadsheet ? docbridge::SourceKind::Spreadsheet
                                                    : docbridge::SourceKind::Document,
                               n, 4999, 4, result, error);
        records += int(result.records.size());
    }
    return records;
}

void ReadXls(benchmark::State &state)
{
    // The export and the file read happen before the loop, so only opening and importing from
    // memory are timed.
    const auto bytes = readBytes(exported("xls"));
    for (auto _ : state)
        benchmark::DoNotOptimize(importAll(bytes, true));
}

// Unlike ReadXls, this starts from a path, as freexl_open requires, so its time includes
// libfreexl's own file access.
void Baseline_FreexlReadXls(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(exported("xls"));
    for (auto _ : state) {
        const void *handle = nullptr;
        freexl_open(path.constData(), &handle);
        unsigned int rows = 0;
        unsigned short cols = 0;
        // The dimensions and cell values below refer to the active sheet, so it has to be selected
        // first.
        freexl_select_active_worksheet(handle, 0);
        freexl_worksheet_dimensions(handle, &rows, &cols);
        for (unsigned r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue value;
                freexl_get_cell_value(handle, r, c, &value);
                benchmark::DoNotOptimize(value);
            }
        // Each iteration opens its own handle; closing it here keeps memory from growing over the
        // run and counts the release in the time.
        freexl_close(handle);
    }
}

// Reports limits on the worst case rather than a ratio: the slowest single import and the growth
// in memory. The limits stand in the counter names for the reader, and nothing here compares
// against them.
void FarCornerXls(benchmark::State &state)
{
    std::ifstream in(VARNEL_FIXTURE_DIR "/office/far-corner.xls", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    double worstMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(importAll(bytes, true));
        worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    state.counters["file_KB"] = double(bytes.size()) / 1024;
    state.counters["worst_ms(<50)"] = worstMs;
    // ru_maxrss is the peak of the whole process, in kilobytes on Linux, so the difference is how
    // far this benchmark raised that peak: 20,480 KB would show as 20.
    state.counters["added_MB(<20)"] = double(after.ru_maxrss - before.ru_maxrss) / 1024;
}

void ReadWordTable(benchmark::State &state)
{
    const auto bytes = wordTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(importAll(bytes, false));
}

void Baseline_GsfReadWordStreams(benchmark::State &state)
{
    const auto bytes = wordTable();
    for (auto _ : state) {
        std::string error;
        auto ole = docbridge::Ole2File::open(bytes, error);
        std::vector<std::uint8_t> wd, table;
        ole->read("WordDocument", wd, error);
        // A Word file names its table stream either 1Table or 0Table, so the second name is tried
        // when the first cannot be read.
        if (!ole->read("1Table", table, error))
            ole->read("0Table", table, error);
        benchmark::DoNotOptimize(wd.data());
        benchmark::DoNotOptimize(table.data());
    }
}

// Kind is 0 for text, 1 for HTML, 2 for Word and 3 for Excel. Baseline_SaveFile indexes its
// extensions in the same order, and the two must stay in step for a ratio to compare equal
// formats.
template<int Kind>
void Export(benchmark::State &state)
{
    prepareTable();
    DocbridgeLibrary library;
    const DocbridgeConverters::Columns all = {true, true, true, true};
    // Every iteration writes over the same path, so after the first one the exports replace an
    // existing file, as the baseline's writes do.
    const QString path = workDir().filePath(QStringLiteral("bench.out"));
    for (auto _ : state) {
        switch (Kind) {
        case 0: DocbridgeConverters::ExportTextTable(library, path, 2, QStringLiteral("#"), all, Table()); break;
        case 1: DocbridgeConverters::ExportHTMLTable(library, path, all, Table()); break;
        case 2: DocbridgeConverters::ExportWordTable(library, path, all, Table()); break;
        default: DocbridgeConverters::ExportExcelTable(library, path, QStringLiteral("Лист1"), all, Table()); break;
        }
    }
}

template<int Kind>
void Baseline_SaveFile(benchmark::State &state)
{
    const char *ext[] = {"txt", "html", "doc", "xls"};
    QFile source(exported(ext[Kind]));
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    const QString path = workDir().filePath(QStringLiteral("bare.out"));
    for (auto _ : state) {
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // QSaveFile writes to a temporary file and puts it in place only on commit; without this
        // call the bytes would be discarded.
        file.commit();
    }
}

// 4,999 records of four Windows-1251 texts, as a converter hands them over.
struct Records {
    // Row by row with the fields of a record side by side, so with four fields the text of row 3,
    // column 2 is at index 2 * 4 + 1 = 9. Both fill benchmarks walk it with a running k in that
    // order.
    std::vector<QByteArray> bytes;
    Records()
    {
        prepareTable();
        for (int r = 1; r < MaxEntries; ++r)
            for (int c = 1; c <= FieldCount; ++c) {
                bytes.push_back(Cp1251::encode(Table().cell(c, r)));
            }
    }
};

const Records &records()
{
    static const Records r;
    return r;
}

void FillThroughCallbacks(benchmark::State &state)
{
    const Records &rec = records();
    StringGrid grid(TableColumns);
    for (auto _ : state) {
        // Shrinks the grid again so that each iteration has to grow it to full size, not just
        // overwrite cells. The baseline does the same.
        grid.setRowCount(2);
        VarnelGridAdapter adapter(grid, MaxEntries + 1);
        const VarnelGrid *g = adapter.grid();
        grid.beginUpdate();
        g->setRowCount(g->handle, MaxEntries + 1);
        std::size_t k = 0;
        for (int r = 1; r < MaxEntries; ++r)
            for (int c = 1; c <= FieldCount; ++c, ++k)
                g->writeCell(g->handle, c, r, rec.bytes[k].constData(), int32_t(rec.bytes[k].size()));
        grid.endUpdate();
    }
}

// Mirrors FillThroughCallbacks step by step on a grid of its own; a change to the loop or the
// update bracket of one belongs in the other too.
void Baseline_FillSetCell(benchmark::State &state)
{
    const Records &rec = records();
    StringGrid grid(TableColumns);
    for (auto _ : state) {
        grid.setRowCount(2);
        grid.beginUpdate();
        grid.setRowCount(MaxEntries + 1);
        std::size_t k = 0;
        for (int r = 1; r < MaxEntries; ++r)
            for (int c = 1; c <= FieldCount; ++c, ++k)
                grid.setCell(c, r, Cp1251::decode(rec.bytes[k]));
        grid.endUpdate();
    }
}

// With nine repetitions the median is the fifth fastest, so a few disturbed runs do not move it.
#define VARNEL_REPEAT(b) BENCHMARK(b)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)

// Each baseline is registered next to its figure, so by default they run one after the other under
// similar machine load.
VARNEL_REPEAT(Baseline_FreexlReadXls);
VARNEL_REPEAT(ReadXls);
// Has no repetitions and so no median, which is why it is absent from the ratios in main.
BENCHMARK(FarCornerXls)->Iterations(20)->Unit(benchmark::kMillisecond);
VARNEL_REPEAT(Baseline_GsfReadWordStreams);
VARNEL_REPEAT(ReadWordTable);
VARNEL_REPEAT(Baseline_SaveFile<0>);
VARNEL_REPEAT(Export<0>);
VARNEL_REPEAT(Baseline_SaveFile<1>);
VARNEL_REPEAT(Export<1>);
VARNEL_REPEAT(Baseline_SaveFile<2>);
VARNEL_REPEAT(Export<2>);
VARNEL_REPEAT(Baseline_SaveFile<3>);
VARNEL_REPEAT(Export<3>);
VARNEL_REPEAT(Baseline_FillSetCell);
VARNEL_REPEAT(FillThroughCallbacks);

} // namespace

// The names must match the registered ones to the letter, template argument included, or the ratio
// is printed as not measured.
int main(int argc, char **argv)
{
    return BenchSupport::runBenchmarksWithRatios(
        argc, argv,
        {{"ReadXls", "Baseline_FreexlReadXls", 2.0},
         {"ReadWordTable", "Baseline_GsfReadWordStreams", 5.0},
         {"Export<0>", "Baseline_SaveFile<0>", 2.0},
         {"Export<1>", "Baseline_SaveFile<1>", 5.0},
         {"Export<2>", "Baseline_SaveFile<2>", 5.0},
         {"Export<3>", "Baseline_SaveFile<3>", 5.0},
         {"FillThroughCallbacks", "Baseline_FillSetCell", 1.5}});
}
