// The record table: numbering, column widths and moving records.
#include "store/RecordTable.h"

#include "support/ProgramState.h"
#include "support/SeamFixture.h"

#include <QFontMetrics>

namespace {

// TearDown is SeamFixture's and does not reset the table. What a test changes, such as a cleared
// column title, is put back by the next test's SetUp.
class RecordTableTest : public SeamFixture
{
protected:
    void SetUp() override
    {
        SeamFixture::SetUp();
        ResetProgramState();
    }
    StringGrid &grid = Table();

    // The blank last row is included, so the list is one longer than the number of records.
    QStringList numbers() const
    {
        QStringList out;
        for (int r = 1; r < grid.rowCount(); ++r)
            out.append(grid.cell(NumberColumn, r));
        return out;
    }
};

TEST_F(RecordTableTest, EmptyTableNumbersItsBlankLastRow)
{
    RenumberRows();
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(numbers(), QStringList{"1"});
}

TEST_F(RecordTableTest, NumbersRunToTheBlankLastRow)
{
    SetRecords({{"А"}, {"Б"}, {"В"}});
    EXPECT_EQ(numbers(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(grid.cell(FIOColumn, 4), QString());
}

// No fit is called here: the widths are in place when SetRecords returns, so the grid can be
// measured at once.
TEST_F(RecordTableTest, FitColumnsTakesTheWidestCellPlusFive)
{
    SetRecords({{"Иванов Иван Иванович", "", "1"}, {"Ли", "", "22-33"}});
    const QFontMetrics metrics(grid.font());
    // Widths are summed character by character, so kerning may move them a pixel.
    EXPECT_NEAR(grid.colWidth(FIOColumn), metrics.horizontalAdvance(QStringLiteral("Иванов Иван Иванович")) + 5, 2);
    // The title counts as a cell of its column and is wider here than "22-33".
    EXPECT_NEAR(grid.colWidth(TelColumn), metrics.horizontalAdvance(QStringLiteral("Телефон")) + 5, 2);
    // The address column has only its title.
    EXPECT_NEAR(grid.colWidth(AddressColumn), metrics.horizontalAdvance(QStringLiteral("Адрес")) + 5, 2);
}

TEST_F(RecordTableTest, FitColumnsMakesAnEmptyColumnFivePixelsWide)
{
    // The title has to go before SetRecords, which sets the widths. With no text left in the
    // column the width is 0 + 5.
    grid.setCell(NoteColumn, 0, QString());
    SetRecords({{"А", "Б", "", ""}});
    EXPECT_EQ(grid.colWidth(NoteColumn), 5);
}

// row is a grid row, with the titles in row 0: three records stand in rows 1 to 3 and the blank
// row is 4. up chooses the direction, and text is the expected message in UTF-8.
struct RefusedMove {
    int records;
    int row;
    bool up;
    const char *text;
};

class RefusedMoveTest : public RecordTableTest, public ::testing::WithParamInterface<RefusedMove>
{
};

TEST_P(RefusedMoveTest, ShowsItsMessageAndChangesNothing)
{
    const RefusedMove c = GetParam();
    QList<QStringList> records;
    for (int i = 0; i < c.records; ++i)
        records.append({QStringLiteral("Запись %1").arg(i + 1), "", "", ""});
    SetRecords(records);
    grid.setRow(c.row);
    // A move that is carried out sets this to false, so finding it still true shows that nothing
    // was moved.
    IsSorted = true;

    c.up ? MoveRecordUp() : MoveRecordDown();

    const QList<ShownMessage> log = MessageBoxes::takeLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(log[0].caption, QStringLiteral("Превышен лимит перемещения"));
    EXPECT_EQ(log[0].icon, MsgIcon::Error);
    EXPECT_EQ(Records(), records);
    EXPECT_TRUE(IsSorted);
}

// Up is refused from row 1, with the titles above it, and down from row 3, with the blank row
// below it. The blank row itself moves neither way, and in an empty table it is row 1.
INSTANTIATE_TEST_SUITE_P(
    Limits, RefusedMoveTest,
    ::testing::Values(RefusedMove{3, 1, true, "Не могу переместить запись вверх: превышен лимит."},
                      RefusedMove{3, 4, true, "Не могу переместить запись вверх: превышен лимит."},
                      RefusedMove{3, 3, false, "Не могу переместить запись вниз: превышен лимит."},
                      RefusedMove{3, 4, false, "Не могу переместить запись вниз: превышен лимит."},
                      RefusedMove{0, 1, true, "Не могу переместить запись вверх: превышен лимит."},
                      RefusedMove{0, 1, false, "Не могу переместить запись вниз: превышен лимит."}));

// All four fields change places while the numbers stay with their rows. The selection goes from
// row 3 to row 2 with its record, and the table no longer counts as sorted.
TEST_F(RecordTableTest, MoveUpSwapsWithTheRowAboveAndFollowsTheRecord)
{
    SetRecords({{"А", "a1", "1", "n1"}, {"Б", "a2", "2", "n2"}, {"В", "a3", "3", "n3"}});
    grid.setRow(3);
    MoveRecordUp();
    EXPECT_EQ(Records(), (QList<QStringList>{{"А", "a1", "1", "n1"}, {"В", "a3", "3", "n3"}, {"Б", "a2", "2", "n2"}}));
    EXPECT_EQ(grid.row(), 2);
    EXPECT_FALSE(IsSorted);
    EXPECT_EQ(numbers(), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(RecordTableTest, MoveDownSwapsWithTheRowBelow)
{
    SetRecords({{"А"}, {"Б"}, {"В"}});
    grid.setRow(1);
    MoveRecordDown();
    EXPECT_EQ(Records()[0][0], QStringLiteral("Б"));
    EXPECT_EQ(Records()[1][0], QStringLiteral("А"));
    EXPECT_EQ(grid.row(), 2);
    EXPECT_FALSE(IsSorted);
}

// The selected record loses what is beyond 100 characters on its way: the address goes from 120 to
// 100. The record it changes places with keeps its note of 130. SetRecords itself cuts nothing, so
// such long texts can stand in the table.
TEST_F(RecordTableTest, MovedRecordIsCutToOneHundredCharactersItsPartnerIsNot)
{
    const QString longAddress = QString(120, QChar(u'ж'));
    const QString partnerNote = QString(130, QChar(u'x'));
    SetRecords({{"Верх", "", "", partnerNote}, {"Низ", longAddress}});
    grid.setRow(2);
    MoveRecordUp();
    EXPECT_EQ(grid.cell(AddressColumn, 1), longAddress.left(100));
    EXPECT_EQ(grid.cell(NoteColumn, 2), partnerNote);
}

} // namespace
