// Reading the tables of word-processor documents: Word 97-2003 files and
// RTF saved by a real office suite, Word 97 piece tables with 8-bit and
// UTF-16 pieces, Word 6/95 text, and RTF by its words.
#include "DocReader.h"
#include "Import.h"
#include "Open.h"
#include "RtfReader.h"

#include "OfficeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace officetest;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// Tables are numbered from 1 to count(), and the result keeps that order, so expected[0] is table
// 1.
std::vector<Rows> allTables(docbridge::TableSource &source)
{
    std::vector<Rows> tables;
    for (int n = 1; n <= source.count(); ++n)
        tables.push_back(rowsOf(cellsOf(source, n)));
    return tables;
}

// The same document saved as Word 97 and as RTF gives the same tables:
// merged cells keep their text in the first cell, a cell's paragraphs stay
// in the cell, a nested table is flattened into the cell that holds it.
class SavedDocument : public ::testing::TestWithParam<const char *>
{
};

// The parameter is a fixture's file name; openDocument gets the bytes alone, so the format has to
// be told from the contents although both names end in .doc.
TEST_P(SavedDocument, TablesInDocumentOrderTopLevelOnly)
{
    const auto bytes = fixture(GetParam());
    std::string error;
    auto doc = docbridge::openDocument(bytes, error);
    ASSERT_TRUE(doc) << error;
    // Rows keep their own number of cells: the row with merged cells has two where its neighbours
    // have four. Paragraphs of a cell are joined by a line break, the cells of a nested table by
    // spaces.
    const std::vector<Rows> expected = {
        {{"Ф.И.О.", "Адрес", "Телефон", "Примечание"},
         {"Иванов Иван", "г. Москва", "234-56-78", "Друг"},
         {"Объединённая ячейка", "111-22-33"},
         {"Петров", "Тула", "1", "первая"},
         {"", "Орёл", "2", "абзац один\nабзац два"}},
        {{"Внешняя\nвложенная 1 вложенная 2 вложенная 3 вложенная 4"}, {"после", "вложенной"}},
        {{"Smith", "London"}, {"Jones", "Leeds"}},
    };
    EXPECT_EQ(allTables(*doc), expected);
}

INSTANTIATE_TEST_SUITE_P(Word97AndRtf, SavedDocument, ::testing::Values("tables.doc", "rtf-saved.doc"));

// A Word 97 document built piece by piece: its text, piece table and
// paragraph properties (FKP pages) as Word lays them out.
struct Para {
    std::u16string text; // the paragraph's text, its mark included
    // Stored as one byte per character, the low byte of each char16_t, so such a text must stay
    // within 0xFF.
    bool compressed = false;
    bool inTable = false;
    bool ttp = false;
    // A negative value leaves the property out of the file altogether; zero or more is written as
    // four bytes.
    int itap = -1;
    bool innerCell = false;
    bool innerTtp = false;
};

// The two streams that openWordStreams takes; the header in the first holds the places and lengths
// of the tables in the second.
struct WordStreams {
    std::vector<std::uint8_t> wordDocument;
    std::vector<std::uint8_t> table;
};

// Writes the low byte first, at a place that must already exist: the vector is neither grown nor
// checked.
void put16(std::vector<std::uint8_t> &v, std::size_t at, unsigned x)
{
    v[at] = std::uint8_t(x);
    v[at + 1] = std::uint8_t(x >> 8);
}
void put32(std::vector<std::uint8_t> &v, std::size_t at, std::uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + std::size_t(i)] = std::uint8_t(x >> (8 * i));
}
// Grows the vector by four bytes, then writes there, so tables can be built by appending.
void add32(std::vector<std::uint8_t> &v, std::uint32_t x)
{
    v.resize(v.size() + 4);
    put32(v, v.size() - 4, x);
}

