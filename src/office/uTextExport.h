#pragma once

#include "office/ExportForm.h"

class QRadioButton;

// The export into a text file: the cells of a row joined by a space, a tab
// or a text of the user's choice.
class TTextExportForm : public TExportForm
{
    Q_OBJECT
public:
    explicit TTextExportForm(QWidget *parent = nullptr);
    ~TTextExportForm() override;

    // The types offered by SaveTextFileDialog, before "all files".
    static QList<TFileType> FileTypes();

    TXPGroupBox *SeparatorType = nullptr;
    QRadioButton *Space = nullptr, *Tab = nullptr, *Symbol = nullptr;
    QLineEdit *Separator = nullptr;

    // 1 space, 2 tab, 3 the text of Separator.
    int SeparatorKind() const;
    void SeparatorTypeClick();

protected:
    bool OwnSettingsRefused() override;
    void ResetOwnControls() override;
    DocbridgeConverters::Result Export(DocbridgeLibrary &library, const QString &fileName,
                                       const DocbridgeConverters::Columns &columns) override;
};

// The text export dialog, once created; nullptr before and after.
extern TTextExportForm *TextExportForm;
