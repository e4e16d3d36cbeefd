// Today's formats through the built module: every new writer chosen by the
// target's extension, a full Russian table there and back through the
// readers, and the same files read by independent readers.
#include "ModuleTestSupport.h"

#include "Open.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The full table, with the texts that the new formats must not bend:
// spaces the XML would collapse, vCard's and CSV's special characters.
TestGrid trickyTable()
{
    TestGrid g = fullTable();
    const char *texts[] = {"  два пробела в начале", "в конце два  ", "внутри   три пробела", "a;b,c\\d \"e\"",
                           "Ёж, ёлка; «ель»", "=1+2", "0012", "   "};
    // The eight texts go to rows 10 to 17 and run through columns 1 to 4 twice, so each column
    // gets two of them. With i = 5, "=1+2" lands in cells[15][2], and with i = 7 the three spaces
    // land in cells[17][4].
    for (std::size_t i = 0; i < std::size(texts); ++i)
        g.cells[10 + i][1 + i % 4] = cp1251(texts[i]);
    // A surname, given name and patronymic for the vCard check of N. Records count from 0 and
    // leave out cells[0], so this row is record 29 there; moving it means changing that index as
    // well.
    g.cells[30][1] = cp1251("Салтыков-Щедрин Михаил Евграфович");
    return g;
}

// gtest builds a new fixture object for each test, so each one gets its own module handle and its
// own empty temporary folder. The helpers call the exports with plain pointers and lengths, as a
// caller outside C++ would.
class FormatsModule : public ::testing::Test
{
protected:
    Docbridge module;
    QTemporaryDir dir;

    // Exports through the converter the program calls for that kind; the
    // name decides the format.
    bool exportAs(const char *exportName, const QString &path, TestGrid &grid, std::string &error,
                  std::array<uint8_t, 4> cols = {1, 1, 1, 1})
    {
        const std::string file = name(path);
        // One helper serves exports with different signatures. The sheet name reaches only the
        // Excel export and the separator only the text one; the others never see these values.
        const std::string sheet = cp1251("Контакты"), sep = "#";
        VarnelGrid g = grid.grid();
        VarnelText text{nullptr, 0};
        const std::string k = exportName;
        uint8_t ok = 0;
        // The export's name picks the function type for the call, so a name in the wrong branch
        // would be called with the wrong arguments. ExportVCardTable has no branch of its own: it
        // takes the last one, because it shares the Word export's signature.
        if (k == "ExportExcelTable")
            ok = module.fn<ExportExcelTableFn>(exportName)(file.data(), int32_t(file.size()), sheet.data(),
                                                           int32_t(sheet.size()), cols[0], cols[1], cols[2], cols[3],
                                                           &g, &text);
        else if (k == "ExportTextTable")
            ok = module.fn<ExportTextTableFn>(exportName)(file.data(), int32_t(file.size()), 3, sep.data(),
                                                          int32_t(sep.size()), cols[0], cols[1], cols[2], cols[3], &g,
                                                          &text);
        else
            ok = module.fn<ExportWordTableFn>(exportName)(file.data(), int32_t(file.size()), cols[0], cols[1], cols[2],
                                                          cols[3], &g, &text);
        // The module's text is taken only after a failure. On success the caller's string is
        // emptied, so a message from an earlier call cannot be mistaken for a new one.
        error = ok ? std::string() : module.take(text);
        return ok != 0;
    }

    bool importFrom(const char *exportName, const QString &path, TestGrid &grid, std::string &error,
                    VarnelImportReport *report = nullptr, int32_t number = 1)
    {
        const std::string file = name(path);
        VarnelGrid g = grid.grid();
        VarnelText text{nullptr, 0};
        // Stands in when the caller wants no report, so this helper always hands the module a real
        // one. The sheet or table number is passed by address too, but as a local copy, so a
        // change made by the module does not reach the caller.
        VarnelImportReport local{};
        const uint8_t ok = module.fn<ImportTableFn>(exportName)(file.data(), int32_t(file.size()), &number, 5000, 4,
                                                                &g, report ? report : &local, &text);
        error = ok ? std::string() : module.take(text);
        return ok != 0;
    }
};

