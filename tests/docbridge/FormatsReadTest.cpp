// Reading today's formats: .xlsx and .ods saved by a real suite read as
// their .xls twin does, .docx/.odt/HTML tables as their .doc twin, CSV and
// vCard as phones, mail programs and spreadsheets write them, and bad
// packages refused with a reason, in bounded time and memory.
#include "CsvReader.h"
#include "Import.h"
#include "Messages.h"
#include "OdsReader.h"
#include "Ole2.h"
#include "Open.h"
#include "Zip.h"

#include "OfficeTestSupport.h"

#include <gtest/gtest.h>

using namespace officetest;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// Wraps the string's own pointer and length. Callers keep the string in a named variable for as
// long as the source opened from it is read; a temporary would be gone too early.
docbridge::Bytes bytesOf(const std::string &s)
{
    return docbridge::Bytes(reinterpret_cast<const std::uint8_t *>(s.data()), s.size());
}

std::vector<Rows> allTables(docbridge::TableSource &source)
{
    std::vector<Rows> tables;
    // Tables are numbered from 1, so the loop includes count() itself. Comparing the whole result
    // checks the number and order of the tables as well as their cells.
    for (int n = 1; n <= source.count(); ++n)
        tables.push_back(rowsOf(cellsOf(source, n)));
    return tables;
}

// A zip package of the given parts.
std::string package(const std::vector<std::pair<std::string, std::string>> &parts)
{
    docbridge::ZipWriter zip;
    std::string out, error;
    // Parts are written in the order given. The flag is off for mimetype alone, the entry that
    // OpenDocument packages store uncompressed. EXPECT is used because gtest's ASSERT macros need
    // a function that returns void.
    for (const auto &[name, data] : parts)
        EXPECT_TRUE(zip.add(name, data, name != "mimetype", error)) << error;
    EXPECT_TRUE(zip.finish(out, error)) << error;
    return out;
}

// The smallest .xlsx: one sheet whose part is given.
std::string workbook(const std::string &sheetXml, const std::string &workbookXml = {})
{
    const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const std::string r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The parts form a chain: the root relationships lead to the workbook, the sheet's r:id "rId1"
    // is looked up in the workbook's own relationships, and that target, taken from xl/, is
    // worksheets/sheet1.xml. A changed id or path in one part breaks the chain unless the others
    // follow.
    return package({
        {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + r + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                        "</Relationships>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + r + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/workbook.xml", workbookXml.empty() ? "<workbook " + ns + " xmlns:r=\"" + r
                                                      + "\"><sheets><sheet name=\"Лист1\" sheetId=\"1\" r:id=\"rId1\"/>"
                                                        "</sheets></workbook>"
                                                : workbookXml},
        {"xl/worksheets/sheet1.xml", sheetXml},
    });
}

std::string sheet(const std::string &rows)
{
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows
         + "</sheetData></worksheet>";
}

// The smallest .ods: content.xml's spreadsheet body given.
std::string spreadsheet(const std::string &body)
{
    // mimetype is listed first, which is where OpenDocument packages carry it. The three namespace
    // prefixes declared here are the ones a body may use.
    return package({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                    {"content.xml",
                     "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                     "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                     "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
                         + body + "</office:spreadsheet></office:body></office:document-content>"}});
}

class SavedWorkbook : public ::testing::TestWithParam<const char *>
{
};

TEST_P(SavedWorkbook, SheetsInWorkbookOrderHiddenOnesIncluded)
{
    const auto bytes = fixture(GetParam());
    std::string error;
    auto book = docbridge::openSpreadsheet(bytes, error);
    ASSERT_TRUE(book) << error;
    ASSERT_EQ(book->count(), 5);
    EXPECT_EQ(utf16ToUtf8(book->info(1).name), "Контакты");
    EXPECT_EQ(utf16ToUtf8(book->info(5).name), "Скрытый");
    // Cells are keyed by row and column from 0, while sheets are counted from 1. The whole map is
    // compared, so a stray extra cell on the hidden sheet would fail too.
    EXPECT_EQ(cellsOf(*book, 5), (CellMap{{{0, 0}, "невидимый лист"}}));

    // The contacts, the merged cells and the empty sheet as from book.xls.
    const auto xlsBytes = fixture("book.xls");
    auto xls = docbridge::openSpreadsheet(xlsBytes, error);
    ASSERT_TRUE(xls);
    // Sheet 2 is left out because the .ods file stores its numbers as the saving program showed
    // them, which differs from the .xls texts; the next test covers it. Sheet 5 was checked above.
    for (int n : {1, 3, 4})
        EXPECT_EQ(cellsOf(*book, n), cellsOf(*xls, n)) << "sheet " << n;
}

INSTANTIATE_TEST_SUITE_P(XlsxAndOds, SavedWorkbook, ::testing::Values("book.xlsx", "book.ods"));

