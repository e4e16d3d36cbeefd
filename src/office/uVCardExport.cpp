/*
 * Supplies the vCard side of the common export form: its captions, its file types and the
 * Docbridge call that writes the record table.
 */
#include "office/uVCardExport.h"

#include "store/RecordTable.h"

TVCardExportForm *VCardExportForm = nullptr;

QList<TFileType> TVCardExportForm::FileTypes()
{
    // The second extension belongs to the same type, so the list holds one entry.
    return {{QStringLiteral("Файл vCard"), QStringLiteral(".vcf"), {QStringLiteral(".vcard")}}};
}

TVCardExportForm::TVCardExportForm(QWidget *parent)
    : TExportForm({"VCardExportForm", QStringLiteral("Экспорт таблицы в файл vCard"), QStringLiteral("vcard"),
                   QStringLiteral("Связь с адресными книгами (vCard)"), FileTypes(), false},
                  parent)
{
    VCardExportForm = this;
}

TVCardExportForm::~TVCardExportForm()
{
    // Clears the pointer only while it still names this form.
    if (VCardExportForm == this)
        VCardExportForm = nullptr;
}

DocbridgeConverters::Result TVCardExportForm::Export(DocbridgeLibrary &library, const QString &fileName,
                                                     const DocbridgeConverters::Columns &columns)
{
    return DocbridgeConverters::ExportVCardTable(library, fileName, columns, Table());
}