// One journey of the table: the extension of file picks the writer within exporter, and importer
// must be able to read the result. CSV leaves through the text export but comes back through the
// spreadsheet import.
struct Trip {
    const char *exporter, *file, *importer;
};
const Trip kTrips[] = {
    {"ExportExcelTable", "round.xlsx", "ImportExcelTable"}, {"ExportExcelTable", "round.ods", "ImportExcelTable"},
    {"ExportWordTable", "round.docx", "ImportWordTable"},   {"ExportWordTable", "round.odt", "ImportWordTable"},
    {"ExportTextTable", "round.csv", "ImportExcelTable"},  {"ExportVCardTable", "round.vcf", "ImportVCardTable"},
};

TEST_F(FormatsModule, AFullRussianTableRoundTripsThroughEveryNewWriter)
{
    ASSERT_TRUE(module.module.isOpen()) << ModuleHandle::lastError().toStdString();
    TestGrid table = trickyTable();
    // A cell of spaces only is an empty field, as in every import.
    std::vector<std::vector<std::string>> expected = table.records();
    // Only cells without a single other character are emptied. The three spaces of row 17 become
    // "", while "в конце два  " must come back with both its trailing spaces.
    for (auto &record : expected)
        for (auto &cell : record)
            if (cell.find_first_not_of(' ') == std::string::npos)
                cell.clear();
    for (const Trip &trip : kTrips) {
        const QString path = dir.filePath(QString::fromUtf8(trip.file));
        std::string error;
        ASSERT_TRUE(exportAs(trip.exporter, path, table, error)) << trip.file << ": " << error;
        // A new grid for each format, so rows left by the previous import cannot hide a reader
        // that brought back nothing.
        TestGrid back;
        VarnelImportReport report{};
        ASSERT_TRUE(importFrom(trip.importer, path, back, error, &report)) << trip.file << ": " << error;
        EXPECT_EQ(firstDifference(back.records(), expected), "") << trip.file;
        // One sum checks four counters: a lossless trip skips no row and cuts, replaces or strips
        // nothing in a cell. A text that happened to compare equal would still fail here if the
        // import had counted a change.
        EXPECT_EQ(report.rowsSkipped + report.cellsCut + report.cellsReplaced + report.cellsControls, 0) << trip.file;
    }
}

