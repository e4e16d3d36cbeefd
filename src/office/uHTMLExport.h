#pragma once

#include "office/ExportForm.h"

// The export into an HTML file.
class THTMLExportForm : public TExportForm
{
    Q_OBJECT
public:
    explicit THTMLExportForm(QWidget *parent = nullptr);
    ~THTMLExportForm() override;

    // The types offered by SaveHTMLFileDialog, before "all files".
    static QList<TFileType> FileTypes();

protected:
    DocbridgeConverters::Result Export(DocbridgeLibrary &library, const QString &fileName,
                                       const DocbridgeConverters::Columns &columns) override;
};

// The HTML export dialog, once created; nullptr before and after.
extern THTMLExportForm *HTMLExportForm;
