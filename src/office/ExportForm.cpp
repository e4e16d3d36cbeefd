#include "office/ExportForm.h"

#include "look/FormLook.h"
#include "look/XPGroupBox.h"
#include "messages/FileErrors.h"
#include "messages/ModuleMissing.h"
#include "modules/DocbridgeLibrary.h"
#include "platform/BusyCursor.h"
#include "platform/FileDialogs.h"
#include "platform/FileNames.h"
#include "platform/MessageBoxes.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

const QColor FrameColour(157, 185, 235);
constexpr int StartWidth = 420;
// The column box starts at 56 and is 76 high, so it ends at 132; the form's own controls begin 6
// pixels below it.
constexpr int OwnTop = 138;

// Whether the file cannot be written there, known before the module tries:
// a folder of that name, a folder that is not there or takes no new file, a
// file that takes no writing. A refusal is reported with its reason.
bool TargetRefused(const QString &fileName)
{
    const QFileInfo target(fileName);
    const QFileInfo folder(target.absolutePath());
    // A missing folder is caught by isDir as well. The folder must be writable even when the file
    // exists; FileErrorReason does not count that case as a missing right, so the OpenError passed
    // below decides its text.
    const bool refused = target.isDir() || !folder.isDir() || (target.exists() && !target.isWritable())
                         || !folder.isWritable();
    if (refused)
        ShowWriteError(fileName, QFileDevice::OpenError);
    return refused;
}

} // namespace

TExportForm::TExportForm(TExportKind kind, QWidget *parent)
    : TFormDialog(parent)
    , m_kind(std::move(kind))
    , m_extension(ChosenExtension(m_kind.Types, 1))
{
    setObjectName(QLatin1String(m_kind.ObjectName));
    setWindowTitle(m_kind.Caption);
    GreyDisabledText(this);
    SetOwnAreaHeight(0);
    CentreOnScreen(this);
}