TEST(SpreadsheetPackages, NumbersFormulasAndDatesShowTheirShownText)
{
    std::string error;
    const auto xlsxBytes = fixture("book.xlsx"), xlsBytes = fixture("book.xls"), odsBytes = fixture("book.ods");
    auto xlsx = docbridge::openSpreadsheet(xlsxBytes, error);
    auto xls = docbridge::openSpreadsheet(xlsBytes, error);
    auto ods = docbridge::openSpreadsheet(odsBytes, error);
    ASSERT_TRUE(xlsx && xls && ods);
    // .xlsx keeps number formats as .xls does: the same texts.
    EXPECT_EQ(cellsOf(*xlsx, 2), cellsOf(*xls, 2));
    // .ods numbers from their values and their styles' formats, not the
    // texts its suite showed (here an English-locale one's "8.3"): as .xls
    // shows them; dates as dd.mm.yyyy, booleans and errors as a Russian
    // spreadsheet shows them.
    const CellMap expected = {
        {{0, 0}, "42"},         {{0, 1}, "3,14159265358979"}, {{0, 2}, "100000000000000000000"}, {{0, 3}, "-12,5"},
        {{1, 0}, "29.02.2024"}, {{1, 1}, "31.12.1999"},       {{1, 2}, "25,6%"},                 {{1, 3}, "2,50"},
        {{2, 0}, "84"},         {{2, 1}, "Иванов"},           {{2, 2}, "ЛОЖЬ"},                  {{2, 3}, "#ДЕЛ/0!"},
        {{3, 0}, "1 234 567"},  {{3, 1}, "123-45-67"},        {{3, 2}, "0,1"},                   {{3, 3}, "1,23E+05"},
    };
    EXPECT_EQ(cellsOf(*xls, 2), expected);
    EXPECT_EQ(cellsOf(*ods, 2), expected);
}

// Number cells of an .ods as the other readers show theirs: from the value
// and the cell's (or its column's) style, whatever text the suite showed.
TEST(SpreadsheetPackages, OdsNumbersFromTheirValuesAndStyles)
{
    const std::string styles =
        "<office:automatic-styles>"
        "<number:number-style style:name=\"N1\"><number:number number:decimal-places=\"2\" "
        "number:min-integer-digits=\"1\" number:grouping=\"true\"/></number:number-style>"
        "<number:currency-style style:name=\"N2P0\" style:volatile=\"true\"><number:number number:decimal-places=\"2\" "
        "number:min-integer-digits=\"1\" number:grouping=\"true\"/><number:text> </number:text>"
        "<number:currency-symbol>₽</number:currency-symbol></number:currency-style>"
        "<number:currency-style style:name=\"N2\"><number:text>-</number:text><number:number number:decimal-places=\"2\" "
        "number:min-integer-digits=\"1\" number:grouping=\"true\"/><number:text> </number:text>"
        "<number:currency-symbol>₽</number:currency-symbol>"
        "<style:map style:condition=\"value()&gt;=0\" style:apply-style-name=\"N2P0\"/></number:currency-style>"
        "<number:percentage-style style:name=\"N3\"><number:number number:decimal-places=\"1\" "
        "number:min-integer-digits=\"1\"/><number:text>%</number:text></number:percentage-style>"
        "<number:number-style style:name=\"N4\"><number:fraction number:min-numerator-digits=\"1\" "
        "number:min-denominator-digits=\"1\"/></number:number-style>"
        "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:data-style-name=\"N1\"/>"
        "<style:style style:name=\"ce2\" style:family=\"table-cell\" style:data-style-name=\"N2\"/>"
        "<style:style style:name=\"ce3\" style:family=\"table-cell\" style:data-style-name=\"N3\"/>"
        "<style:style style:name=\"ce4\" style:family=\"table-cell\" style:data-style-name=\"N4\"/>"
        "<style:style style:name=\"ce5\" style:family=\"table-cell\" style:parent-style-name=\"ce1\"/>"
        "<number:number-style style:name=\"N0\"><number:number number:min-integer-digits=\"1\"/></number:number-style>"
        "<style:style style:name=\"ce6\" style:family=\"table-cell\" style:data-style-name=\"N0\"/>"
        "</office:automatic-styles>";
    const auto cell = [](const char *type, const char *value, const char *style, const char *shown) {
        return std::string("<table:table-cell office:value-type=\"") + type + "\" office:value=\"" + value + "\""
             + (*style ? std::string(" table:style-name=\"") + style + "\"" : std::string()) + "><text:p>" + shown
             + "</text:p></table:table-cell>";
    };
    const std::string content =
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\">"
        + styles + "<office:body><office:spreadsheet><table:table table:name=\"Лист1\">"
        "<table:table-column table:number-columns-repeated=\"3\"/>"
        "<table:table-column table:default-cell-style-name=\"ce1\"/>"
        "<table:table-row>" + cell("float", "8.3", "", "8.3") + cell("float", "1234.5", "ce1", "1,234.50")
        + cell("currency", "-1234.5", "ce2", "-1,234.50 ₽") + cell("float", "5", "", "5.00") + "</table:table-row>"
        "<table:table-row>" + cell("currency", "99", "ce2", "99.00 ₽") + cell("percentage", "0.125", "ce3", "12.5%")
        + cell("float", "0.5", "ce4", "1/2") + cell("float", "-0.25", "ce5", "-0.25")
        + cell("float", "8.25", "ce6", "8.25") + "</table:table-row>"
        "</table:table></office:spreadsheet></office:body></office:document-content>";
    const std::string file = package({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                      {"content.xml", content}});
    std::string error;
    auto book = docbridge::openSpreadsheet(bytesOf(file), error);
    ASSERT_TRUE(book) << error;
    const CellMap expected = {
        {{0, 0}, "8,3"},      {{0, 1}, "1 234,50"}, {{0, 2}, "-1 234,50 ₽"}, {{0, 3}, "5,00"}, // the column's style
        {{1, 0}, "99,00 ₽"}, {{1, 1}, "12,5%"},
        {{1, 2}, "1/2"},      // a fraction has no format here: the suite's text
        {{1, 3}, "-0,25"},    // the parent style's format
        {{1, 4}, "8,25"},     // a number without a count of decimals: General
    };
    EXPECT_EQ(cellsOf(*book, 1), expected);
}

