// The search results window: its grid of hits, sorting, pruning and
// reordering them, and following a hit back to its record in the main table.
#include "search/uResults.h"

#include "SearchFixture.h"
#include "look/FormLook.h"
#include "platform/StringGrid.h"
#include "platform/StringGridView.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <numeric>

namespace {

// The window under test works over the main table, which SetUp fills with the eight sample
// records, so a hit's source row is a row number from 1 to 8 there. Column and Follow read results
// back through the two grids, so the tests check what a user would see.
class ResultsWindowTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        form = new TResultOUT;
        SetRecords(SearchRecords());
    }
    void TearDown() override
    {
        delete form;
        // The global pointer to the window has to be null again after the delete. It is checked
        // before the base TearDown so that a stale pointer shows up in the test that left it.
        EXPECT_EQ(ResultOUT, nullptr);
        ProgramFixture::TearDown();
    }

    StringGrid &grid() const { return *form->ResultTable; }

    // Column c of the hits, top to bottom.
    QStringList Column(int c) const
    {
        QStringList texts;
        // Row 0 holds the titles and the last row is blank, so the hits are rows 1 to rowCount -
        // 2. An empty window has two rows, the loop does not run and the list comes back empty.
        for (int r = 1; r <= grid().rowCount() - 2; ++r)
            texts.append(grid().cell(c, r));
        return texts;
    }

    // What a double click on the hit in row r selects in the main table
    // (0: nothing changed).
    int Follow(int r)
    {
        // The main table's selection is parked on its blank last row, which holds no record. If it
        // is still there after the double click, nothing was followed and the result is 0, a
        // number no record has because row 0 is the titles.
        Table().setRow(Table().rowCount() - 1);
        grid().setRow(r);
        form->ResultTableDblClick();
        return Table().row() == Table().rowCount() - 1 ? 0 : Table().row();
    }

    TResultOUT *form = nullptr;
};

TEST_F(ResultsWindowTest, AnEmptyWindowHasTheTitlesAndOneBlankRow)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Результаты поисков: таблица"));
    EXPECT_EQ(form->ResultView->size(), QSize(625, 449));
    EXPECT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(grid().rowTexts(0).mid(0, TableColumns),
              (QStringList{"№ п/п", "Ф.И.О.", "Адрес", "Телефон", "Примечание"}));
    const StringGridView *view = form->ResultView;
    EXPECT_EQ(view->model()->columnCount(), TableColumns); // four fields and the hidden source row
    // The view shows grid column 0 as its row header, so view columns run one behind grid columns;
    // hence the - 1 here and in later tests.
    EXPECT_TRUE(view->isColumnHidden(TResultOUT::SourceRowColumn - 1));
    // The width of column 0 comes from the grid and the other four from the view's header, because
    // column 0 is not a section of that header.
    QList<int> widths{grid().colWidth(0)};
    for (int c = 0; c < 4; ++c)
        widths.append(view->horizontalHeader()->sectionSize(c));
    EXPECT_EQ(widths, (QList<int>{64, 129, 129, 129, 129}));
}

// The field columns' widths as the grid shows them.
QList<int> FieldWidths(const StringGridView *view)
{
    QList<int> widths;
    for (int c = 0; c < FieldCount; ++c)
        widths.append(view->horizontalHeader()->sectionSize(c));
    return widths;
}

int Sum(const QList<int> &widths) { return std::accumulate(widths.begin(), widths.end(), 0); }

