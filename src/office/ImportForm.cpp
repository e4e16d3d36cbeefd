#include "office/ImportForm.h"

#include "look/FormLook.h"
#include "look/XPLabel.h"
#include "messages/ModuleMissing.h"
#include "modules/DocbridgeLibrary.h"
#include "office/TableImport.h"
#include "office/uPreviewBrowser.h"
#include "platform/FileDialogs.h"
#include "platform/StringGrid.h"
#include "store/RecordTable.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

TImportForm::TImportForm(TImportKind kind, QWidget *parent)
    : TFormDialog(parent)
    , m_kind(std::move(kind))
{
    setObjectName(QLatin1String(m_kind.ObjectName));
    setWindowTitle(m_kind.Caption);
    GreyDisabledText(this);
    // Blocks the main window only: the preview window stays usable.
    setWindowModality(Qt::WindowModal);
    setFixedSize(440, 158);
    CentreOnScreen(this);
}

void TImportForm::BuildParts()
{
    Picture = new QLabel(this);
    Picture->setObjectName(QStringLiteral("Picture"));
    Picture->setGeometry(10, 12, 32, 32);
    Picture->setPixmap(OfficePicture(m_kind.Picture));
    SetHint(Picture, m_kind.PictureHint);

    ImportFile = new QLineEdit(this);
    ImportFile->setObjectName(QStringLiteral("ImportFile"));
    ImportFile->setGeometry(52, 24, 344, 21);
    ImportFile->setReadOnly(true);
    SetHint(ImportFile, QStringLiteral("Нажав на кнопку, выберите файл, необходимый для импорта"));
    ImportFileLabel = new QLabel(QStringLiteral("Файл импорта:"), this);
    ImportFileLabel->setObjectName(QStringLiteral("ImportFileLabel"));
    ImportFileLabel->setGeometry(52, 8, 200, 14);
    ImportFileLabel->setBuddy(ImportFile);

    btnBrowse = new QToolButton(this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setGeometry(402, 23, 28, 23);
    btnBrowse->setIcon(ImageList1(imgOpen));
    SetHint(btnBrowse, QStringLiteral("Выберите импортируемый файл..."));
    connect(btnBrowse, &QToolButton::clicked, this, [this] { btnBrowseClick(); });

    XPLabel1 = new TXPLabel(this);
    XPLabel1->setObjectName(QStringLiteral("XPLabel1"));
    XPLabel1->SetCaption(m_kind.NumberLabel);
    XPLabel1->move(52, 60);

    seNumberList = new QSpinBox(this);
    seNumberList->setObjectName(QStringLiteral("seNumberList"));
    seNumberList->setGeometry(160, 56, 90, 22);
    seNumberList->setRange(1, 65536);
    seNumberList->setValue(1);
    SetHint(seNumberList, QStringLiteral("Выберите номер листа"));

    btnPreView = new QPushButton(QStringLiteral("Открыть файл для просмотра (изменения)"), this);
    btnPreView->setObjectName(QStringLiteral("btnPreView"));
    btnPreView->setGeometry(10, 90, 420, 25);
    btnPreView->setEnabled(false);
    btnPreView->setAutoDefault(false);
    SetHint(btnPreView, QStringLiteral("Открыть файл в встроенном браузере"));
    connect(btnPreView, &QPushButton::clicked, this, &TImportForm::btnPreViewClick);

    btnOk = new QPushButton(QStringLiteral("ОК"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(270, 124, 77, 25);
    btnOk->setDefault(true);
    SetHint(btnOk, QStringLiteral("Импортировать"));
    connect(btnOk, &QPushButton::clicked, this, &TImportForm::btnOkClick);

    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(353, 124, 77, 25);
    btnCancel->setAutoDefault(false);
    SetHint(btnCancel, QStringLiteral("Закрыть"));
    connect(btnCancel, &QPushButton::clicked, this, &TImportForm::btnCancelClick);
}

// Cancelling returns false and leaves an earlier name and the preview button as they were.
bool TImportForm::btnBrowseClick()
{
    const FileDialogResult chosen = FileDialogs::open(OpenDialogTitle(), OpenDialogFilter(), 1, OpenFor::ExistingFile);
    if (!chosen.accepted)
        return false;
    ImportFile->setText(chosen.fileName);
    btnPreView->setEnabled(true);
    return true;
}

// An early return leaves the dialog open with its fields intact. Once the import has been tried
// the dialog closes whatever came of it, because the result of ImportIntoTable is not used.
void TImportForm::btnOkClick()
{
    // Without a file the user picks one first; nothing happens without one.
    if (ImportFile->text().isEmpty() && !btnBrowseClick())
        return;
    DocbridgeLibrary library;
    if (!LoadedOrRefused(library.module()))
        return;
    const bool sheet = m_kind.Kind == DocbridgeConverters::PreviewKind::Spreadsheet;
    const QString fileName = ImportFile->text();
    int number = seNumberList->value();
    const QString noRecords = (sheet ? QStringLiteral("На листе %1 нет ни одной записи для импорта")
                                     : QStringLiteral("В таблице %1 нет ни одной записи для импорта"))
                                  .arg(number);
    // The reader captures locals by reference, which holds because ImportIntoTable calls it, and
    // the KeepLibrary hook, before returning. The braces fill TImportHooks in member order: with
    // NewCommand unset the rows are simply cleared, and an unset KeepLibrary is skipped.
    ImportIntoTable(
        library,
        [&](DocbridgeLibrary &lib, StringGrid &scratch) {
            return sheet ? DocbridgeConverters::ImportExcelTable(lib, fileName, number, scratch, MaxEntries, FieldCount)
                         : DocbridgeConverters::ImportWordTable(lib, fileName, number, scratch, MaxEntries, FieldCount);
        },
        noRecords, {NewCommand, KeepLibrary});
    btnCancelClick();
}

// Also the last step of btnOkClick, so a finished import leaves number 1, no file and no preview
// for the next use of this dialog.
void TImportForm::btnCancelClick()
{
    seNumberList->setValue(1);
    ImportFile->clear();
    btnPreView->setEnabled(false);
    close();
}

void TImportForm::btnPreViewClick()
{
    if (BrowserForm)
        BrowserForm->OpenPreview(ImportFile->text(), m_kind.Kind);
}

// With a name in the field btnOkClick skips the file dialog. The sheet or table number is whatever
// seNumberList holds, which is 1 unless it was changed since the last reset.
void TImportForm::ImportDroppedFile(const QString &fileName)
{
    ImportFile->setText(fileName);
    btnOkClick();
}
