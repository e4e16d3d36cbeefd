// The program's side of the converters: the grid adapter that no module can
// push out of shape, and imports and exports into the program's table
// through the built Docbridge module.
#include "modules/DocbridgeConverters.h"
#include "modules/DocbridgeLibrary.h"
#include "platform/Cp1251.h"
#include "platform/ModuleLoader.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the program's converter calls against the built module and checks what reaches the table,
// the files and the error texts. Data passes from a source file through DocbridgeLibrary into a
// grid adapter, which bounds row counts and cell writes before they touch the StringGrid; exports
// take the opposite way. The tests share one program table, so its state is reset around each of
// them. Results come back as an ok flag with an error text, and imports add a report from which
// the notice to the user is made.
const QString kFixtures = QStringLiteral(VARNEL_FIXTURE_DIR "/office/");

class ConverterCalls : public ::testing::Test
{
protected:
    // The table outlives a single test, so it is reset on both sides: no test starts from
    // another's records or leaves its own behind.
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
};

// Calls the grid's function pointers directly, as a module would, with values outside the table.
// Row counts are clamped, not refused: 1000000 becomes the adapter's limit of MaxEntries + 1, and
// -5 becomes 2, the title row and one blank row. Writes outside the record cells are dropped
// without touching anything.
TEST_F(ConverterCalls, TheAdapterKeepsTheGridInShape)
{
    StringGrid &grid = Table();
    VarnelGridAdapter adapter(grid, MaxEntries + 1);
    const VarnelGrid *g = adapter.grid();

    g->setRowCount(g->handle, 1000000);
    EXPECT_EQ(grid.rowCount(), MaxEntries + 1);
    g->setRowCount(g->handle, -5);
    EXPECT_EQ(grid.rowCount(), 2);

    g->setRowCount(g->handle, 4);
    // Text crosses this boundary as CP1251 bytes with an explicit length, so these six letters are
    // six bytes.
    const QByteArray name = Cp1251::encode(QStringLiteral("Иванов"));
    struct Write {
        int col, row;
        bool lands;
    };
    // With four rows, records may be written in columns 1 to 4 and rows 1 to 3. Column 0 holds the
    // row numbers and row 0 the titles, so both are closed to the module. Row 4 and column 5 are
    // the first positions past the end, and the negative ones lie before the start.
    const Write writes[] = {{1, 1, true}, {4, 2, true}, {0, 1, false}, {1, 0, false},
                            {5, 1, false}, {1, 4, false}, {-1, 1, false}, {1, -1, false}};
    for (const Write &w : writes) {
        const QString before = grid.cell(w.col, w.row);
        g->writeCell(g->handle, w.col, w.row, name.constData(), int32_t(name.size()));
        EXPECT_EQ(grid.cell(w.col, w.row) == QStringLiteral("Иванов"), w.lands) << w.col << "," << w.row;
        if (!w.lands)
            EXPECT_EQ(grid.cell(w.col, w.row), before);
    }
    // One of the dropped writes was aimed at this title, and another at row 4, which must not have
    // grown the grid.
    EXPECT_EQ(grid.cell(1, 0), ColumnTitles[1]);
    EXPECT_EQ(grid.rowCount(), 4);

    // A read gives the full length and copies no more than fits.
    char buffer[3] = {'x', 'x', 'x'};
    // The capacity is 2 and the name has 6 bytes: the call returns 6, copies two bytes and leaves
    // the third 'x' alone. A caller can thus learn the size it needs, and must not expect a
    // terminating zero.
    EXPECT_EQ(g->readCell(g->handle, 1, 1, buffer, 2), 6);
    EXPECT_EQ(QByteArray(buffer, 3), name.left(2) + 'x');
    // A cell outside the grid reads as empty.
    EXPECT_EQ(g->readCell(g->handle, 9, 9, buffer, 3), 0);
}

