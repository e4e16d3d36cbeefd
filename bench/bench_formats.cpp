// Today's formats on full-size data (4,999 records of four Cyrillic
// fields), each against a bare baseline measured in the same run:
// - reading the .xlsx the module writes (open, both passes of the import)
//   against unzipping its sheet part and one bare QXmlStreamReader pass
//   over it: at most 2x;
// - writing the table as .xlsx against libxlsxwriter writing the same
//   cells directly (constant-memory mode, into a file): at most 1.5x;
// - the .ods, .docx and .odt writers against a bare zip of the same XML:
//   at most 2x;
// - the vCard export of 4,999 records through the module, as the program
//   calls it, against one QSaveFile write of the same bytes: at most 3x.
#include "BenchSupport.h"

#include "Codepage.h"
#include "DocxWriter.h"
#include "ExportTable.h"
#include "Import.h"
#include "OdfWriters.h"
#include "Open.h"
#include "XlsxWriter.h"
#include "Zip.h"
#include "modules/DocbridgeConverters.h"
#include "modules/DocbridgeLibrary.h"
#include "platform/Cp1251.h"
#include "platform/ModuleLoader.h"
#include "store/RecordTable.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <xlsxwriter.h>

namespace {

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Called by each benchmark that needs the table, directly or through a helper, so any of them can
// run alone under a filter. The flag makes repeated calls free.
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

// The table's data rows as the writers take them.
const docbridge::ExportTable &exportTable()
{
    // Built once, on first use, as Windows-1251 strings. Callers fetch it before their loops, so
    // the encoding is not part of a figure.
    static const docbridge::ExportTable table = [] {
        prepareTable();
        docbridge::ExportTable t;
        for (int c = 1; c <= FieldCount; ++c)
            t.titles.push_back(Cp1251::encode(ColumnTitles[c]).toStdString());
        // Skips the titles in row 0 and the blank last row: with 5,001 rows, r goes from 1 to
        // 4,999. Columns start at 1, so column 0 is not exported.
        for (int r = 1; r < Table().rowCount() - 1; ++r)
            for (int c = 1; c <= FieldCount; ++c)
                t.addCell(Cp1251::encode(Table().cell(c, r)).toStdString());
        return t;
    }();
    return table;
}

std::vector<std::uint8_t> readBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray b = f.readAll();
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

// The full table exported once through the module.
QString exportedXlsx()
{
    prepareTable();
    const QString path = workDir().filePath(QStringLiteral("full.xlsx"));
    // ReadXlsx and its baseline both come here; the first makes the file and the second finds it,
    // so they read identical bytes.
    if (!QFile::exists(path)) {
        DocbridgeLibrary library;
        DocbridgeConverters::ExportExcelTable(library, path, QStringLiteral("Лист1"), {true, true, true, true},
                                              Table());
    }
    return path;
}

void ReadXlsx(benchmark::State &state)
{
    const auto bytes = readBytes(exportedXlsx());
    int records = 0;
    for (auto _ : state) {
        std::string error;
        auto source = docbridge::openSpreadsheet(bytes, error);
        // A fresh result for each iteration, so the counter shows the records of one import and
        // not a running total.
        docbridge::ImportResult result;
        docbridge::importTable(*source, docbridge::SourceKind::Spreadsheet, 1, 4999, 4, result, error);
        records = int(result.records.size());
        benchmark::DoNotOptimize(records);
    }
    // Shows that the import really delivered the rows, since a failed one would otherwise look
    // merely fast.
    state.counters["records"] = records;
}

void Baseline_UnzipAndParseSheet(benchmark::State &state)
{
    const auto bytes = readBytes(exportedXlsx());
    for (auto _ : state) {
        std::string error, xml;
        // Opened anew in each iteration, because ReadXlsx also pays for opening the package.
        auto zip = docbridge::ZipPackage::open(bytes, error);
        zip->read("xl/worksheets/sheet1.xml", xml, error);
        // fromRawData does not copy, so xml must stay alive and unchanged while the reader is in
        // use; being declared earlier, it is destroyed later.
        QXmlStreamReader reader(QByteArray::fromRawData(xml.data(), qsizetype(xml.size())));
        int tokens = 0;
        // atEnd also turns true on a parse error, so malformed XML ends the loop instead of
        // hanging it.
        while (!reader.atEnd()) {
            reader.readNext();
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
}

void WriteXlsx(benchmark::State &state)
{
    const auto &table = exportTable();
    for (auto _ : state) {
        std::string file, error;
        docbridge::writeXlsx(table, u"Лист1", file, error);
        benchmark::DoNotOptimize(file.data());
    }
}

void Baseline_LibxlsxwriterDirect(benchmark::State &state)
{
    const auto &table = exportTable();
    // The same cells as UTF-8, made beforehand.
    std::vector<std::string> titles, cells;
    // Decoding to UTF-8 is done outside the loop, so the baseline times libxlsxwriter alone, while
    // WriteXlsx starts from the Windows-1251 table.
    for (const auto &t : table.titles)
        titles.push_back(docbridge::utf16ToUtf8(docbridge::decodeCp1251(t)));
    for (std::size_t r = 0; r < table.rows(); ++r)
        for (std::size_t c = 0; c < table.columns(); ++c)
            cells.push_back(docbridge::utf16ToUtf8(docbridge::decodeCp1251(table.cell(r, c))));
    const QByteArray path = QFile::encodeName(workDir().filePath(QStringLiteral("bare.xlsx")));
    const QByteArray tmp = QFile::encodeName(workDir().path());
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In this mode libxlsxwriter writes a row out once a later one is begun and keeps no way
        // back to it, so cells have to be written in row order, as below. Its temporary files go
        // to the work directory.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char *>(tmp.constData());
        lxw_workbook *book = workbook_new_opt(path.constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Лист1");
        for (std::size_t c = 0; c < titles.size(); ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), titles[c].c_str(), nullptr);
        std::size_t k = 0;
        // k advances for empty cells too, since it steps in the loop header: with four columns,
        // row 2, column 3 is cell 11 whether or not earlier notes were blank. Data starts at sheet
        // row 1, below the titles.
        for (std::size_t r = 0; r < table.rows(); ++r)
            for (std::size_t c = 0; c < table.columns(); ++c, ++k)
                if (!cells[k].empty())
                    worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), cells[k].c_str(), nullptr);
        // Closing is what assembles the .xlsx and frees the workbook, so it belongs inside the
        // timed loop.
        workbook_close(book);
    }
}