TEST_F(FormatsModule, IndependentReadersReadWhatIsWritten)
{
    TestGrid table = trickyTable();
    // The script's own path comes first, then one argument per file in the form format=path. For
    // "round.xlsx", section() returns what follows the first dot, which gives "xlsx=" and the full
    // path.
    QStringList args{QStringLiteral(VARNEL_SOURCE_DIR "/tests/docbridge/oracles.py")};
    for (const Trip &trip : kTrips) {
        const QString path = dir.filePath(QString::fromUtf8(trip.file));
        std::string error;
        ASSERT_TRUE(exportAs(trip.exporter, path, table, error)) << error;
        args << QString::fromUtf8(trip.file).section(u'.', 1) + u'=' + path;
    }
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), args);
    // The limit is five minutes in place of Qt's default of 30 seconds. The call also returns
    // false when the interpreter cannot be started, so the test stops here before it looks at any
    // output.
    ASSERT_TRUE(python.waitForFinished(300000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The script answers with one JSON object keyed by the same paths it was given. A path it left
    // out yields an empty array below, which fails the row count or the check for an empty result.
    const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();

    const auto records = table.records();
    const std::vector<std::string> titles = {"Ф.И.О.", "Адрес", "Телефон", "Примечание"};
    for (const Trip &trip : kTrips) {
        const QString path = dir.filePath(QString::fromUtf8(trip.file));
        const QJsonArray rows = read.value(path).toArray();
        std::vector<std::vector<std::string>> got;
        for (const auto &row : rows) {
            got.emplace_back();
            for (const auto &cell : row.toArray())
                got.back().push_back(cell.toString().toStdString());
        }
        // Cards have no title row and no columns, so they are compared field by field and the loop
        // moves on before the table checks.
        if (QString::fromUtf8(trip.file).endsWith(u".vcf")) {
            // FN, LABEL, ADR's street, TEL, NOTE, and N's family, given and
            // additional names split from FN.
            ASSERT_EQ(got.size(), records.size());
            for (std::size_t r = 0; r < records.size(); ++r) {
                const auto &rec = records[r];
                const auto &g = got[r];
                ASSERT_EQ(g.size(), 8u);
                EXPECT_EQ(g[0], utf8(rec[0])) << r;
                const std::string addr = utf8(rec[1]);
                // A field of spaces only is expected as an empty string, the same rule the round
                // trip applies. Any other address must keep its own spaces.
                EXPECT_EQ(g[1], addr.find_first_not_of(' ') == std::string::npos ? "" : addr) << r;
                EXPECT_EQ(g[2], g[1]) << r;
                EXPECT_EQ(g[3], utf8(rec[2]).find_first_not_of(' ') == std::string::npos ? "" : utf8(rec[2])) << r;
                // N: split where the name has that form, else all of it the family name.
                if (r == 29)
                    EXPECT_EQ(std::vector<std::string>(g.begin() + 5, g.end()),
                              (std::vector<std::string>{"Салтыков-Щедрин", "Михаил", "Евграфович"}));
                // "Петрова Иван 1" ends in a number, not a patronymic, so it is not split: the
                // whole text is the family name and the other two parts stay empty.
                if (r == 0)
                    EXPECT_EQ(std::vector<std::string>(g.begin() + 5, g.end()),
                              (std::vector<std::string>{"Петрова Иван 1", "", ""}));
            }
            continue;
        }
        ASSERT_FALSE(got.empty()) << trip.file;
        // Pads a row that a reader ended early, so that missing trailing cells compare as empty
        // strings. It needs the check above, since got[0] does not exist in an empty result.
        got[0].resize(4);
        EXPECT_EQ(got[0], titles) << trip.file;
        // Drops the titles, so that got[0] lines up with records[0] in the comparison.
        got.erase(got.begin());
        for (auto &row : got)
            row.resize(4);
        // These are the records as written, turned into UTF-8. Unlike in the round trip, cells of
        // spaces only are not emptied here.
        std::vector<std::vector<std::string>> want;
        for (const auto &rec : records) {
            want.emplace_back();
            for (const auto &cell : rec)
                want.back().push_back(utf8(cell));
        }
        EXPECT_EQ(firstDifference(got, want, false), "") << trip.file;
    }
}

TEST_F(FormatsModule, TheTargetsExtensionChoosesTheFormatInAnyCase)
{
    TestGrid table = fullTable();
    table.resize(5);
    struct Case {
        const char *exporter, *file;
        docbridge::FileKind kind;
        const char *starts;
    };
    // The a.xlsx.txt case shows that only the last extension counts, and that one the Excel export
    // does not know gives the old binary format. Names must stay distinct, because the folder
    // check at the end counts one file per case.
    const Case cases[] = {
        {"ExportExcelTable", "a.XLSX", docbridge::FileKind::Xlsx, nullptr},
        {"ExportExcelTable", "a.Ods", docbridge::FileKind::Ods, nullptr},
        {"ExportExcelTable", "a.xls", docbridge::FileKind::Ole2, nullptr},
        {"ExportExcelTable", "a.xlsx.txt", docbridge::FileKind::Ole2, nullptr},
        {"ExportWordTable", "a.DOCX", docbridge::FileKind::Docx, nullptr},
        {"ExportWordTable", "a.odt", docbridge::FileKind::Odt, nullptr},
        {"ExportWordTable", "a.doc", docbridge::FileKind::Rtf, nullptr},
        {"ExportTextTable", "a.CSV", docbridge::FileKind::Text, "\xEF\xBB\xBF"},
        {"ExportTextTable", "a.txt", docbridge::FileKind::Text, nullptr},
        {"ExportVCardTable", "a.vcf", docbridge::FileKind::VCard, "BEGIN:VCARD\r\nVERSION:3.0\r\n"},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.file));
        std::string error;
        ASSERT_TRUE(exportAs(c.exporter, path, table, error)) << c.file << ": " << error;
        const std::string bytes = readAll(path);
        // The kind is judged from the written bytes, not from the name, so a writer that ignored
        // the extension would be caught.
        EXPECT_EQ(docbridge::sniff(docbridge::Bytes(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size())),
                  c.kind)
            << c.file;
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // file begins with this text.
        if (c.starts)
            EXPECT_EQ(bytes.rfind(c.starts, 0), 0u) << c.file;
    }
    // The text export's separator choice does not reach CSV; it does reach text.
    EXPECT_EQ(readAll(dir.filePath("a.txt")).rfind(cp1251("Ф.И.О.#Адрес#"), 0), 0u);
    EXPECT_EQ(readAll(dir.filePath("a.CSV")).rfind("\xEF\xBB\xBF" + std::string("Ф.И.О.;Адрес;"), 0), 0u);
    // Nothing but the targets is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), qsizetype(std::size(cases)));
}

