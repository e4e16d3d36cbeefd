#pragma once

#include "office/ExportForm.h"

// The export into a word-processor document.
class TWordExportForm : public TExportForm
{
    Q_OBJECT
public:
    explicit TWordExportForm(QWidget *parent = nullptr);
    ~TWordExportForm() override;

    // The types offered by SaveWordFileDialog, before "all files".
    static QList<TFileType> FileTypes();

protected:
    bool AskOverwrite(const QString &fileName) override;
    DocbridgeConverters::Result Export(DocbridgeLibrary &library, const QString &fileName,
                                       const DocbridgeConverters::Columns &columns) override;
};

// The word-processor export dialog, once created; nullptr before and after.
extern TWordExportForm *WordExportForm;