// The order matters, as each part needs offsets from the one before: room for the header, the
// text, the property pages that refer to the text, then the table stream that refers to both. The
// header fields are filled in as the values become known. Passing other flags lets a test mark the
// document as encrypted.
WordStreams buildWord97(const std::vector<Para> &paras, std::uint16_t flags = 0x0200)
{
    WordStreams s;
    auto &wd = s.wordDocument;
    wd.assign(1024, 0);
    put16(wd, 0, 0xA5EC);
    put16(wd, 2, 0xC1);
    put16(wd, 10, flags);
    // These counts place the parts of the header: 14 two-byte values from 34 end at 62, 22
    // four-byte values from 64 end at 152, and the pairs of offset and length begin at 154.
    // Changing one count would shift what a reader finds after it.
    put16(wd, 32, 14);
    put16(wd, 62, 22);
    put16(wd, 152, 93);
    const std::size_t rgFcLcb = 154;

    // Text: each paragraph in a piece of its own.
    std::uint32_t cp = 0;
    // Starts with 0 and gains one end per piece, so n pieces have n + 1 positions.
    std::vector<std::uint32_t> cps{0};
    std::vector<std::uint32_t> fcs; // piece fc values as stored
    std::vector<std::uint32_t> paraStart, paraEnd;
    for (const Para &p : paras) {
        const std::uint32_t at = std::uint32_t(wd.size());
        paraStart.push_back(at);
        for (char16_t c : p.text) {
            if (p.compressed) {
                wd.push_back(std::uint8_t(c));
            } else {
                wd.push_back(std::uint8_t(c));
                wd.push_back(std::uint8_t(c >> 8));
            }
        }
        paraEnd.push_back(std::uint32_t(wd.size()));
        // An 8-bit piece stores twice its byte offset with bit 30 set: text at 1024 becomes 2048 |
        // 0x40000000, that is 0x40000800. A UTF-16 piece stores the offset as it is.
        fcs.push_back(p.compressed ? (at * 2) | 0x40000000u : at);
        // Positions count characters, not bytes: four UTF-16 characters move cp by 4 while the
        // stream grows by 8.
        cp += std::uint32_t(p.text.size());
        cps.push_back(cp);
    }
    put32(wd, 64 + 12, cp); // ccpText

    // One FKP page per 10 paragraphs.
    std::vector<std::uint32_t> bteFc, btePn;
    for (std::size_t first = 0; first < paras.size(); first += 10) {
        const std::size_t last = std::min(paras.size(), first + 10);
        const std::size_t crun = last - first;
        // Pages are referred to by offset / 512, so each one must begin on a 512-byte boundary.
        while (wd.size() % 512)
            wd.push_back(0);
        const std::size_t page = wd.size();
        wd.resize(page + 512, 0);
        // Property blocks are stacked downwards from here, while the run positions and their
        // 13-byte entries grow from the start of the page. Byte 511 is kept for the run count.
        std::size_t papxAt = 510;
        for (std::size_t r = 0; r < crun; ++r) {
            const Para &p = paras[first + r];
            put32(wd, page + 4 * r, paraStart[first + r]);
            std::vector<std::uint8_t> grpprl = {0, 0}; // istd
            auto sprm1 = [&](unsigned op, unsigned v) {
                grpprl.push_back(std::uint8_t(op));
                grpprl.push_back(std::uint8_t(op >> 8));
                grpprl.push_back(std::uint8_t(v));
            };
            if (p.inTable) sprm1(0x2416, 1);
            if (p.ttp) sprm1(0x2417, 1);
            if (p.innerCell) sprm1(0x244B, 1);
            if (p.innerTtp) sprm1(0x244C, 1);
            // The operation code is written low byte first, and its operand takes four bytes,
            // which is why the one-byte helper above does not serve here.
            if (p.itap >= 0) {
                grpprl.push_back(0x49);
                grpprl.push_back(0x66);
                for (int i = 0; i < 4; ++i)
                    grpprl.push_back(std::uint8_t(p.itap >> (8 * i)));
            }
            // The length is stored in two-byte units, so an odd list gets a zero byte at its end.
            if (grpprl.size() % 2)
                grpprl.push_back(0);
            const std::size_t size = 2 + grpprl.size();
            // The offset is stored halved in one byte and so must be even. For a plain table cell
            // the list is 5 bytes padded to 6, the size is 8, papxAt drops from 510 to 502, and
            // the entry holds 251 with a length byte of 3.
            papxAt = (papxAt - size) & ~std::size_t(1);
            wd[page + papxAt] = 0;
            wd[page + papxAt + 1] = std::uint8_t(grpprl.size() / 2);
            std::memcpy(&wd[page + papxAt + 2], grpprl.data(), grpprl.size());
            // The entries follow the crun + 1 run positions. With ten runs they end at 4 * 11 + 13
            // * 10 = 174, well below the stacked blocks.
            wd[page + 4 * (crun + 1) + 13 * r] = std::uint8_t(papxAt / 2);
        }
        // The end of the last run closes the list. The text was written without gaps, so each
        // earlier run ends where the next begins.
        put32(wd, page + 4 * crun, paraEnd[last - 1]);
        wd[page + 511] = std::uint8_t(crun);
        bteFc.push_back(paraStart[first]);
        btePn.push_back(std::uint32_t(page / 512));
    }

    // The table stream: the piece table (Clx), then PlcBtePapx.
    auto &t = s.table;
    t.push_back(0x02);
    // Byte length of the n + 1 positions and the n descriptors of 8 bytes: three pieces give 16 +
    // 24 = 40.
    add32(t, std::uint32_t(4 * cps.size() + 8 * fcs.size()));
    const std::size_t clxStart = 0;
    for (auto c : cps)
        add32(t, c);
    // In each descriptor the piece's offset sits in the middle, with two zero bytes on either
    // side.
    for (auto fc : fcs) {
        t.push_back(0);
        t.push_back(0);
        add32(t, fc);
        t.push_back(0);
        t.push_back(0);
    }
    const std::size_t clxSize = t.size() - clxStart;
    const std::size_t plcAt = t.size();
    for (auto fc : bteFc)
        add32(t, fc);
    // As with the pieces, n pages need n + 1 offsets: the closing one is the end of the text, or 0
    // without paragraphs.
    add32(t, paraEnd.empty() ? 0 : paraEnd.back());
    for (auto pn : btePn)
        add32(t, pn);
    // Each pair takes 8 bytes, offset then length, so pair 13 lies at 154 + 104 = 258 and pair 33
    // at 154 + 264 = 418.
    put32(wd, rgFcLcb + 8 * 13, std::uint32_t(plcAt));
    put32(wd, rgFcLcb + 8 * 13 + 4, std::uint32_t(t.size() - plcAt));
    put32(wd, rgFcLcb + 8 * 33, std::uint32_t(clxStart));
    put32(wd, rgFcLcb + 8 * 33 + 4, std::uint32_t(clxSize));
    return s;
}

