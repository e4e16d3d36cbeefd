// Adding, changing and deleting one record: the capacity rule, both checks
// before either message, the range refusals, and the automatic sort's gate.
#include "editing/RecordOperations.h"

#include "platform/ModuleLoader.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "support/SeamFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// The module directory is process-wide, so a test that calls WithoutModules would spoil those
// after it. TearDown puts the directory back even when an ASSERT has ended the test early.
class RecordOperationsTest : public ProgramFixture
{
protected:
    // Modules from an empty folder until the test ends.
    void WithoutModules()
    {
        Module::setDirectory(noModules.path());
    }
    void TearDown() override
    {
        Module::setDirectory(QStringLiteral(VARNEL_MODULE_DIR));
        ProgramFixture::TearDown();
    }

    // Row 0 holds the headings and is skipped, while the blank last row is included: one record
    // gives two numbers, "1" and "2".
    static QStringList Numbers()
    {
        QStringList numbers;
        for (int r = 1; r < Table().rowCount(); ++r)
            numbers.append(Table().cell(NumberColumn, r));
        return numbers;
    }

    // As a member the empty folder outlives the test body, so the module directory never names a
    // removed folder before TearDown restores it.
    QTemporaryDir noModules;
};

const QString CapacityText = QStringLiteral("Превышен лимит добавления: Не могу добавить запись: превышен лимит.\n\r"
                                            "Лимит добавления равен 5000");
// The refusals to change and to delete begin with the same words; only the rest tells which
// operation was refused.
const QString ChangeRangeText = QStringLiteral("Превышен лимит удаления: Не могу редактировать запись: она не "
                                               "существует, либо\n\rвы пытаетесь редактировать последнюю строку");
const QString DeleteRangeText = QStringLiteral("Превышен лимит удаления: Не могу удалить запись: удаляемая строка - последняя");
const QString FieldcheckMissingText = QStringLiteral("Библиотека не найдена: Библиотека функций для проверки записей "
                                                     "\"Fieldcheck.dll\"\n\rне найдена. Запрошенное действие отклонено");

QStringList Names()
{
    QStringList names;
    for (const QStringList &record : Records())
        names.append(record[0]);
    return names;
}

// ChangeEntry is expected to show this same text, ending included, as is the case for the phone
// text below.
QString BadFio(const QString &fio)
{
    return QStringLiteral("Неверные входные данные: Введенное ФИО (") + fio
        + QStringLiteral(") некорректно.\n\rЗапись добавлена не будет");
}

QString BadTel(const QString &tel)
{
    return QStringLiteral("Неверные входные данные: Введенный телефон (") + tel
        + QStringLiteral(") некорректен.\n\rЗапись добавлена не будет");
}

// An empty table has two rows, the headings and the blank row. The new record takes row 1 and a
// fresh blank row 2 comes below it, which makes 3.
TEST_F(RecordOperationsTest, AddToAnEmptyTableFillsRowOneAboveANewBlankRow)
{
    EXPECT_TRUE(AddEntry(QStringLiteral("Иванов Иван"), QStringLiteral("Москва"), QStringLiteral("123-45-67"),
                         QStringLiteral("друг")));
    EXPECT_EQ(Table().rowCount(), 3);
    EXPECT_EQ(Records(), (QList<QStringList>{{"Иванов Иван", "Москва", "123-45-67", "друг"}}));
    EXPECT_EQ(Table().rowTexts(2), QStringList({"2", "", "", "", ""}));
    EXPECT_EQ(Numbers(), (QStringList{"1", "2"}));
    // Adding fits the column to its text plus 5 pixels; changing a record does not.
    EXPECT_EQ(Table().colWidth(AddressColumn), TextWidth(QStringLiteral("Москва"), Table().font()) + 5);
    // A record added at the end may break the order, so the sorted flag is dropped.
    EXPECT_FALSE(IsSorted);
}

