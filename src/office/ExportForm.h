#pragma once

#include "look/FormDialog.h"
#include "modules/DocbridgeConverters.h"
#include "office/OfficeFiles.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TXPGroupBox;

// What tells the four export dialogs apart, besides their own controls.
struct TExportKind {
    const char *ObjectName;
    QString Caption;
    QString Picture; // OfficePicture name
    QString PictureHint;
    QList<TFileType> Types; // offered by the save dialog, before "all files"
    bool Resizable;
};

// The export dialogs: the chosen columns of the record table's data rows
// into an outside file. The user picks the file (the type picked decides
// the extension added, unless the name already ends in one of the dialog's
// types) and the columns; the module writes the file beside
// the target and puts it in place only when complete, so an existing file
// is never removed before its replacement is safe.
//
// Whoever writes over an existing file has said so for that very name (the
// name with its extension) in this opening of the dialog, or is asked now.
class TExportForm : public TFormDialog
{
    Q_OBJECT
public:
    TPart<QLabel> Picture{this};
    TPart<QLabel> ExportFileLabel{this};
    TPart<QLineEdit> ExportFile{this}; // read-only: filled by btnBrowse and Save As
    TPart<QToolButton> btnBrowse{this};
    TPart<TXPGroupBox> ColsGroupBox{this};
    TPart<QCheckBox> cbCol1{this}, cbCol2{this}, cbCol3{this}, cbCol4{this};
    TPart<QCheckBox> cbSelectAll{this};
    TPart<QPushButton> btnOK{this};
    TPart<QPushButton> btnCancel{this};

    // Runs the save dialog; true when ExportFile now names the target.
    bool btnBrowseClick();
    void btnOKClick();
    void btnCancelClick();
    void cbColClick();
    void cbSelectAllClick();

    // Save As of the main window: the name into ExportFile, every column,
    // then btnOK with the dialog's other settings as they stand. extension:
    // the type's (empty: the dialog's first type).
    void ExportFromSaveAs(const QString &fileName, const QString &extension = QString());

    const TExportKind &Kind() const { return m_kind; }
    static QString SaveDialogTitle() { return QStringLiteral("Введите имя файла..."); }
    QString SaveDialogFilter() const { return FileFilter(m_kind.Types); }
    // The extension btnOK adds to a name that has none of the dialog's types.
    QString Extension() const { return m_extension; }
    // The name btnOK writes: ExportFile's text with the extension it needs.
    QString TargetName() const;
    DocbridgeConverters::Columns CheckedColumns() const;

protected:
    TExportForm(TExportKind kind, QWidget *parent);

    // The dialog's own controls sit between the columns and the buttons, in
    // an area this high.
    QWidget *OwnArea() const { return m_ownArea; }
    void SetOwnAreaHeight(int height);
    // Makes the dialog's own controls in OwnArea, laid out already.
    virtual void BuildOwnControls() {}
    void BuildParts() override;

    // The question before an existing file is replaced; true: replace it.
    virtual bool AskOverwrite(const QString &fileName);
    // True (after a message) when the dialog's own settings cannot be used.
    virtual bool OwnSettingsRefused() { return false; }
    // btnCancel's reset of the dialog's own controls.
    virtual void ResetOwnControls() {}
    // The target's name or type has changed (TargetName()).
    virtual void TargetChanged() {}
    virtual DocbridgeConverters::Result Export(DocbridgeLibrary &library, const QString &fileName,
                                               const DocbridgeConverters::Columns &columns) = 0;

    void FormShow() override;
    void FormClose() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void LayOut();
    QCheckBox *ColumnBox(const char *name, const QString &caption);

    TExportKind m_kind;
    TPart<QWidget> m_ownArea{this};
    int m_ownHeight = 0;
    QString m_extension;
    // The name the user agreed to replace in this opening; empty: none.
    QString m_confirmed;
};