TEST_F(ResultsWindowTest, ColumnsFitTheirLongestTextsWithinTheWindow)
{
    const QFont font = form->ResultTable->font();
    const QString address = QStringLiteral("Санкт-Петербург, Невский 28");
    const QString note = QStringLiteral("Коллега по работе");
    Table().setCell(AddressColumn, 2, address);
    Table().setCell(NoteColumn, 3, note);
    form->ClearR();
    form->AddRows({1, 2, 3});
    const int room = form->ColumnRoom();
    EXPECT_GT(room, 0);
    EXPECT_LT(room, 625 - 64);
    ASSERT_GT(TextWidth(address, font) + 5, 129);
    ASSERT_LT(TextWidth(address, font) + 5, room - 3 * 129);
    QList<int> widths = FieldWidths(form->ResultView);
    // The long address whole; the short columns keep their first widths.
    EXPECT_EQ(widths[AddressColumn - 1], std::max(129, TextWidth(address, font) + 5));
    EXPECT_EQ(widths[FIOColumn - 1], 129);
    EXPECT_EQ(widths[TelColumn - 1], 129);
    EXPECT_LE(Sum(widths), room);

    // Texts too long for the window: the widest columns share what the
    // others leave, and every column stays on screen.
    const QString wide(100, QLatin1Char('W'));
    Table().setCell(FIOColumn, 1, wide);
    Table().setCell(AddressColumn, 1, wide);
    Table().setCell(NoteColumn, 1, wide);
    form->ClearR();
    form->AddRows({1, 2, 3});
    widths = FieldWidths(form->ResultView);
    // The telephones keep their own width, not the first one.
    int telephones = 0;
    for (int r = 0; r <= 3; ++r)
        telephones = std::max(telephones, TextWidth(Table().cell(TelColumn, r), font));
    ASSERT_LT(telephones + 5, 129);
    EXPECT_EQ(widths[TelColumn - 1], telephones + 5);
    EXPECT_LE(Sum(widths), room);
    EXPECT_GE(Sum(widths), room - 3);
    EXPECT_LE(std::abs(widths[FIOColumn - 1] - widths[NoteColumn - 1]), 1);

    // A new search starts from the first widths again.
    form->ClearR();
    EXPECT_EQ(FieldWidths(form->ResultView), QList<int>({129, 129, 129, 129}));
}

TEST_F(ResultsWindowTest, HitsGoAboveTheBlankLastRowAndClearREmptiesTheGrid)
{
    // Column 0 shows the row searched, whatever the main table's numbers say.
    Table().setCell(NumberColumn, 2, QString());
    Table().setCell(NumberColumn, 7, QStringLiteral("99"));
    form->AddRows({2, 7});
    // Add takes finished texts plus the source row as a separate argument, while AddRows fetches
    // the texts from the main table by row number.
    form->Add({"9", "Ф", "А", "Т", "П"}, 9);
    // Three hits, the title row and the blank row make 5.
    EXPECT_EQ(grid().rowCount(), 5);
    EXPECT_EQ(grid().rowTexts(1).mid(0, TableColumns), (QStringList{"2", "иванова", "Тверь", "8 (4822) 12-34-56", ""}));
    EXPECT_EQ(grid().rowTexts(2).mid(0, TableColumns), (QStringList{"7", "Сидоров-Иванов", "г. Москва", "555", "сосед"}));
    EXPECT_EQ(grid().rowTexts(3).mid(0, TableColumns), (QStringList{"9", "Ф", "А", "Т", "П"}));
    // TableColumns + 1 cells are compared, so the hidden source row cell of the blank row must be
    // empty as well.
    EXPECT_EQ(grid().rowTexts(4), QStringList(TableColumns + 1, QString()));
    EXPECT_EQ(form->SourceRow(2), 7);

    form->ClearR();
    EXPECT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(grid().rowTexts(1), QStringList(TableColumns + 1, QString()));
    EXPECT_EQ(grid().cell(FIOColumn, 0), QStringLiteral("Ф.И.О."));
}

