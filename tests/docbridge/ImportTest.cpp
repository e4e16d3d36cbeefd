// From a sheet's cells to the table's records: columns by their titles or
// the first four, blank rows skipped, the table's capacity and field length
// kept, and a report of every change.
#include "CsvReader.h"
#include "Import.h"
#include "Open.h"

#include "OfficeTestSupport.h"

#include <gtest/gtest.h>

using namespace officetest;
using Records = std::vector<std::vector<std::string>>;

namespace {

// A sheet held in memory; cells are handed out in the order given.
class Sheet final : public docbridge::TableSource
{
public:
    // Row and column count from zero, as the sink receives them, while sheets are numbered from 1.
    struct Cell {
        std::uint32_t row, col;
        std::u16string text;
    };
    explicit Sheet(std::vector<Cell> cells, docbridge::TableKind kind = docbridge::TableKind::Cells)
        : m_cells(std::move(cells)), m_kind(kind) {}
    // With one sheet, number 1 is the only valid choice; the refusal test asks for 2 and 0 to fall
    // off either end.
    int count() const override { return 1; }
    docbridge::TableInfo info(int) const override { return {u"Лист", m_kind}; }
    // The sheet number is ignored and no error is set, so a failure seen through this source comes
    // from importTable itself.
    bool read(int, docbridge::CellSink &sink, std::string &) override
    {
        // No sorting here: a test can deliver row 9 before row 0 and so check that the import does
        // not lean on the order of arrival.
        for (const Cell &c : m_cells)
            sink.cell(c.row, c.col, c.text);
        return true;
    }

private:
    std::vector<Cell> m_cells;
    docbridge::TableKind m_kind;
};

// Records hold Windows-1251 bytes; they are turned into UTF-8 here so that expectations can be
// plain literals. Only the first result.fields entries of a record are taken, so the rows compared
// are as wide as the import says they are.
Records utf8Records(const docbridge::ImportResult &result)
{
    Records out;
    for (const auto &record : result.records) {
        out.emplace_back();
        for (int f = 0; f < result.fields; ++f)
            out.back().push_back(utf8(std::string(record[std::size_t(f)].view())));
    }
    return out;
}

TEST(Import, ColumnsFollowTheirTitlesAndEveryChangeIsCounted)
{
    const auto bytes = fixture("book.xls");
    std::string error;
    auto book = docbridge::openSpreadsheet(bytes, error);
    ASSERT_TRUE(book) << error;
    docbridge::ImportResult result;
    ASSERT_TRUE(docbridge::importTable(*book, docbridge::SourceKind::Spreadsheet, 1, 4999, 4, result, error)) << error;
    // Titles "Телефон", "ФИО", "примечание", "АДРЕС" in that order; the blank
    // row is gone; the long note is cut, the line break a space, the Chinese
    // characters question marks.
    const Records expected = {
        {"Иванов Иван Иванович", "г. Москва, ул. Тверская, д. 1", "234-56-78", "Друг детства"},
        {"Петрова Анна", "г. Санкт-Петербург", "0123456", ""},
        {"Сидоров Пётр", "Казань", "", repeat("Я", 100)},
        {"Ёлкин Ежи", "Минск", "", "строка1 строка2"},
        {"Чжан ??", "Пекин", "", ""},
    };
    EXPECT_EQ(utf8Records(result), expected);
    // The blank row was dropped without being counted: this figure is for rows that did not fit
    // the capacity.
    EXPECT_EQ(result.report.rowsSkipped, 0);
    // The note is 150 letters in the workbook and 100 in the record.
    EXPECT_EQ(result.report.cellsCut, 1);
    // Cells are counted, not characters: "Чжан 中文" loses two characters and adds one.
    EXPECT_EQ(result.report.cellsReplaced, 1);
    EXPECT_EQ(result.report.cellsControls, 1);
}

TEST(Import, WithoutTitlesTheFourColumnsFromTheLeftmostUsedOne)
{
    // The last cell moves the leftmost used column from 2 to 1, so the window cannot be settled
    // until every cell has been seen. With columns 1-4 taken, "Иванов" in column 2 lands in the
    // second field, and columns 5 and 6 are left out.
    Sheet sheet({{2, 3, u"Адресов"}, {2, 2, u"Иванов"}, {2, 5, u"прим"}, {2, 6, u"лишняя"}, {4, 4, u"555"},
                 {5, 1, u"слева от таблицы"}});
    // Column 1 holds something, so columns 1-4 are taken.
    docbridge::ImportResult result;
    std::string error;
    ASSERT_TRUE(docbridge::importTable(sheet, docbridge::SourceKind::Spreadsheet, 1, 10, 4, result, error));
    // Rows 0, 1 and 3 hold nothing and leave no empty records between these three.
    const Records expected = {{"", "Иванов", "Адресов", ""}, {"", "", "", "555"}, {"слева от таблицы", "", "", ""}};
    EXPECT_EQ(utf8Records(result), expected);
}

// Each title stands alone in column 5, away from its field's usual place. If it were not
// recognised, its row would become a record too and the value would land in the first field, so
// the count of one record matters even for the name titles, whose field is the first anyway.
TEST(Import, TitleSpellingsAnyCase)
{
    const std::vector<std::pair<std::u16string, int>> titles = {
        {u"ФИО", 0}, {u"ф.и.о.", 0}, {u"Ф. И. О.", 0}, {u"адрес", 1}, {u"ТЕЛЕФОН", 2}, {u"Примечание", 3}};
    for (const auto &[title, field] : titles) {
        Sheet sheet({{0, 5, title}, {1, 5, u"значение"}});
        docbridge::ImportResult result;
        std::string error;
        ASSERT_TRUE(docbridge::importTable(sheet, docbridge::SourceKind::Document, 1, 10, 4, result, error));
        ASSERT_EQ(result.records.size(), 1u) << utf16ToUtf8(title);
        EXPECT_EQ(utf8(std::string(result.records[0][std::size_t(field)].view())), "значение") << utf16ToUtf8(title);
    }
}

// Rows arrive from 9 down to 0 with room for three. Keeping the first three to arrive would give
// rows 9, 8 and 7; the topmost three are wanted.
TEST(Import, RowsBeyondCapacityAreLeftOutWhateverOrderCellsCome)
{
    std::vector<Sheet::Cell> cells;
    for (int r = 9; r >= 0; --r) // the last rows first
        cells.push_back({std::uint32_t(r), 0, u"запись " + docbridge::utf8ToUtf16(std::to_string(r))});
    // A second cell in a row that is already left out must not count that row again: 10 rows less
    // 3 kept is 7, not 8.
    cells.push_back({9, 1, u"ещё"});
    Sheet sheet(cells);
    docbridge::ImportResult result;
    std::string error;
    ASSERT_TRUE(docbridge::importTable(sheet, docbridge::SourceKind::Spreadsheet, 1, 3, 4, result, error));
    const Records expected = {{"запись 0", "", "", ""}, {"запись 1", "", "", ""}, {"запись 2", "", "", ""}};
    EXPECT_EQ(utf8Records(result), expected);
    EXPECT_EQ(result.report.rowsSkipped, 7);
}

TEST(Import, FieldTextsBecomeTheCodePagesCharacters)
{
    struct Case {
        std::u16string in;
        const char *out;
        bool cut, replaced, controls;
    };
    const Case cases[] = {
        {u"Ёж №5 «ok» – €", "Ёж №5 «ok» – €", false, false, false},
        {u"a\r\nb\tc\nd", "a b c d", false, false, true},
        {u"\U0001F600 and \u4E2D", "? and ?", false, true, false},
        {std::u16string(101, u'ж'), nullptr, true, false, false},
        {std::u16string(100, u'ж'), nullptr, false, false, false},
        // Plain stand-ins come before any '?': typographic spaces, dashes
        // and quotes the code page lacks, the rouble sign.
        {u"\u2002\u2002\u2002\u2002\u2002", "     ", false, false, false},
        {u"a\u00A0b\u2003c\u2009d\u202Fe", "a b c d e", false, false, false},
        {u"\u201Fцитата\u201D \u2012 \u2015 \u2212 5\u2032 \u2033", "“цитата” – — - 5' \"", false, false, false},
        {u"100 \u20BD и \u4E2D", "100 руб. и ?", false, true, false},
        // Marks of direction and joining, invisible, are left out.
        {u"\u200E+7\u200B 495\u2060\uFEFF", "+7 495", false, false, false},
    };
    for (const Case &c : cases) {
        docbridge::FieldFlags flags;
        const std::string field = docbridge::toField(c.in, flags);
        if (c.out)
            EXPECT_EQ(utf8(field), c.out);
        else
            EXPECT_EQ(field.size(), 100u);
        EXPECT_EQ(flags.cut, c.cut) << utf16ToUtf8(c.in);
        EXPECT_EQ(flags.replaced, c.replaced) << utf16ToUtf8(c.in);
        EXPECT_EQ(flags.controls, c.controls) << utf16ToUtf8(c.in);
    }
    // A stand-in that does not fit whole is cut with the field.
    docbridge::FieldFlags flags;
    EXPECT_EQ(utf8(docbridge::toField(std::u16string(98, u'ж') + u"\u20BD", flags)), repeat("ж", 98));
    EXPECT_TRUE(flags.cut);
    EXPECT_FALSE(flags.replaced);
    // The same stand-ins wherever texts meet the code page.
    EXPECT_EQ(utf8(docbridge::encodeCp1251(u"\u2002\u20BD\u2015\u4E2D")), " руб.—?");
}

// The source kind chooses the wording, sheets of a book or tables of a document, and the message
// gives both the count and the number asked for.
TEST(Import, ChoosingASheetThatHoldsNoTableSaysWhy)
{
    std::string error;
    docbridge::ImportResult result;
    Sheet sheet({{0, 0, u"x"}});
    EXPECT_FALSE(docbridge::importTable(sheet, docbridge::SourceKind::Spreadsheet, 2, 10, 4, result, error));
    EXPECT_EQ(error, "Листов в книге: 1. Листа с номером 2 нет");
    EXPECT_FALSE(docbridge::importTable(sheet, docbridge::SourceKind::Document, 0, 10, 4, result, error));
    EXPECT_EQ(error, "Таблиц в документе: 1. Таблицы с номером 0 нет");

    const auto bytes = fixture("chart-sheet.xls");
    auto book = docbridge::openSpreadsheet(bytes, error);
    ASSERT_TRUE(book);
    // Sheet 2 exists in this book, so the refusal comes from its kind and not from its number.
    EXPECT_FALSE(docbridge::importTable(*book, docbridge::SourceKind::Spreadsheet, 2, 10, 4, result, error));
    EXPECT_EQ(error, "Лист 2 («Диаграмма1») — диаграмма: в нём нет ячеек");
}

// A CSV file's rows come in order, so the reader may stop the title search
// early; a column that fills only further down still counts.
TEST(Import, CsvTitlesAndLeftmostColumnFromAnyRow)
{
    const std::vector<std::pair<std::string, Records>> cases = {
        {"\xD0\xA4\xD0\x98\xD0\x9E;\xD0\x90\xD0\xB4\xD1\x80\xD0\xB5\xD1\x81\r\nИванов;Москва\r\nПетров;\r\n",
         {{"Иванов", "Москва", "", ""}, {"Петров", "", "", ""}}},
        {";Иванов;Тверская\n;Петров;Б\nслева;x;y\n", {{"", "Иванов", "Тверская", ""}, {"", "Петров", "Б", ""}, {"слева", "x", "y", ""}}},
        {";\n\nАдрес;ФИО\nМосква;Иванов\n", {{"Иванов", "Москва", "", ""}}},
    };
    for (const auto &[csv, expected] : cases) {
        std::string error;
        auto source = docbridge::openCsv(
            docbridge::Bytes(reinterpret_cast<const std::uint8_t *>(csv.data()), csv.size()), error);
        ASSERT_TRUE(source) << csv;
        docbridge::ImportResult result;
        ASSERT_TRUE(docbridge::importTable(*source, docbridge::SourceKind::Spreadsheet, 1, 10, 4, result, error));
        EXPECT_EQ(utf8Records(result), expected) << csv;
    }
}

} // namespace

