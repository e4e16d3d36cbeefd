// The record clipboard store: filling its 32 cells, removing and copying
// cells, the 100-character limit, free cells that read empty, cell numbers
// that name no cell, the system clipboard's text, and no store at all.
#include "ClipboardFixture.h"

#include "clipboard/uMemory.h"
#include "platform/SystemClipboard.h"

namespace {

using StoreTest = StoreFixture;

// QString compares null and empty texts as equal, so this matches a cell whether it holds
// QString() or "".
const QStringList Empty(4, QString());

// Records "Запись 1" .. "Запись n", each with its own four texts.
QList<QStringList> Numbered(int n)
{
    QList<QStringList> cells;
    // Records count from 1 and list indexes from 0: Numbered(5)[2] is "Запись 3", the record that
    // PutCells leaves in cell 3.
    for (int i = 1; i <= n; ++i)
        cells.append({QStringLiteral("Запись %1").arg(i), QStringLiteral("Адрес %1").arg(i),
                      QStringLiteral("%1-00").arg(i), QStringLiteral("Примечание %1").arg(i)});
    return cells;
}

TEST_F(StoreTest, ThirtyTwoCellsFillInOrderAndTheThirtyThirdIsIgnored)
{
    // One record more than there are cells; its texts differ from the other 32, so a write over an
    // existing cell would show in the final comparison.
    const QList<QStringList> records = Numbered(33);
    for (int i = 0; i < 32; ++i) {
        EXPECT_TRUE(BufferAdd(records[i][0], records[i][1], records[i][2], records[i][3]));
        EXPECT_EQ(BufferCount(), i + 1);
    }
    EXPECT_FALSE(BufferAdd(records[32][0], records[32][1], records[32][2], records[32][3]));
    EXPECT_EQ(BufferCount(), 32);
    // Comparing all four texts of the first 32 records shows both the filling order and that the
    // refused add changed nothing.
    EXPECT_EQ(UsedCells(), records.mid(0, 32));
    EXPECT_FALSE(BufferCellFree(32));
}

TEST_F(StoreTest, DeletingACellMovesTheCellsAboveDownAndWipesTheFreedOne)
{
    PutCells(Numbered(5));
    EXPECT_TRUE(BufferDelete(3));
    EXPECT_EQ(BufferCount(), 4);
    // Record 4 has moved to cell 3 and record 5 to cell 4; their order is kept.
    EXPECT_EQ(UsedCells(), (QList<QStringList>{Numbered(5)[0], Numbered(5)[1], Numbered(5)[3], Numbered(5)[4]}));
    // The cell that became free holds nothing of the record that was there.
    EXPECT_TRUE(BufferCellFree(5));
    EXPECT_EQ(CellTexts(5), Empty);
    // Three separators stand between four empty texts, with none after the last.
    EXPECT_EQ(BufferCellText(5), QStringLiteral("\n\r\n\r\n\r"));

    // Only cells in use can go.
    for (int n : {0, -1, 5, 33})
        EXPECT_FALSE(BufferDelete(n)) << n;
    // Cell 5 was freed just above, so it is refused like the numbers outside the store, and no
    // refusal shifts a cell.
    EXPECT_EQ(BufferCount(), 4);
}

TEST_F(StoreTest, FreeCellsReadEmptyAfterTheStoreWasFull)
{
    PutCells(Numbered(32));
    // Cell 1 is refilled from above after each deletion, so twelve deletions drop records 1 to 12
    // and leave 13 to 32 in cells 1 to 20.
    for (int i = 0; i < 12; ++i)
        BufferDelete(1);
    EXPECT_EQ(BufferCount(), 20);
    EXPECT_EQ(CellTexts(1)[0], QStringLiteral("Запись 13"));
    for (int n = 21; n <= 32; ++n) {
        EXPECT_TRUE(BufferCellFree(n));
        EXPECT_EQ(CellTexts(n), Empty) << n;
    }
    // A free cell filled again holds only its new record.
    BufferAdd(QStringLiteral("Я"), QString(), QString(), QString());
    // The add went to cell 21, the first free one after the 20 in use.
    EXPECT_EQ(CellTexts(21), (QStringList{"Я", "", "", ""}));

    BufferClear();
    EXPECT_EQ(BufferCount(), 0);
    for (int n = 1; n <= 32; ++n)
        EXPECT_EQ(CellTexts(n), Empty) << n;
}

TEST_F(StoreTest, DuplicateFillsTheNextFreeCellWhileOneIsLeft)
{
    // With 31 cells in use there is room for exactly one copy, so the second duplicate meets a
    // full store.
    PutCells(Numbered(31));
    EXPECT_TRUE(BufferDuplicate(2));
    EXPECT_EQ(BufferCount(), 32);
    // The copy of cell 2 lands in the last cell, not beside its source; Numbered(2)[1] is that
    // record built afresh.
    EXPECT_EQ(CellTexts(32), Numbered(2)[1]);
    // Full: nothing more.
    EXPECT_FALSE(BufferDuplicate(2));
    EXPECT_EQ(BufferCount(), 32);
    EXPECT_EQ(CellTexts(32), Numbered(2)[1]);
}

TEST_F(StoreTest, DuplicateTakesOnlyACellInUse)
{
    PutCells(Numbered(3));
    // Cell 4 is the first free one and 32 the last, also free; 0, -2 and 33 lie outside the store.
    for (int n : {0, -2, 4, 32, 33})
        EXPECT_FALSE(BufferDuplicate(n)) << n;
    EXPECT_EQ(BufferCount(), 3);
    EXPECT_EQ(CellTexts(4), Empty);
}

TEST_F(StoreTest, TextsAreCutToTheirFirstHundredCharacters)
{
    // The 101st character differs from the rest, so keeping the last hundred would show. Ж takes
    // two bytes in UTF-8, so a limit counted in such bytes would show too.
    const QString long101 = QString(100, QChar(u'Ж')) + QStringLiteral("Ы");
    const QString latin101 = QString(100, QLatin1Char('a')) + QLatin1Char('b');
    BufferAdd(long101, latin101, long101, latin101);
    EXPECT_EQ(CellTexts(1), (QStringList{QString(100, QChar(u'Ж')), QString(100, QLatin1Char('a')),
                                         QString(100, QChar(u'Ж')), QString(100, QLatin1Char('a'))}));
    // A replacement cuts its texts as an add does, and each text on its own: the short and empty
    // ones stay as given.
    EXPECT_TRUE(BufferReplace(1, QStringLiteral("Иванов"), long101, QString(), latin101));
    EXPECT_EQ(CellTexts(1), (QStringList{"Иванов", QString(100, QChar(u'Ж')), "", QString(100, QLatin1Char('a'))}));
}

TEST_F(StoreTest, ReplaceOverwritesOnlyACellInUse)
{
    PutCells(Numbered(2));
    EXPECT_TRUE(BufferReplace(2, QStringLiteral("Б"), QString(), QStringLiteral("1"), QString()));
    // The empty texts of the replacement overwrite the old address and note; cell 1 is untouched.
    EXPECT_EQ(UsedCells(), (QList<QStringList>{Numbered(1)[0], {"Б", "", "1", ""}}));
    // Cell 3 is the next free one: replacing must not extend the store as an add would.
    for (int n : {0, 3, 33})
        EXPECT_FALSE(BufferReplace(n, QStringLiteral("X"), QString(), QString(), QString())) << n;
    EXPECT_EQ(BufferCount(), 2);
    EXPECT_EQ(CellTexts(3), Empty);
}

TEST_F(StoreTest, NumbersThatNameNoCellAreSafe)
{
    // The store is full, so the empty results below come from the numbers themselves and not from
    // a free cell.
    PutCells(Numbered(32));
    for (int n : {0, 33, -1, 1000}) {
        EXPECT_TRUE(BufferCellFree(n)) << n;
        EXPECT_EQ(CellTexts(n), Empty) << n;
        EXPECT_EQ(BufferCellText(n), QStringLiteral("\n\r\n\r\n\r")) << n;
        BufferToSystemClipboard(n);
    }
    // A number outside the store puts nothing on the clipboard, unlike a free cell inside it,
    // which gives four line ends.
    EXPECT_TRUE(SystemClipboard::takeLog().isEmpty());
    EXPECT_EQ(UsedCells(), Numbered(32));
}

TEST_F(StoreTest, CellTextAndSystemClipboardText)
{
    PutCells({{"Иванов Иван", "", "123-45-67", "друг"}, {"Smith & Sons", "a|b", "", ""}});
    // The empty address leaves two "\n\r" pairs side by side, so the telephone stays the third
    // text.
    EXPECT_EQ(BufferCellText(1), QStringLiteral("Иванов Иван\n\r\n\r123-45-67\n\rдруг"));
    BufferToSystemClipboard(1);
    BufferToSystemClipboard(2);
    // A free cell gives four empty lines.
    BufferToSystemClipboard(3);
    // The system clipboard gets "\r\n" after all four texts, the last included, while the cell
    // text has "\n\r" between them. The log holds one entry per call, in call order.
    EXPECT_EQ(SystemClipboard::takeLog(),
              (QStringList{"Иванов Иван\r\n\r\n123-45-67\r\nдруг\r\n", "Smith & Sons\r\na|b\r\n\r\n\r\n",
                           "\r\n\r\n\r\n\r\n"}));
}

TEST_F(StoreTest, WithoutAStoreNothingHappens)
{
    PutCells(Numbered(2));
    // From here RecordBuffer is null, so the calls below must cope without a store: changes return
    // false, the count is 0 and cells read as free.
    BufferRelease();
    EXPECT_EQ(RecordBuffer, nullptr);
    EXPECT_FALSE(BufferAdd(QStringLiteral("А"), QString(), QString(), QString()));
    EXPECT_FALSE(BufferDelete(1));
    EXPECT_FALSE(BufferDuplicate(1));
    EXPECT_FALSE(BufferReplace(1, QStringLiteral("А"), QString(), QString(), QString()));
    EXPECT_EQ(BufferCount(), 0);
    EXPECT_TRUE(BufferCellFree(1));
    EXPECT_EQ(CellTexts(1), Empty);
    BufferToSystemClipboard(1);
    EXPECT_TRUE(SystemClipboard::takeLog().isEmpty());
    // Clearing brings no store back.
    BufferClear();
    EXPECT_EQ(RecordBuffer, nullptr);

    // A new store starts empty.
    BufferAllocate();
    // The two records put in before the release do not come back.
    EXPECT_EQ(BufferCount(), 0);
    EXPECT_EQ(CellTexts(1), Empty);
}

} // namespace