Para cell(std::u16string text, bool compressed = false)
{
    Para p;
    p.text = std::move(text) + u'\x07';
    p.compressed = compressed;
    p.inTable = true;
    return p;
}
Para rowMark()
{
    Para p;
    p.text.push_back(u'\x07');
    p.inTable = true;
    p.ttp = true;
    return p;
}
Para body(std::u16string text, bool compressed = false)
{
    Para p;
    p.text = std::move(text) + u'\r';
    p.compressed = compressed;
    return p;
}

// An empty result can mean a refused document or one without tables; pass errorOut to tell them
// apart.
std::vector<Rows> readWord(const WordStreams &s, std::string *errorOut = nullptr)
{
    std::string error;
    auto doc = docbridge::openWordStreams(s.wordDocument, s.table, error);
    if (errorOut)
        *errorOut = error;
    return doc ? allTables(*doc) : std::vector<Rows>{};
}

TEST(Word97, EightBitAndUtf16PiecesAndFieldResults)
{
    Para multi = cell(u"");
    // The field keeps what stands between \x14 and \x15 and loses its instruction; the characters
    // \x01 and \x08 vanish from "ab". The literal is split before b because a hex escape takes
    // every hex digit that follows, and "\x08b" would be one character.
    const WordStreams s = buildWord97({
        body(u"Intro caf\u00e9", true),
        cell(u"Smith \x93quoted\x94", true), // Windows-1252 bytes of an 8-bit piece
        cell(u"Иванов"),
        rowMark(),
        cell(u"\x13 HYPERLINK x \x14ссылка\x15"),
        cell(u"a\x01\x08" u"b", true),
        rowMark(),
        body(u"Outro", true),
    });
    const std::vector<Rows> expected = {{{"Smith “quoted”", "Иванов"}, {"ссылка", "ab"}}};
    EXPECT_EQ(readWord(s), expected);
}

