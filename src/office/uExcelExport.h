#pragma once

#include "look/LazyParts.h"

#include "office/ExportForm.h"

// The export into a spreadsheet file, onto a sheet of the user's name.
class TXLExportForm : public TExportForm
{
    Q_OBJECT
public:
    explicit TXLExportForm(QWidget *parent = nullptr);
    ~TXLExportForm() override;

    // The types offered by SaveXLFileDialog, before "all files".
    static QList<TFileType> FileTypes();

    TPart<QLabel> SheetNameLabel{this};
    TPart<QLineEdit> SheetName{this};

protected:
    void BuildOwnControls() override;
    void ResetOwnControls() override;
    void resizeEvent(QResizeEvent *event) override;
    DocbridgeConverters::Result Export(DocbridgeLibrary &library, const QString &fileName,
                                       const DocbridgeConverters::Columns &columns) override;
};

// The spreadsheet export dialog, once created; nullptr before and after.
extern TXLExportForm *XLExportForm;
