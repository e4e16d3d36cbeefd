// The converters through the built module, as the program calls them: a
// grid behind C callbacks, file names as the file system's bytes, failure
// as a result and a message text the module frees.
#include "ModuleTestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>

using namespace officetest;

namespace {

// Each test gets its own loaded module and temporary folder. exportAs and importFrom turn the
// module's C calls, with pointer and length pairs, a uint8_t result and a VarnelText on failure,
// into a bool and a std::string. A test usually writes a file into the folder with exportAs, then
// reads it back through importFrom or as raw bytes.
class ConvertersModule : public ::testing::Test
{
protected:
    Docbridge module;
    QTemporaryDir dir;

    // The kind picks the export, and anything but xls, doc or txt goes to HTML. cols holds one
    // flag per column: cols[0] stands for grid column 1, cols[3] for column 4.
    bool exportAs(const char *kind, const QString &path, TestGrid &grid, std::string &error,
                  std::array<uint8_t, 4> cols = {1, 1, 1, 1})
    {
        // The calls below receive pointers into these strings, so they are named locals that live
        // until the call has returned.
        const std::string file = name(path);
        const std::string sheet = cp1251("Контакты");
        const std::string sep = "#";
        VarnelGrid g = grid.grid();
        VarnelText text{nullptr, 0};
        uint8_t ok = 0;
        const std::string k = kind;
        if (k == "xls")
            ok = module.fn<ExportExcelTableFn>("ExportExcelTable")(file.data(), int32_t(file.size()), sheet.data(),
                                                                   int32_t(sheet.size()), cols[0], cols[1], cols[2],
                                                                   cols[3], &g, &text);
        else if (k == "doc")
            ok = module.fn<ExportWordTableFn>("ExportWordTable")(file.data(), int32_t(file.size()), cols[0], cols[1],
                                                                 cols[2], cols[3], &g, &text);
        else if (k == "txt")
            ok = module.fn<ExportTextTableFn>("ExportTextTable")(file.data(), int32_t(file.size()), 2, sep.data(),
                                                                 int32_t(sep.size()), cols[0], cols[1], cols[2],
                                                                 cols[3], &g, &text);
        else
            ok = module.fn<ExportHTMLTableFn>("ExportHTMLTable")(file.data(), int32_t(file.size()), cols[0], cols[1],
                                                                 cols[2], cols[3], &g, &text);
        // The message is taken on failure alone; on success the error is cleared, so a text from
        // an earlier call cannot linger.
        error = ok ? std::string() : module.take(text);
        // Holds on both paths: a successful export sets no text, and a failed one has had its text
        // taken, so nothing remains to be freed.
        EXPECT_EQ(text.data, nullptr);
        return ok != 0;
    }

