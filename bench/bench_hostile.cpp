// Files that claim far more than they hold, each read as the import reads
// it (open, both passes, 4,999 records of 4 fields) against reading a
// benign file of the same kind and about the same byte size, measured in
// the same run:
// - a 32,767-character .ods cell repeated 16,384 columns by 16 rows; an
//   .xlsx of 40,000 cells showing one 32,767-character shared string; an
//   .odt cell of 16 MB of spaces made with text:s; a 1 MB .ods whose
//   content.xml inflates to 1 GB (its sizes declared, and hidden); and the
//   files of ../shared/hostile beside the source folder when it is there:
//   each at most 3x its benign twin (and, for a package, against one whose
//   parts inflate as much: the work follows the XML read), and at most 64 MB of peak memory
//   above the reading process's own (counter peak_MB, measured once in a
//   forked child);
// - the 4,999-row CSV against Python's csv module reading the same file
//   (python3 started once, timing its own reads): at most 1/3 of it;
// - the 4,999-row .ods and .vcf against inflating and tokenising the XML,
//   and decoding and splitting the lines, of the same files.
#include "BenchSupport.h"

#include "Codepage.h"
#include "Import.h"
#include "OdfWriters.h"
#include "Open.h"
#include "TextDecoding.h"
#include "TextFormatWriters.h"
#include "Xml.h"
#include "XlsxWriter.h"
#include "support/HostileFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <zip.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

namespace {

using Bytes = std::string;

// Reads the file as the import does; the records kept.
int importAll(const Bytes &file, bool spreadsheet)
{
    const docbridge::Bytes bytes(reinterpret_cast<const std::uint8_t *>(file.data()), file.size());
    std::string error;
    auto source = spreadsheet ? docbridge::openSpreadsheet(bytes, error) : docbridge::openDocument(bytes, error);
    if (!source)
        return -1;
    docbridge::ImportResult result;
    if (!docbridge::importTable(*source, spreadsheet ? docbridge::SourceKind::Spreadsheet
                                                     : docbridge::SourceKind::Document,
                                1, 4999, 4, result, error))
        return -1;
    return int(result.records.size());
}

int importCards(const Bytes &file)
{
    const docbridge::Bytes bytes(reinterpret_cast<const std::uint8_t *>(file.data()), file.size());
    std::string error;
    auto source = docbridge::openCards(bytes, error);
    docbridge::ImportResult result;
    if (!source || !docbridge::importTable(*source, docbridge::SourceKind::Document, 1, 4999, 4, result, error))
        return -1;
    return int(result.records.size());
}

long statusKb(const char *field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field) + 1);
    return 0;
}

// The peak memory a call adds, in MB, measured in a fresh child process
// whose peak is reset before the call.
double peakAddedMb(const std::function<void()> &call)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f); // the peak starts again from here
            std::fclose(f);
        }
        const long start = std::max(statusKb("VmRSS:"), 0L);
        call();
        const double mb = double(statusKb("VmHWM:") - start) / 1024;
        [[maybe_unused]] const auto n = write(fds[1], &mb, sizeof mb);
        _exit(0);
    }
    close(fds[1]);
    double mb = -1;
    if (read(fds[0], &mb, sizeof mb) != sizeof mb)
        mb = -1;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return mb;
}

// Pseudo-random Russian words, the same in every run.
struct Words {
    std::uint32_t state = 12345;
    std::string next(std::size_t length)
    {
        std::string s;
        while (s.size() < length) {
            state = state * 1103515245u + 12345u;
            const int letters = 3 + int(state >> 28);
            for (int k = 0; k < letters && s.size() < length; ++k) {
                state = state * 1103515245u + 12345u;
                s.push_back(char(0xE0 + (state >> 27))); // а..я in Windows-1251
            }
            if (s.size() < length)
                s.push_back(' ');
        }
        if (!s.empty() && s.back() == ' ')
            s.back() = 'z';
        return s;
    }
};

