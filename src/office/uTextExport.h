#pragma once

#include "look/LazyParts.h"

#include "office/ExportForm.h"

class QLabel;
class QRadioButton;

// The export into a text file: the cells of a row joined by a space, a tab
// or a text of the user's choice; or into a CSV file, whose separator is
// always ";" (the separator group is disabled, and a note says so, while
// the target is a CSV file).
class TTextExportForm : public TExportForm
{
    Q_OBJECT
public:
    explicit TTextExportForm(QWidget *parent = nullptr);
    ~TTextExportForm() override;

    // The types offered by SaveTextFileDialog, before "all files".
    static QList<TFileType> FileTypes();

    TPart<TXPGroupBox> SeparatorType{this};
    TPart<QRadioButton> Space{this}, Tab{this}, Symbol{this};
    TPart<QLineEdit> Separator{this};
    TPart<QLabel> CsvNote{this}; // shown while the target is a CSV file

    // 1 space, 2 tab, 3 the text of Separator.
    int SeparatorKind() const;
    void SeparatorTypeClick();
    // Whether btnOK writes a CSV file.
    bool CsvTarget() const;

protected:
    void BuildOwnControls() override;
    bool OwnSettingsRefused() override;
    void ResetOwnControls() override;
    void TargetChanged() override;
    DocbridgeConverters::Result Export(DocbridgeLibrary &library, const QString &fileName,
                                       const DocbridgeConverters::Columns &columns) override;
};

// The text export dialog, once created; nullptr before and after.
extern TTextExportForm *TextExportForm;