TEST_F(ConverterCalls, AnImportFillsTheTableInItsForm)
{
    // The record already there must be gone after the import, which replaces the table's contents
    // and does not append to them.
    SetRecords({{QStringLiteral("старая запись")}});
    DocbridgeLibrary library;
    ASSERT_TRUE(library.isLoaded());
    int number = 1;
    const auto result = DocbridgeConverters::ImportExcelTable(library, kFixtures + "book.xls", number, Table(),
                                                              MaxEntries, FieldCount);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(number, 1);
    // The rows show the table's own form: the long note stops at 100 characters, a line break
    // inside a cell becomes a space, and characters that CP1251 lacks become question marks.
    const QList<QStringList> expected = {
        {"Иванов Иван Иванович", "г. Москва, ул. Тверская, д. 1", "234-56-78", "Друг детства"},
        {"Петрова Анна", "г. Санкт-Петербург", "0123456", ""},
        {"Сидоров Пётр", "Казань", "", QString(100, QChar(u'Я'))},
        {"Ёлкин Ежи", "Минск", "", "строка1 строка2"},
        {"Чжан ??", "Пекин", "", ""},
    };
    EXPECT_EQ(Records(), expected);
    StringGrid &grid = Table();
    EXPECT_EQ(grid.cell(1, 0), ColumnTitles[1]);
    // The numbering runs through the blank last row too, which the next check shows to be empty in
    // every field.
    for (int r = 1; r < grid.rowCount(); ++r)
        EXPECT_EQ(grid.cell(0, r), QString::number(r));
    for (int c = 1; c <= FieldCount; ++c)
        EXPECT_TRUE(grid.cell(c, grid.rowCount() - 1).isEmpty());

    // One notice names every change.
    const QString notice = DocbridgeConverters::importNotice(result.report, MaxEntries);
    EXPECT_TRUE(notice.startsWith(QStringLiteral("Таблица импортирована с изменениями:\n\r"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("обрезанных до 100 символов: 1")));
    EXPECT_TRUE(notice.contains(QStringLiteral("заменены на \"?\": 1")));
    EXPECT_TRUE(notice.contains(QStringLiteral("заменены пробелами: 1")));
    EXPECT_FALSE(notice.contains(QStringLiteral("не поместившихся")));
    EXPECT_TRUE(DocbridgeConverters::importNotice(VarnelImportReport{5, 0, 0, 0, 0}, MaxEntries).isEmpty());
    EXPECT_TRUE(DocbridgeConverters::importNotice(VarnelImportReport{4999, 12, 0, 0, 0}, MaxEntries)
                    .contains(QStringLiteral("(в ней не более 4999 записей): 12")));
}

TEST_F(ConverterCalls, AContactListsTitledColumnsLeftOutAreNamedInTheNotice)
{
    DocbridgeLibrary library;
    int number = 1;
    const auto result = DocbridgeConverters::ImportExcelTable(library, kFixtures + "contacts-webmail.csv", number,
                                                              Table(), MaxEntries, FieldCount);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    ASSERT_EQ(Records().size(), 2);
    EXPECT_EQ(Records()[0][0], QStringLiteral("Петров Пётр Иванович"));
    EXPECT_EQ(DocbridgeConverters::importNotice(result.report, MaxEntries),
              QStringLiteral("Таблица импортирована с изменениями:\n\r- столбцов с заголовком, не вошедших в таблицу: 2 "
                             "(Group Membership, E-mail 1 - Value)"));

    // Forty such columns: as many titles as fit, and a mark that more follow.
    QByteArray csv = "Name,Phone";
    QByteArray row = "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd,1";
    for (int k = 1; k <= 40; ++k) {
        csv += ",Extra column " + QByteArray::number(k);
        row += ",x";
    }
    QTemporaryDir dir;
    const QString wide = dir.filePath(QStringLiteral("wide.csv"));
    QFile out(wide);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(csv + "\n" + row + "\n");
    out.close();
    const auto many = DocbridgeConverters::ImportExcelTable(library, wide, number, Table(), MaxEntries, FieldCount);
    ASSERT_TRUE(many.ok) << many.error.toStdString();
    const QString notice = DocbridgeConverters::importNotice(many.report, MaxEntries);
    EXPECT_TRUE(notice.contains("не вошедших в таблицу: 40 (Extra column 1, Extra column 2,")) << notice.toStdString();
    EXPECT_TRUE(notice.endsWith(", ...)")) << notice.toStdString();
}

TEST_F(ConverterCalls, NoFileCanGrowTheTablePastItsCapacity)
{
    // A table of 6,000 records exported, then imported into a table of 5,000 slots.
    StringGrid big(TableColumns);
    // Two rows more than the records: the titles at the top and the blank row at the end.
    big.setRowCount(6000 + 2);
    for (int r = 1; r <= 6000; ++r)
        big.setCell(1, r, QStringLiteral("Запись %1").arg(r));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("много.doc"));
    DocbridgeLibrary library;
    ASSERT_TRUE(DocbridgeConverters::ExportWordTable(library, path, {true, false, false, false}, big).ok);
    int number = 1;
    const auto result =
        DocbridgeConverters::ImportWordTable(library, path, number, Table(), MaxEntries, FieldCount);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // MaxEntries + 1 is 5001 rows. Without the titles and the blank last row that leaves 4999
    // records, so 6000 - 4999 = 1001 are reported as skipped. The import still succeeds; the
    // surplus is not an error.
    EXPECT_EQ(Table().rowCount(), MaxEntries + 1);
    EXPECT_EQ(Table().cell(1, 4999), QStringLiteral("Запись 4999"));
    EXPECT_EQ(result.report.rowsSkipped, 1001);
}