docbridge::ExportTable table(int rows)
{
    docbridge::ExportTable t;
    t.titles = {docbridge::encodeCp1251(u"Ф.И.О."), docbridge::encodeCp1251(u"Адрес"),
                docbridge::encodeCp1251(u"Телефон"), docbridge::encodeCp1251(u"Примечание")};
    Words words;
    for (int r = 0; r < rows; ++r)
        t.addRow({words.next(30), words.next(45), "8 (495) " + std::to_string(1000000 + r * 7), words.next(20)});
    return t;
}

// A table of short numbers and codes, as dense in cells per byte as a
// workbook of figures is.
docbridge::ExportTable denseTable(int rows)
{
    docbridge::ExportTable t;
    t.titles = {"N", "Code", "Sum", "Grade"};
    std::uint32_t state = 777;
    auto next = [&state](std::uint32_t range) {
        state = state * 1103515245u + 12345u;
        return std::to_string((state >> 8) % range);
    };
    for (int r = 0; r < rows; ++r)
        t.addRow({next(1000), next(100), next(10000), next(50)});
    return t;
}

Bytes write(const std::string &kind, int rows)
{
    if (kind == "xlsx-dense") {
        std::string out, error;
        docbridge::writeXlsx(denseTable(rows), u"Лист1", out, error);
        return out;
    }
    const docbridge::ExportTable t = table(rows);
    std::string out, error;
    if (kind == "ods")
        docbridge::writeOds(t, u"Лист1", out, error);
    else if (kind == "odt")
        docbridge::writeOdt(t, out, error);
    else if (kind == "xlsx")
        docbridge::writeXlsx(t, u"Лист1", out, error);
    else if (kind == "csv")
        out = docbridge::writeCsv(t);
    else if (kind == "vcf")
        out = docbridge::writeVCard(t, {0, 1, 2, 3});
    return out;
}

// What a zip package's parts declare they inflate to, together.
std::uint64_t inflatedSize(const Bytes &file)
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *source = zip_source_buffer_create(file.data(), file.size(), 0, &ze);
    zip_t *zip = source ? zip_open_from_source(source, ZIP_RDONLY, &ze) : nullptr;
    zip_error_fini(&ze);
    if (!zip) {
        if (source)
            zip_source_free(source);
        return file.size();
    }
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            total += st.size;
    }
    zip_discard(zip);
    return total;
}

// A benign file of the kind of about `bytes` bytes (at least one row), or
// whose parts inflate to about that many bytes.
Bytes benign(const std::string &kind, std::uint64_t bytes, bool inflated = false)
{
    auto size = [&](int rows) { const Bytes b = write(kind, rows); return inflated ? inflatedSize(b) : b.size(); };
    int lo = 1, hi = 1;
    while (size(hi) < bytes && hi < (1 << 20))
        hi *= 2;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (size(mid) < bytes)
            lo = mid + 1;
        else
            hi = mid;
    }
    return write(kind, lo);
}

// The file read straight into memory, as the module reads it.
Bytes fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    Bytes bytes(std::size_t(f.size()), '\0');
    const qint64 n = f.read(bytes.data(), qint64(bytes.size()));
    bytes.resize(std::size_t(std::max<qint64>(n, 0)));
    return bytes;
}

QString sharedFolder()
{
    for (const char *up : {"/../shared/hostile", "/../../shared/hostile"}) {
        const QString folder = QStringLiteral(VARNEL_SOURCE_DIR) + QString::fromLatin1(up);
        if (QDir(folder).exists())
            return folder;
    }
    return {};
}

struct Case {
    std::string name;
    Bytes hostile, twin;
    bool spreadsheet;
    Bytes sameXml; // a benign file whose parts inflate as much (packages read whole)
    Bytes dense;   // a benign workbook of short figures of the same byte size, when asked for
};

std::vector<Case> &cases()
{
    static std::vector<Case> all;
    return all;
}

void addCase(const std::string &name, Bytes hostile, Bytes twin, bool spreadsheet)
{
    cases().push_back({name, std::move(hostile), std::move(twin), spreadsheet, {}});
}

