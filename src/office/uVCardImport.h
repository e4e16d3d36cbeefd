#pragma once

#include "office/OfficeFiles.h"
#include "office/TableImport.h"

// The import of a vCard file: the file-open dialog, then the cards replace
// the record table the way every import does (TableImport.h). A vCard file
// is one list, so there is no sheet or table to choose and no dialog of its
// own.
class TVCardImport
{
public:
    TVCardImport();
    ~TVCardImport();
    TVCardImport(const TVCardImport &) = delete;
    TVCardImport &operator=(const TVCardImport &) = delete;

    std::function<void()> NewCommand;
    std::function<void(Module &module)> KeepLibrary;

    // The types offered by the file-open dialog, before "all files".
    static QList<TFileType> FileTypes();
    static QString OpenDialogTitle() { return QStringLiteral("Открыть файл vCard"); }
    static QString OpenDialogFilter() { return FileFilter(FileTypes()); }

    // The menu's import: the file-open dialog, then the chosen file's
    // import; cancelling the dialog changes nothing.
    void Execute();
    // The import of one file (also a dropped one): true when the table was
    // replaced.
    bool ImportFile(const QString &fileName);
};

// The vCard import, once created; nullptr before and after.
extern TVCardImport *VCardImport;
