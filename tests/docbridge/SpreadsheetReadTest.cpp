// Reading .xls workbooks made by a real office suite (and the few the
// fixture script builds by hand): cells as a person sees them, sheets in
// the workbook's order, refusals that say what the file really is.
#include "Open.h"
#include "XlsReader.h"

#include "OfficeTestSupport.h"

#include <gtest/gtest.h>

using namespace officetest;

namespace {

// A fatal assertion cannot be used in a function that returns a value, so this one only records
// the failure with its message. Callers must still check the pointer before using it.
std::unique_ptr<docbridge::TableSource> openBook(const std::vector<std::uint8_t> &bytes)
{
    std::string error;
    auto source = docbridge::openSpreadsheet(bytes, error);
    EXPECT_TRUE(source) << error;
    return source;
}

// The whole map is compared, so a cell too many fails as surely as a wrong one. Sheets are
// numbered from 1, cells from zero.
TEST(SpreadsheetRead, NumbersDatesAndFormulasShowTheirShownText)
{
    const auto bytes = fixture("book.xls");
    auto book = openBook(bytes);
    ASSERT_TRUE(book);
    ASSERT_EQ(book->count(), 4);
    EXPECT_EQ(utf16ToUtf8(book->info(2).name), "Числа");
    // The expected texts are the Russian ones: decimal commas, spaces between thousands, and
    // formula results shown as "ЛОЖЬ" and "#ДЕЛ/0!".
    const CellMap expected = {
        {{0, 0}, "42"},         {{0, 1}, "3,14159265358979"}, {{0, 2}, "100000000000000000000"},
        {{0, 3}, "-12,5"},      {{1, 0}, "29.02.2024"},       {{1, 1}, "31.12.1999"},
        {{1, 2}, "25,6%"},      {{1, 3}, "2,50"},             {{2, 0}, "84"},
        {{2, 1}, "Иванов"},     {{2, 2}, "ЛОЖЬ"},             {{2, 3}, "#ДЕЛ/0!"},
        {{3, 0}, "1 234 567"},  {{3, 1}, "123-45-67"},        {{3, 2}, "0,1"},
        {{3, 3}, "1,23E+05"},
    };
    EXPECT_EQ(cellsOf(*book, 2), expected);
}

TEST(SpreadsheetRead, TextsKeepCyrillicLeadingZerosAndLongStrings)
{
    const auto bytes = fixture("book.xls");
    auto book = openBook(bytes);
    ASSERT_TRUE(book);
    const CellMap cells = cellsOf(*book, 1);
    EXPECT_EQ(cells.at({0, 1}), "ФИО");
    EXPECT_EQ(cells.at({1, 0}), "234-56-78"); // a number under a digit mask
    EXPECT_EQ(cells.at({2, 0}), "0123456");   // a text keeps its zero
    // The reader gives the text in full; cutting it to 100 characters is left to the import. The
    // line break and the Chinese characters below likewise come through unchanged.
    EXPECT_EQ(cells.at({4, 2}), repeat("Я", 150));
    EXPECT_EQ(cells.at({5, 2}), "строка1\nстрока2");
    EXPECT_EQ(cells.at({6, 1}), "Чжан 中文");
    // A blank position is absent from the map, not present with an empty text.
    EXPECT_EQ(cells.count({3, 1}), 0u); // the blank row
}

TEST(SpreadsheetRead, MergedCellsKeepTheirValueTopLeftAndAnEmptySheetIsEmpty)
{
    const auto bytes = fixture("book.xls");
    auto book = openBook(bytes);
    ASSERT_TRUE(book);
    // Positions covered by the merge are not reported at all, neither as empty cells nor as copies
    // of the value.
    const CellMap merged = {{{0, 0}, "Слитая ячейка"}, {{0, 2}, "справа"}, {{2, 0}, "ниже"}, {{2, 1}, "рядом"}};
    EXPECT_EQ(cellsOf(*book, 3), merged);
    // A failed read would leave cellsOf's error entry in the map, so an empty map also shows that
    // the read succeeded.
    EXPECT_TRUE(cellsOf(*book, 4).empty());
}

// Sheet names and cell texts are both checked, since either would turn to wrong letters if its
// bytes were decoded with another code page.
TEST(SpreadsheetRead, Excel5TextsComeInTheWorkbooksCodePage)
{
    const auto bytes = fixture("book95.xls");
    auto book = openBook(bytes);
    ASSERT_TRUE(book);
    ASSERT_EQ(book->count(), 2);
    EXPECT_EQ(utf16ToUtf8(book->info(1).name), "Адреса");
    const CellMap expected = {{{0, 0}, "Ф.И.О."},       {{0, 1}, "Телефон"},    {{1, 0}, "Жуков Юрий"},
                              {{1, 1}, "123-45-67"},    {{2, 0}, "Эльза Щукина"}, {{2, 1}, "29.02.2024"},
                              {{3, 0}, "Формула №1"}};
    EXPECT_EQ(cellsOf(*book, 1), expected);
}

// The same day number counted from the 1900 start would show a date about four years earlier, so a
// reader that missed the workbook's date setting would fail here.
TEST(SpreadsheetRead, The1904DateSystem)
{
    const auto bytes = fixture("date1904.xls");
    auto book = openBook(bytes);
    ASSERT_TRUE(book);
    EXPECT_EQ(cellsOf(*book, 1), (CellMap{{{0, 0}, "29.02.2024"}}));
}

// The chart keeps number 2, which makes the sheet after it number 3; leaving it out of the count
// would shift every later number away from what the user sees. Reading it succeeds with no cells,
// and it is importTable that refuses it.
TEST(SpreadsheetRead, AChartSheetCountsInTheNumberingButHoldsNoCells)
{
    const auto bytes = fixture("chart-sheet.xls");
    auto book = openBook(bytes);
    ASSERT_TRUE(book);
    ASSERT_EQ(book->count(), 3);
    EXPECT_EQ(book->info(2).kind, docbridge::TableKind::Chart);
    EXPECT_EQ(cellsOf(*book, 1), (CellMap{{{0, 0}, "один"}}));
    EXPECT_TRUE(cellsOf(*book, 2).empty());
    EXPECT_EQ(cellsOf(*book, 3), (CellMap{{{0, 0}, "два"}}));
}

// Row 65535 and column 255 are the last of the 65,536 by 256 an .xls sheet can have. One cell
// there must not lead to a full grid being built, eight times over. The comparison uses the sparse
// map for the same reason: rowsOf would make 65,536 rows for each sheet.
TEST(SpreadsheetRead, ACellAtTheSheetsFarCornerIsOneCell)
{
    const auto bytes = fixture("far-corner.xls");
    auto book = openBook(bytes);
    ASSERT_TRUE(book);
    ASSERT_EQ(book->count(), 8);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(cellsOf(*book, n), (CellMap{{{65535, 255}, "угол " + std::to_string(n)}}));
}

struct Refusal {
    const char *file;
    bool spreadsheet; // opened as a spreadsheet, else as a document
    // A fragment that must occur somewhere in the message, not the whole of it.
    const char *says;
};

TEST(OfficeRead, FilesThatAreSomethingElseAreRefusedByName)
{
    // Each import reads its own kinds, whatever the name, and names the
    // import that reads the others.
    const Refusal cases[] = {
        {"xlsx-renamed.xls", false, "книга Excel 2007 и новее (.xlsx): импортируйте её как лист Microsoft Excel"},
        {"ods-renamed.xls", false, "таблица OpenDocument (.ods): импортируйте её как лист"},
        {"csv-renamed.xls", false, "текстовый файл (CSV): импортируйте его как лист"},
        {"html-renamed.xls", true, "веб-страница (HTML), а не книга Excel: импортируйте её как таблицу Microsoft Word"},
        {"docx-renamed.doc", true, "(.docx), а не книга Excel: импортируйте его как таблицу Microsoft Word"},
        {"odt-renamed.doc", true, "(.odt), а не книга Excel"},
        {"tables.doc", true, "документ Microsoft Word"},
        {"rtf-saved.doc", true, "RTF"},
        {"phone-2.1.vcf", true, "vCard: импортируйте его командой «Импорт › Из vCard»"},
        {"mail-3.0.vcf", false, "«Импорт › Из vCard»"},
        {"book.xls", false, "книга Microsoft Excel"},
        {"encrypted.xls", true, "Файл защищён паролем"},
        {"encrypted.doc", false, "Файл защищён паролем"},
    };
    for (const Refusal &c : cases) {
        const auto bytes = fixture(c.file);
        // An unreadable fixture comes back as no bytes, which would be refused too, but for the
        // wrong reason.
        ASSERT_FALSE(bytes.empty()) << c.file;
        std::string error;
        // Each file goes to the opener that does not read its kind, except the encrypted ones,
        // which go to their own and are refused for the password.
        auto source = c.spreadsheet ? docbridge::openSpreadsheet(bytes, error) : docbridge::openDocument(bytes, error);
        EXPECT_FALSE(source) << c.file;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.file << ": " << error;
    }
    // What to do about a file neither reads is said too.
    const std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::string error;
    docbridge::openSpreadsheet(docbridge::Bytes(reinterpret_cast<const std::uint8_t *>(pdf.data()), pdf.size()), error);
    // This message is compared whole, as the advice on which formats to save in is the point. The
    // input is just the opening lines of a PDF, so the kind has to be told from those.
    EXPECT_EQ(error, "Это документ PDF, а не книга Excel. Откройте файл в Microsoft Excel или LibreOffice Calc и "
                     "сохраните как «Книга Excel (*.xlsx)», «Книга Excel 97-2003 (*.xls)» или «Таблица OpenDocument "
                     "(*.ods)»");
}

TEST(OfficeRead, AnEmptyOrTruncatedWorkbookIsAnErrorNotACrash)
{
    const auto bytes = fixture("book.xls");
    // Nothing at all, less than the 8-byte signature of a compound file, its 512-byte header
    // alone, half the file, and all but the last byte.
    for (std::size_t size : {std::size_t(0), std::size_t(7), std::size_t(512), bytes.size() / 2, bytes.size() - 1}) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(size));
        std::string error;
        auto source = docbridge::openSpreadsheet(cut, error);
        // Either outcome is accepted. If a cut file still opens, each of its sheets is read, since
        // the damage may only be met there; what the cells hold is not checked.
        if (source) {
            for (int n = 1; n <= source->count(); ++n)
                cellsOf(*source, n);
        } else {
            // A refusal has to come with a message, since that is all the user would see.
            EXPECT_FALSE(error.empty()) << size;
        }
    }
}

} // namespace
