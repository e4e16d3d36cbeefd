#include "editing/FieldChecks.h"

#include "modules/FieldcheckLibrary.h"
#include "platform/BusyCursor.h"
#include "platform/MessageBoxes.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"

void CheckTable()
{
    BusyCursor busy;
    FieldcheckLibrary fieldcheck;
    if (!fieldcheck.isLoaded()) {
        MessageBoxes::errorDialog(QStringLiteral("Ошибка! Библиотека Fieldcheck.dll не найдена!"));
        return;
    }
    StringGrid &grid = Table();
    // Undone, the table comes back numbered, as it was shown.
    TableChange step(QStringLiteral("проверка записей"), TableChange::Numbered);
    for (int r = 1; r <= grid.rowCount() - 2; ++r) {
        const QString fio = grid.cell(FIOColumn, r);
        if (!fieldcheck.CorrectFIOString(fio)) {
            MessageBoxes::errorDialog(QStringLiteral("Неверное ФИО! (") + fio + QStringLiteral(") Ячейка будет стерта!"));
            grid.setCell(FIOColumn, r, QString());
        }
        const QString tel = grid.cell(TelColumn, r);
        if (!fieldcheck.CorrectTelephoneNumber(tel)) {
            MessageBoxes::errorDialog(QStringLiteral("Неверный телефон! (") + tel + QStringLiteral(") Номер телефона будет стёрт!"));
            grid.setCell(TelColumn, r, QString());
        }
    }
}
