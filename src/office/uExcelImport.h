#pragma once

#include "office/ImportForm.h"

// The import of one sheet of a spreadsheet file.
class TXLImportForm : public TImportForm
{
    Q_OBJECT
public:
    explicit TXLImportForm(QWidget *parent = nullptr);
    ~TXLImportForm() override;

    // The types offered by OpenXLFileDialog, before "all files".
    static QList<TFileType> FileTypes();
};

// The spreadsheet import dialog, once created; nullptr before and after.
extern TXLImportForm *XLImportForm;
