// Files that claim far more than they hold, through the built module as the
// program calls it: each is refused with a reason or read within what the
// import and the preview keep, and a full table of the longest fields still
// comes back whole through every format.
#include "ModuleTestSupport.h"

#include "support/HostileFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

struct PreviewSeen {
    int tables = 0;
    std::int64_t rowsCounted = 0; // over all tables
    int cells = 0;
    std::size_t longest = 0;
    std::set<std::pair<int, int>> rowsShown; // (table, row)
    int maxColumnSeen = -1;
    int firstColumn = 0;
};

class HostileFiles : public ::testing::Test
{
protected:
    Docbridge module;
    QTemporaryDir dir;

    QString write(const std::string &name, const std::string &bytes)
    {
        const QString path = dir.filePath(QString::fromStdString(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
        return path;
    }

    bool importFrom(const char *importer, const QString &path, TestGrid &grid, VarnelImportReport &report,
                    std::string &error)
    {
        const std::string file = name(path);
        int32_t number = 1;
        VarnelGrid g = grid.grid();
        VarnelText text{nullptr, 0};
        const uint8_t ok =
            module.fn<ImportTableFn>(importer)(file.data(), int32_t(file.size()), &number, 5000, 4, &g, &report, &text);
        error = ok ? std::string() : module.take(text);
        return ok != 0;
    }

    bool preview(int kind, const QString &path, PreviewSeen &seen, std::string &error)
    {
        const std::string file = name(path);
        VarnelPreviewSink sink{&seen,
                               [](void *h, int32_t, const char *, int32_t, int32_t, int32_t rows, int32_t first,
                                  int32_t) {
                                   auto *s = static_cast<PreviewSeen *>(h);
                                   ++s->tables;
                                   s->rowsCounted += rows;
                                   s->firstColumn = first;
                               },
                               [](void *h, int32_t row, int32_t col, const char *, int32_t length) {
                                   auto *s = static_cast<PreviewSeen *>(h);
                                   ++s->cells;
                                   s->longest = std::max(s->longest, std::size_t(length));
                                   s->rowsShown.insert({s->tables, row});
                                   s->maxColumnSeen = std::max(s->maxColumnSeen, col - s->firstColumn);
                               }};
        VarnelText text{nullptr, 0};
        const uint8_t ok =
            module.fn<PreviewTablesFn>("PreviewTables")(file.data(), int32_t(file.size()), kind, 200, 30, &sink, &text);
        error = ok ? std::string() : module.take(text);
        return ok != 0;
    }
};

// A sound file with one 32-bit number replaced, found by the bytes before it.
std::string patched(const char *fixtureName, const std::function<void(std::string &)> &change)
{
    const std::vector<std::uint8_t> bytes = fixture(fixtureName);
    std::string file(bytes.begin(), bytes.end());
    change(file);
    return file;
}

// The FIB of a Word document: rgFcLcb's pair `index` set to (fc, lcb).
void setFcLcb(std::string &doc, std::size_t index, std::uint32_t fc, std::uint32_t lcb)
{
    const std::size_t fib = hostile::streamAt(doc, "\xEC\xA5");
    ASSERT_NE(fib, std::string::npos);
    auto le16 = [&](std::size_t at) { return std::size_t(std::uint8_t(doc[at])) | std::size_t(std::uint8_t(doc[at + 1])) << 8; };
    std::size_t pos = fib + 32;
    pos += 2 + 2 * le16(pos);
    pos += 2 + 4 * le16(pos);
    const std::size_t rgFcLcb = pos + 2;
    hostile::patch32(doc, rgFcLcb + 8 * index, fc);
    hostile::patch32(doc, rgFcLcb + 8 * index + 4, lcb);
}

struct Case {
    const char *what;
    const char *fileName;
    std::function<std::string()> make;
    const char *importer;
    int previewKind;
    // Refused: a part of the message; read: the records and the rows left out.
    const char *refusal;
    int records;
    int rowsSkipped;
    int cellsCut;
};

TEST_F(HostileFiles, EachIsRefusedWithAReasonOrReadWithinWhatIsKept)
{
    ASSERT_TRUE(module.module.isOpen()) << ModuleHandle::lastError().toStdString();
    const char *tooLarge = "слишком велико";
    const char *damaged = "повреждён";
    const Case cases[] = {
        {"a 32,767-character cell repeated 16,384 columns by 16 rows", "long-cell.ods",
         [] { return hostile::odsRepeatedLongCell(); }, "ImportExcelTable", VARNEL_PREVIEW_SPREADSHEET, nullptr, 16, 0,
         64},
        {"the same cell over a million repeated rows", "million-rows.ods",
         [] { return hostile::odsRepeatedLongCell(300, 16384, 1000000); }, "ImportExcelTable",
         VARNEL_PREVIEW_SPREADSHEET, nullptr, 4999, 1000000 - 4999, 4999 * 4},
        {"40,000 cells showing one 32,767-character shared string", "shared.xlsx",
         [] { return hostile::xlsxSharedStringAmplified(40000, 4, 32767, true); }, "ImportExcelTable",
         VARNEL_PREVIEW_SPREADSHEET, nullptr, 4999, 10000 - 4999, 4999 * 4},
        {"the same unnumbered and of one letter, a thousandfold in the package", "shared-plain.xlsx",
         [] { return hostile::xlsxSharedStringAmplified(); }, "ImportExcelTable", VARNEL_PREVIEW_SPREADSHEET,
         tooLarge, 0, 0, 0},
        {"a sheet of unnumbered cells that compresses a thousandfold", "plain-sheet.xlsx",
         [] { return hostile::xlsxSharedStringAmplified(40000, 4, 50); }, "ImportExcelTable",
         VARNEL_PREVIEW_SPREADSHEET, tooLarge, 0, 0, 0},
        {"a cell of 16 MB of spaces made with text:s", "spaces.odt", [] { return hostile::odtSpaceRun(); },
         "ImportWordTable", VARNEL_PREVIEW_DOCUMENT, nullptr, 1, 0, 1},
        {"a 1 MB package whose part inflates to 1 GB", "bomb.ods", [] { return hostile::odsZipBomb(); },
         "ImportExcelTable", VARNEL_PREVIEW_SPREADSHEET, tooLarge, 0, 0, 0},
        {"the same package declaring its part no larger than its compressed bytes", "lying-bomb.ods",
         [] { return hostile::odsZipBomb(1024, false); }, "ImportExcelTable", VARNEL_PREVIEW_SPREADSHEET, tooLarge,
         0, 0, 0},
        {"a Word piece table far past the table stream", "clx.doc",
         [] { return patched("tables.doc", [](std::string &d) { setFcLcb(d, 33, 0xFFFFFF00u, 0xFFFFu); }); },
         "ImportWordTable", VARNEL_PREVIEW_DOCUMENT, damaged, 0, 0, 0},
        {"a Word piece table of 4 GB", "clx-length.doc",
         [] { return patched("tables.doc", [](std::string &d) { setFcLcb(d, 33, 0, 0xFFFFFFFFu); }); },
         "ImportWordTable", VARNEL_PREVIEW_DOCUMENT, damaged, 0, 0, 0},
        {"Word paragraph properties past every stream", "bte.doc",
         [] { return patched("tables.doc", [](std::string &d) { setFcLcb(d, 13, 0x7FFFFFF0u, 0x7FFFFFFFu); }); },
         "ImportWordTable", VARNEL_PREVIEW_DOCUMENT, "нет ни одной таблицы", 0, 0, 0},
        {"an Excel sheet placed past the end of its workbook", "boundsheet.xls",
         [] {
             return patched("book.xls", [](std::string &x) {
                 // The first BOUNDSHEET record: type 0x0085, then its length.
                 const std::size_t at = x.find(std::string("\x85\x00", 2));
                 ASSERT_NE(at, std::string::npos);
                 hostile::patch32(x, at + 4, 0xFFFFFFF0u);
             });
         },
         "ImportExcelTable", VARNEL_PREVIEW_SPREADSHEET, damaged, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write(c.fileName, c.make());
        TestGrid grid(3);
        grid.cells[1][1] = "как было";
        VarnelImportReport report{};
        std::string error;
        const bool ok = importFrom(c.importer, path, grid, report, error);
        if (c.refusal) {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            EXPECT_EQ(grid.cells.size(), 3u) << "a refused file leaves the table as it was";
            EXPECT_EQ(grid.cells[1][1], "как было");
        } else {
            ASSERT_TRUE(ok) << error;
            if (c.records >= 0) {
                EXPECT_EQ(report.recordsImported, c.records);
                EXPECT_EQ(report.rowsSkipped, c.rowsSkipped);
                EXPECT_EQ(report.cellsCut, c.cellsCut);
            }
        }
        // Never more than the table holds, nor a field longer than 100.
        EXPECT_LE(grid.cells.size(), 5001u);
        for (const auto &row : grid.cells)
            for (const auto &cell : row)
                ASSERT_LE(cell.size(), 100u);

        PreviewSeen seen;
        const bool shown = preview(c.previewKind, path, seen, error);
        // The preview refuses what the import refuses; a document without
        // tables is no error to it, only nothing to show.
        if (ok)
            EXPECT_TRUE(shown) << error;
        else
            EXPECT_TRUE(!shown || seen.tables == 0);
        EXPECT_LE(seen.rowsShown.size(), std::size_t(200) * std::size_t(std::max(seen.tables, 1)));
        EXPECT_LE(seen.maxColumnSeen, 29);
        EXPECT_LE(seen.longest, 256u);
        if (ok && c.records > 0)
            EXPECT_GE(seen.rowsCounted, c.records + c.rowsSkipped) << "the rows not shown are counted";
    }
}

TEST_F(HostileFiles, TheSharedSamplesAreReadWithinWhatIsKept)
{
    // Beside the source folder, or beside the folder of work trees.
    QString folder = QStringLiteral(VARNEL_SOURCE_DIR "/../shared/hostile");
    if (!QDir(folder).exists())
        folder = QStringLiteral(VARNEL_SOURCE_DIR "/../../shared/hostile");
    if (!QDir(folder).exists())
        GTEST_SKIP() << "no folder of hostile samples beside " VARNEL_SOURCE_DIR;
    const std::pair<const char *, const char *> files[] = {{"ods-repeated-long-cell.ods", "ImportExcelTable"},
                                                           {"xlsx-shared-string-amplified.xlsx", "ImportExcelTable"},
                                                           {"word-table-depth-overflow.doc", "ImportWordTable"}};
    for (const auto &[file, importer] : files) {
        SCOPED_TRACE(file);
        TestGrid grid(3);
        VarnelImportReport report{};
        std::string error;
        if (importFrom(importer, QDir(folder).filePath(QString::fromUtf8(file)), grid, report, error)) {
            EXPECT_LE(report.recordsImported, 4999);
            EXPECT_LE(grid.cells.size(), 5001u);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

// 4,999 records whose every field is 100 characters long.
TestGrid widestTable()
{
    const char *words[] = {"Иванов", "Ёлкина", "пр-т", "Мира,", "д.", "№5;", "«Тихий»", "Щукин", "тел."};
    TestGrid g(4999 + 2);
    for (int r = 1; r <= 4999; ++r)
        for (int f = 1; f <= 4; ++f) {
            std::string text = std::to_string(r) + "-" + std::to_string(f);
            for (int w = r + f; text.size() < 150; ++w)
                text += std::string(" ") + words[w % 9];
            std::string field = cp1251(text).substr(0, 100);
            field.back() = 'z'; // no space at either end
            g.cells[std::size_t(r)][std::size_t(f)] = field;
        }
    return g;
}

TEST_F(HostileFiles, AFullTableOfTheLongestFieldsComesBackWholeThroughEveryFormat)
{
    ASSERT_TRUE(module.module.isOpen()) << ModuleHandle::lastError().toStdString();
    TestGrid table = widestTable();
    struct Trip {
        const char *exporter, *file, *importer;
    };
    const Trip trips[] = {
        {"ExportExcelTable", "wide.xls", "ImportExcelTable"},  {"ExportExcelTable", "wide.xlsx", "ImportExcelTable"},
        {"ExportExcelTable", "wide.ods", "ImportExcelTable"},  {"ExportTextTable", "wide.csv", "ImportExcelTable"},
        {"ExportWordTable", "wide.doc", "ImportWordTable"},    {"ExportWordTable", "wide.docx", "ImportWordTable"},
        {"ExportWordTable", "wide.odt", "ImportWordTable"},    {"ExportHTMLTable", "wide.html", "ImportWordTable"},
        {"ExportVCardTable", "wide.vcf", "ImportVCardTable"},
    };
    for (const Trip &trip : trips) {
        SCOPED_TRACE(trip.file);
        const QString path = dir.filePath(QString::fromUtf8(trip.file));
        const std::string file = name(path);
        VarnelGrid g = table.grid();
        VarnelText text{nullptr, 0};
        const std::string k = trip.exporter;
        const std::string sheet = cp1251("Контакты"), sep = "#";
        uint8_t ok = 0;
        if (k == "ExportExcelTable")
            ok = module.fn<ExportExcelTableFn>(trip.exporter)(file.data(), int32_t(file.size()), sheet.data(),
                                                              int32_t(sheet.size()), 1, 1, 1, 1, &g, &text);
        else if (k == "ExportTextTable")
            ok = module.fn<ExportTextTableFn>(trip.exporter)(file.data(), int32_t(file.size()), 3, sep.data(),
                                                             int32_t(sep.size()), 1, 1, 1, 1, &g, &text);
        else
            ok = module.fn<ExportWordTableFn>(trip.exporter)(file.data(), int32_t(file.size()), 1, 1, 1, 1, &g, &text);
        ASSERT_TRUE(ok) << module.take(text);
        TestGrid back;
        VarnelImportReport report{};
        std::string error;
        ASSERT_TRUE(importFrom(trip.importer, path, back, report, error)) << error;
        EXPECT_EQ(firstDifference(back.records(), table.records()), "");
        EXPECT_EQ(report.recordsImported, 4999);
        EXPECT_EQ(report.rowsSkipped + report.cellsCut + report.cellsReplaced + report.cellsControls, 0);
    }
}

} // namespace
