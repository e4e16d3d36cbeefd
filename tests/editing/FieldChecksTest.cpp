// The check pass over a loaded table.
#include "editing/FieldChecks.h"

#include "platform/BusyCursor.h"
#include "platform/ModuleLoader.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"
#include "support/SeamFixture.h"

#include <QTemporaryDir>

namespace {

// The base set-up runs first, then the program state is reset, so each test starts from the same
// state whatever ran before it.
class CheckTableTest : public SeamFixture
{
protected:
    void SetUp() override
    {
        SeamFixture::SetUp();
        ResetProgramState();
    }
};

// The depth of 0 shows that each busy cursor set during the pass was also taken back.
TEST_F(CheckTableTest, EmptyTableShowsNothing)
{
    CheckTable();
    EXPECT_TRUE(MessageBoxes::takeLog().isEmpty());
    EXPECT_EQ(BusyCursor::depth(), 0);
}

// Row 2 fails in both fields and gives two messages, name before phone. Row 3 shows that an
// apostrophe, a hyphen and a full stop pass in a name and that an empty phone is no error. Only
// the rejected cell is emptied; the address and note beside it stay.
TEST_F(CheckTableTest, RejectedCellsAreReportedInRowOrderAndCleared)
{
    SetRecords({
        {"Иванов Иван", "Москва", "+7 (495) 123-45-67", "друг"},
        {"12345", "Тверь", "позвонить", "оба плохие"},
        {"O'Brien-Smith J.", "", "", ""},
        {"Петров", "", "нет", ""},
    });
    CheckTable();
    const QList<ShownMessage> log = MessageBoxes::takeLog();
    QStringList texts;
    for (const ShownMessage &m : log) {
        texts.append(m.text);
        EXPECT_EQ(m.caption, "Ошибка");
        EXPECT_EQ(m.icon, MsgIcon::Error);
    }
    EXPECT_EQ(texts, (QStringList{"Неверное ФИО! (12345) Ячейка будет стерта!",
                                  "Неверный телефон! (позвонить) Номер телефона будет стёрт!",
                                  "Неверный телефон! (нет) Номер телефона будет стёрт!"}));
    EXPECT_EQ(Records(), (QList<QStringList>{{"Иванов Иван", "Москва", "+7 (495) 123-45-67", "друг"},
                                             {"", "Тверь", "", "оба плохие"},
                                             {"O'Brien-Smith J.", "", "", ""},
                                             {"Петров", "", "", ""}}));
}

TEST_F(CheckTableTest, ALoadKeepsRealEntriesAndClearsOnlyGarbage)
{
    const QList<QStringList> book = {
        {"Иванова Мария", "Тюмень", "8-919-123-45-67 (дочь)", ""},
        {"Петров", "", "22-33-44 вечером", ""},
        {"Сидоров С.", "", "+7 (3452) 11-11-11 Светлана", ""},
        {"Такси 777", "", "777-777", "круглосуточно"},
        {"Аптека 36,6", "ул. Ленина, 5", "", ""},
        {"Иванов И.И. (каб. 305)", "", "305", ""},
        {"12345", "", "---", ""},
    };
    SetRecords(book);
    QTemporaryDir dir;
    SaveBookFile(dir.filePath("book"));
    ClearTableRows();
    ASSERT_TRUE(LoadBookFile(dir.filePath("book")));
    QStringList texts;
    for (const ShownMessage &m : MessageBoxes::takeLog())
        texts.append(m.text);
    EXPECT_EQ(texts, (QStringList{"Неверное ФИО! (12345) Ячейка будет стерта!",
                                  "Неверный телефон! (---) Номер телефона будет стёрт!"}));
    QList<QStringList> kept = book;
    kept.last() = QStringList{"", "", "", ""};
    EXPECT_EQ(Records(), kept);
}

TEST_F(CheckTableTest, CellIsClearedOnlyAfterItsMessage)
{
    SetRecords({{"!!!", "", "", ""}});
    QString cellWhileShown;
    // The hook runs while the message is up and copies the cell as it is at that moment, which the
    // final table could not tell.
    MessageBoxes::setShowHook([&](const ShownMessage &) { cellWhileShown = Table().cell(FIOColumn, 1); });
    CheckTable();
    EXPECT_EQ(cellWhileShown, "!!!");
    EXPECT_EQ(Table().cell(FIOColumn, 1), QString());
    EXPECT_EQ(MessageBoxes::takeLog().size(), 1);
}

TEST_F(CheckTableTest, MissingModuleShowsOneMessageAndKeepsEveryText)
{
    // Both fields are bad, so a pass that did run would give two messages and empty two cells.
    SetRecords({{"12345", "", "позвонить", ""}});
    QTemporaryDir empty;
    Module::setDirectory(empty.path());
    CheckTable();
    // The module directory is shared by the whole process. It is put back before the assertions
    // because a failed ASSERT_EQ leaves the test at once.
    Module::setDirectory(VARNEL_MODULE_DIR);
    const QList<ShownMessage> log = MessageBoxes::takeLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].text, "Ошибка! Библиотека Fieldcheck.dll не найдена!");
    EXPECT_EQ(log[0].caption, "Ошибка");
    EXPECT_EQ(Records(), (QList<QStringList>{{"12345", "", "позвонить", ""}}));
    EXPECT_EQ(BusyCursor::depth(), 0);
}

TEST_F(CheckTableTest, TheModuleIsReleasedAfterThePass)
{
    SetRecords({{"Иванов", "", "", ""}});
    CheckTable();
    EXPECT_FALSE(Module::isLoadedByName("Fieldcheck.dll"));
}

} // namespace
