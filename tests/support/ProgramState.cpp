#include "support/ProgramState.h"

#include "platform/Collation.h"
#include "platform/ModuleLoader.h"
#include "shell/FileCommands.h"
#include "shell/Forms.h"
#include "shell/Startup.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"

#include <QLocale>

void ResetProgramState()
{
    Module::setDirectory(QStringLiteral(VARNEL_MODULE_DIR));
    ConnectServices();
    Collation::setLocaleForTesting(QLocale(QLocale::Russian, QLocale::Russia));
    SetCommandLineParameters({});
    SaveAsExport = {};
    StartAutosave(0);
    FillColumnTitles();
    StringGrid &grid = Table();
    ClearTableRows();
    for (int c = 0; c < TableColumns; ++c)
        grid.setCell(c, 0, ColumnTitles[c]);
    grid.setRow(1);
    IsSorted = true;
    FileIsOpen = false;
    CurrentFileName.clear();
    ExitAllowed = false;
    FileLabel = DefaultFileLabel;
}

void SetRecords(const QList<QStringList> &records)
{
    StringGrid &grid = Table();
    grid.setRowCount(int(records.size()) + 2);
    for (int r = 0; r < records.size(); ++r) {
        for (int c = 0; c < FieldCount; ++c)
            grid.setCell(c + 1, r + 1, c < records[r].size() ? records[r][c] : QString());
    }
    grid.clearRow(grid.rowCount() - 1);
    RenumberRows();
}

QList<QStringList> Records()
{
    QList<QStringList> records;
    const StringGrid &grid = Table();
    for (int r = 1; r <= grid.rowCount() - 2; ++r) {
        QStringList fields;
        for (int c = 1; c <= FieldCount; ++c)
            fields.append(grid.cell(c, r));
        records.append(fields);
    }
    return records;
}