TEST(Word97, ARowEndsOnlyAtItsRowMark)
{
    // A paragraph inside the table that ends in \r does not close its cell: its text joins the
    // next one with a line break.
    Para inCell = body(u"первая строка");
    inCell.inTable = true;
    const WordStreams s = buildWord97({
        cell(u"1"), cell(u"2"), cell(u"3"), rowMark(),
        cell(u"4"), inCell, cell(u"вторая строка"), rowMark(),
        body(u"между"),
        cell(u"x"), rowMark(),
    });
    // The paragraph between the row marks and the last row lies outside the table, so "x" starts a
    // second table rather than a third row.
    const std::vector<Rows> expected = {{{"1", "2", "3"}, {"4", "первая строка\nвторая строка"}}, {{"x"}}};
    EXPECT_EQ(readWord(s), expected);
}

TEST(Word97, NestedTablesFlattenIntoTheirCell)
{
    // Depth 2 marks a paragraph of the inner table. It ends in \r, not \x07, so the flags alone
    // say that an inner cell or row ends there.
    auto nested = [](std::u16string text, bool cellEnd, bool rowEnd) {
        Para p;
        p.text = std::move(text) + u'\r';
        p.inTable = true;
        p.itap = 2;
        p.innerCell = cellEnd;
        p.innerTtp = rowEnd;
        return p;
    };
    const WordStreams s = buildWord97({
        cell(u"снаружи"),
        nested(u"в1", true, false), nested(u"в2", true, false), nested(u"", false, true),
        cell(u"хвост"),
        rowMark(),
    });
    // The inner cells and the text after them belong to the second outer cell, joined by spaces;
    // the inner row end adds no text.
    const std::vector<Rows> expected = {{{"снаружи", "в1 в2 хвост"}}};
    EXPECT_EQ(readWord(s), expected);
}

TEST(Word97, EncryptedAndDamagedStreamsAreRefused)
{
    std::string error;
    // The added 0x0100 is the sole difference from an accepted document and is enough for the
    // password message.
    readWord(buildWord97({cell(u"a"), rowMark()}, 0x0200 | 0x0100), &error);
    EXPECT_EQ(error, "Файл защищён паролем");

    WordStreams broken = buildWord97({cell(u"a"), rowMark()});
    put32(broken.table, 4, 0x7FFFFFF0); // a piece's end far past the text
    EXPECT_TRUE(readWord(broken, &error).empty());
    // Damage must be reported through the error, since an empty result alone would look like a
    // document without tables.
    EXPECT_FALSE(error.empty());
}

