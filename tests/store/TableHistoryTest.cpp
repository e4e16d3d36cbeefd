// The table's history: step texts, record steps that give back numbers as
// they stood, guards that nest and groups that join, and the limits that
// drop the oldest steps.
#include "store/TableHistory.h"

#include "store/RecordTable.h"
#include "support/ProgramState.h"
#include "support/SeamFixture.h"

#include <QUndoStack>

namespace {

using TableHistoryTest = ProgramFixture;

QStringList Column(int c)
{
    QStringList out;
    for (int r = 1; r < Table().rowCount(); ++r)
        out.append(Table().cell(c, r));
    return out;
}

// A record appended as the add does it: the blank last row takes it, the
// rows are renumbered.
void Append(const QString &fio)
{
    StringGrid &grid = Table();
    RecordChange step(QStringLiteral("добавление записи"), grid.rowCount() - 1, 0);
    grid.setRowCount(grid.rowCount() + 1);
    grid.setCell(FIOColumn, grid.rowCount() - 2, fio);
    RenumberRows();
    IsSorted = false;
}

TEST_F(TableHistoryTest, StepTextsNameTheRecordByItsFirstWord)
{
    const QList<QPair<QString, QString>> cases = {
        {"Иванов Иван Иванович", "удаление записи «Иванов…»"},
        {"Иванов", "удаление записи «Иванов»"},
        {"  Иванов  ", "удаление записи «Иванов»"},
        {"Римский-Корсаков-Петровский-Ивановский", "удаление записи «Римский-Корсаков-Пет…»"},
        {"", "удаление записи"},
        {"   ", "удаление записи"},
    };
    for (const auto &[fio, text] : cases)
        EXPECT_EQ(RecordStepText(QStringLiteral("удаление записи"), fio), text) << fio;
}

TEST_F(TableHistoryTest, RecordStepsGiveBackTheNumbersAsTheyStood)
{
    // As New leaves it: the blank last row without its number.
    ClearTableRows();
    ASSERT_EQ(Column(NumberColumn), QStringList{""});
    Append(QStringLiteral("Антонов"));
    Append(QStringLiteral("Борисов"));
    EXPECT_EQ(Column(NumberColumn), (QStringList{"1", "2", "3"}));
    TableHistory().undo();
    EXPECT_EQ(Column(NumberColumn), (QStringList{"1", "2"}));
    TableHistory().undo();
    EXPECT_EQ(Column(NumberColumn), QStringList{""});
    EXPECT_EQ(Column(FIOColumn), QStringList{""});
    TableHistory().redo();
    TableHistory().redo();
    EXPECT_EQ(Column(NumberColumn), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Column(FIOColumn), (QStringList{"Антонов", "Борисов", ""}));
}

TEST_F(TableHistoryTest, InnerGuardsRecordNothingOfTheirOwnAndAGroupIsOneStep)
{
    SetRecords({{"Антонов"}, {"Борисов"}});
    {
        TableChange outer(QStringLiteral("импорт таблицы"));
        Append(QStringLiteral("Волков"));
        ClearTableRows();
    }
    ASSERT_EQ(TableHistory().count(), 1);
    EXPECT_EQ(TableHistory().undoText(), QStringLiteral("импорт таблицы"));
    TableHistory().undo();
    EXPECT_EQ(Records(), (QList<QStringList>{{"Антонов", "", "", ""}, {"Борисов", "", "", ""}}));

    TableHistory().clear();
    {
        TableStepGroup group;
        Append(QStringLiteral("Волков"));
        TableChange sort(QStringLiteral("сортировка"));
        Table().moveRow(3, 1);
        RenumberRows();
        IsSorted = true;
    }
    ASSERT_EQ(TableHistory().count(), 1);
    EXPECT_EQ(TableHistory().undoText(), QStringLiteral("добавление записи"));
    EXPECT_EQ(Column(FIOColumn), (QStringList{"Волков", "Антонов", "Борисов", ""}));
    TableHistory().undo();
    EXPECT_EQ(Column(FIOColumn), (QStringList{"Антонов", "Борисов", ""}));
    EXPECT_TRUE(IsSorted); // as SetRecords left it
    TableHistory().redo();
    EXPECT_EQ(Column(FIOColumn), (QStringList{"Волков", "Антонов", "Борисов", ""}));
    EXPECT_EQ(Column(NumberColumn), (QStringList{"1", "2", "3", "4"}));
}

// A full table of 4999 records with texts of everyday length.
void FillFullTable()
{
    QList<QStringList> records;
    for (int i = 0; i < MaxEntries - 1; ++i)
        records.append({QStringLiteral("Фамилия%1 Имя Отчество").arg(i), QStringLiteral("г. Город, ул. Улица, д. %1").arg(i),
                        QStringLiteral("8-900-%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("заметка %1").arg(i)});
    SetRecords(records);
}

TEST_F(TableHistoryTest, OldestStepsGoOnlyBeyondBothLimits)
{
    FillFullTable();
    // Small steps: far more than the step limit fit into the byte limit.
    for (int i = 0; i < 3 * HistoryStepLimit; ++i) {
        RecordChange step(QStringLiteral("изменение записи"), 1, 1);
        Table().setCell(NoteColumn, 1, QString::number(i));
    }
    EXPECT_EQ(TableHistory().count(), 3 * HistoryStepLimit);
    EXPECT_LT(TableHistoryBytes(), HistoryByteLimit);

    // Whole-table steps of a full table: only the newest hundred stay.
    TableHistory().clear();
    const int steps = HistoryStepLimit + 50;
    for (int i = 0; i < steps; ++i) {
        TableChange step(QStringLiteral("шаг %1").arg(i));
        Table().setCell(AddressColumn, 2, QString::number(i));
    }
    EXPECT_EQ(TableHistory().count(), HistoryStepLimit);
    EXPECT_GT(TableHistoryBytes(), HistoryByteLimit);
    EXPECT_EQ(TableHistory().text(0), QStringLiteral("шаг 50"));
    while (TableHistory().canUndo())
        TableHistory().undo();
    EXPECT_EQ(Table().cell(AddressColumn, 2), QStringLiteral("49")); // as step 49 left it
    while (TableHistory().canRedo())
        TableHistory().redo();
    EXPECT_EQ(Table().cell(AddressColumn, 2), QString::number(steps - 1));
    EXPECT_EQ(Table().rowCount(), MaxEntries + 1);
}

TEST_F(TableHistoryTest, TighterLimitsDropTheOldestFirst)
{
    SetTableHistoryLimits(2, 0);
    SetRecords({{"Антонов"}});
    for (const char *name : {"Б", "В", "Г"}) {
        RecordChange step(QStringLiteral("изменение записи"), 1, 1);
        Table().setCell(FIOColumn, 1, QString::fromUtf8(name));
    }
    EXPECT_EQ(TableHistory().count(), 2);
    TableHistory().undo();
    TableHistory().undo();
    EXPECT_FALSE(TableHistory().canUndo());
    EXPECT_EQ(Table().cell(FIOColumn, 1), QStringLiteral("Б"));
}

} // namespace
