#pragma once

#include "office/ExportForm.h"

// The export into a vCard file: one card a record.
class TVCardExportForm : public TExportForm
{
    Q_OBJECT
public:
    explicit TVCardExportForm(QWidget *parent = nullptr);
    ~TVCardExportForm() override;

    // The types offered by its save dialog, before "all files".
    static QList<TFileType> FileTypes();

protected:
    DocbridgeConverters::Result Export(DocbridgeLibrary &library, const QString &fileName,
                                       const DocbridgeConverters::Columns &columns) override;
};

// The vCard export dialog, once created; nullptr before and after.
extern TVCardExportForm *VCardExportForm;
