#include "clipboard/ClipboardCommands.h"

#include "clipboard/uMemory.h"
#include "editing/RecordOperations.h"
#include "platform/MessageBoxes.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"

namespace {

void Refuse(const QString &text, const QString &caption) { MessageBoxes::show(text, caption, MsgIcon::Error); }

} // namespace

void mnuCutClick()
{
    const StringGrid &grid = Table();
    const int row = grid.row();
    if (!IsRecordRow(row)) {
        Refuse(QStringLiteral("Не могу вырезать запись: данная строка - последняя"),
               QStringLiteral("Превышен лимит удаления"));
        return;
    }
    // A record that was not stored is not removed.
    if (!BufferAdd(grid.cell(FIOColumn, row), grid.cell(AddressColumn, row), grid.cell(TelColumn, row),
                   grid.cell(NoteColumn, row))) {
        Refuse(QStringLiteral("Не могу вырезать запись: буфер обмена заполнен"),
               QStringLiteral("Буфер обмена заполнен"));
        return;
    }
    RecordChange step(RecordStepText(QStringLiteral("вырезание записи"), grid.cell(FIOColumn, row)), row, 1);
    DeleteEntry(row);
}

void mnuCopyClick()
{
    const StringGrid &grid = Table();
    const int row = grid.row();
    BufferAdd(grid.cell(FIOColumn, row), grid.cell(AddressColumn, row), grid.cell(TelColumn, row),
              grid.cell(NoteColumn, row));
}

void mnuPasteClick()
{
    if (Table().rowCount() - 1 >= MaxEntries) {
        Refuse(QStringLiteral("Не могу добавить запись: превышен лимит.\n\rЛимит добавления равен ")
                   + QString::number(MaxEntries),
               QStringLiteral("Превышен лимит добавления"));
        return;
    }
    const int latest = BufferCount();
    if (latest == 0)
        return;
    const TEntry cell = BufferGet(latest);
    RecordChange step(RecordStepText(QStringLiteral("вставка записи"), FieldText(cell.FIO)), Table().rowCount() - 1, 0);
    AddEntry(FieldText(cell.FIO), FieldText(cell.Address), FieldText(cell.Tel), FieldText(cell.Note));
}