TEST(SpreadsheetPackages, CellsAsExcelWritesThem)
{
    // Shared and inline strings with runs and phonetic parts, escapes,
    // cells without references, booleans, errors, ISO dates, a cell's
    // style giving its number format, rows without numbers.
    const std::string xml = sheet(
        "<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><r><t>Ива</t></r><r><t>нов</t></r><rPh><t>ИВАНОВ</t></rPh>"
        "</is></c><c t=\"str\"><f>A1</f><v>a_x000D_b</v></c><c t=\"b\"><v>1</v></c><c t=\"e\"><v>#N/A</v></c></row>"
        "<row><c t=\"d\"><v>2024-02-29T10:30:00</v></c><c><v>1234567</v></c><c><v>оops</v></c><c><f>1+1</f></c></row>");
    const std::string file = workbook(xml);
    std::string error;
    auto book = docbridge::openSpreadsheet(bytesOf(file), error);
    ASSERT_TRUE(book) << error;
    // B2 sets row 1, column 1, and the three cells without references follow in columns 2, 3 and
    // 4. The next row has no number and becomes row 2, starting again at column 0. The two runs
    // join into "Иванов" without the phonetic text, a value that is no number stays as text, and
    // the formula without a stored value gives no cell.
    const CellMap expected = {{{1, 1}, "Иванов"}, {{1, 2}, "a\rb"},     {{1, 3}, "ИСТИНА"},
                              {{1, 4}, "#Н/Д"},   {{2, 0}, "29.02.2024 10:30"}, {{2, 1}, "1234567"},
                              {{2, 2}, "оops"}};
    EXPECT_EQ(cellsOf(*book, 1), expected);
}

TEST(SpreadsheetPackages, RepeatedOdsCellsCostNothingWhileEmptyAndAreBoundedOtherwise)
{
    // A million empty columns and rows, then a row of a cell repeated a
    // million times, repeated a million times.
    const std::string body =
        "<table:table table:name=\"Лист1\">"
        "<table:table-row table:number-rows-repeated=\"1000000\"><table:table-cell "
        "table:number-columns-repeated=\"1000000\"/></table:table-row>"
        "<table:table-row><table:table-cell table:number-columns-repeated=\"3\"/><table:table-cell>"
        "<text:p>после пустоты</text:p></table:table-cell></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1000000\"><table:table-cell "
        "table:number-columns-repeated=\"1000000\"><text:p>много</text:p></table:table-cell></table:table-row>"
        "</table:table>";
    const std::string file = spreadsheet(body);
    std::string error;
    auto book = docbridge::openSpreadsheet(bytesOf(file), error);
    ASSERT_TRUE(book) << error;
    const CellMap cells = cellsOf(*book, 1);
    EXPECT_EQ(cells.at({1000000, 3}), "после пустоты");
    // The repeated cell is one block, cut at the last column and row.
    const std::vector<Block> blocks = blocksOf(*book, 1);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], (Block{1000001, 0, 1048576 - 1000001, 16384, "много"}));
}

TEST(DocumentPackages, TablesAsFromTheSameDocumentSavedAsWord97)
{
    std::string error;
    const auto docBytes = fixture("tables.doc");
    auto doc = docbridge::openDocument(docBytes, error);
    ASSERT_TRUE(doc) << error;
    // The .doc reader's result is the yardstick, so no texts are repeated here. If that reader
    // changes, all four comparisons below move with it.
    const std::vector<Rows> expected = allTables(*doc);
    // The last two are a .docx and an .odt under a .doc name. Only bytes are passed to
    // openDocument, so the reader has to be chosen from the contents.
    for (const char *name : {"tables.docx", "tables.odt", "docx-renamed.doc", "odt-renamed.doc"}) {
        const auto bytes = fixture(name);
        auto other = docbridge::openDocument(bytes, error);
        ASSERT_TRUE(other) << name << ": " << error;
        EXPECT_EQ(allTables(*other), expected) << name;
    }
}