TEST_F(FormatsModule, VCardImportReplacesTheTableAndReportsWhatChanged)
{
    TestGrid grid(3);
    grid.cells[1][1] = "old";
    std::string error;
    VarnelImportReport report{};
    // The table number 7 is passed on purpose: a card file is imported whole whatever number is
    // asked for.
    ASSERT_TRUE(importFrom("ImportVCardTable", QStringLiteral(VARNEL_FIXTURE_DIR "/office/mail-3.0.vcf"), grid, error,
                           &report, 7))
        << error;
    // Only the file's two cards remain, so the old row is gone and not merged with them.
    ASSERT_EQ(grid.records().size(), 2u);
    EXPECT_EQ(utf8(grid.records()[0][0]), "Сидорова Ёлка Петровна");
    EXPECT_EQ(report.cellsCut, 1) << "the long note";
    // A file that is no vCard leaves the table alone.
    EXPECT_FALSE(importFrom("ImportVCardTable", QStringLiteral(VARNEL_FIXTURE_DIR "/office/book.xlsx"), grid, error));
    EXPECT_NE(error.find("xlsx"), std::string::npos) << error;
    EXPECT_EQ(grid.records().size(), 2u);
}

} // namespace

namespace {

// A plain TEST and not TEST_F: the fixture's own module member would live until the test ended and
// keep the library loaded during the check.
TEST(FormatsModuleLoading, TheModuleStillUnloadsAfterTheNewFormats)
{
    // libzip, libxlsxwriter and libxml2 (kept with libgsf) must not keep
    // the module in memory, nor crash it when it comes back.
    QTemporaryDir dir;
    for (int round = 0; round < 3; ++round) {
        {
            // Lives in an inner block, so it is destroyed, and the library released, before
            // isLoaded() is asked. Everything that calls into the module has to stay inside that
            // block.
            Docbridge module;
            ASSERT_TRUE(module.module.isOpen()) << ModuleHandle::lastError().toStdString();
            for (const char *file : {"book.xlsx", "html-renamed.doc", "mail-3.0.vcf"}) {
                const std::string path = std::string(VARNEL_FIXTURE_DIR "/office/") + file;
                const char *exportName = std::string(file).find(".vcf") != std::string::npos ? "ImportVCardTable"
                                       : std::string(file).find(".doc") != std::string::npos ? "ImportWordTable"
                                                                                             : "ImportExcelTable";
                TestGrid grid;
                int32_t number = 1;
                VarnelGrid g = grid.grid();
                VarnelText error{nullptr, 0};
                // This call passes no report, which the import must accept. The three files take
                // it through the spreadsheet, document and card readers before the library is
                // unloaded.
                ASSERT_TRUE(module.fn<ImportTableFn>(exportName)(path.data(), int32_t(path.size()), &number, 5000, 4,
                                                                 &g, nullptr, &error))
                    << file << ": " << module.take(error);
            }
            TestGrid table = fullTable();
            const std::string target = name(dir.filePath("round.xlsx")), sheet = "x";
            VarnelGrid g = table.grid();
            VarnelText error{nullptr, 0};
            ASSERT_TRUE(module.fn<ExportExcelTableFn>("ExportExcelTable")(target.data(), int32_t(target.size()),
                                                                         sheet.data(), 1, 1, 1, 1, 1, &g, &error));
        }
        EXPECT_FALSE(ModuleHandle::isLoaded(kModulePath)) << "round " << round;
    }
}

} // namespace