// The limit of 5000 counts the blank row too, so a table holds at most 4999 records. It starts
// here with 4998; the added one takes row 4999, and headings, records and blank row make 5001
// rows.
TEST_F(RecordOperationsTest, TheLastFreeSlotIsTakenAndTheFileThenStores5000Rows)
{
    QList<QStringList> records(MaxEntries - 2, QStringList{QStringLiteral("Петров")});
    SetRecords(records);
    ASSERT_TRUE(AddEntry(QStringLiteral("Последний Из Могикан"), QString(), QString(), QString()));
    EXPECT_EQ(Table().rowCount(), MaxEntries + 1);
    EXPECT_EQ(Table().cell(FIOColumn, MaxEntries - 1), QStringLiteral("Последний Из Могикан"));

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("full.vdb"));
    SaveBookFile(name);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The size must be right before the bytes are read through the structure below, or its last
    // entries could lie past the buffer.
    ASSERT_EQ(bytes.size(), BookFileSize);
    const auto *book = reinterpret_cast<const TBookFile *>(bytes.constData());
    EXPECT_EQ(book->count(), MaxEntries);
    // Entries count from 0 and table rows from 1: row 4999 is entry 4998, and the blank row 5000
    // is stored as the empty entry 4999.
    EXPECT_EQ(FieldText(book->Entries[MaxEntries - 2].FIO), QStringLiteral("Последний Из Могикан"));
    EXPECT_EQ(FieldText(book->Entries[MaxEntries - 1].FIO), QString());

    // Now full: refused before the module is even looked for.
    WithoutModules();
    // With no module to be found, a check that ran first would show the missing library text
    // instead of the capacity text.
    EXPECT_FALSE(AddEntry(QStringLiteral("Лишний"), QString(), QString(), QString()));
    EXPECT_EQ(takeMessages(), QStringList{CapacityText});
    EXPECT_EQ(Table().rowCount(), MaxEntries + 1);
}

// A bad name does not end the checks: with both fields bad both messages come, name first. A
// refused call must leave the records and the sorted flag as they were.
TEST_F(RecordOperationsTest, BothChecksRunBeforeEitherMessageFullNameFirst)
{
    struct Case {
        QString fio, tel;
        QStringList messages;
    };
    const QList<Case> cases = {
        {QStringLiteral("12345"), QStringLiteral("позвонить"), {BadFio("12345"), BadTel("позвонить")}},
        {QStringLiteral("12345"), QStringLiteral("8-916-123-45-67"), {BadFio("12345")}},
        {QStringLiteral("Петров"), QStringLiteral("нет"), {BadTel("нет")}},
    };
    SetRecords({{QStringLiteral("Антонов")}});
    for (const Case &c : cases) {
        // Set anew for each case, so that a refusal which cleared the flag would be noticed.
        IsSorted = true;
        EXPECT_FALSE(AddEntry(c.fio, QStringLiteral("адрес"), c.tel, QString()));
        EXPECT_EQ(takeMessages(), c.messages);
        EXPECT_FALSE(ChangeEntry(c.fio, QStringLiteral("адрес"), c.tel, QString(), 1));
        EXPECT_EQ(takeMessages(), c.messages);
        EXPECT_EQ(Records(), (QList<QStringList>{{"Антонов", "", "", ""}}));
        EXPECT_TRUE(IsSorted);
    }
}

// One message for each refused call, even though the values themselves would pass the checks.
TEST_F(RecordOperationsTest, WithoutFieldcheckNothingIsAddedOrChanged)
{
    SetRecords({{QStringLiteral("Антонов")}});
    WithoutModules();
    EXPECT_FALSE(AddEntry(QStringLiteral("Петров"), QString(), QString(), QString()));
    EXPECT_FALSE(ChangeEntry(QStringLiteral("Петров"), QString(), QString(), QString(), 1));
    EXPECT_EQ(takeMessages(), QStringList({FieldcheckMissingText, FieldcheckMissingText}));
    EXPECT_EQ(Records(), (QList<QStringList>{{"Антонов", "", "", ""}}));
}

TEST_F(RecordOperationsTest, ChangeWritesTheRowWithoutRenumberingOrFitting)
{
    SetRecords({{QStringLiteral("Антонов")}, {QStringLiteral("Борисов")}});
    // A marker in the number cell: renumbering the rows would overwrite the "x" with "2".
    Table().setCell(NumberColumn, 2, QStringLiteral("x"));
    // The width is taken before the change, as the new address is longer than the column and
    // fitting would widen it.
    const int width = Table().colWidth(AddressColumn);
    EXPECT_TRUE(ChangeEntry(QStringLiteral("Быков"), QStringLiteral("очень длинный адрес, который шире столбца"),
                            QString(), QStringLiteral("новое"), 2));
    EXPECT_EQ(Records()[1], QStringList({"Быков", "очень длинный адрес, который шире столбца", "", "новое"}));
    EXPECT_EQ(Table().cell(NumberColumn, 2), QStringLiteral("x"));
    EXPECT_EQ(Table().colWidth(AddressColumn), width);
    EXPECT_FALSE(IsSorted);
}