TEST(DocumentPackages, HtmlTablesAsABrowserShowsThem)
{
    // The page the Word documents were made from: its nested table is in a
    // cell of its own; a cell spanning rows leaves an empty cell below.
    const auto bytes = fixture("html-renamed.doc");
    std::string error;
    auto page = docbridge::openDocument(bytes, error);
    ASSERT_TRUE(page) << error;
    // The nested table does not appear as a table of its own: its four cells are joined by spaces
    // in the outer cell. Two paragraphs in one cell are joined by a line break, as in "абзац
    // один\nабзац два".
    const std::vector<Rows> expected = {
        {{"Ф.И.О.", "Адрес", "Телефон", "Примечание"},
         {"Иванов Иван", "г. Москва", "234-56-78", "Друг"},
         {"Объединённая ячейка", "111-22-33"},
         {"Петров", "Тула", "1", "первая"},
         {"", "Орёл", "2", "абзац один\nабзац два"}},
        {{"Внешняя", "вложенная 1 вложенная 2 вложенная 3 вложенная 4"}, {"после", "вложенной"}},
        {{"Smith", "London"}, {"Jones", "Leeds"}},
    };
    EXPECT_EQ(allTables(*page), expected);

    // Its declared code page, white space, <br>, scripts and entities.
    const std::string html = cp1251("<html><head><meta charset=\"windows-1251\"><script>var t='<table>';</script>"
                                    "</head><body><table><tr><td>  Ёлка\n\t<b>и</b>   &amp;&nbsp;x<br>y </td>")
                           + "<td rowspan=\"2\" colspan=\"2\">A</td><td>B</td></tr><tr><td>C</td><td>D</td></tr></table>";
    auto small = docbridge::openDocument(bytesOf(html), error);
    ASSERT_TRUE(small) << error;
    // The <table> inside the script is not counted. Runs of spaces, tabs and line ends shrink to
    // one space and vanish at the cell's edges, but the no-break space stays and <br> becomes a
    // line break. Cell A spans two columns without adding a cell beside it, and two rows, which
    // leaves the one empty cell between C and D.
    EXPECT_EQ(allTables(*small), (std::vector<Rows>{{{"Ёлка и &\u00A0x\ny", "A", "B"}, {"C", "", "D"}}}));
}

struct CsvCase {
    const char *name;
    std::string bytes;
    Rows rows;
};

TEST(Csv, EncodingsSeparatorsAndQuotes)
{
    const std::string bom = "\xEF\xBB\xBF";
    // Writes the byte order mark and then each 16-bit unit as two bytes in the chosen order. Ё is
    // U+0401, so it becomes 01 04 in little-endian and 04 01 in big-endian.
    auto utf16 = [](const std::u16string &s, bool le) {
        std::string out = le ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t c : s) {
            out.push_back(char(le ? c & 0xFF : c >> 8));
            out.push_back(char(le ? c >> 8 : c & 0xFF));
        }
        return out;
    };
    // Each case pins one decision. In "a\tb, c\td" the tab must win over the comma. Inside quotes
    // a line end belongs to the field and keeps its CR LF, while outside them CR, CR LF and LF
    // each end a row. The empty quoted field after z leaves no cell, so that row is just "z". The
    // sep= line sets the separator and is not itself a row.
    const CsvCase cases[] = {
        {"semicolons, Windows-1251", cp1251("Иванов;Москва, центр\r\nПетров;Тула\r\n"),
         {{"Иванов", "Москва, центр"}, {"Петров", "Тула"}}},
        {"commas, UTF-8 with BOM", bom + "Иванов,\"Москва; центр\"\nПетров,Тула\n",
         {{"Иванов", "Москва; центр"}, {"Петров", "Тула"}}},
        {"tabs, UTF-8", "a\tb, c\td\ne\tf\tg\n", {{"a", "b, c", "d"}, {"e", "f", "g"}}},
        {"UTF-16 LE", utf16(u"Ёж;ёлка\r\n", true), {{"Ёж", "ёлка"}}},
        {"UTF-16 BE", utf16(u"Ёж;ёлка\r\n", false), {{"Ёж", "ёлка"}}},
        {"quotes: doubled, line breaks, mixed line ends", "\"a \"\"b\"\"\";\"c\r\nd\"\rx;y\r\nz;\"\"\n",
         {{"a \"b\"", "c\r\nd"}, {"x", "y"}, {"z"}}},
        {"a quote never closed stays a character", "a;\"b;c\nd;e\n", {{"a", "\"b", "c"}, {"d", "e"}}},
        {"a quote inside a field", "a\"b;c\n", {{"a\"b", "c"}}},
        {"Excel's sep= line", "sep=,\na;b,c\n", {{"a;b", "c"}}},
        {"no separator at all", "одно\nдругое", {{"одно"}, {"другое"}}},
    };
    for (const CsvCase &c : cases) {
        std::string error;
        // No file name is passed, so the encoding, the separator and the fact that this is CSV at
        // all come from the bytes.
        auto csv = docbridge::openSpreadsheet(bytesOf(c.bytes), error);
        ASSERT_TRUE(csv) << c.name << ": " << error;
        EXPECT_EQ(rowsOf(cellsOf(*csv, 1)), c.rows) << c.name;
    }
    // As two suites save the same table.
    const auto excel = fixture("excel-1251.csv"), office = fixture("libreoffice-utf8.csv");
    std::string error;
    auto a = docbridge::openSpreadsheet(excel, error), b = docbridge::openSpreadsheet(office, error);
    ASSERT_TRUE(a && b);
    const Rows rows = rowsOf(cellsOf(*a, 1));
    // One file is in Windows-1251 and the other in UTF-8, yet both must give the same rows.
    EXPECT_EQ(rows, rowsOf(cellsOf(*b, 1)));
    ASSERT_EQ(rows.size(), 3u);
    // The row has a semicolon inside the address and quotation marks inside the note, so it comes
    // out right only if quoted fields are undone properly in both files.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Иванов Иван", "г. Москва; ул. Тверская", "8 (495) 123-45-67",
                                                 "Сказал \"привет\""}));
}

