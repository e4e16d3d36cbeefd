// The writers: text and vCard byte for byte, HTML and RTF escaping, and
// .xls files read back both by our reader and by libfreexl, an independent
// one.
#include "Open.h"
#include "RtfReader.h"
#include "TextFormatWriters.h"
#include "TextWriters.h"
#include "XlsReader.h"
#include "XlsWriter.h"

#include "OfficeTestSupport.h"

#include <freexl.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

using namespace officetest;

namespace {

// Two columns and two records, the second with an empty name, so the tests that use it also cover
// an empty cell in first position.
docbridge::ExportTable smallTable()
{
    docbridge::ExportTable t;
    t.titles = {cp1251("Ф.И.О."), cp1251("Телефон")};
    t.addRow({cp1251("Иванов И.И."), cp1251("012-34-56")});
    t.addRow({cp1251(""), cp1251("7")});
    return t;
}

TEST(TextWriter, WindowsCodePageLinesEndedByCrLf)
{
    // The separator may be longer than one character. The record with the empty name gives ";;7":
    // an empty cell still keeps its separator, so later cells stay in their columns. The last line
    // ends in CR LF like the others.
    const std::string expected = cp1251("Ф.И.О.;;Телефон\r\nИванов И.И.;;012-34-56\r\n;;7\r\n");
    EXPECT_EQ(docbridge::writeText(smallTable(), ";;"), expected);
    EXPECT_EQ(docbridge::writeText(smallTable(), "\t"), cp1251("Ф.И.О.\tТелефон\r\nИванов И.И.\t012-34-56\r\n\t7\r\n"));
}

TEST(HtmlWriter, ACompleteDocumentWithEveryCellEscaped)
{
    docbridge::ExportTable t;
    t.titles = {cp1251("Примечание")};
    // One cell holding all five characters that HTML needs escaped: the two angle brackets, the
    // ampersand and both kinds of quote.
    t.addRow({cp1251("<script>alert('x')</script> & \"Ко\"")});
    // Converted from the Windows code page, so that the Cyrillic literal below can be found in it.
    const std::string html = utf8(docbridge::writeHtml(t));
    // A search backwards from position 0 can match only at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("charset=windows-1251"), std::string::npos);
    EXPECT_NE(html.find("<td>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;Ко&quot;</td>"),
              std::string::npos)
        << html;
    // The search above proves that one escaped copy exists; this one proves that no raw copy
    // stands anywhere else in the document.
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("</html>"), std::string::npos);
}

TEST(RtfWriter, EscapesAndReadsBackAsTheSameTable)
{
    docbridge::ExportTable t;
    t.titles = {cp1251("Ф.И.О."), cp1251("Адрес")};
    // Braces and the backslash are RTF's own control characters. Left unescaped, they would open
    // groups or start control words instead of showing as text.
    t.addRow({cp1251("Иванов {шеф}"), cp1251("C:\\Дом\\1")});
    t.addRow({cp1251("ёЁ№"), cp1251("")});
    const std::string rtf = docbridge::writeRtf(t);
    EXPECT_NE(rtf.find("\\ansicpg1251"), std::string::npos);
    EXPECT_NE(rtf.find("\\fcharset204"), std::string::npos);
    for (char c : rtf)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "every byte above 0x7F is escaped";
    // The word in braces as it must be written: each brace behind a backslash, each Cyrillic
    // letter as the hex of its windows-1251 byte, so ш, е, ф become f8, e5, f4.
    EXPECT_NE(rtf.find("\\{\\'f8\\'e5\\'f4\\}"), std::string::npos);

    const std::vector<std::uint8_t> bytes(rtf.begin(), rtf.end());
    std::string error;
    auto doc = docbridge::openRtf(bytes, error);
    ASSERT_TRUE(doc) << error;
    ASSERT_EQ(doc->count(), 1);
    // The last record was added with two cells but is expected back as one: the empty second cell
    // is not reported.
    const std::vector<std::vector<std::string>> expected = {
        {"Ф.И.О.", "Адрес"}, {"Иванов {шеф}", "C:\\Дом\\1"}, {"ёЁ№"}};
    EXPECT_EQ(rowsOf(cellsOf(*doc, 1)), expected);
}