    // number counts from 1. It is passed through a pointer, so a copy goes to the module and is
    // compared afterwards. The counts go to the caller's report if there is one, otherwise to a
    // local one that is dropped.
    bool importFrom(const char *exportName, const QString &path, int number, TestGrid &grid, std::string &error,
                    VarnelImportReport *report = nullptr)
    {
        const std::string file = name(path);
        int32_t n = number;
        VarnelGrid g = grid.grid();
        VarnelText text{nullptr, 0};
        VarnelImportReport local{};
        const uint8_t ok = module.fn<ImportTableFn>(exportName)(file.data(), int32_t(file.size()), &n, 5000, 4, &g,
                                                                report ? report : &local, &text);
        // Checked on success and on failure alike: the import must leave the requested number as
        // it was.
        EXPECT_EQ(n, number);
        error = ok ? std::string() : module.take(text);
        return ok != 0;
    }
};

TEST_F(ConvertersModule, AFullRussianTableRoundTripsThroughEveryWriter)
{
    ASSERT_TRUE(module.module.isOpen()) << ModuleHandle::lastError().toStdString();
    TestGrid table = fullTable();
    std::string error;
    // The two formats with an importer are read back through the module; text and HTML are
    // compared by their contents further down.
    for (const auto &[kind, importer] : {std::pair{"xls", "ImportExcelTable"}, std::pair{"doc", "ImportWordTable"}}) {
        const QString path = dir.filePath(QStringLiteral("round.") + kind);
        ASSERT_TRUE(exportAs(kind, path, table, error)) << error;
        TestGrid back;
        VarnelImportReport report{};
        ASSERT_TRUE(importFrom(importer, path, 1, back, error, &report)) << kind << ": " << error;
        // An empty result means no difference; otherwise the failure shows the first mismatch
        // instead of two whole tables.
        EXPECT_EQ(firstDifference(back.records(), table.records()), "") << kind;
        EXPECT_EQ(report.recordsImported, 4999);
        // One sum covers four counters: nothing was skipped, cut, replaced or altered on the way
        // back.
        EXPECT_EQ(report.rowsSkipped + report.cellsCut + report.cellsReplaced + report.cellsControls, 0);
        EXPECT_TRUE(back.cells.back() == std::vector<std::string>(5)) << "the blank last row stays empty";
    }

    // Text: byte for byte; the separator text is passed but tab chosen.
    const QString txt = dir.filePath("round.txt");
    ASSERT_TRUE(exportAs("txt", txt, table, error)) << error;
    // The title line is converted to Windows-1251 here, while the grid's cells are appended as
    // they are because they already hold those bytes.
    std::string expected = cp1251("Ф.И.О.\tАдрес\tТелефон\tПримечание\r\n");
    for (const auto &record : table.records())
        expected += record[0] + "\t" + record[1] + "\t" + record[2] + "\t" + record[3] + "\r\n";
    EXPECT_TRUE(readAll(txt) == expected);

    // HTML: the cells of its rows, unescaped, are the table's.
    const QString html = dir.filePath("round.html");
    ASSERT_TRUE(exportAs("html", html, table, error)) << error;
    const std::string page = readAll(html);
    std::vector<std::vector<std::string>> rows;
    // The lazy groups stop at the first closing tag, so neighbouring rows do not run together. The
    // dot does not match a line break, so a row has to lie on one line to be found. Both td and th
    // count as cells, which brings the title row in.
    const std::regex rowRe("<tr>(.*?)</tr>"), cellRe("<t[dh]>(.*?)</t[dh]>");
    for (auto r = std::sregex_iterator(page.begin(), page.end(), rowRe); r != std::sregex_iterator(); ++r) {
        // The iterator below keeps positions inside this string, so the row is copied into a named
        // local that outlives the loop; a temporary would leave them dangling.
        const std::string inner = (*r)[1];
        rows.emplace_back();
        for (auto c = std::sregex_iterator(inner.begin(), inner.end(), cellRe); c != std::sregex_iterator(); ++c) {
            std::string s = (*c)[1];
            // The ampersand comes last: "&amp;lt;" must become the text "&lt;". Replaced first, it
            // would yield "&lt;", which the next pass would turn into "<".
            for (const auto &[from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"},
                                           {"&amp;", "&"}})
                for (std::size_t at; (at = s.find(from)) != std::string::npos;)
                    s.replace(at, std::strlen(from), to);
            rows.back().push_back(s);
        }
    }
    // The title row and 4999 records. Stopping here on a mismatch also keeps the erase below from
    // running on an empty list.
    ASSERT_EQ(rows.size(), 5000u);
    rows.erase(rows.begin());
    EXPECT_EQ(firstDifference(rows, table.records()), "");
}

TEST_F(ConvertersModule, OnlyTheChosenColumnsAreWrittenAndNoneIsAnError)
{
    TestGrid table = fullTable();
    // Four rows are the title, two records and the blank last row, which is why two record lines
    // are expected below.
    table.resize(4);
    std::string error;
    const QString txt = dir.filePath("two.txt");
    ASSERT_TRUE(exportAs("txt", txt, table, error, {0, 1, 0, 1})) << error;
    // Flags {0, 1, 0, 1} choose grid columns 2 and 4, in the title line as well as in the records.
    // A tab stands between the two, with none before or after.
    EXPECT_EQ(readAll(txt), cp1251("Адрес\tПримечание\r\n") + table.cells[1][2] + "\t" + table.cells[1][4] + "\r\n"
                                + table.cells[2][2] + "\t" + table.cells[2][4] + "\r\n");
    EXPECT_FALSE(exportAs("txt", txt, table, error, {0, 0, 0, 0}));
    EXPECT_EQ(error, "Не выбрано ни одной колонки для экспорта");
}

TEST_F(ConvertersModule, AFailedImportSaysWhyAndLeavesTheGridAlone)
{
    // The marked cell lets the end of the test show whether any of the three failed imports wrote
    // into the grid.
    TestGrid grid(2);
    grid.cells[1][1] = "unchanged";
    std::string error;
    EXPECT_FALSE(importFrom("ImportExcelTable", dir.filePath("нет такого.xls"), 1, grid, error));
    // The message must give the reason and also the file's name, Cyrillic intact.
    EXPECT_NE(error.find("не найден"), std::string::npos) << error;
    EXPECT_NE(error.find("нет такого.xls"), std::string::npos) << error;
    EXPECT_FALSE(importFrom("ImportWordTable", QStringLiteral(VARNEL_FIXTURE_DIR "/office/encrypted.doc"), 1, grid,
                            error));
    EXPECT_EQ(error, "Файл защищён паролем");
    EXPECT_FALSE(importFrom("ImportExcelTable", QStringLiteral(VARNEL_FIXTURE_DIR "/office/book.xls"), 9, grid, error));
    // Sheet 9 is past the four the book has; the message names both numbers.
    EXPECT_EQ(error, "Листов в книге: 4. Листа с номером 9 нет");
    // Neither the size nor the marked cell may change: an import has to settle that it can succeed
    // before it touches the grid.
    EXPECT_EQ(grid.cells.size(), 2u);
    EXPECT_EQ(grid.cells[1][1], "unchanged");
}

TEST_F(ConvertersModule, FileNamesAreTheFileSystemsOwnBytes)
{
    TestGrid table = fullTable();
    table.resize(3);
    std::string error;
    // No single-byte code page holds Cyrillic, Japanese and the symbol together, so passing the
    // name through Windows-1251 would lose characters and the file would not be found under this
    // name.
    const QString path = dir.filePath(QStringLiteral("Отчёт 東京 ☎.xls"));
    ASSERT_TRUE(exportAs("xls", path, table, error)) << error;
    EXPECT_TRUE(QFile::exists(path));
    TestGrid back;
    ASSERT_TRUE(importFrom("ImportExcelTable", path, 1, back, error)) << error;
    EXPECT_EQ(firstDifference(back.records(), table.records()), "");
}

TEST_F(ConvertersModule, AnExportNeverLeavesAHalfWrittenFile)
{
    TestGrid table = fullTable();
    table.resize(5);
    std::string error;
    const QString target = dir.filePath("keep.doc");
    {
        // The inner block ends the QFile's life, which flushes and closes it before the module
        // works on the same path.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    // A refused export leaves the old file as it was.
    EXPECT_FALSE(exportAs("doc", target, table, error, {0, 0, 0, 0}));
    EXPECT_EQ(readAll(target), "old contents");
    // A folder that does not exist: an error, and nothing written.
    EXPECT_FALSE(exportAs("doc", dir.filePath("missing/x.doc"), table, error));
    EXPECT_NE(error.find("x.doc"), std::string::npos) << error;
    // A complete export replaces the file whole, with nothing left beside it.
    ASSERT_TRUE(exportAs("doc", target, table, error)) << error;
    // rfind with position 0 tests the start of the text alone, so 0 means the file begins with the
    // RTF signature; the doc export writes RTF.
    EXPECT_EQ(readAll(target).rfind("{\\rtf1", 0), 0u);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also
    // show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.doc")});
}

// A plain TEST, because the fixture above holds a Docbridge of its own for the whole test and the
// module would then still be loaded at the check after each round.
TEST(ConvertersModuleLoading, LoadUseUnloadThreeTimes)
{
    // libgsf stays once loaded; the module itself goes every time.
    for (int round = 0; round < 3; ++round) {
        {
            // The inner block destroys the module and the grid before isLoaded is asked; moving
            // the check inside would find the module still in use.
            Docbridge module;
            ASSERT_TRUE(module.module.isOpen()) << ModuleHandle::lastError().toStdString();
            TestGrid grid;
            const std::string file = VARNEL_FIXTURE_DIR "/office/tables.doc";
            int32_t number = 1;
            VarnelGrid g = grid.grid();
            VarnelText error{nullptr, 0};
            // No report is passed here: the import accepts a null pointer for it.
            ASSERT_TRUE(module.fn<ImportWordTableFn>("ImportWordTable")(file.data(), int32_t(file.size()), &number,
                                                                        5000, 4, &g, nullptr, &error))
                << module.take(error);
            EXPECT_EQ(grid.cells.size(), 6u) << "4 records below the title row, then the blank last row";
            // Cells hold the module's 8-bit text, so it is converted before it is compared with a
            // UTF-8 literal.
            EXPECT_EQ(utf8(grid.cells[1][1]), "Иванов Иван");
        }
        EXPECT_FALSE(ModuleHandle::isLoaded(kModulePath)) << "round " << round;
    }
}

} // namespace