// Kind is 0 for .ods, 1 for .docx and anything else for .odt. Baseline_ZipSameXml uses the same
// numbering, which the ratios in main depend on.
template<int Kind>
void WritePackage(benchmark::State &state)
{
    const auto &table = exportTable();
    for (auto _ : state) {
        std::string file, error;
        switch (Kind) {
        case 0: docbridge::writeOds(table, u"Лист1", file, error); break;
        case 1: docbridge::writeDocx(table, file, error); break;
        default: docbridge::writeOdt(table, file, error); break;
        }
        benchmark::DoNotOptimize(file.data());
    }
}

template<int Kind>
void Baseline_ZipSameXml(benchmark::State &state)
{
    const auto &table = exportTable();
    // The XML parts are made once before the loop, leaving only the zipping to be timed.
    const std::vector<docbridge::PackagePart> parts = Kind == 0   ? docbridge::odsParts(table, u"Лист1")
                                                    : Kind == 1 ? docbridge::docxParts(table)
                                                                : docbridge::odtParts(table);
    for (auto _ : state) {
        std::string file, error;
        docbridge::zipParts(parts, file, error);
        benchmark::DoNotOptimize(file.data());
    }
}

void ExportVCard(benchmark::State &state)
{
    prepareTable();
    // Constructed before the loop, so setting up the library object is not counted in the export.
    DocbridgeLibrary library;
    const QString path = workDir().filePath(QStringLiteral("cards.vcf"));
    for (auto _ : state)
        DocbridgeConverters::ExportVCardTable(library, path, {true, true, true, true}, Table());
}

void Baseline_SaveFileVCard(benchmark::State &state)
{
    prepareTable();
    // A file name of its own keeps this baseline independent of whether ExportVCard has run, and
    // of what it left behind.
    const QString source = workDir().filePath(QStringLiteral("cards-once.vcf"));
    {
        DocbridgeLibrary library;
        DocbridgeConverters::ExportVCardTable(library, source, {true, true, true, true}, Table());
    }
    QFile f(source);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    const QString path = workDir().filePath(QStringLiteral("bare.vcf"));
    // The same bytes are saved each time, with no conversion, as the least that any export ending
    // in such a file has to do.
    for (auto _ : state) {
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.commit();
    }
    state.counters["bytes"] = double(bytes.size());
}

// The repetitions produce the median that the ratios are computed from; without them main would
// find no entry for the name.
#define VARNEL_REPEAT(b) BENCHMARK(b)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)

VARNEL_REPEAT(Baseline_UnzipAndParseSheet);
VARNEL_REPEAT(ReadXlsx);
VARNEL_REPEAT(Baseline_LibxlsxwriterDirect);
VARNEL_REPEAT(WriteXlsx);
VARNEL_REPEAT(Baseline_ZipSameXml<0>);
VARNEL_REPEAT(WritePackage<0>);
VARNEL_REPEAT(Baseline_ZipSameXml<1>);
VARNEL_REPEAT(WritePackage<1>);
VARNEL_REPEAT(Baseline_ZipSameXml<2>);
VARNEL_REPEAT(WritePackage<2>);
VARNEL_REPEAT(Baseline_SaveFileVCard);
VARNEL_REPEAT(ExportVCard);

} // namespace

// Each entry names a figure, its baseline and the highest acceptable quotient. The strings have to
// equal the names registered above, so renaming a benchmark means changing it here as well.
int main(int argc, char **argv)
{
    return BenchSupport::runBenchmarksWithRatios(argc, argv,
                                                 {{"ReadXlsx", "Baseline_UnzipAndParseSheet", 2.0},
                                                  {"WriteXlsx", "Baseline_LibxlsxwriterDirect", 1.5},
                                                  {"WritePackage<0>", "Baseline_ZipSameXml<0>", 2.0},
                                                  {"WritePackage<1>", "Baseline_ZipSameXml<1>", 2.0},
                                                  {"WritePackage<2>", "Baseline_ZipSameXml<2>", 2.0},
                                                  {"ExportVCard", "Baseline_SaveFileVCard", 3.0}});
}
