#pragma once

#include "modules/DocbridgeConverters.h"

#include <QString>
#include <functional>

class DocbridgeLibrary;
class Module;
class StringGrid;

// What every import shares: the file is read into a table of the import's
// own first; only when that worked does New run (with its questions) and
// the rows move into the record table, numbered and not sorted, followed by
// the one notice of what had to change. A file that cannot be read, or
// holds no records, leaves the record table and the current file as they
// were.
struct TImportHooks {
    // New of the file commands: offers to save the current table, then
    // empties it and forgets the current file.
    std::function<void()> NewCommand;
    // Leaves the module loaded until the program ends (an import does).
    std::function<void(Module &module)> KeepLibrary;
};

// Reads the file into `scratch` (the record table's shape, titles in row 0).
using TableReader =
    std::function<DocbridgeConverters::ImportResult(DocbridgeLibrary &library, StringGrid &scratch)>;

// The import through a loaded module: true when the record table was
// replaced. A failure, or a file without records (noRecords says so), is
// shown in the import's error message.
bool ImportIntoTable(DocbridgeLibrary &library, const TableReader &read, const QString &noRecords,
                     const TImportHooks &hooks);

// "При импортировании таблицы произошла ошибка. ..." with the error's text.
void ShowImportError(const QString &error);
