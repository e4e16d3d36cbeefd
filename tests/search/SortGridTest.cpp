// Sorting: the order of rows (keys first, then the rest of the row), the
// exact reverse, rows moving whole, the progress steps, and SortTable over
// the main table with its module.
#include "search/SortGrid.h"

#include "platform/BusyCursor.h"
#include "platform/ModuleLoader.h"
#include "platform/ProgressWindow.h"
#include "store/RecordTable.h"
#include "support/SeamFixture.h"

#include <QTemporaryDir>

#include <algorithm>

namespace {

// Counts the calls of Step and ignores the rest, so a test can compare the number of steps with
// the number of rows.
class CountingProgress : public ProgressWindow
{
public:
    void SetNameProcess(const QString &) override {}
    void NextProc(const QString &) override {}
    void SetProcessValue(int) override {}
    void Step() override { ++steps; }
    void Finish() override {}
    int steps = 0;
};

// A grid of the record shape: numbered data rows with these FIO keys (and
// an address telling the rows apart), then the blank last row.
void Fill(StringGrid &grid, const QStringList &keys)
{
    // Two rows more than there are keys: the titles in row 0 and the blank last row, which the
    // sort must leave in place.
    grid.setRowCount(int(keys.size()) + 2);
    for (int c = 0; c < TableColumns; ++c)
        grid.setCell(c, 0, QStringLiteral("title %1").arg(c));
    for (int r = 1; r <= keys.size(); ++r) {
        grid.setCell(NumberColumn, r, QString::number(r));
        grid.setCell(FIOColumn, r, keys[r - 1]);
        grid.setCell(AddressColumn, r, QStringLiteral("адрес %1").arg(r));
    }
}

// Column 0 of the data rows, top to bottom.
QStringList Numbers(const StringGrid &grid)
{
    QStringList numbers;
    // The numbers were written before the sort, so what comes back is the original row of each
    // sorted one. After SortTable, which renumbers, they say nothing about the order.
    for (int r = 1; r <= grid.rowCount() - 2; ++r)
        numbers.append(grid.cell(NumberColumn, r));
    return numbers;
}

// A new grid for each test, with exactly the columns of a record and no hidden one.
class SortGridTest : public ProgramFixture
{
protected:
    StringGrid grid{TableColumns};
};

// Row numbers of the sorted rows; row 2 "Иванов" and row 10 "иванов" have
// keys equal but for case.
const QStringList OrderKeys = {
    QStringLiteral("Яковлев"),        // 1
    QStringLiteral("Иванов"),         // 2
    QStringLiteral("Иванов-Сидоров"), // 3
    QString(),                        // 4
    QStringLiteral("Ёлкин"),          // 5
    QStringLiteral("Ежов"),           // 6
    QStringLiteral("Иванов Петр"),    // 7
    QStringLiteral("Бобров"),         // 8
    QStringLiteral("Ёжиков"),         // 9
    QStringLiteral("иванов"),         // 10
};
// How the order comes about: the empty key (4) is first, then "Бобров" (8). "Ё" ranks with "Е", so
// the next letters decide: "Ёжиков", "Ежов", "Ёлкин" (9, 6, 5). The two "Иванов" keys tie apart
// from case, and the row numbers settle it as text, where "10" comes before "2". A blank goes
// before a hyphen, so "Иванов Петр" (7) precedes "Иванов-Сидоров" (3).
const QStringList AscendingRows = {"4", "8", "9", "6", "5", "10", "2", "7", "3", "1"};

TEST_F(SortGridTest, KeysDecideFirstThenTheRowNumberAsText)
{
    Fill(grid, OrderKeys);
    SortGrid(grid, FIOColumn, true);
    EXPECT_EQ(Numbers(grid), AscendingRows);
    // Every row moved whole.
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(grid.cell(AddressColumn, r), QStringLiteral("адрес ") + grid.cell(NumberColumn, r));
}

TEST_F(SortGridTest, DescendingIsTheExactReverse)
{
    Fill(grid, OrderKeys);
    SortGrid(grid, FIOColumn, false);
    QStringList reversed = AscendingRows;
    // Ties are reversed too: row 2 now comes before row 10. Turning round the key comparison
    // alone, with ties still settled upwards, would fail here.
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(Numbers(grid), reversed);
}

TEST_F(SortGridTest, AnEmptyKeyComesFirstAlsoBeforeLatinLetters)
{
    // The other keys start with a digit and with Latin letters at both ends of the alphabet; the
    // empty key in row 2 must come before all of them.
    Fill(grid, {QStringLiteral("Adams"), QString(), QStringLiteral("1-й подъезд"), QStringLiteral("Zorn")});
    SortGrid(grid, FIOColumn, true);
    EXPECT_EQ(grid.cell(NumberColumn, 1), QStringLiteral("2"));
}

TEST_F(SortGridTest, EveryCellOfTheRowCountsDownToTheLast)
{
    Fill(grid, {QStringLiteral("Петров"), QStringLiteral("Петров"), QStringLiteral("Петров")});
    // Giving the rows the same number and clearing the addresses removes everything Fill wrote to
    // tell them apart, so the comparison has to go on to the last column.
    for (int r = 1; r <= 3; ++r) {
        grid.setCell(NumberColumn, r, QStringLiteral("7"));
        grid.setCell(AddressColumn, r, QString());
    }
    // Only the note, compared last, tells the rows apart.
    grid.setCell(NoteColumn, 1, QStringLiteral("3"));
    grid.setCell(NoteColumn, 2, QStringLiteral("2"));
    grid.setCell(NoteColumn, 3, QStringLiteral("1"));
    SortGrid(grid, FIOColumn, true);
    EXPECT_EQ((QStringList{grid.cell(NoteColumn, 1), grid.cell(NoteColumn, 2), grid.cell(NoteColumn, 3)}),
              (QStringList{"1", "2", "3"}));
}

TEST_F(SortGridTest, EmptyCellsBecomeOneSpaceAndTheBlankLastRowStaysEmpty)
{
    Fill(grid, {QStringLiteral("Б"), QString(), QStringLiteral("А")});
    SortGrid(grid, FIOColumn, true);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 0; c < TableColumns; ++c)
            EXPECT_FALSE(grid.cell(c, r).isEmpty()) << c << "," << r;
    }
    // The empty key sorts first, and its cell now holds one space. The telephones were never
    // filled in, so they show the same change in a column that is not the key.
    EXPECT_EQ(grid.cell(FIOColumn, 1), QStringLiteral(" "));
    EXPECT_EQ(grid.cell(TelColumn, 2), QStringLiteral(" "));
    // Three data rows put the blank row at index 4. The filling with spaces must stop before it,
    // because code that looks for the blank row expects empty cells.
    EXPECT_EQ(grid.rowTexts(4), QStringList(TableColumns, QString()));
    EXPECT_EQ(grid.cell(FIOColumn, 0), QStringLiteral("title 1"));
}