Rows cardRows(const std::string &bytes)
{
    std::string error;
    auto cards = docbridge::openCards(bytesOf(bytes), error);
    // A refusal comes back as a single row holding the message. The callers can then compare it
    // like any table, and a failed test prints the reason.
    if (!cards)
        return {{"error: " + error}};
    Rows rows = rowsOf(cellsOf(*cards, 1));
    // Card sources put the column titles in front as a row of their own, so the first row is never
    // a card.
    rows.erase(rows.begin()); // the title row
    // Empty cells at the end of a row may be missing, so rows are padded to four columns and the
    // expected rows can be written out in full.
    for (auto &row : rows)
        row.resize(4);
    return rows;
}

TEST(VCard, APhonesAndAMailProgramsExport)
{
    const auto phone = fixture("phone-2.1.vcf"), mail = fixture("mail-3.0.vcf");
    EXPECT_EQ(cardRows(std::string(phone.begin(), phone.end())),
              (Rows{{"Иванов Иван Иванович", "ул. Тверская, д. 1, кв. 25, Москва, 101000, Россия",
                     "+79161234567, 8 (495) 123-45-67",
                     "Друг детства, познакомились в школе № 57 в далёком тысяча девятьсот восемьдесят пятом году"},
                    {"Петрова Анна", "", "+7 (812) 555-01-02", ""},
                    {"Smith John", "", "", ""}}));
    EXPECT_EQ(cardRows(std::string(mail.begin(), mail.end())),
              (Rows{{"Сидорова Ёлка Петровна", "ул. Садовая, 5, Санкт-Петербург, 190000",
                     "+7 903 111-22-33, +7 (495) 765-43-21",
                     "Встреча по вторникам; звонить после 18:00. Очень длинная заметка, которая продолжается на "
                     "следующей строке."},
                    {"Кузнецов Олег", "Казань, ул. Баумана, 10", "+7-916-000-00-01", ""}}));
}