void TExportForm::BuildParts()
{
    Picture = new QLabel(this);
    Picture->setObjectName(QStringLiteral("Picture"));
    Picture->setPixmap(OfficePicture(m_kind.Picture));
    SetHint(Picture, m_kind.PictureHint);

    ExportFile = new QLineEdit(this);
    ExportFile->setObjectName(QStringLiteral("ExportFile"));
    ExportFile->setReadOnly(true);
    SetHint(ExportFile, QStringLiteral("Нажав на кнопку, введите имя файла для экспорта"));
    ExportFileLabel = new QLabel(QStringLiteral("Файл экспорта:"), this);
    ExportFileLabel->setObjectName(QStringLiteral("ExportFileLabel"));
    ExportFileLabel->setBuddy(ExportFile);

    btnBrowse = new QToolButton(this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setIcon(ImageList1(imgSaveAs));
    SetHint(btnBrowse, QStringLiteral("Выберите имя файла для экспорта..."));
    connect(btnBrowse, &QToolButton::clicked, this, [this] { btnBrowseClick(); });
    connect(ExportFile, &QLineEdit::textChanged, this, [this] { TargetChanged(); });

    ColsGroupBox = new TXPGroupBox(this);
    ColsGroupBox->setObjectName(QStringLiteral("ColsGroupBox"));
    ColsGroupBox->SetCaption(QStringLiteral(" Выберите колонки для экспорта: "));
    ColsGroupBox->SetBorderColor(FrameColour);
    ColsGroupBox->SetFontColor(FormTextColour());
    SetHint(ColsGroupBox, QStringLiteral("Экспортируемые колонки"));
    cbCol1 = ColumnBox("cbCol1", QStringLiteral("ФИО"));
    cbCol2 = ColumnBox("cbCol2", QStringLiteral("Адрес"));
    cbCol3 = ColumnBox("cbCol3", QStringLiteral("Телефон"));
    cbCol4 = ColumnBox("cbCol4", QStringLiteral("Примечание"));
    cbCol1->move(14, 22);
    cbCol2->move(14, 46);
    cbCol3->move(130, 22);
    cbCol4->move(130, 46);
    for (QCheckBox *box : {cbCol1.get(), cbCol2.get(), cbCol3.get(), cbCol4.get()})
        connect(box, &QCheckBox::clicked, this, &TExportForm::cbColClick);
    cbSelectAll = new QCheckBox(QStringLiteral("Выбрать все"), ColsGroupBox);
    cbSelectAll->setObjectName(QStringLiteral("cbSelectAll"));
    cbSelectAll->setChecked(true);
    cbSelectAll->adjustSize();
    SetHint(cbSelectAll, QStringLiteral("Выбрать все"));
    connect(cbSelectAll, &QCheckBox::clicked, this, &TExportForm::cbSelectAllClick);

    m_ownArea = new QWidget(this);
    m_ownArea->setObjectName(QStringLiteral("OwnControls"));

    btnOK = new QPushButton(QStringLiteral("ОК"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    SetHint(btnOK, QStringLiteral("Экспортировать"));
    connect(btnOK, &QPushButton::clicked, this, &TExportForm::btnOKClick);

    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    SetHint(btnCancel, QStringLiteral("Закрыть"));
    connect(btnCancel, &QPushButton::clicked, this, &TExportForm::btnCancelClick);

    LayOut();
    BuildOwnControls();
}

QCheckBox *TExportForm::ColumnBox(const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, ColsGroupBox);
    box->setObjectName(QLatin1String(name));
    box->setChecked(true);
    box->adjustSize();
    SetHint(box, caption);
    return box;
}

void TExportForm::SetOwnAreaHeight(int height)
{
    m_ownHeight = height;
    const int clientHeight = OwnTop + (height > 0 ? height + 8 : 0) + 41;
    if (m_kind.Resizable) {
        setMinimumSize(StartWidth, clientHeight);
        resize(StartWidth, clientHeight);
    } else {
        setFixedSize(StartWidth, clientHeight);
    }
    if (PartsBuilt())
        LayOut();
}

void TExportForm::LayOut()
{
    const int w = width();
    const int h = height();
    Picture->setGeometry(10, 12, 32, 32);
    ExportFileLabel->setGeometry(52, 8, w - 62, 14);
    // At a width of 420 the field runs from 52 to 376 and the button from 382 to 410, which leaves
    // a margin of 10 on the right.
    ExportFile->setGeometry(52, 24, w - 52 - 44, 21);
    btnBrowse->setGeometry(w - 38, 23, 28, 23);
    ColsGroupBox->setGeometry(10, 56, w - 20, 76);
    cbSelectAll->move(ColsGroupBox->width() - cbSelectAll->width() - 16, 34);
    m_ownArea->setGeometry(10, OwnTop, w - 20, m_ownHeight);
    btnOK->setGeometry(w - 174, h - 33, 77, 25);
    btnCancel->setGeometry(w - 87, h - 33, 77, 25);
}

void TExportForm::resizeEvent(QResizeEvent *event)
{
    TFormDialog::resizeEvent(event);
    LayOut();
}

QString TExportForm::TargetName() const { return TargetFileName(m_kind.Types, ExportFile->text(), m_extension); }

DocbridgeConverters::Columns TExportForm::CheckedColumns() const
{
    return {cbCol1->isChecked(), cbCol2->isChecked(), cbCol3->isChecked(), cbCol4->isChecked()};
}

void TExportForm::cbColClick()
{
    const DocbridgeConverters::Columns columns = CheckedColumns();
    cbSelectAll->setChecked(columns[0] && columns[1] && columns[2] && columns[3]);
}

void TExportForm::cbSelectAllClick()
{
    // Unchecking it leaves the columns as they are.
    if (!cbSelectAll->isChecked())
        return;
    for (QCheckBox *box : {cbCol1.get(), cbCol2.get(), cbCol3.get(), cbCol4.get()})
        box->setChecked(true);
}

bool TExportForm::AskOverwrite(const QString &fileName)
{
    return MessageBoxes::ask(QStringLiteral("Файл \"") + fileName + QStringLiteral("\" уже существует.")
                                 + QStringLiteral("\n\r") + QStringLiteral("Перезаписать этот файл?"),
                             QStringLiteral("Экспорт таблицы"));
}

// Returns true only when a name was taken. Cancelling the file dialog keeps the earlier name,
// while refusing to overwrite clears the field.
bool TExportForm::btnBrowseClick()
{
    const FileDialogResult chosen = FileDialogs::save(SaveDialogTitle(), SaveDialogFilter(), 1);
    if (!chosen.accepted || chosen.fileName.isEmpty())
        return false;
    const QString extension = ChosenExtension(m_kind.Types, chosen.filterIndex);
    // The question is about the file that will be written.
    const QString name = TargetFileName(m_kind.Types, chosen.fileName, extension);
    // Consent given for an earlier name must not carry over to the new one.
    m_confirmed.clear();
    const QFileInfo target(name);
    // A folder of that name raises no question here; TargetRefused reports it when OK is pressed.
    if (target.exists() && !target.isDir()) {
        if (!AskOverwrite(name)) {
            ExportFile->clear();
            return false;
        }
        m_confirmed = name;
    }
    // Set before the text, since setText can fire TargetChanged at once and TargetName reads both.
    m_extension = extension;
    ExportFile->setText(name);
    // setText emits no signal when the text stays the same, so the change is announced here in any
    // case.
    TargetChanged();
    return true;
}

// The module is loaded for this one click. The checks that need no file come first, so the user is
// not asked for a name that could not be used anyway; the overwrite question comes last, once the
// target is known to be writable.
void TExportForm::btnOKClick()
{
    DocbridgeLibrary library;
    if (!LoadedOrRefused(library.module()))
        return;
    const DocbridgeConverters::Columns columns = CheckedColumns();
    if (!columns[0] && !columns[1] && !columns[2] && !columns[3]) {
        MessageBoxes::show(QStringLiteral("Не выбрано ни одной колонки для экспорта"), QStringLiteral("Экспорт таблицы"),
                           MsgIcon::Warning);
        return;
    }
    if (OwnSettingsRefused())
        return;
    // Without a name the user picks one first; nothing is written without one.
    if (ExportFile->text().isEmpty() && !btnBrowseClick())
        return;
    const QString name = TargetName();
    if (TargetRefused(name))
        return;
    // A name confirmed in btnBrowseClick passes without a second question; one set by
    // ExportFromSaveAs is asked about here.
    if (QFileInfo::exists(name) && name != m_confirmed) {
        if (!AskOverwrite(name)) {
            ExportFile->clear();
            return;
        }
        m_confirmed = name;
    }
    BusyCursor busy;
    const DocbridgeConverters::Result result = Export(library, name, columns);
    library.module().release();
    // The cursor is restored before the error box appears, so the user does not meet the box with
    // a busy cursor.
    busy.restore();
    // After a failure the form keeps its file and columns for another try.
    if (!result.ok) {
        MessageBoxes::generalError(result.error);
        return;
    }
    btnCancelClick();
}

void TExportForm::btnCancelClick()
{
    m_extension = ChosenExtension(m_kind.Types, 1);
    ExportFile->clear();
    m_confirmed.clear();
    TargetChanged();
    for (QCheckBox *box : {cbSelectAll.get(), cbCol1.get(), cbCol2.get(), cbCol3.get(), cbCol4.get()})
        box->setChecked(true);
    ResetOwnControls();
    close();
}

// Runs the export with a name chosen elsewhere, through the same checks as the OK button. An empty
// extension stands for that of the first file type.
void TExportForm::ExportFromSaveAs(const QString &fileName, const QString &extension)
{
    m_confirmed.clear();
    m_extension = extension.isEmpty() ? ChosenExtension(m_kind.Types, 1) : extension;
    ExportFile->setText(fileName);
    TargetChanged();
    // The tick must be set first, because cbSelectAllClick returns at once when the box is
    // unticked, and setChecked alone does not call it.
    cbSelectAll->setChecked(true);
    cbSelectAllClick();
    btnOKClick();
    // A failed export leaves its consent behind; dropping it makes the next attempt ask again.
    m_confirmed.clear();
}

// Consent to overwrite lasts for one showing of the form, as the file may change in between.
void TExportForm::FormShow() { m_confirmed.clear(); }

void TExportForm::FormClose() { m_confirmed.clear(); }