TEST_F(ConverterCalls, ExportsWriteTheTablesRowsAndFailuresComeBackAsText)
{
    SetRecords({{"Иванов", "Москва", "012", "друг"}, {"Петров", "", "7", ""}});
    QTemporaryDir dir;
    DocbridgeLibrary library;
    const QString txt = dir.filePath(QStringLiteral("список.txt"));
    auto result = DocbridgeConverters::ExportTextTable(library, txt, 3, QStringLiteral(" | "),
                                                       {true, false, true, false}, Table());
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    QFile file(txt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first line holds the titles of the chosen columns, then comes one line a record, each
    // ended by CR LF. The unchosen columns leave no empty places, and the table's blank last row
    // is not written.
    EXPECT_EQ(Cp1251::decode(file.readAll()),
              QStringLiteral("Ф.И.О. | Телефон\r\nИванов | 012\r\nПетров | 7\r\n"));

    result = DocbridgeConverters::ExportHTMLTable(library, dir.filePath("x.html"), {false, false, false, false},
                                                   Table());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QStringLiteral("Не выбрано ни одной колонки для экспорта"));

    // This failure starts inside the module, from a file it cannot read, yet arrives in the same
    // ok and error pair as the refused export.
    int number = 1;
    const auto imported = DocbridgeConverters::ImportWordTable(library, kFixtures + "encrypted.doc", number, Table(),
                                                               MaxEntries, FieldCount);
    EXPECT_FALSE(imported.ok);
    EXPECT_EQ(imported.error, QStringLiteral("Файл защищён паролем"));
}

TEST_F(ConverterCalls, VCardCardsFillTheTableAndRecordsBecomeCards)
{
    SetRecords({{QStringLiteral("старая запись")}});
    DocbridgeLibrary library;
    const auto imported =
        DocbridgeConverters::ImportVCardTable(library, kFixtures + "mail-3.0.vcf", Table(), MaxEntries, FieldCount);
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    // Several values of one kind share a cell: the two telephones are joined by a comma and a
    // space. The first note is cut at 100 characters, the last of them being the space after
    // "следующей", and this is the one cut cell in the report.
    EXPECT_EQ(Records(), (QList<QStringList>{
                             {"Сидорова Ёлка Петровна", "ул. Садовая, 5, Санкт-Петербург, 190000",
                              "+7 903 111-22-33, +7 (495) 765-43-21",
                              "Встреча по вторникам; звонить после 18:00. Очень длинная заметка, которая продолжается "
                              "на следующей "},
                             {"Кузнецов Олег", "Казань, ул. Баумана, 10", "+7-916-000-00-01", ""},
                         }));
    for (int r = 1; r < Table().rowCount(); ++r)
        EXPECT_EQ(Table().cell(0, r), QString::number(r));
    EXPECT_EQ(imported.report.recordsImported, 2);
    EXPECT_EQ(imported.report.cellsCut, 1);

    // The chosen columns become cards, one a record; no column is refused
    // with the module's text, and nothing is written.
    QTemporaryDir dir;
    const QString vcf = dir.filePath(QStringLiteral("контакты.vcf"));
    auto exported = DocbridgeConverters::ExportVCardTable(library, vcf, {true, false, true, false}, Table());
    ASSERT_TRUE(exported.ok) << exported.error.toStdString();
    QFile file(vcf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString cards = QString::fromUtf8(file.readAll());
    EXPECT_EQ(cards.count(QStringLiteral("BEGIN:VCARD")), 2);
    // The full name goes out whole in FN and divided in N, with the first word as the family name
    // and the second as the given name.
    EXPECT_TRUE(cards.contains(QStringLiteral("FN:Кузнецов Олег\r\nN:Кузнецов;Олег;;;\r\n"))) << cards.toStdString();
    EXPECT_TRUE(cards.contains(QStringLiteral("TEL;TYPE=VOICE:+7-916-000-00-01\r\n")));
    // The address and note columns were not chosen, so their properties are left out altogether
    // and not written empty.
    EXPECT_FALSE(cards.contains(QStringLiteral("ADR")));
    EXPECT_FALSE(cards.contains(QStringLiteral("NOTE")));
    const QString none = dir.filePath(QStringLiteral("none.vcf"));
    exported = DocbridgeConverters::ExportVCardTable(library, none, {false, false, false, false}, Table());
    EXPECT_FALSE(exported.ok);
    EXPECT_EQ(exported.error, QStringLiteral("Не выбрано ни одной колонки для экспорта"));
    EXPECT_FALSE(QFile::exists(none));
}

// Puts a different module under the Docbridge name, so loading succeeds and only the lookup of the
// function fails. That keeps this case apart from a missing module: isLoaded() is true, and the
// error names the function that was asked for.
TEST_F(ConverterCalls, AModuleWithoutTheExportFailsWithAMessage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VARNEL_MODULE_DIR "/Fieldcheck.so"), folder.filePath("Docbridge.so")));
    Module::setDirectory(folder.path());
    DocbridgeLibrary library;
    ASSERT_TRUE(library.isLoaded());
    int number = 1;
    const auto result = DocbridgeConverters::ImportExcelTable(library, kFixtures + "book.xls", number, Table(),
                                                              MaxEntries, FieldCount);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QStringLiteral("В библиотеке \"Docbridge.dll\" нет функции ImportExcelTable"));
    // The table still has its titles and one blank row: the failure came before anything was
    // cleared or resized.
    EXPECT_EQ(Table().rowCount(), 2);
    const auto cards =
        DocbridgeConverters::ImportVCardTable(library, kFixtures + "mail-3.0.vcf", Table(), MaxEntries, FieldCount);
    EXPECT_EQ(cards.error, QStringLiteral("В библиотеке \"Docbridge.dll\" нет функции ImportVCardTable"));
}

} // namespace