void buildCases()
{
    addCase("OdsLongCell", hostile::odsRepeatedLongCell(), {}, true);
    addCase("XlsxSharedString40000", hostile::xlsxSharedStringAmplified(), {}, true);
    // The same cells numbered as office programs number them and a string
    // that compresses as text does: no ratio gives it away, so it is read,
    // and its cost is set beside a workbook as dense in cells as it is.
    addCase("XlsxSharedString40000Numbered", hostile::xlsxSharedStringAmplified(40000, 4, 32767, true), {}, true);
    addCase("OdtSpaces16MB", hostile::odtSpaceRun(), {}, false);
    addCase("OdsZipBomb1GB", hostile::odsZipBomb(), {}, true);
    addCase("OdsZipBomb1GBHidden", hostile::odsZipBomb(1024, false), {}, true);
    const QString shared = sharedFolder();
    if (shared.isEmpty()) {
        std::printf("No ../shared/hostile beside %s: its files are not read.\n", VARNEL_SOURCE_DIR);
    } else {
        addCase("SharedOds", fileBytes(shared + "/ods-repeated-long-cell.ods"), {}, true);
        addCase("SharedXlsx", fileBytes(shared + "/xlsx-shared-string-amplified.xlsx"), {}, true);
        // Its benign twin: the same file with the depth change made 1.
        Bytes doc = fileBytes(shared + "/word-table-depth-overflow.doc");
        Bytes twin = doc;
        const std::string sprm("\x4A\x66\xFF\xFF\xFF\x7F", 6);
        for (std::size_t at = twin.find(sprm); at != std::string::npos; at = twin.find(sprm, at + 1))
            twin.replace(at + 2, 4, std::string("\x01\x00\x00\x00", 4));
        addCase("SharedDoc", std::move(doc), std::move(twin), false);
    }
    for (Case &c : cases()) {
        if (!c.twin.empty())
            continue;
        const std::string kind = c.name.rfind("Ods", 0) == 0 || c.name == "SharedOds" ? "ods"
                               : c.name.rfind("Odt", 0) == 0                          ? "odt"
                                                                                      : "xlsx";
        c.twin = benign(kind, c.hostile.size());
        // A package read whole: also against a benign one that inflates as much.
        if (c.name.find("ZipBomb") == std::string::npos)
            c.sameXml = benign(kind, inflatedSize(c.hostile), true);
        if (c.name.find("Numbered") != std::string::npos)
            c.dense = benign("xlsx-dense", c.hostile.size());
    }
}

void ReadSameXml(benchmark::State &state, const Case *c)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(importAll(c->sameXml, c->spreadsheet));
    state.counters["file_KB"] = double(c->sameXml.size()) / 1024;
    state.counters["inflated_KB"] = double(inflatedSize(c->sameXml)) / 1024;
}

void ReadDense(benchmark::State &state, const Case *c)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(importAll(c->dense, c->spreadsheet));
    state.counters["file_KB"] = double(c->dense.size()) / 1024;
}

void ReadHostile(benchmark::State &state, const Case *c)
{
    int records = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(records = importAll(c->hostile, c->spreadsheet));
    state.counters["file_KB"] = double(c->hostile.size()) / 1024;
    state.counters["records"] = records;
    state.counters["peak_MB(<64)"] = peakAddedMb([c] { importAll(c->hostile, c->spreadsheet); });
}

void ReadTwin(benchmark::State &state, const Case *c)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(importAll(c->twin, c->spreadsheet));
    state.counters["file_KB"] = double(c->twin.size()) / 1024;
    state.counters["peak_MB"] = peakAddedMb([c] { importAll(c->twin, c->spreadsheet); });
}

// The 4,999-row files on disk.
QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString fullFile(const std::string &kind)
{
    const QString path = workDir().filePath(QString::fromStdString("full." + kind));
    if (!QFile::exists(path)) {
        const Bytes bytes = write(kind, 4999);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes.data(), qint64(bytes.size()));
    }
    return path;
}

void ReadCsv(benchmark::State &state)
{
    const QString path = fullFile("csv");
    int records = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(records = importAll(fileBytes(path), true));
    state.counters["records"] = records;
}

