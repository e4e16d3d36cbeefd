// Printing the full table (4,999 records of realistic Russian texts) into a
// PDF file: building the printout and printing it, against printing the same
// characters as one plain-text document; and several copies against one,
// into one file and as jobs on a printer (the print-job seam's spool).
#include "BenchSupport.h"

#include "platform/MessageBoxes.h"
#include "platform/PrintJobs.h"
#include "print/PrintDocument.h"
#include "print/uPrint.h"
#include "store/RecordTable.h"

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <memory>

namespace {

// Used for the runs and for their limits in main, so the two change together: 3 copies allow 1.1 *
// 3 = 3.3 times one copy.
constexpr int Copies = 3;

QTemporaryDir &workDir()
{
    // The folder and all printed files in it are removed when the static is destroyed at program
    // exit.
    static QTemporaryDir dir;
    return dir;
}

TPrintForm &printForm()
{
    // Filling the table is costly, so it happens once and all benchmarks share the form.
    // FillColumnTitles must run before the loop that copies ColumnTitles into row 0.
    static TPrintForm *form = [] {
        MessageBoxes::setTestMode(true);
        FillColumnTitles();
        for (int c = 0; c < TableColumns; ++c)
            Table().setCell(c, 0, ColumnTitles[c]);
        BenchSupport::fillFullTable();
        auto *f = new TPrintForm;
        f->FileTitle = QStringLiteral("/home/user/Адреса");
        return f;
    }();
    return *form;
}

void toFile(const QString &name)
{
    // The test folder and the output name outlive a benchmark, so toFile and toPrinter each set
    // both; otherwise the previous benchmark's target would remain in force. A name ending in .pdf
    // also switches QPrinter to PDF output.
    PrintJobs::setTestFolder(QString());
    ProgramPrinter().setOutputFileName(workDir().filePath(name));
}

void toPrinter()
{
    const QString spool = workDir().filePath(QStringLiteral("spool"));
    QDir().mkpath(spool);
    PrintJobs::setTestFolder(spool);
    ProgramPrinter().setOutputFileName(QString());
}

void checkNoMessages(benchmark::State &state)
{
    // The log is read once after the loop, so a message from any iteration marks the whole run as
    // failed.
    if (!MessageBoxes::takeLog().isEmpty())
        state.SkipWithError("printing showed a message");
}

// The same characters as the full printout, set as plain text and printed.
void Baseline_PlainTextToPdf(benchmark::State &state)
{
    TPrintForm &form = printForm();
    toFile(QStringLiteral("plain.pdf"));
    form.CopyCount = 1;
    // This untimed printing only fills DataPrint, whose text the loop then prints; its PDF is
    // overwritten by the loop.
    form.PrintAllRecords();
    const QString text = form.DataPrint->toPlainText();
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(12);
    for (auto _ : state) {
        // The document is built anew inside the loop, so the baseline pays for setting and laying
        // out the text as well as for printing it.
        QTextDocument plain;
        plain.setUndoRedoEnabled(false);
        plain.setDefaultFont(font);
        plain.setPlainText(text);
        const PrintResult result = PrintCopies(plain, ProgramPrinter(), form.FileTitle, 1);
        if (!result.ok)
            state.SkipWithError("the plain document did not print");
    }
    state.counters["characters"] = double(text.size());
}

void printAll(benchmark::State &state, int copies)
{
    TPrintForm &form = printForm();
    // Set on every run because the form is shared and would otherwise keep the count of the
    // benchmark before.
    form.CopyCount = copies;
    for (auto _ : state)
        form.PrintAllRecords();
    checkNoMessages(state);
}

void PrintAllRecordsToPdf(benchmark::State &state)
{
    toFile(QStringLiteral("one.pdf"));
    printAll(state, 1);
}

void PrintAllRecordsToPdfThreeCopies(benchmark::State &state)
{
    toFile(QStringLiteral("three.pdf"));
    printAll(state, Copies);
}

void PrintAllRecordsToPrinter(benchmark::State &state)
{
    toPrinter();
    printAll(state, 1);
}

void PrintAllRecordsToPrinterThreeCopies(benchmark::State &state)
{
    toPrinter();
    printAll(state, Copies);
}

} // namespace

// One iteration per repetition means each repetition prints once, and the reported aggregates
// cover five such printings.
BENCHMARK(Baseline_PlainTextToPdf)->Repetitions(5)->Iterations(1)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintAllRecordsToPdf)->Repetitions(5)->Iterations(1)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintAllRecordsToPdfThreeCopies)->Repetitions(5)->Iterations(1)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintAllRecordsToPrinter)->Repetitions(5)->Iterations(1)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintAllRecordsToPrinterThreeCopies)->Repetitions(5)->Iterations(1)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Each entry names a benchmark, its baseline and the highest ratio allowed. If the plain text
// takes 200 ms, the full printout may take 500 ms.
int main(int argc, char **argv)
{
    // N copies may cost at most 1.1 N times one copy.
    return BenchSupport::runBenchmarksWithRatios(argc, argv,
                                                 {{"PrintAllRecordsToPdf", "Baseline_PlainTextToPdf", 2.5},
                                                  {"PrintAllRecordsToPdfThreeCopies", "PrintAllRecordsToPdf", 1.1 * Copies},
                                                  {"PrintAllRecordsToPrinterThreeCopies", "PrintAllRecordsToPrinter", 1.1 * Copies}});
}