TEST(VCard, FoldingCharsetsAndBrokenFiles)
{
    struct Case {
        const char *name;
        std::string bytes;
        Rows rows;
    };
    const Case cases[] = {
        {"3.0 folding drops the space", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ива\r\n нов\r\nEND:VCARD\r\n",
         {{"Иванов", "", "", ""}}},
        {"2.1 folding keeps it", "BEGIN:VCARD\nVERSION:2.1\nFN:Иван\n Иванов\nEND:VCARD\n", {{"Иван Иванов", "", "", ""}}},
        {"a line break left in a value", "BEGIN:VCARD\nVERSION:3.0\nFN:A\nNOTE:первая\nвторая строка\nEND:VCARD\n",
         {{"A", "", "", "первая\nвторая строка"}}},
        {"KOI8-R", "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=KOI8-R:\xE9\xD7\xC1\xCE\nEND:VCARD\n", {{"Иван", "", "", ""}}},
        {"an unknown charset falls back to the file's", "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=X-NONE:" + cp1251("Пётр")
                                                            + "\nEND:VCARD\n",
         {{"Пётр", "", "", ""}}},
        {"N when there is no FN", "BEGIN:VCARD\nVERSION:3.0\nN:Петров;Пётр;;Dr.;\nEND:VCARD\n", {{"Петров Пётр", "", "", ""}}},
        // 4.0: N with a family name before FN's given-name-first order; FN
        // when N has none; a tel: URI's extension and escapes.
        {"4.0 names and tel: URIs",
         "BEGIN:VCARD\nVERSION:4.0\nFN:Пётр Иванович Петров\nN:Петров;Пётр;Иванович;;\n"
         "TEL;VALUE=uri;TYPE=\"voice,work\":tel:+1-418-656-9254;ext=102\nTEL;VALUE=uri:tel:+7%20495%20123-45-67\n"
         "TEL;VALUE=uri:tel:5678;phone-context=+7-495\nTEL:8 (812) 1;2\nEND:VCARD\n"
         "BEGIN:VCARD\nVERSION:4.0\nFN:Бабушка Нина\nN:;Нина;;;\nEND:VCARD\n",
         {{"Петров Пётр Иванович", "", "+1-418-656-9254 доб. 102, +7 495 123-45-67, 5678, 8 (812) 1;2", ""},
          {"Бабушка Нина", "", "", ""}}},
        {"a card inside a card is no card", "BEGIN:VCARD\nFN:A\nAGENT:BEGIN:VCARD\nFN:B\nEND:VCARD\nTEL:1\nEND:VCARD\n",
         {{"A", "", "1", ""}}},
        {"no END at the file's end", "BEGIN:VCARD\nFN:A\nTEL:1", {{"A", "", "1", ""}}},
        {"QUOTED-PRINTABLE soft breaks", "BEGIN:VCARD\nVERSION:2.1\nNOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=D0=90=\n=D0=91\nEND:VCARD\n",
         {{"", "", "", "АБ"}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cardRows(c.bytes), c.rows) << c.name;
    EXPECT_EQ(cardRows("FN:A\nTEL:1\n"), (Rows{{"error: В файле нет ни одной карточки vCard (строки BEGIN:VCARD)"}}));
}

// What one card says never leaks into the next: its name taken from N, its
// preferred address and label, its numbers and notes.
TEST(VCard, EachCardStartsAfresh)
{
    const std::string cards =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Иванов;Иван;;;\r\nFN:Иван Иванов\r\nADR;HOME;PREF:;;ул. Первая, 1;Москва;;;\r\n"
        "LABEL;PREF:Москва\r\nTEL:1\r\nNOTE:первая\r\nEND:VCARD\r\n"
        // A label in quotes holds ':' and ';'; the preferred one wins over the first.
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Пётр\r\nNOTE:вто\r\n рая\r\nLABEL:Садовая\r\n"
        "ADR;TYPE=work,pref;LABEL=\"Казань:\\nул. Баумана; 10\":;;Баумана;Казань;;;\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nFN:Нина\r\nEND:VCARD\r\n";
    EXPECT_EQ(cardRows(cards), (Rows{{"Иванов Иван", "Москва", "1", "первая"},
                                     {"Пётр", "Казань:, ул. Баумана; 10", "", "вторая"},
                                     {"Нина", "", "", ""}}));
}

TEST(PackageSafety, BadPackagesAreRefusedWithAReason)
{
    struct Case {
        const char *name;
        std::string file;
        const char *says;
    };
    const std::string ok = sheet("<row><c t=\"inlineStr\"><is><t>x</t></is></c></row>");
    // Defines one entity through ten copies of another, the pattern that grows explosively when
    // nested deeper. The expected message is about the DTD itself, so the size of the expansion
    // plays no part.
    const std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 "
                               "\"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]>";
    // 20 MB of white space inside the sheet: compressed a thousandfold.
    const std::string bomb = sheet("<row>" + std::string(20 << 20, ' ') + "</row>");
    // Each package is spoiled in one way and has to give its own message. In the malformed sheet
    // <v> is never closed. The cut package keeps only its first 200 bytes, which loses the
    // directory a zip file has at its end.
    const Case cases[] = {
        {"entities declared in a DTD", workbook(laughs + sheet("<row><c t=\"inlineStr\"><is><t>&lol2;</t></is></c></row>")),
         docbridge::msg::kDtd},
        {"a zip bomb", workbook(bomb), docbridge::msg::kTooLarge},
        {"malformed XML", workbook(sheet("<row><c><v>1</c></row>")), docbridge::msg::kDamaged},
        {"a missing sheet part", workbook(ok).replace(0, 0, ""), nullptr},
        {"no workbook part", package({{"xl/_rels/workbook.xml.rels", "<Relationships/>"}}), docbridge::msg::kNotWorkbook},
        {"a cut package", workbook(ok).substr(0, 200), "ZIP-архив"},
    };
    for (const Case &c : cases) {
        if (!c.says)
            continue;
        std::string error;
        auto book = docbridge::openSpreadsheet(bytesOf(c.file), error);
        // A refusal may come at either of two moments: when the package is opened, or, for faults
        // inside a sheet's XML, when that sheet is read. Both leave their message in error, which
        // is then searched for the expected words.
        if (book) {
            Collect sink;
            EXPECT_FALSE(book->read(1, sink, error)) << c.name;
        }
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }

    // A sheet its workbook names but the package lacks.
    const std::string r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string missing = package({
        {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"" + r
                                           + "/worksheet\" Target=\"worksheets/sheet9.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns:r=\"" + r + "\"><sheets><sheet name=\"Лист1\" r:id=\"rId1\"/></sheets></workbook>"},
    });
    std::string error;
    auto book = docbridge::openSpreadsheet(bytesOf(missing), error);
    // Opening succeeds although the sheet's part is absent, because sheets are looked up only when
    // read. The package has no _rels/.rels either, and the workbook is still found.
    ASSERT_TRUE(book) << error;
    Collect sink;
    EXPECT_FALSE(book->read(1, sink, error));
    // The message names the full path inside the package: the target "worksheets/sheet9.xml" is
    // taken relative to xl/, where the workbook lies.
    EXPECT_EQ(error, "Файл повреждён или обрезан: в нём нет части «xl/worksheets/sheet9.xml»");

    // Entries with odd names are parts nobody asks for.
    std::string odd = workbook(ok);
    {
        // The odd names go in first and the valid parts after them, so a reader that took the
        // first entry resembling the workbook would stumble over "<x/>".
        docbridge::ZipWriter zip;
        std::string e;
        for (const char *name : {"../../etc/passwd", "/abs/olute.xml", "xl\\workbook.xml"})
            zip.add(name, "<x/>", true, e);
        // (the valid parts come from the workbook above, read again)
        auto source = docbridge::ZipPackage::open(bytesOf(odd), e);
        ASSERT_TRUE(source);
        for (const char *part : {"_rels/.rels", "xl/_rels/workbook.xml.rels", "xl/workbook.xml", "xl/worksheets/sheet1.xml"}) {
            std::string data;
            ASSERT_TRUE(source->read(part, data, e));
            zip.add(part, data, true, e);
        }
        // Overwrites odd, the very string source was opened from, so it has to come after the last
        // read.
        ASSERT_TRUE(zip.finish(odd, e)) << e;
    }
    book = docbridge::openSpreadsheet(bytesOf(odd), error);
    ASSERT_TRUE(book) << error;
    // The cell is still found, so the entry "xl\workbook.xml", with its backslash, was not taken
    // for xl/workbook.xml.
    EXPECT_EQ(cellsOf(*book, 1), (CellMap{{{0, 0}, "x"}}));
}

TEST(PackageSafety, AnEncryptedOfficePackageSaysSo)
{
    // What Office saves with a password: an OLE2 file holding the
    // encryption's description and the encrypted package.
    std::string file, error;
    // The length 8 is needed because the bytes contain zeros: without it the string would end
    // after the first byte, \x04.
    const std::string info = std::string("\x04\x00\x04\x00\x40\x00\x00\x00", 8) + "<?xml version=\"1.0\"?><encryption/>";
    const std::string data(4096, '\x5A');
    ASSERT_TRUE(docbridge::writeOle2({{"EncryptionInfo", info}, {"EncryptedPackage", data}}, file, error)) << error;
    EXPECT_FALSE(docbridge::openSpreadsheet(bytesOf(file), error));
    EXPECT_EQ(error, "Файл защищён паролем");
    // Spreadsheets and documents are encrypted into the same kind of container, so both openers
    // must recognise it and give the same message.
    EXPECT_FALSE(docbridge::openDocument(bytesOf(file), error));
    EXPECT_EQ(error, "Файл защищён паролем");
}

// OpenDocument files as suites save them: a package whose "mimetype" part
// is compressed is read like any other; one saved with a password says so
// rather than that it is damaged.
TEST(PackageSafety, OpenDocumentMimetypesAndPasswords)
{
    const auto packed = fixture("mimetype-compressed.ods"), plain = fixture("book.ods");
    std::string error;
    auto a = docbridge::openSpreadsheet(packed, error);
    ASSERT_TRUE(a) << error;
    auto b = docbridge::openSpreadsheet(plain, error);
    ASSERT_TRUE(b) << error;
    ASSERT_EQ(a->count(), b->count());
    EXPECT_EQ(cellsOf(*a, 1), cellsOf(*b, 1));

    // A document LibreOffice saved with a password.
    const auto protectedOdt = fixture("password-protected.odt");
    EXPECT_FALSE(docbridge::openDocument(protectedOdt, error));
    EXPECT_EQ(error, "Файл защищён паролем");

    // The same by hand, for both kinds, beside their compressed-mimetype twins.
    const std::string office = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
    const std::string manifestNs = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
    const auto odf = [&](const std::string &type, bool compressMimetype, bool encrypted) {
        const std::string mime = "application/vnd.oasis.opendocument." + type;
        std::string manifest = "<manifest:manifest xmlns:manifest=\"" + manifestNs + "\" manifest:version=\"1.2\">"
                               "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"" + mime + "\"/>"
                               "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"";
        manifest += encrypted ? " manifest:size=\"900\"><manifest:encryption-data manifest:checksum-type=\"SHA1/1K\" "
                                "manifest:checksum=\"AAAA\"><manifest:algorithm manifest:algorithm-name=\"Blowfish CFB\" "
                                "manifest:initialisation-vector=\"AAAA\"/><manifest:key-derivation "
                                "manifest:key-derivation-name=\"PBKDF2\" manifest:iteration-count=\"1024\" "
                                "manifest:salt=\"AAAA\"/></manifest:encryption-data></manifest:file-entry>"
                              : "/>";
        manifest += "</manifest:manifest>";
        const std::string body = type == "text" ? "<office:text><table:table><table:table-row><table:table-cell>"
                                                  "<text:p>Иванов</text:p></table:table-cell></table:table-row>"
                                                  "</table:table></office:text>"
                                                : "<office:spreadsheet><table:table table:name=\"Лист1\"><table:table-row>"
                                                  "<table:table-cell><text:p>Иванов</text:p></table:table-cell>"
                                                  "</table:table-row></table:table></office:spreadsheet>";
        const std::string content =
            encrypted ? std::string("\x8F\x03\xC1\x7E\x00\x91\xFA\x12", 8) + std::string(200, '\xA7')
                      : "<office:document-content xmlns:office=\"" + office + "\" "
                        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>" + body
                            + "</office:body></office:document-content>";
        docbridge::ZipWriter zip;
        std::string out, e;
        EXPECT_TRUE(zip.add("mimetype", mime, compressMimetype, e)) << e;
        EXPECT_TRUE(zip.add("content.xml", content, !encrypted, e)) << e;
        EXPECT_TRUE(zip.add("META-INF/manifest.xml", manifest, true, e)) << e;
        EXPECT_TRUE(zip.finish(out, e)) << e;
        return out;
    };
    const auto firstCell = [](docbridge::TableSource *source) {
        return source ? cellsOf(*source, 1) : CellMap{};
    };
    const CellMap ivanov = {{{0, 0}, "Иванов"}};
    for (const char *type : {"text", "spreadsheet"}) {
        SCOPED_TRACE(type);
        const bool text = std::string(type) == "text";
        const auto open = [&](const std::string &file) {
            return text ? docbridge::openDocument(bytesOf(file), error) : docbridge::openSpreadsheet(bytesOf(file), error);
        };
        const std::string compressed = odf(type, true, false);
        auto read = open(compressed);
        EXPECT_TRUE(read) << error;
        EXPECT_EQ(firstCell(read.get()), ivanov);

        const std::string locked = odf(type, false, true);
        error.clear();
        auto refused = open(locked);
        if (refused) {
            Collect sink;
            EXPECT_FALSE(refused->read(1, sink, error));
        }
        EXPECT_EQ(error, "Файл защищён паролем");
    }
}

TEST(PackageSafety, HugeStringTablesAndLongCells)
{
    // 200,000 shared strings, one of them 40,000 characters long.
    std::string sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"999999999\">";
    // The table's count attribute claims 999,999,999 strings while 200,001 follow. A reader that
    // reserved memory by that number would fail here.
    for (int i = 0; i < 200000; ++i)
        sst += "<si><t>s" + std::to_string(i) + "</t></si>";
    sst += "<si><t>" + repeat("ж", 40000) + "</t></si></sst>";
    const std::string r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string file = package({
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"" + r + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + r + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns:r=\"" + r + "\"><sheets><sheet name=\"Л\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/sharedStrings.xml", sst},
        {"xl/worksheets/sheet1.xml", sheet("<row><c t=\"s\"><v>199999</v></c><c t=\"s\"><v>200000</v></c>"
                                           "<c t=\"s\"><v>4000000000</v></c></row>")},
    });
    std::string error;
    auto book = docbridge::openSpreadsheet(bytesOf(file), error);
    ASSERT_TRUE(book) << error;
    const CellMap cells = cellsOf(*book, 1);
    // The indexes 199999 and 200000 are the last two strings of the table. 4000000000 lies far
    // beyond it and is also too large for a signed 32-bit number; it must give no cell at all,
    // which leaves two.
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells.at({0, 0}), "s199999");
    // The length is counted in UTF-16 units, as Excel counts it, where ж is one unit; in UTF-8 it
    // takes two bytes. Of the 40,000 letters 32,767 remain.
    EXPECT_EQ(docbridge::utf8ToUtf16(cells.at({0, 1})).size(), 32767u) << "Excel's own limit";
    docbridge::ImportResult result;
    ASSERT_TRUE(docbridge::importTable(*book, docbridge::SourceKind::Spreadsheet, 1, 10, 4, result, error));
    // Only the long text counts as cut. The short one fits, and the index outside the table adds
    // nothing to this counter.
    EXPECT_EQ(result.report.cellsCut, 1);
}

} // namespace