// Contact lists as mail programs export them: the title row is no record,
// the name comes as "Фамилия Имя Отчество", every number goes to Телефон,
// and the columns no field takes are counted.
struct ContactCase {
    const char *file;
    Records records;
    int leftOut;
};

TEST(Import, ContactListsOfMailPrograms)
{
    const ContactCase cases[] = {
        {"contacts-webmail.csv",
         {{"Петров Пётр Иванович", "ул. Тверская, д. 1, кв. 5, Москва, 125009, Россия",
           "+7 916 123-45-67, +7 903 111-22-33, +7 (495) 765-43-21", "Коллега по работе"},
          {"Смирнова Анна", "Невский пр., д. 10, Санкт-Петербург", "+7 812 555-01-02", "День рождения 5 мая"}},
         2}, // group, e-mail
        {"contacts-outlook.csv",
         {{"Сидоров Иван Сергеевич", "ул. Ленина, д. 5, Тула, 300000, Россия", "8 (4872) 12-34-56, +7 910 000-11-22",
           "Сосед по даче"},
          {"Кузнецова Мария", "пр. Мира, д. 20, Москва", "+7 (495) 111-22-33", ""}},
         9}, // company, three e-mail columns, gender, initials, priority, private, sensitivity
    };
    for (const ContactCase &c : cases) {
        const auto bytes = fixture(c.file);
        std::string error;
        auto book = docbridge::openSpreadsheet(bytes, error);
        ASSERT_TRUE(book) << error;
        docbridge::ImportResult result;
        ASSERT_TRUE(docbridge::importTable(*book, docbridge::SourceKind::Spreadsheet, 1, 4999, 4, result, error))
            << error;
        EXPECT_EQ(utf8Records(result), c.records) << c.file;
        EXPECT_EQ(result.report.columnsLeftOut, c.leftOut) << c.file;
        EXPECT_EQ(result.report.titlesLeftOut.size(), std::size_t(c.leftOut)) << c.file;
        EXPECT_EQ(result.report.cellsControls, 0) << c.file;
    }
}

