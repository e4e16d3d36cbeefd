#include "office/TableImport.h"

#include "modules/DocbridgeLibrary.h"
#include "platform/BusyCursor.h"
#include "platform/MessageBoxes.h"
#include "platform/StringGrid.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"

namespace {

const QString ImportCaption = QStringLiteral("Импорт таблицы");

// The rows below the titles of one grid into another of the same shape.
void MoveRows(const StringGrid &from, StringGrid &to)
{
    to.beginUpdate();
    to.setRowCount(from.rowCount());
    for (int r = 1; r < from.rowCount(); ++r)
        for (int c = 0; c < TableColumns; ++c)
            to.setCell(c, r, from.cell(c, r));
    to.setRow(1);
    to.endUpdate();
}

} // namespace

void ShowImportError(const QString &error)
{
    MessageBoxes::show(QStringLiteral("При импортировании таблицы произошла ошибка. Сообщение системы: \n\r") + error,
                       ImportCaption, MsgIcon::Error);
}

bool ImportIntoTable(DocbridgeLibrary &library, const TableReader &read, const QString &noRecords,
                     const TImportHooks &hooks)
{
    StringGrid scratch(TableColumns);
    for (int c = 0; c < TableColumns; ++c)
        scratch.setCell(c, 0, ColumnTitles[c]);

    BusyCursor busy;
    const DocbridgeConverters::ImportResult result = read(library, scratch);
    busy.restore();
    bool replaced = false;
    if (!result.ok) {
        ShowImportError(result.error);
    } else if (scratch.rowCount() <= 2) {
        // Nothing to replace the table with: the current one stays.
        ShowImportError(noRecords);
    } else {
        // The table is put away only now that its replacement is at hand.
        TableChange step(QStringLiteral("импорт таблицы")); // New included
        if (hooks.NewCommand)
            hooks.NewCommand();
        else
            ClearTableRows();
        MoveRows(scratch, Table());
        IsSorted = false;
        replaced = true;
        const QString notice = DocbridgeConverters::importNotice(result.report, MaxEntries);
        if (!notice.isEmpty())
            MessageBoxes::show(notice, ImportCaption, MsgIcon::Information);
    }
    if (hooks.KeepLibrary)
        hooks.KeepLibrary(library.module());
    return replaced;
}
