#include "support/ProgramState.h"

#include "platform/Collation.h"
#include "platform/ModuleLoader.h"
#include "platform/WindowLayout.h"
#include "shell/FileCommands.h"
#include "shell/Forms.h"
#include "settings/SettingsFile.h"
#include "shell/Startup.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

namespace {

// The tests' own configuration folder, for the whole test program: the
// user's settings are never read or written by a test.
void UsePrivateConfigFolder()
{
    // Static, so the folder lasts until the test program ends; a local one would be deleted on
    // return.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
}

// The same for the state folder: a test never finds, writes or removes the
// user's recovery copy.
void UsePrivateStateFolder()
{
    static QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
}

} // namespace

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
    ClearTableHistory();
    SetTableHistoryLimits(HistoryStepLimit, HistoryByteLimit);
    FileIsOpen = false;
    CurrentFileName.clear();
    ExitAllowed = false;
    FileLabel = DefaultFileLabel;
    // A settings file with the defaults, as a program that ran before left it.
    UsePrivateConfigFolder();
    UsePrivateStateFolder();
    WriteSettingsFile(SettingsFilePath(), TSettings{});
    // No window layout: the main window opens at its first size and place.
    QFile::remove(WindowLayout::filePath());
}

void SetRecords(const QList<QStringList> &records)
{
    StringGrid &grid = Table();
    // One row more for the titles and one for the blank last row: 3 records make 5 rows.
    grid.setRowCount(int(records.size()) + 2);
    for (int r = 0; r < records.size(); ++r) {
        for (int c = 0; c < FieldCount; ++c)
            grid.setCell(c + 1, r + 1, c < records[r].size() ? records[r][c] : QString());
    }
    // After a resize this row may still hold an old record.
    grid.clearRow(grid.rowCount() - 1);
    RenumberRows();
}

QList<QStringList> Records()
{
    QList<QStringList> records;
    const StringGrid &grid = Table();
    // The last row is left out as blank; with 2 rows the loop does not run and the list is empty.
    for (int r = 1; r <= grid.rowCount() - 2; ++r) {
        QStringList fields;
        for (int c = 1; c <= FieldCount; ++c)
            fields.append(grid.cell(c, r));
        records.append(fields);
    }
    return records;
}