// Python's csv module timing its own reads of the same file, started once.
std::vector<double> pythonTimes()
{
    static std::vector<double> times;
    if (!times.empty())
        return times;
    const char *script = "import csv, sys, time\n"
                         "for _ in range(int(sys.argv[2])):\n"
                         "    t = time.perf_counter()\n"
                         "    with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                         "        rows = list(csv.reader(f, delimiter=';'))\n"
                         "    print(time.perf_counter() - t, len(rows))\n";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), fullFile("csv"),
                                             QStringLiteral("40")});
    python.waitForFinished(120000);
    for (const QByteArray &line : python.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            times.push_back(line.split(' ').first().toDouble());
    return times;
}

void Baseline_PythonCsv(benchmark::State &state)
{
    const std::vector<double> times = pythonTimes();
    if (times.empty()) {
        state.SkipWithError("python3 did not run");
        return;
    }
    std::size_t k = 0;
    for (auto _ : state)
        state.SetIterationTime(times[k++ % times.size()]);
}

void ReadOds(benchmark::State &state)
{
    const Bytes file = fileBytes(fullFile("ods"));
    for (auto _ : state)
        benchmark::DoNotOptimize(importAll(file, true));
}

void Baseline_TokenizeOds(benchmark::State &state)
{
    const Bytes file = fileBytes(fullFile("ods"));
    const docbridge::Bytes bytes(reinterpret_cast<const std::uint8_t *>(file.data()), file.size());
    for (auto _ : state) {
        std::string error;
        auto zip = docbridge::ZipPackage::open(bytes, error);
        docbridge::XmlPart part;
        part.open(*zip, "content.xml", error);
        int tokens = 0;
        while (part.next())
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
}

void ReadVcf(benchmark::State &state)
{
    const Bytes file = fileBytes(fullFile("vcf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(importCards(file));
}

void Baseline_SplitVcfLines(benchmark::State &state)
{
    const Bytes file = fileBytes(fullFile("vcf"));
    for (auto _ : state) {
        const QString text = QString::fromUtf8(file.data(), qsizetype(file.size()));
        benchmark::DoNotOptimize(text.split(QLatin1Char('\n')).size());
    }
}

} // namespace

int main(int argc, char **argv)
{
    buildCases();
    std::vector<BenchSupport::Ratio> ratios;
    for (const Case &c : cases()) {
        const std::string name = "Read" + c.name, twin = "Baseline_Benign" + c.name;
        benchmark::RegisterBenchmark(twin.c_str(), ReadTwin, &c)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
            benchmark::kMillisecond);
        benchmark::RegisterBenchmark(name.c_str(), ReadHostile, &c)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
            benchmark::kMillisecond);
        ratios.push_back({name, twin, 3.0});
        if (!c.sameXml.empty()) {
            const std::string same = "Baseline_SameXml" + c.name;
            benchmark::RegisterBenchmark(same.c_str(), ReadSameXml, &c)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
                benchmark::kMillisecond);
            ratios.push_back({name, same, 3.0});
        }
        if (!c.dense.empty()) {
            const std::string dense = "Baseline_Dense" + c.name;
            benchmark::RegisterBenchmark(dense.c_str(), ReadDense, &c)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
                benchmark::kMillisecond);
            ratios.push_back({name, dense, 3.0});
        }
    }
    auto repeat = [](benchmark::internal::Benchmark *b) {
        b->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
    };
    repeat(benchmark::RegisterBenchmark("Baseline_PythonCsv", Baseline_PythonCsv)->UseManualTime());
    repeat(benchmark::RegisterBenchmark("ReadCsv", ReadCsv));
    repeat(benchmark::RegisterBenchmark("Baseline_TokenizeOds", Baseline_TokenizeOds));
    repeat(benchmark::RegisterBenchmark("ReadOds", ReadOds));
    repeat(benchmark::RegisterBenchmark("Baseline_SplitVcfLines", Baseline_SplitVcfLines));
    repeat(benchmark::RegisterBenchmark("ReadVcf", ReadVcf));
    ratios.push_back({"ReadCsv", "Baseline_PythonCsv", 1.0 / 3});
    ratios.push_back({"ReadOds", "Baseline_TokenizeOds", 3.0});
    ratios.push_back({"ReadVcf", "Baseline_SplitVcfLines", 5.0});
    return BenchSupport::runBenchmarksWithRatios(argc, argv, ratios);
}
