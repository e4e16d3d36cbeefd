#include "clipboard/uBufferEdit.h"

#include "clipboard/uMemory.h"
#include "modules/FieldcheckLibrary.h"
#include "editing/RecordOperations.h"
#include "look/FormLook.h"
#include "look/XPGroupBox.h"
#include "messages/ModuleMissing.h"
#include "platform/Modal.h"
#include "platform/RecordInput.h"
#include "store/RecordTable.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TBufferEditForm *BufferEditForm = nullptr;

namespace {

const QColor FrameColour(157, 185, 235);
const QColor Cream(255, 251, 240);
const QColor Navy(0, 0, 128);

} // namespace

TBufferEditForm::TBufferEditForm(QWidget *parent)
    : TFormDialog(parent)
{
    BufferEditForm = this;
    setObjectName(QStringLiteral("BufferEditForm"));
    setWindowTitle(QStringLiteral("Редактирование записи в буфере обмена"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setFixedSize(369, 233);
    SetHint(this, QStringLiteral("Редактирование записи в буфере обмена"));
    CentreOnScreen(this);
}

void TBufferEditForm::BuildParts()
{

    gbChange = new TXPGroupBox(this);
    gbChange->setObjectName(QStringLiteral("gbChange"));
    gbChange->setGeometry(8, 8, 353, 185);
    gbChange->SetCaption(QStringLiteral(" Введите новые значения: "));
    gbChange->SetBorderColor(FrameColour);
    gbChange->SetFontColor(FormTextColour());

    struct Field {
        const char *name;
        TPart<QLineEdit> *edit;
        TPart<QLabel> *label;
        QString caption, hint;
        int top;
    };
    const Field fields[4] = {
        {"leFIO", &leFIO, &lblFIO, QStringLiteral("ФИО:"), QStringLiteral("Новое ФИО"), 32},
        {"leAddress", &leAddress, &lblAddress, QStringLiteral("Адрес:"), QStringLiteral("Новый адрес"), 72},
        {"leTel", &leTel, &lblTel, QStringLiteral("Телефон:"), QStringLiteral("Новый телефон"), 112},
        {"leNote", &leNote, &lblNote, QStringLiteral("Примечание:"), QStringLiteral("Новое примечание"), 153},
    };
    for (const Field &f : fields) {
        auto *edit = new QLineEdit(gbChange);
        edit->setObjectName(QLatin1String(f.name));
        edit->setGeometry(11, f.top, 286, 21);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, Cream);
        palette.setColor(QPalette::Text, Navy);
        edit->setPalette(palette);
        SetRecordTextInput(edit, FieldLength);
        SetHint(edit, f.hint);
        // The label stands above its edit.
        auto *label = new QLabel(f.caption, gbChange);
        label->setObjectName(QLatin1String(f.name) + QStringLiteral("Label"));
        label->setGeometry(11, f.top - 16, 286, 13);
        label->setBuddy(edit);
        *f.edit = edit;
        *f.label = label;
    }

    btnOK = new QPushButton(QStringLiteral("ОК"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(8, 200, 169, 25);
    SetHint(btnOK, QStringLiteral("Редактировать запись"));
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(192, 200, 169, 25);
    SetHint(btnCancel, QStringLiteral("Отменить редактирование записи"));
    // Neither is the window's default button; Enter on a focused one does
    // not press it either.
    for (QPushButton *button : {btnOK.get(), btnCancel.get()}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(btnOK, &QPushButton::clicked, this, &TBufferEditForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TBufferEditForm::btnCancelClick);
}

TBufferEditForm::~TBufferEditForm()
{
    // If another form has taken over the pointer in the meantime, it is left alone.
    if (BufferEditForm == this)
        BufferEditForm = nullptr;
}

void TBufferEditForm::Edit(int n)
{
    // Kept for btnOKClick, which must write to the cell the texts came from.
    Cell = n;
    const TEntry cell = BufferGet(n);
    leFIO->setText(FieldText(cell.FIO));
    leAddress->setText(FieldText(cell.Address));
    leTel->setText(FieldText(cell.Tel));
    leNote->setText(FieldText(cell.Note));
    // Set before the window is shown, so typing starts in the full name.
    leFIO->setFocus();
    Modal::showModal(this);
}

void TBufferEditForm::btnOKClick()
{
    {
        // Held for the whole command; without it the editor stays as it is.
        FieldcheckLibrary fieldcheck;
        if (!LoadedOrRefused(fieldcheck.module()))
            return;
        // A refused value stays in its edit to be corrected; the cell is
        // left as it was.
        if (!CheckRecordFields(leFIO->text(), leTel->text()))
            return;
        // The address and the note go in without a check here; only the name and the telephone
        // were passed to CheckRecordFields.
        BufferReplace(Cell, leFIO->text(), leAddress->text(), leTel->text(), leNote->text());
    }
    // Reached only after the cell has been written; both returns above skip it, which is what
    // keeps the window open. The block has ended, so the library object is gone before the window
    // hides.
    btnCancelClick();
}

void TBufferEditForm::btnCancelClick()
{
    for (QLineEdit *edit : {leFIO.get(), leAddress.get(), leTel.get(), leNote.get()})
        edit->clear();
    hide();
}

void TBufferEditForm::keyPressEvent(QKeyEvent *event)
{
    // Enter and Esc belong to neither button (nor to the dialog).
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Keys that the focused edit or button leaves unhandled arrive here; accepting them keeps
        // them from the base class.
        event->accept();
        return;
    default:
        TFormDialog::keyPressEvent(event);
    }
}