TEST_F(ResultsWindowTest, AFullTableOfHitsGoesInWithOneReset)
{
    QList<QStringList> records;
    QList<int> rows;
    // The loop stops below MaxEntries, so there are MaxEntries - 1 hits. With titles and the blank
    // row the grid has MaxEntries + 1 rows, and the view, which leaves out the titles, has
    // MaxEntries.
    for (int i = 1; i < MaxEntries; ++i) {
        records.append({QStringLiteral("Запись %1").arg(i), {}, {}, QStringLiteral("%1").arg(i * 7)});
        rows.append(i);
    }
    SetRecords(records);
    form->show();
    form->AddRows({1, 2});
    form->ClearR();
    // The spies are attached after the first fill and ClearR, so they count the signals of the big
    // AddRows alone, in a window that is already shown and has been used once.
    QSignalSpy resets(&grid(), &StringGrid::reset);
    QSignalSpy cells(&grid(), &StringGrid::cellChanged);
    QSignalSpy counts(&grid(), &StringGrid::rowCountChanged);
    form->AddRows(rows);
    EXPECT_EQ(resets.count(), 1); // and no signal a cell or a row
    EXPECT_EQ(cells.count() + counts.count(), 0);
    EXPECT_EQ(grid().rowCount(), MaxEntries + 1);
    // Row 4999 stands for the far end of the fill: its note is 4999 * 7 = 34993.
    EXPECT_EQ(grid().rowTexts(4999).mid(0, TableColumns), (QStringList{"4999", "Запись 4999", "", "", "34993"}));
    EXPECT_EQ(form->ResultView->model()->rowCount(), MaxEntries);
    EXPECT_TRUE(form->ResultView->isColumnHidden(TResultOUT::SourceRowColumn - 1));
    form->hide();
}

TEST_F(ResultsWindowTest, SortingMovesWholeRowsAndLeavesTheMainTableAlone)
{
    form->AddRows({1, 3, 7, 8});
    // SortTable sets this flag for the main table. Starting from false lets the check at the end
    // show that sorting the hits leaves it alone.
    IsSorted = false;
    // Direction chosen in the pop-up menu shows in the main menu too.
    form->N16->trigger();
    EXPECT_TRUE(form->N7->isChecked());
    EXPECT_FALSE(form->N6->isChecked());
    EXPECT_FALSE(form->N15->isChecked());
    form->N33->trigger(); // "Телефон", descending
    // Record 3 has no telephone. Sorting turns its empty cell into one space, which ranks lowest
    // and so lands at the bottom of a descending sort.
    EXPECT_EQ(Column(TelColumn), (QStringList{"555", "123-45-67", "+7 812 000", " "}));
    EXPECT_EQ(Column(NumberColumn), (QStringList{"7", "1", "8", "3"}));

    form->N6->trigger();
    EXPECT_TRUE(form->N15->isChecked());
    EXPECT_FALSE(form->N16->isChecked());
    form->N10->trigger(); // "Телефон", ascending: the exact reverse
    EXPECT_EQ(Column(NumberColumn), (QStringList{"3", "8", "1", "7"}));
    EXPECT_EQ(Column(FIOColumn), (QStringList{"Ёлкин", "Петров", "Иванов", "Сидоров-Иванов"}));

    EXPECT_FALSE(IsSorted);
    EXPECT_EQ(Records(), SearchRecords());
    // Ascending order put record 3 on top. The hidden source row travelled with the other cells,
    // so the first hit still leads to row 3 of the main table.
    EXPECT_EQ(Follow(1), 3);
}

