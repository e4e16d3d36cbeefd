/*
 * Sets up the shared export dialog for HTML, with no controls of its own, and passes the chosen
 * columns and the record table to the HTML converter; HTMLExportForm points to the dialog while it
 * lives.
 */
#include "office/uHTMLExport.h"

#include "store/RecordTable.h"

THTMLExportForm *HTMLExportForm = nullptr;

QList<TFileType> THTMLExportForm::FileTypes()
{
    return {{QStringLiteral("Гипертекстовые документы"), QStringLiteral(".html")}};
}

// The final false is Resizable: this dialog keeps one size.
THTMLExportForm::THTMLExportForm(QWidget *parent)
    : TExportForm({"HTMLExportForm", QStringLiteral("Экспорт таблицы в HTML файл"), QStringLiteral("html"),
                   QStringLiteral("Связь с гипертекстовыми файлами"), FileTypes(), false},
                  parent)
{
    HTMLExportForm = this;
}

THTMLExportForm::~THTMLExportForm()
{
    // Only the dialog that the pointer names may clear it.
    if (HTMLExportForm == this)
        HTMLExportForm = nullptr;
}

DocbridgeConverters::Result THTMLExportForm::Export(DocbridgeLibrary &library, const QString &fileName,
                                                    const DocbridgeConverters::Columns &columns)
{
    return DocbridgeConverters::ExportHTMLTable(library, fileName, columns, Table());
}