TEST(Word6, WithoutParagraphPropertiesTablesFromCellMarksAlone)
{
    // A Word 6/95 FIB with no paragraph properties: the text as bytes from
    // fcMin, ccpText long, in the code page of the document's language
    // (Russian: 1251); a second cell mark ends a row.
    const std::string text = cp1251("Заголовок\rИванов\x07Москва\x07\x07Петров\x07Тула\x07\x07Конец\r");
    std::vector<std::uint8_t> wd(0x300, 0);
    put16(wd, 0, 0xA5DC);
    put16(wd, 2, 101);
    put16(wd, 6, 0x0419);
    put32(wd, 0x18, 0x300);
    put32(wd, 0x1C, 0x300 + std::uint32_t(text.size()));
    put32(wd, 0x34, std::uint32_t(text.size()));
    for (const char c : text)
        wd.push_back(std::uint8_t(c));
    std::string error;
    auto doc = docbridge::openWordStreams(wd, {}, error);
    ASSERT_TRUE(doc) << error;
    const std::vector<Rows> expected = {{{"Иванов", "Москва"}, {"Петров", "Тула"}}};
    EXPECT_EQ(allTables(*doc), expected);
}

// A real Russian Word 95 document (four price lists): its language says
// English, its Cyrillic runs are in a Windows-1251 font; each table's
// rows end at row marks, and cells merged into the one before them are no
// columns of their own.
TEST(Word6, RussianTablesFromTheirCellAndRowMarks)
{
    const auto bytes = fixture("word95-tables.doc");
    std::string error;
    auto doc = docbridge::openDocument(bytes, error);
    ASSERT_TRUE(doc) << error;
    const std::vector<Rows> tables = allTables(*doc);
    ASSERT_EQ(tables.size(), 4u);
    const std::size_t rowMarks[] = {21, 12, 4, 11}; // the row marks of each table
    for (std::size_t t = 0; t < 4; ++t) {
        EXPECT_EQ(tables[t].size(), rowMarks[t]) << "table " << t + 1;
        for (const auto &row : tables[t])
            EXPECT_LE(row.size(), 5u) << "table " << t + 1;
    }
    EXPECT_EQ(tables[0][0], (std::vector<std::string>{"ВИНА ОРДИНАРНЫЕ БЕЛЫЕ"}));
    EXPECT_EQ(tables[0][1], (std::vector<std::string>{"  Наименование\v      продукции", "Изготовитель", "Тип бутылки",
                                                      "Объем", "Цена (руб.)"}));
    EXPECT_EQ(tables[0][2],
              (std::vector<std::string>{"Алиготе, белое п/с", "Басвинекс", "“Бордо-элит”", "0,7 л", "31-00"}));
    // The last table's heading row has an empty merged group of its own;
    // the rows below keep its other columns.
    EXPECT_EQ(tables[3][1], (std::vector<std::string>{"Наименование\vпродукции", "", "Емкость,\vмл",
                                                      "Количество\vв упаковке", "Цена\v(руб.)"}));
    EXPECT_EQ(tables[3][2], (std::vector<std::string>{"Овощи \"Ассорти\"", "", "1700", "6", "25-35"}));

    docbridge::ImportResult result;
    ASSERT_TRUE(docbridge::importTable(*doc, docbridge::SourceKind::Document, 1, 100, 4, result, error)) << error;
    EXPECT_EQ(result.report.cellsReplaced, 0);
    EXPECT_EQ(result.records.size(), 21u);
}

