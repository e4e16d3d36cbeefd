// The office windows on full-size data, each against a bare baseline
// measured in the same run:
// - importing a 4,999-record .xls through the import dialog (read into the
//   dialog's own table, the old table put away, the rows moved in) against
//   the converter alone filling the emptied table: at most 1.5x;
// - the preview of a 5,000-row workbook (the module reading every row, the
//   page of the first 200 rendered into the text browser and painted)
//   against setPlainText of the same 200 rows' cells, painted, and against
//   setPlainText of all 5,000 rows' cells: at most 10x either way. Its own
//   median should stay under 300 ms.
#include "BenchSupport.h"

#include "modules/DocbridgeConverters.h"
#include "modules/DocbridgeLibrary.h"
#include "office/uExcelImport.h"
#include "office/uPreviewBrowser.h"
#include "platform/ModuleLoader.h"
#include "store/RecordTable.h"

#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>

namespace {

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The full table as a workbook: a title row and 4,999 records, 5,000 rows.
const QString &workbook()
{
    static QString path;
    if (path.isEmpty()) {
        Module::setDirectory(QStringLiteral(VARNEL_MODULE_DIR));
        FillColumnTitles();
        for (int c = 0; c < TableColumns; ++c)
            Table().setCell(c, 0, ColumnTitles[c]);
        BenchSupport::fillFullTable();
        path = workDir().filePath(QStringLiteral("full.xls"));
        DocbridgeLibrary library;
        DocbridgeConverters::ExportExcelTable(library, path, QStringLiteral("Лист1"), {true, true, true, true}, Table());
    }
    return path;
}

// The text of the cells of the workbook's first rows (or all), a line a row.
QString plainCells(int rows)
{
    DocbridgeLibrary library;
    const auto preview = DocbridgeConverters::PreviewTables(library, workbook(), DocbridgeConverters::PreviewKind::Spreadsheet,
                                                            rows, TBrowserForm::PreviewColumns);
    QString text;
    for (const auto &t : preview.tables)
        for (const QStringList &row : t.cells)
            text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

TXLImportForm &importForm()
{
    static TXLImportForm *form = new TXLImportForm;
    return *form;
}

TBrowserForm &browserForm()
{
    static TBrowserForm *form = [] {
        auto *f = new TBrowserForm;
        f->show();
        return f;
    }();
    return *form;
}

void ImportThroughDialog(benchmark::State &state)
{
    const QString path = workbook();
    TXLImportForm &form = importForm();
    for (auto _ : state) {
        form.seNumberList->setValue(1);
        form.ImportDroppedFile(path);
    }
    state.counters["records"] = Table().rowCount() - 2;
}

void Baseline_ConverterImport(benchmark::State &state)
{
    const QString path = workbook();
    for (auto _ : state) {
        // The converter fills a table that held something else, as the
        // dialog's table does: from empty.
        state.PauseTiming();
        ClearTableRows();
        state.ResumeTiming();
        DocbridgeLibrary library;
        int number = 1;
        DocbridgeConverters::ImportExcelTable(library, path, number, Table(), MaxEntries, FieldCount);
    }
    state.counters["records"] = Table().rowCount() - 2;
}

void PreviewWorkbook(benchmark::State &state)
{
    const QString path = workbook();
    TBrowserForm &form = browserForm();
    for (auto _ : state) {
        form.OpenPreview(path, DocbridgeConverters::PreviewKind::Spreadsheet);
        benchmark::DoNotOptimize(form.PreviewBrowser->viewport()->grab());
    }
}

void showPlain(benchmark::State &state, int rows)
{
    const QString text = plainCells(rows);
    TBrowserForm &form = browserForm();
    for (auto _ : state) {
        form.PreviewBrowser->setPlainText(text);
        benchmark::DoNotOptimize(form.PreviewBrowser->viewport()->grab());
    }
}

void Baseline_PlainShownCells(benchmark::State &state) { showPlain(state, TBrowserForm::PreviewRows); }

void Baseline_PlainAllCells(benchmark::State &state) { showPlain(state, MaxEntries + 1); }

#define VARNEL_REPEAT(b) BENCHMARK(b)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)

VARNEL_REPEAT(Baseline_ConverterImport);
VARNEL_REPEAT(ImportThroughDialog);
VARNEL_REPEAT(Baseline_PlainShownCells);
VARNEL_REPEAT(Baseline_PlainAllCells);
VARNEL_REPEAT(PreviewWorkbook);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runBenchmarksWithRatios(argc, argv,
                                                 {{"ImportThroughDialog", "Baseline_ConverterImport", 1.5},
                                                  {"PreviewWorkbook", "Baseline_PlainShownCells", 10.0},
                                                  {"PreviewWorkbook", "Baseline_PlainAllCells", 10.0}});
}
