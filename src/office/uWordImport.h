#pragma once

#include "office/ImportForm.h"

// The import of one table of a word-processor document.
class TWordImportForm : public TImportForm
{
    Q_OBJECT
public:
    explicit TWordImportForm(QWidget *parent = nullptr);
    ~TWordImportForm() override;

    // The types offered by OpenWordFileDialog, before "all files".
    static QList<TFileType> FileTypes();
};

// The word-processor import dialog, once created; nullptr before and after.
extern TWordImportForm *WordImportForm;