TEST_F(ResultsWindowTest, MovesBeyondTheEndsAreRefusedAndChangeNothing)
{
    form->AddRows({1, 2, 3});
    const QString up = QStringLiteral("Превышен лимит перемещения: Не могу переместить запись вверх: превышен лимит.");
    const QString down = QStringLiteral("Превышен лимит перемещения: Не могу переместить запись вниз: превышен лимит.");
    // With three hits, row 1 cannot go up and row 3 cannot go down. Row 4 is the blank row, which
    // must not be exchanged with a hit in either direction. The message depends on the direction
    // asked for, not on the row.
    const struct {
        int row;
        QAction *item;
        QString message;
    } cases[] = {
        {1, form->N20, up},
        {4, form->N20, up},
        {3, form->N21, down},
        {4, form->N21, down},
    };
    for (const auto &c : cases) {
        grid().setRow(c.row);
        c.item->trigger();
        EXPECT_EQ(takeMessages(), QStringList{c.message}) << c.row;
        EXPECT_EQ(Column(NumberColumn), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(Column(FIOColumn), (QStringList{"Иванов", "иванова", "Ёлкин"}));
        EXPECT_EQ(grid().row(), c.row);
    }
}

TEST_F(ResultsWindowTest, AMoveExchangesTheFieldsAndTheDoubleClickFollowsTheRecord)
{
    form->AddRows({2, 5, 7});
    grid().setRow(2);
    form->N20->trigger();
    EXPECT_EQ(grid().row(), 1);
    EXPECT_EQ(Column(NumberColumn), (QStringList{"2", "5", "7"})); // the numbers stay in place
    // Record 5 is all empty, so its place is easy to follow: moving it from row 2 to row 1 pushes
    // "иванова" down by one.
    EXPECT_EQ(Column(FIOColumn), (QStringList{"", "иванова", "Сидоров-Иванов"}));
    EXPECT_EQ(Column(AddressColumn), (QStringList{"", "Тверь", "г. Москва"}));

    // The selection moves with the record, so two triggers in a row carry the same record from row
    // 1 past both others to row 3. Were the selection left behind, the second move would carry
    // back the wrong one.
    form->N21->trigger();
    form->N21->trigger();
    EXPECT_EQ(grid().row(), 3);
    EXPECT_EQ(Column(FIOColumn), (QStringList{"иванова", "Сидоров-Иванов", ""}));
    // Each row leads to the record it shows, whatever its number says.
    EXPECT_EQ(Follow(1), 2);
    // Column 0 of this row still reads "5", but the row shows record 7. The hidden source row is
    // exchanged along with the fields, and the double click goes by it.
    EXPECT_EQ(Follow(2), 7);
    EXPECT_EQ(Follow(3), 5);
}

TEST_F(ResultsWindowTest, DeleteRenumbersAndTheDoubleClickStillFindsTheRecord)
{
    form->AddRows({2, 5, 7});
    grid().setRow(1);
    form->N19->trigger();
    EXPECT_EQ(grid().rowCount(), 4);
    EXPECT_EQ(Column(NumberColumn), (QStringList{"1", "2"}));
    // Renumbering runs through the blank row too, so with two hits left that row reads "3"
    // although it holds no hit.
    EXPECT_EQ(grid().cell(NumberColumn, 3), QStringLiteral("3"));
    EXPECT_EQ(Column(FIOColumn), (QStringList{"", "Сидоров-Иванов"}));
    // After the delete the number "1" stands beside record 5, so column 0 no longer names a source
    // row; the hidden column does.
    EXPECT_EQ(Follow(1), 5);
    EXPECT_EQ(Follow(2), 7);

    // On the blank last row nothing is deleted and nothing followed.
    grid().setRow(3);
    form->N19->trigger();
    EXPECT_EQ(grid().rowCount(), 4);
    EXPECT_EQ(Follow(3), 0);
}

TEST_F(ResultsWindowTest, AHitWhoseRecordIsGoneLeadsNowhere)
{
    form->AddRows({2, 8});
    // A hit remembers a row number, not the record's contents. Row 2 still exists among three
    // records and is selected; row 8 is past the end and the double click does nothing.
    SetRecords({{"А"}, {"Б"}, {"В"}}); // the table changed after the search
    EXPECT_EQ(Follow(1), 2);
    EXPECT_EQ(Follow(2), 0);
}

TEST_F(ResultsWindowTest, ADoubleClickOnTheGridSelectsTheRecordInTheMainTable)
{
    form->AddRows({3, 8});
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // Starting on row 1 means that row 8 below can only come from the double click.
    Table().setRow(1);
    StringGridView *view = form->ResultView;
    // The view has no title row and no column 0, so its index (1, 1) is row 2, column 2 of the
    // grid, the second hit.
    const QRect cell = view->visualRect(view->model()->index(1, 1));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(grid().row(), 2);
    EXPECT_EQ(Table().row(), 8);
    form->N5->trigger();
    EXPECT_FALSE(form->isVisible());
}

} // namespace
