#pragma once

#include "look/FormDialog.h"
#include "modules/DocbridgeConverters.h"
#include "office/OfficeFiles.h"

#include <functional>

class Module;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TXPLabel;

// What tells the spreadsheet import from the word-processor import.
struct TImportKind {
    const char *ObjectName;
    QString Caption;
    QString Picture;     // OfficePicture name
    QString PictureHint;
    QString NumberLabel; // "Номер листа:" / "Номер таблицы:"
    QList<TFileType> Types;
    DocbridgeConverters::PreviewKind Kind;
    QString AllTypes; // the open dialog's first entry: "Все поддерживаемые таблицы"
};

// The import dialogs: one sheet or table of an outside file replaces the
// record table, the way every import does (TableImport.h).
//
// The dialog is window-modal over the main window, so the preview window
// it opens stays usable while it is open.
class TImportForm : public TFormDialog
{
    Q_OBJECT
public:
    TPart<QLabel> Picture{this};
    TPart<QLabel> ImportFileLabel{this};
    TPart<QLineEdit> ImportFile{this}; // read-only: filled by btnBrowse
    TPart<QToolButton> btnBrowse{this};
    TPart<TXPLabel> XPLabel1{this};
    TPart<QSpinBox> seNumberList{this};
    TPart<QPushButton> btnOk{this};
    TPart<QPushButton> btnCancel{this};
    TPart<QPushButton> btnPreView{this};

    // New of the file commands: offers to save the current table, then
    // empties it and forgets the current file.
    std::function<void()> NewCommand;
    // Leaves the module loaded until the program ends (an import does).
    std::function<void(Module &module)> KeepLibrary;

    // Runs the file-open dialog; true when a file was chosen.
    bool btnBrowseClick();
    void btnOkClick();
    void btnCancelClick();
    void btnPreViewClick();
    // A dropped file: its name into ImportFile and btnOk, without showing
    // the dialog.
    void ImportDroppedFile(const QString &fileName);

    const TImportKind &Kind() const { return m_kind; }
    static QString OpenDialogTitle() { return QStringLiteral("Открыть файл для импорта..."); }
    QString OpenDialogFilter() const { return OpenFileFilter(m_kind.AllTypes, m_kind.Types); }

protected:
    void BuildParts() override;
    TImportForm(TImportKind kind, QWidget *parent);

private:
    TImportKind m_kind;
};