TEST(XlsWriter, SheetNamesExcelAccepts)
{
    // Each pair is a wanted name and the name it must become. An empty name gets a default, each
    // forbidden character turns into one underscore, so the length stays the same, and a name of
    // 40 letters is cut to 31, Excel's limit.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"", u"Лист1"},
        {u"Лист1", u"Лист1"},
        {u"a:b\\c/d?e*f[g]h", u"a_b_c_d_e_f_g_h"},
        {u"'Кавычки'", u"_Кавычки_"},
        {std::u16string(40, u'Ж'), std::u16string(31, u'Ж')},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(docbridge::validSheetName(in), out) << utf16ToUtf8(in);
}

// Reads every cell of sheet 1 through libfreexl.
CellMap readWithFreexl(const std::string &path, std::string &sheetName)
{
    CellMap cells;
    const void *handle = nullptr;
    // The failure comes back as a cell in a row no sheet can have, so the caller's comparison
    // fails and prints the reason.
    if (freexl_open(path.c_str(), &handle) != FREEXL_OK)
        return {{{UINT32_MAX, 0}, "freexl_open failed"}};
    const char *name = nullptr;
    // Copied into the caller's string while the workbook is still open; the pointer must not be
    // used after freexl_close.
    if (freexl_get_worksheet_name(handle, 0, &name) == FREEXL_OK && name)
        sheetName = name;
    unsigned int rows = 0;
    unsigned short cols = 0;
    // libfreexl gives dimensions and cell values only for the active sheet, so the selection has
    // to come first.
    freexl_select_active_worksheet(handle, 0);
    freexl_worksheet_dimensions(handle, &rows, &cols);
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                continue;
            // Text may arrive from the shared string table or from the cell itself; both count.
            // Empty cells are left out, as in the expected map, and a number or date becomes a
            // marker that matches no expected text.
            if (value.type == FREEXL_CELL_SST_TEXT || value.type == FREEXL_CELL_TEXT)
                cells[{r, c}] = value.value.text_value;
            else if (value.type != FREEXL_CELL_NULL)
                cells[{r, c}] = "<not text>";
        }
    freexl_close(handle);
    return cells;
}

TEST(XlsWriter, AWorkbookOtherReadersReadCellForCell)
{
    // Enough long Cyrillic texts that the shared strings run over many
    // CONTINUE records, some strings split across them, repeats shared.
    docbridge::ExportTable t;
    t.titles = {cp1251("Ф.И.О."), cp1251("Адрес"), cp1251("Телефон"), cp1251("Примечание")};
    CellMap expected;
    for (std::uint32_t c = 0; c < 4; ++c)
        expected[{0, c}] = utf8(t.titles[c]);
    // The titles take row 0, so r is both the record's number and its row in the sheet.
    for (int r = 1; r <= 700; ++r) {
        // The address varies from one to eight repeats: r = 8 gives one, r = 7 gives eight. Every
        // third record has an empty note; the others share one text.
        std::vector<std::string> row = {
            cp1251("Фамилия" + std::to_string(r) + " Имя Отчество"),
            cp1251(repeat("ул. Длинная ", 1 + r % 8) + std::to_string(r)),
            cp1251("0" + std::to_string(1000000 + r)), // a leading 0 stays
            r % 3 ? cp1251("одно и то же") : std::string()};
        // Both readers leave empty cells out, so they must not be expected: record 3 has no entry
        // for column 3.
        for (std::uint32_t c = 0; c < 4; ++c)
            if (!row[c].empty())
                expected[{std::uint32_t(r), c}] = utf8(row[c]);
        t.addRow(row);
    }
    std::string file, error;
    // The colon is not allowed in a sheet name, so both readers must find an underscore in its
    // place.
    ASSERT_TRUE(docbridge::writeXls(t, u"Контакты: 2024", file, error)) << error;

    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    auto book = docbridge::openSpreadsheet(bytes, error);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(utf16ToUtf8(book->info(1).name), "Контакты_ 2024");
    EXPECT_EQ(cellsOf(*book, 1), expected);

    QTemporaryDir dir;
    const std::string path = dir.filePath("oracle.xls").toStdString();
    // Binary mode keeps the bytes as they are. The stream is a temporary, destroyed at the end of
    // this statement, so the file is flushed and closed before libfreexl opens it.
    std::ofstream(path, std::ios::binary).write(file.data(), std::streamsize(file.size()));
    std::string sheetName;
    // This call also fills sheetName, so it must come before the check of the name.
    EXPECT_EQ(readWithFreexl(path, sheetName), expected);
    EXPECT_EQ(sheetName, "Контакты_ 2024");
}