TEST_F(RecordOperationsTest, ChangeAndDeleteRefuseRowsThatHoldNoRecord)
{
    SetRecords({{QStringLiteral("Антонов")}, {QStringLiteral("Борисов")}});
    WithoutModules(); // the range is judged before the module is looked for
    // With two records only rows 1 and 2 can be changed or deleted. 0 is the heading row, 3 the
    // blank row, 4 lies past the table and -1 before it.
    for (int row : {0, 3, 4, -1}) {
        EXPECT_FALSE(ChangeEntry(QStringLiteral("Петров"), QString(), QString(), QString(), row)) << row;
        EXPECT_FALSE(DeleteEntry(row)) << row;
        EXPECT_EQ(takeMessages(), QStringList({ChangeRangeText, DeleteRangeText})) << row;
    }
    EXPECT_EQ(Names(), (QStringList{"Антонов", "Борисов"}));
    // Refusals change nothing, so the order still counts as sorted.
    EXPECT_TRUE(IsSorted);

    ClearTableRows();
    // In an empty table row 1 is the blank row, so even that is refused and the table keeps its
    // two rows.
    for (int row : {0, 1, 2}) {
        EXPECT_FALSE(DeleteEntry(row));
        EXPECT_EQ(takeMessages(), QStringList{DeleteRangeText});
    }
    EXPECT_EQ(Table().rowCount(), 2);
}

// Deleting row 2 of 3 moves record 3 up into row 2 and the blank row into row 3. The numbers are
// written again from 1, the blank row's included.
TEST_F(RecordOperationsTest, DeleteMovesTheRowsBelowUpAndRenumbers)
{
    SetRecords({{QStringLiteral("Антонов"), QStringLiteral("А")},
                {QStringLiteral("Борисов"), QStringLiteral("Б")},
                {QStringLiteral("Воронов"), QStringLiteral("В")}});
    EXPECT_TRUE(DeleteEntry(2));
    EXPECT_EQ(Records(), (QList<QStringList>{{"Антонов", "А", "", ""}, {"Воронов", "В", "", ""}}));
    EXPECT_EQ(Numbers(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Table().rowTexts(3), QStringList({"3", "", "", "", ""}));
    EXPECT_FALSE(IsSorted);

    // The first deletion cleared the flag; it is set again to show that the next ones clear it
    // too.
    IsSorted = true;
    EXPECT_TRUE(DeleteEntry(1));
    // The same row number twice: after the first call the remaining record has moved up into row
    // 1.
    EXPECT_TRUE(DeleteEntry(1));
    EXPECT_EQ(Table().rowCount(), 2);
    EXPECT_EQ(Table().rowTexts(1), QStringList({"1", "", "", "", ""}));
    EXPECT_FALSE(IsSorted);
}

// ---- the automatic sort ---------------------------------------------------------

class AutoSortTest : public RecordOperationsTest
{
protected:
    // The lists and the check box are children of form, directly or through panel, and are
    // destroyed with it. The records start out of name order and the flag starts false, so a sort
    // shows in both.
    void SetUp() override
    {
        RecordOperationsTest::SetUp();
        sorting = new QCheckBox(&form);
        panel = new QWidget(&form);
        sortList = new QComboBox(panel);
        sortList->addItems({"Ф.И.О.", "Адрес", "Телефон", "Примечание"});
        directionList = new QComboBox(panel);
        directionList->addItems({"По возрастанию", "По убыванию"});
        SetRecords({{QStringLiteral("Борисов"), QStringLiteral("Омск")},
                    {QStringLiteral("Антонов"), QStringLiteral("Тверь")}});
        IsSorted = false;
    }

    void Apply() { ApplyAutoSort(sorting, panel, sortList, directionList); }

    QWidget form;
    QCheckBox *sorting = nullptr;
    QWidget *panel = nullptr;
    QComboBox *sortList = nullptr;
    QComboBox *directionList = nullptr;
};

// Only the last case sorts. It has to stay last, because it reorders the table and the cases
// before it expect the original first record.
TEST_F(AutoSortTest, RunsOnlyWithTheBoxCheckedAndThePanelShown)
{
    struct Case {
        bool checked, panelShown, sorts;
    };
    for (const Case &c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                          Case{true, true, true}}) {
        sorting->setChecked(c.checked);
        // Since the form is never shown, isVisible() would be false for the panel in every case;
        // the gate has to go by whether the panel itself was hidden.
        panel->setVisible(c.panelShown); // the form itself stays hidden
        Apply();
        EXPECT_EQ(IsSorted, c.sorts) << c.checked << c.panelShown;
        EXPECT_EQ(Names().first(), c.sorts ? QStringLiteral("Антонов") : QStringLiteral("Борисов"));
    }
}

// List index 1 is the address and direction index 1 is descending, so the two records swap places.
TEST_F(AutoSortTest, SortsByTheChosenColumnAndDirection)
{
    sorting->setChecked(true);
    panel->show();
    sortList->setCurrentIndex(1);
    directionList->setCurrentIndex(1);
    Apply();
    EXPECT_EQ(Names(), (QStringList{"Антонов", "Борисов"})); // Тверь, then Омск
    EXPECT_TRUE(IsSorted);

    // The flag is already true here, yet the second call sorts again: it does not hold back a sort
    // with another direction.
    directionList->setCurrentIndex(-1); // no item: ascending
    Apply();
    EXPECT_EQ(Names(), (QStringList{"Борисов", "Антонов"}));
}

} // namespace
