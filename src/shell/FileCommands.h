#pragma once

#include "store/BookFile.h"

#include <QString>
#include <functional>

class QTimer;

// The current record file and the exit permission.
extern bool FileIsOpen;          // the table belongs to CurrentFileName
extern QString CurrentFileName;  // as the user chose it (without an added ".vdb")
extern bool ExitAllowed;         // the exit dialog has chosen to end the program

// The file dialogs of the main window.
QString OpenDialogTitle();  // "Открыть файл данных ..."
QString OpenDialogFilter(); // record files, all files
QString SaveDialogTitle();  // "Сохранить файл данных ..."
// Record file, Word, Excel, text, HTML: types 1 to 5; then today's
// formats, each written by the export of its kind: 6 to 11.
QString SaveDialogFilter();

// The types of the save dialog, by their position in its filter.
enum SaveFileType {
    VarnelFileType = 1, WordFileType, ExcelFileType, TextFileType, HTMLFileType,
    DocxFileType, OdtFileType, XlsxFileType, OdsFileType, CsvFileType, VCardFileType,
    LastSaveFileType = VCardFileType
};
// The extension of a type of the save dialog (".vdb", ".doc", ... ".vcf");
// empty for a position outside the list.
QString SaveFileTypeExtension(int fileType);

// New: offers to save a table that belongs to a file or holds records, then
// empties the table and forgets the current file, whatever was answered;
// only a save that failed stops it (the table stays).
void NewFile();
// Open: offers to save the current file, asks for a name, loads it and makes
// it the current file (open only when the load succeeded). A save that
// failed stops it.
void OpenFile();
// Save: into the current file, or Save As when none is open.
SaveOutcome SaveFile();
// Save As: a record file (type 1) becomes the current file even when it could
// not be written; the other types go to the export of that type. A cancelled
// file dialog is Declined; an export counts as Saved.
SaveOutcome SaveFileAs();
// Empties the table without a question; the current file stays.
void ClearAll();

// The exports behind Save As types 2 to 11: the type and the chosen name.
// CreateForms (Forms.cpp) fills this hook with the export dialogs; while it
// is empty, Save As of those types does nothing after the file dialog.
using SaveAsExporter = std::function<void(int fileType, const QString &fileName)>;
extern SaveAsExporter SaveAsExport;

// The autosave timer: stopped until the settings start it. Each tick runs Save.
QTimer &SaveTimer();
// Arms the timer with minutes * 60,000 milliseconds; 0 minutes (or fewer)
// gives a timer that never fires.
void StartAutosave(int minutes);
// What one tick does.
void SaveTimerTimer();

// Ends the program: stops the running message loop (the modal loops inside it
// with it), after which the start-up code runs the shutdown. ExitAllowed must
// be set first, so that the main window lets itself be closed.
void EndProgram();