TEST(XlsWriter, TheWorkbookStreamIsPaddedToWhatExcelExpects)
{
    // Six short cells, one of them empty, hold far less than 4096 bytes, so the table's own text
    // cannot account for the size.
    const std::string stream = docbridge::buildWorkbookStream(smallTable(), u"Лист1");
    EXPECT_GE(stream.size(), 4096u);
}

TEST(VCardWriter, CardsByteForByteFoldedNeverInsideACharacterOrAnEscape)
{
    const std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    const std::string end = "END:VCARD\r\n";
    auto times = [](const std::string &s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    struct Case {
        const char *what;
        std::vector<std::string> record; // FIO, address, telephone, note (UTF-8)
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a full name gives its parts", {"Иванов Иван Иванович", "", "", ""},
         card + "FN:Иванов Иван Иванович\r\nN:Иванов;Иван;Иванович;;\r\n" + end},
        {"two words, a hyphen inside one", {" Салтыков-Щедрин  Михаил ", "", "", ""},
         card + "FN: Салтыков-Щедрин  Михаил \r\nN:Салтыков-Щедрин;Михаил;;;\r\n" + end},
        {"anything else is the family name, escaped", {"ООО «Ромашка»; филиал", "", "", ""},
         card + "FN:ООО «Ромашка»\\; филиал\r\nN:ООО «Ромашка»\\; филиал;;;;\r\n" + end},
        {"a letter never split by a fold", {"А Б", "", "", times("ж", 40)},
         card + "FN:А Б\r\nN:А;Б;;;\r\nNOTE:" + times("ж", 35) + "\r\n " + times("ж", 5) + "\r\n" + end},
        {"an escape never split by a fold", {"А Б", "", times("1", 59) + ";5", ""},
         card + "FN:А Б\r\nN:А;Б;;;\r\nTEL;TYPE=VOICE:" + times("1", 59) + "\r\n \\;5\r\n" + end},
        {"the empty parts move to the next line whole", {times("x", 71), "", "", ""},
         card + "FN:" + times("x", 71) + "\r\nN:" + times("x", 71) + "\r\n ;;;;\r\n" + end},
        {"line breaks, tabs and control characters", {"А Б", "a\r\nb\nc\rd\te\x01" "f,\\", "", ""},
         card + "FN:А Б\r\nN:А;Б;;;\r\nADR;TYPE=HOME:;;a\\nb\\nc\\nd\te f\\,\\\\;;;;\r\n"
             + "LABEL;TYPE=HOME:a\\nb\\nc\\nd\te f\\,\\\\\r\n" + end},
        {"a long line folded more than once", {"А Б", times("ё", 80), "", ""},
         card + "FN:А Б\r\nN:А;Б;;;\r\nADR;TYPE=HOME:;;" + times("ё", 29) + "\r\n " + times("ё", 37) + "\r\n "
             + times("ё", 14) + ";;;;\r\nLABEL;TYPE=HOME:" + times("ё", 29) + "\r\n " + times("ё", 37) + "\r\n "
             + times("ё", 14) + "\r\n" + end},
    };
    for (const Case &c : cases) {
        docbridge::ExportTable t;
        t.titles = {cp1251("Ф.И.О."), cp1251("Адрес"), cp1251("Телефон"), cp1251("Примечание")};
        std::vector<std::string> cells;
        for (const std::string &text : c.record)
            cells.push_back(cp1251(text));
        t.addRow(cells);
        EXPECT_EQ(docbridge::writeVCard(t, {0, 1, 2, 3}), c.expected) << c.what;
    }
}

} // namespace
