#include "editing/RecordOperations.h"

#include "modules/FieldcheckLibrary.h"
#include "messages/ModuleMissing.h"
#include "platform/MessageBoxes.h"
#include "search/SortGrid.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

namespace {

void Refuse(const QString &text, const QString &caption)
{
    MessageBoxes::show(text, caption, MsgIcon::Error);
}

// The record's number is not written here; operations that add or remove rows call RenumberRows as
// well.
void WriteFields(StringGrid &grid, int row, const QString &FIO, const QString &Address, const QString &Tel,
                 const QString &Note)
{
    grid.setCell(FIOColumn, row, FIO);
    grid.setCell(AddressColumn, row, Address);
    grid.setCell(TelColumn, row, Tel);
    grid.setCell(NoteColumn, row, Note);
}

} // namespace

bool CheckRecordFields(const QString &FIO, const QString &Tel)
{
    // Both checks run before either message, so a record with two bad fields gets both messages in
    // one attempt. The inner block destroys the FieldcheckLibrary object before a message about a
    // field waits for the user.
    bool telOk = false;
    bool fioOk = false;
    {
        FieldcheckLibrary fieldcheck;
        if (!LoadedOrRefused(fieldcheck.module()))
            return false;
        telOk = fieldcheck.CorrectTelephoneNumber(Tel);
        fioOk = fieldcheck.CorrectFIOString(FIO, FieldcheckLibrary::nameListFile());
    }
    const QString caption = QStringLiteral("Неверные входные данные");
    if (!fioOk)
        Refuse(QStringLiteral("Введенное ФИО (") + FIO + QStringLiteral(") некорректно.") + QStringLiteral("\n\r")
                   + QStringLiteral("Запись добавлена не будет"),
               caption);
    if (!telOk)
        Refuse(QStringLiteral("Введенный телефон (") + Tel + QStringLiteral(") некорректен.") + QStringLiteral("\n\r")
                   + QStringLiteral("Запись добавлена не будет"),
               caption);
    return fioOk && telOk;
}

bool AddEntry(const QString &FIO, const QString &Address, const QString &Tel, const QString &Note)
{
    StringGrid &grid = Table();
    if (grid.rowCount() - 1 >= MaxEntries) {
        Refuse(QStringLiteral("Не могу добавить запись: превышен лимит.\n\rЛимит добавления равен ")
                   + QString::number(MaxEntries),
               QStringLiteral("Превышен лимит добавления"));
        return false;
    }
    if (!CheckRecordFields(FIO, Tel))
        return false;

    // The blank last row takes the record; a new blank row follows it.
    RecordChange step(RecordStepText(QStringLiteral("добавление записи"), FIO), grid.rowCount() - 1, 0);
    grid.beginUpdate();
    grid.setRowCount(grid.rowCount() + 1);
    WriteFields(grid, grid.rowCount() - 2, FIO, Address, Tel, Note);
    grid.clearRow(grid.rowCount() - 1);
    grid.endUpdate();
    RenumberRows();
    IsSorted = false;
    return true;
}

bool ChangeEntry(const QString &FIO, const QString &Address, const QString &Tel, const QString &Note, int Row)
{
    if (!IsRecordRow(Row)) {
        Refuse(QStringLiteral("Не могу редактировать запись: она не существует, либо\n\rвы пытаетесь редактировать "
                              "последнюю строку"),
               QStringLiteral("Превышен лимит удаления"));
        return false;
    }
    if (!CheckRecordFields(FIO, Tel))
        return false;
    StringGrid &grid = Table();
    RecordChange step(RecordStepText(QStringLiteral("изменение записи"), FIO), Row, 1);
    grid.beginUpdate();
    WriteFields(grid, Row, FIO, Address, Tel, Note);
    grid.endUpdate();
    IsSorted = false;
    return true;
}

bool DeleteEntry(int Row)
{
    if (!IsRecordRow(Row)) {
        Refuse(QStringLiteral("Не могу удалить запись: удаляемая строка - последняя"),
               QStringLiteral("Превышен лимит удаления"));
        return false;
    }
    // The rows below, the blank last row included, move up by one; the view
    // hears of the move and the new numbers once.
    StringGrid &grid = Table();
    RecordChange step(RecordStepText(QStringLiteral("удаление записи"), grid.cell(FIOColumn, Row)), Row, 1);
    grid.beginUpdate();
    grid.removeRows(Row, 1);
    RenumberRows();
    grid.endUpdate();
    IsSorted = false;
    return true;
}

void ApplyAutoSort(const QCheckBox *Sorting, const QWidget *Panel1, const QComboBox *SortList,
                   const QComboBox *DirectionList)
{
    if (!Sorting || !Panel1 || !Sorting->isChecked() || Panel1->isHidden())
        return;
    // An empty list reports index -1, which the bound turns into 0 and so into column 1; index 1
    // gives column 2.
    const int column = qBound(0, SortList ? SortList->currentIndex() : 0, FieldCount - 1) + 1;
    const bool descending = DirectionList && DirectionList->currentIndex() == 1;
    SortTable(column, descending);
}