// A fast-saved Word 6 file built by hand: its text in two pieces stored
// out of order, the Cyrillic run's font naming Windows-1251 in a document
// whose language says English, paragraph properties in an FKP page, and
// a row definition merging the second cell into the first.
TEST(Word6, FastSavedPiecesFontCodePageAndMergedCells)
{
    const std::string first = cp1251("Заголовок\rИванов\x07\x07Москва\x07\x07");
    const std::string second = cp1251("Петров\x07\x07Тула\x07\x07Конец\r");
    std::vector<std::uint8_t> wd(0xA00, 0);
    put16(wd, 0, 0xA5DC);
    put16(wd, 2, 104);
    put16(wd, 6, 0x0409);
    put16(wd, 10, 0x0004); // fast-saved: the piece table holds the text
    const std::uint32_t textAt = 0x300;
    const std::uint32_t secondAt = textAt, firstAt = textAt + std::uint32_t(second.size());
    std::copy(second.begin(), second.end(), wd.begin() + secondAt);
    std::copy(first.begin(), first.end(), wd.begin() + firstAt);
    const std::uint32_t textEnd = firstAt + std::uint32_t(first.size());
    put32(wd, 0x18, textAt);
    put32(wd, 0x1C, textEnd);
    put32(wd, 0x34, std::uint32_t(first.size() + second.size()));

    // Paragraph properties: one run per paragraph, in file order.
    const std::vector<std::uint8_t> outside = {1, 0, 0};
    const std::vector<std::uint8_t> cell = {2, 0, 0, 24, 1};
    std::vector<std::uint8_t> rowEnd = {24, 0, 0, 24, 1, 25, 1, 190, 40, 0, 3};
    for (int edge = 0; edge < 4; ++edge)
        rowEnd.insert(rowEnd.end(), {std::uint8_t(edge * 100), 0});
    for (int flags : {1, 2, 0}) { // first of a merge, merged into it, alone
        rowEnd.insert(rowEnd.end(), {std::uint8_t(flags), 0});
        rowEnd.insert(rowEnd.end(), 8, 0);
    }
    ASSERT_EQ(rowEnd.size(), 1u + 2u * rowEnd[0]);
    std::vector<std::pair<std::uint32_t, const std::vector<std::uint8_t> *>> paras; // end fc, properties
    const auto addParas = [&](const std::string &text, std::uint32_t at) {
        int cellInRow = 0;
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (text[k] == '\r') {
                paras.push_back({at + std::uint32_t(k) + 1, &outside});
            } else if (text[k] == '\x07') {
                paras.push_back({at + std::uint32_t(k) + 1, cellInRow == 3 ? &rowEnd : &cell});
                cellInRow = cellInRow == 3 ? 0 : cellInRow + 1;
            }
        }
    };
    addParas(second, secondAt);
    addParas(first, firstAt);
    const std::size_t papPage = 2, chpPage = 3, crun = paras.size();
    const std::size_t fkp = papPage * 512;
    put32(wd, fkp, textAt);
    std::size_t papx = 511;
    for (std::size_t k = 0; k < crun; ++k) {
        put32(wd, fkp + 4 * (k + 1), paras[k].first);
        const auto &props = *paras[k].second;
        papx = (papx - props.size()) & ~std::size_t(1);
        std::copy(props.begin(), props.end(), wd.begin() + fkp + papx);
        wd[fkp + 4 * (crun + 1) + 7 * k] = std::uint8_t(papx / 2);
    }
    wd[fkp + 511] = std::uint8_t(crun);
    // One character run over all the text in font 1.
    const std::size_t chp = chpPage * 512;
    put32(wd, chp, textAt);
    put32(wd, chp + 4, textEnd);
    wd[chp + 8] = 250;
    const std::uint8_t chpx[] = {3, 93, 1, 0};
    std::copy(std::begin(chpx), std::end(chpx), wd.begin() + chp + 500);
    wd[chp + 511] = 1;

    std::size_t at = 0x800;
    const auto plcfbte = [&](std::size_t fib, std::uint16_t page) {
        put32(wd, fib, std::uint32_t(at));
        put32(wd, fib + 4, 10);
        put32(wd, at, textAt);
        put32(wd, at + 4, textEnd);
        put16(wd, at + 8, page);
        at += 10;
    };
    plcfbte(0xB8, chpPage);
    plcfbte(0xC0, papPage);
    // The fonts: an ANSI one, then a Windows-1251 one.
    // (Each: its size less one, family, weight, character set, ...)
    const std::uint8_t fonts[] = {24, 0, 11, 0x16, 0x90, 1, 0, 0, 'A', 'r', 'i', 'a', 'l', 0,
                                  9,  0x16, 0x90, 1, 204, 0, 'C', 'y', 'r', 0};
    put32(wd, 0xD0, std::uint32_t(at));
    put32(wd, 0xD4, sizeof fonts);
    std::copy(std::begin(fonts), std::end(fonts), wd.begin() + at);
    at += sizeof fonts;
    // The piece table: the first piece's text is stored after the second's.
    std::vector<std::uint8_t> clx = {2, 32, 0, 0, 0};
    clx.resize(5 + 32, 0);
    put32(clx, 5 + 4, std::uint32_t(first.size()));
    put32(clx, 5 + 8, std::uint32_t(first.size() + second.size()));
    put32(clx, 5 + 12 + 2, firstAt);
    put32(clx, 5 + 20 + 2, secondAt);
    put32(wd, 0x160, std::uint32_t(at));
    put32(wd, 0x164, std::uint32_t(clx.size()));
    std::copy(clx.begin(), clx.end(), wd.begin() + at);

    std::string error;
    auto doc = docbridge::openWordStreams(wd, {}, error);
    ASSERT_TRUE(doc) << error;
    const std::vector<Rows> expected = {{{"Иванов", "Москва"}, {"Петров", "Тула"}}};
    EXPECT_EQ(allTables(*doc), expected);
}