TEST(Import, ContactNamesAndTheirAlternatives)
{
    // No family name: the full-name column; neither: the given names.
    Sheet sheet({{0, 0, u"Name"}, {0, 1, u"First Name"}, {0, 2, u"Last Name"}, {0, 3, u"Mobile Phone"},
                 {1, 0, u"Бабушка"}, {1, 1, u"Нина"}, {1, 3, u"111"},
                 {2, 1, u"Олег"}, {2, 3, u"222"},
                 {3, 0, u"Пётр Петров"}, {3, 1, u"Пётр"}, {3, 2, u"Петров"}});
    docbridge::ImportResult result;
    std::string error;
    ASSERT_TRUE(docbridge::importTable(sheet, docbridge::SourceKind::Spreadsheet, 1, 10, 4, result, error));
    const Records expected = {{"Бабушка", "", "111", ""}, {"Олег", "", "222", ""}, {"Петров Пётр", "", "", ""}};
    EXPECT_EQ(utf8Records(result), expected);

    // A localised desktop program's titles: the home address before the
    // work one, whatever their order.
    Sheet localised({{0, 0, u"Имя"}, {0, 1, u"Фамилия"}, {0, 2, u"Улица (раб. адрес)"}, {0, 3, u"Город (раб. адрес)"},
                     {0, 4, u"Улица (дом. адрес)"}, {0, 5, u"Город (дом. адрес)"}, {0, 6, u"Мобильный телефон"},
                     {0, 7, u"Заметки"}, {1, 0, u"Анна"}, {1, 1, u"Смирнова"}, {1, 2, u"пр. Мира, 1"},
                     {1, 3, u"Москва"}, {1, 4, u"ул. Садовая, 5"}, {1, 5, u"Тула"}, {1, 6, u"+7 900 1"},
                     {1, 7, u"соседка"}, {2, 0, u"Олег"}, {2, 2, u"пр. Мира, 3"}, {2, 3, u"Москва"}});
    ASSERT_TRUE(docbridge::importTable(localised, docbridge::SourceKind::Spreadsheet, 1, 10, 4, result, error));
    EXPECT_EQ(utf8Records(result), (Records{{"Смирнова Анна", "ул. Садовая, 5, Тула", "+7 900 1", "соседка"},
                                            {"Олег", "пр. Мира, 3, Москва", "", ""}}));

    // Plain titles of another program, in English or Russian without the
    // program's own "Ф.И.О.".
    for (const auto &titles : {std::vector<std::u16string>{u"Name", u"Address", u"Phone", u"Note"},
                               std::vector<std::u16string>{u"Фамилия", u"Адрес", u"Телефон", u"Примечание"}}) {
        Sheet plain({{0, 0, titles[0]}, {0, 1, titles[1]}, {0, 2, titles[2]}, {0, 3, titles[3]}, {1, 0, u"Иванов"},
                     {1, 1, u"Тула"}, {1, 2, u"123"}, {1, 3, u"друг"}});
        ASSERT_TRUE(docbridge::importTable(plain, docbridge::SourceKind::Spreadsheet, 1, 10, 4, result, error));
        EXPECT_EQ(utf8Records(result), (Records{{"Иванов", "Тула", "123", "друг"}})) << utf16ToUtf8(titles[0]);
        EXPECT_EQ(result.report.columnsLeftOut, 0);
    }
}

TEST(Import, OwnTitlesCountTheTitledColumnsTheyLeaveOut)
{
    Sheet sheet({{0, 0, u"ФИО"}, {0, 1, u"E-mail"}, {0, 2, u"Телефон"}, {0, 3, u"Пусто"}, {1, 0, u"Иванов"},
                 {1, 1, u"i@example.ru"}, {1, 2, u"123"}});
    docbridge::ImportResult result;
    std::string error;
    ASSERT_TRUE(docbridge::importTable(sheet, docbridge::SourceKind::Spreadsheet, 1, 10, 4, result, error));
    EXPECT_EQ(utf8Records(result), (Records{{"Иванов", "", "123", ""}}));
    EXPECT_EQ(result.report.columnsLeftOut, 1); // the empty one loses nothing
    EXPECT_EQ(result.report.titlesLeftOut, std::vector<std::string>{"E-mail"});
}
