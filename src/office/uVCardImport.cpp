#include "office/uVCardImport.h"

#include "messages/ModuleMissing.h"
#include "modules/DocbridgeLibrary.h"
#include "platform/FileDialogs.h"
#include "platform/StringGrid.h"
#include "store/RecordTable.h"

TVCardImport *VCardImport = nullptr;

TVCardImport::TVCardImport() { VCardImport = this; }

TVCardImport::~TVCardImport()
{
    if (VCardImport == this)
        VCardImport = nullptr;
}

QList<TFileType> TVCardImport::FileTypes()
{
    return {{QStringLiteral("Файл vCard"), QStringLiteral(".vcf"), {QStringLiteral(".vcard")}}};
}

void TVCardImport::Execute()
{
    const FileDialogResult chosen = FileDialogs::open(OpenDialogTitle(), OpenDialogFilter(), 1, OpenFor::ExistingFile);
    if (!chosen.accepted || chosen.fileName.isEmpty())
        return;
    ImportFile(chosen.fileName);
}

bool TVCardImport::ImportFile(const QString &fileName)
{
    DocbridgeLibrary library;
    // Without a loaded library the import ends here, before ImportIntoTable is reached.
    if (!LoadedOrRefused(library.module()))
        return false;
    // The reader captures fileName by reference, so it must not be kept beyond this call.
    return ImportIntoTable(
        library,
        [&fileName](DocbridgeLibrary &lib, StringGrid &scratch) {
            return DocbridgeConverters::ImportVCardTable(lib, fileName, scratch, MaxEntries, FieldCount);
        },
        QStringLiteral("В файле нет ни одной карточки с данными для импорта"), {NewCommand, KeepLibrary});
}