struct RtfCase {
    const char *rtf;
    std::vector<Rows> tables;
};

TEST(Rtf, WordsEscapesAndCodePages)
{
    const RtfCase cases[] = {
        // \'hh in the font's charset (204: Windows-1251) and in \ansicpg.
        {R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset204 Arial;}{\f1\fcharset0 Times;}}\f0 )"
         R"(\trowd\cellx1000\cellx2000\intbl \'c8\'e2\'e0\'ed\cell {\f1 caf\'e9}\cell\row\pard\par})",
         {{{"Иван", "café"}}}},
        {R"({\rtf1\ansi\ansicpg1251 \intbl \'cf\'e5\'f2\'f0\cell\row})", {{{"Петр"}}}},
        // \uN with its fallback characters skipped, \uc changing their count.
        {R"({\rtf1\ansi\uc1 \intbl \u1055?\u1077?\cell{\uc2 \u1103??}\cell\row})", {{{"Пе", "я"}}}},
        // Escaped braces and backslash, tab and line words, field results.
        {R"({\rtf1 \intbl a\{b\}c\\d\cell x\tab y\line z\cell {\field{\*\fldinst HYPERLINK "u"}{\fldrslt site}}\cell\row})",
         {{{"a{b}c\\d", "x\ty\nz", "site"}}}},
        // Two tables apart, skipped destinations, \bin data.
        {"{\\rtf1{\\info{\\title \\intbl no\\cell}}\\intbl one\\cell\\row\\pard text\\par"
         "{\\*\\unknown \\intbl no\\cell}{\\pict\\bin4 \\}{x}\\intbl two\\cell\\row}",
         {{{"one"}}, {{"two"}}}},
        // A nested table flattened into its cell.
        {R"({\rtf1 \intbl out\par\pard\intbl\itap2 in1\nestcell in2\nestcell{\*\nesttableprops\trowd\nestrow}{\nonesttables\par}\pard\intbl tail\cell\row})",
         {{{"out\nin1 in2 tail"}}}},
    };
    for (const RtfCase &c : cases) {
        const std::string src = c.rtf;
        const std::vector<std::uint8_t> bytes(src.begin(), src.end());
        std::string error;
        auto doc = docbridge::openRtf(bytes, error);
        ASSERT_TRUE(doc) << error;
        // The RTF source is printed with a mismatch, as all the cases share this one check.
        EXPECT_EQ(allTables(*doc), c.tables) << c.rtf;
    }
}

TEST(Rtf, DeeplyNestedGroupsStillGiveTheirTable)
{
    std::string src = "{\\rtf1\\ansicpg1251 ";
    src.append(200000, '{');
    src += "\\intbl глубоко\\cell\\row";
    src.append(200000, '}');
    src += '}';
    const std::string bytes = cp1251(src);
    std::string error;
    auto doc = docbridge::openRtf(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(allTables(*doc), (std::vector<Rows>{{{"глубоко"}}}));
}

} // namespace