TEST_F(SortGridTest, SeparatorsAndLineBreaksInCellsComeThroughWhole)
{
    Fill(grid, {QStringLiteral("Б¤В"), QStringLiteral("А"), QStringLiteral("Б")});
    // The note holds both a line break and the "¤" sign, and one key holds "¤" as well. A sort
    // that carried rows as joined text and split them again would cut these cells and shift the
    // ones after them.
    grid.setCell(NoteColumn, 1, QStringLiteral("первая\r\nвторая¤строка"));
    SortGrid(grid, FIOColumn, true);
    // "Б" is the beginning of "Б¤В" and so sorts before it, which leaves original row 1 last.
    EXPECT_EQ(Numbers(grid), (QStringList{"2", "3", "1"}));
    EXPECT_EQ(grid.cell(FIOColumn, 3), QStringLiteral("Б¤В"));
    EXPECT_EQ(grid.cell(NoteColumn, 3), QStringLiteral("первая\r\nвторая¤строка"));
    EXPECT_EQ(grid.cell(AddressColumn, 3), QStringLiteral("адрес 1"));
}

TEST_F(SortGridTest, AnyColumnCanBeTheKey)
{
    Fill(grid, {QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В")});
    // As numbers these would give 2, 30, 100; as text "100" comes first, then "2", then "30",
    // which are rows 2, 3, 1.
    grid.setCell(TelColumn, 1, QStringLiteral("30"));
    grid.setCell(TelColumn, 2, QStringLiteral("100"));
    grid.setCell(TelColumn, 3, QStringLiteral("2"));
    SortGrid(grid, TelColumn, true);
    // Texts, not numbers.
    EXPECT_EQ(Numbers(grid), (QStringList{"2", "3", "1"}));
}

TEST_F(SortGridTest, TwoStepsADataRowAndNoneForAnEmptyGrid)
{
    Fill(grid, OrderKeys);
    CountingProgress progress;
    SortGrid(grid, FIOColumn, false, &progress);
    // Ten data rows at two steps each. A caller that sets the range of a progress window has to
    // count on twice the number of rows.
    EXPECT_EQ(progress.steps, 20);

    StringGrid empty(TableColumns);
    CountingProgress none;
    SortGrid(empty, FIOColumn, true, &none);
    // A new grid has the title row and the blank row and no data, so the sort has nothing to step
    // through and leaves both rows in place.
    EXPECT_EQ(none.steps, 0);
    EXPECT_EQ(empty.rowCount(), 2);
    // Each raise of the busy cursor must be matched by a release, also when there was nothing to
    // sort.
    EXPECT_EQ(BusyCursor::depth(), 0);
}

// ---- SortTable over the main table ------------------------------------------

using SortTableTest = ProgramFixture;

TEST_F(SortTableTest, SortsRenumbersAndMarksTheTableSorted)
{
    SetRecords({{QStringLiteral("Сидоров"), QStringLiteral("Тверь")},
                {QStringLiteral("Антонов"), QStringLiteral("Москва")},
                {QStringLiteral("Петров"), QStringLiteral("Омск")}});
    IsSorted = false;
    // The flag has the opposite sense to SortGrid's: true means descending here, so the addresses
    // come out as Тверь, Омск, Москва. It matches the sort dialog, where direction 1 is
    // descending.
    SortTable(AddressColumn, true);
    EXPECT_EQ(Records(), (QList<QStringList>{{QStringLiteral("Сидоров"), QStringLiteral("Тверь"), " ", " "},
                                             {QStringLiteral("Петров"), QStringLiteral("Омск"), " ", " "},
                                             {QStringLiteral("Антонов"), QStringLiteral("Москва"), " ", " "}}));
    // The numbers are written again after the rows have moved, so they run 1 to 3 from the top,
    // and the blank row gets the next one, 4.
    EXPECT_EQ(Numbers(Table()), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Table().cell(NumberColumn, 4), QStringLiteral("4"));
    EXPECT_TRUE(IsSorted);
    // The module is needed for the sort but must not stay loaded after it.
    EXPECT_FALSE(Module::isLoadedByName(QStringLiteral("Docbridge.dll")));
}

TEST_F(SortTableTest, AnEmptyTableIsRenumberedAndMarkedSorted)
{
    IsSorted = false;
    // With no records, row 1 is the blank row. Its number is wiped first, so the "1" found below
    // can only come from the renumbering.
    Table().setCell(NumberColumn, 1, QString());
    SortTable(FIOColumn, false);
    EXPECT_TRUE(IsSorted);
    EXPECT_EQ(Table().rowCount(), 2);
    EXPECT_EQ(Table().cell(NumberColumn, 1), QStringLiteral("1"));
}

TEST_F(SortTableTest, WithoutItsModuleNothingIsSorted)
{
    SetRecords({{QStringLiteral("Б")}, {QStringLiteral("А")}});
    IsSorted = false;
    QTemporaryDir empty;
    // An empty folder stands in for an installation without the module. The directory is a
    // program-wide setting, so the real one is put back right after the sort, before the checks.
    Module::setDirectory(empty.path());
    SortTable(FIOColumn, false);
    Module::setDirectory(QStringLiteral(VARNEL_MODULE_DIR));
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("Библиотека не найдена: Библиотека функций для работы с "
                                                          "Microsoft Office \"Docbridge.dll\"\n\rне найдена. Запрошенное "
                                                          "действие отклонено")}));
    // Besides the order, the empty fields are telling: they have not become spaces, so the refusal
    // came before any cell was touched. An ascending sort, which false asks for, would have put
    // "А" first.
    EXPECT_EQ(Records(), (QList<QStringList>{{QStringLiteral("Б"), "", "", ""}, {QStringLiteral("А"), "", "", ""}}));
    EXPECT_FALSE(IsSorted);
}

} // namespace
