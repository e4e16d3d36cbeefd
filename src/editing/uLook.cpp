#include "editing/uLook.h"

#include "editing/uDel.h"
#include "look/DialogDrag.h"
#include "look/FormLook.h"
#include "look/XPGroupBox.h"
#include "look/XPLabel.h"
#include "look/XPPanel.h"
#include "store/RecordTable.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>

TLookForm *LookForm = nullptr;

namespace {

const QColor FrameColour(157, 185, 235);

QFont Tahoma(int pixels)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    return font;
}

QPushButton *Button(QWidget *parent, const char *name, const QString &caption, const QString &hint, QRect at)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(at);
    SetHint(button, hint);
    return button;
}

} // namespace

TLookForm::TLookForm(QWidget *parent)
    : TFormDialog(parent)
{
    LookForm = this;
    setObjectName(QStringLiteral("LookForm"));
    setWindowTitle(QStringLiteral("Просмотр записи"));
    setFixedSize(505, 265);
    CentreOnScreen(this);
    EnableDialogDrag(this);
}

void TLookForm::BuildParts()
{

    const QString titles[4] = {QStringLiteral("ФИО:"), QStringLiteral("Адрес:"), QStringLiteral("Телефон:"),
                               QStringLiteral("Примечание:")};
    const char *valueNames[4] = {"xplFIO", "xplAdress", "xplTel", "xplNote"};
    TPart<TXPLabel> *values[4] = {&xplFIO, &xplAdress, &xplTel, &xplNote};
    for (int i = 0; i < 4; ++i) {
        auto *panel = new TXPPanel(this);
        panel->setObjectName(QStringLiteral("XPPanel%1").arg(i + 1));
        panel->setGeometry(8, 8 + 48 * i, 489, 41);
        panel->SetBorderColor(FrameColour);
        panel->SetFontColor(FormTextColour());
        XPPanels[i] = panel;

        auto *title = new TXPLabel(panel);
        title->setObjectName(QStringLiteral("XPLabel%1").arg(i + 1));
        title->setFont(Tahoma(19));
        title->SetForegroundColor(QColor(16, 28, 136));
        title->SetBackgroundColor(QColor(166, 202, 240));
        title->SetCaption(titles[i]);
        title->move(8, 8);
        XPLabels[i] = title;

        // The values start empty and size themselves to their text; the
        // panel cuts what is wider than itself. Their shadow is the window
        // colour, so it does not show.
        auto *value = new TXPLabel(panel);
        value->setObjectName(QLatin1String(valueNames[i]));
        const bool note = i == 3;
        value->setFont(Tahoma(note ? 13 : 16));
        value->SetForegroundColor(note ? QColor(255, 0, 255) : QColor(255, 0, 0));
        value->SetBackgroundColor(MoneyGreen());
        value->SetCaption(QString());
        // Room for the dots of "Ё" above the font's ascent; the text's
        // baseline stays where the font's ascent puts it.
        value->SetFullAscent(true);
        value->move(130, 11 - value->MarkRoom());
        *values[i] = value;
    }

    XPGroupBox1 = new TXPGroupBox(this);
    XPGroupBox1->setObjectName(QStringLiteral("XPGroupBox1"));
    XPGroupBox1->setGeometry(8, 200, 489, 57);
    XPGroupBox1->SetCaption(QStringLiteral(" Действия: "));
    XPGroupBox1->SetBorderColor(FrameColour);
    XPGroupBox1->SetFontColor(FormTextColour());

    btnChangeRecord = Button(XPGroupBox1, "btnChangeRecord", QStringLiteral("Изменить запись"),
                             QStringLiteral("Изменить показанную запись"), QRect(8, 16, 120, 33));
    btnDeleteRecord = Button(XPGroupBox1, "btnDeleteRecord", QStringLiteral("Удалить запись"),
                             QStringLiteral("Удалить показанную запись"), QRect(134, 16, 120, 33));
    btnBack = Button(XPGroupBox1, "btnBack", QStringLiteral("<<"), QStringLiteral("Посмотреть предыдущую"),
                     QRect(288, 16, 33, 33));
    btnForward = Button(XPGroupBox1, "btnForward", QStringLiteral(">>"), QStringLiteral("Показать следующую"),
                        QRect(338, 16, 33, 33));
    btnExit = Button(XPGroupBox1, "btnExit", QStringLiteral("Выход"), QStringLiteral("Закрыть окно просмотра записи"),
                     QRect(400, 16, 75, 33));
    connect(btnChangeRecord, &QPushButton::clicked, this, &TLookForm::btnChangeRecordClick);
    connect(btnDeleteRecord, &QPushButton::clicked, this, &TLookForm::btnDeleteRecordClick);
    connect(btnBack, &QPushButton::clicked, this, &TLookForm::btnBackClick);
    connect(btnForward, &QPushButton::clicked, this, &TLookForm::btnForwardClick);
    connect(btnExit, &QPushButton::clicked, this, &TLookForm::btnExitClick);
}

TLookForm::~TLookForm()
{
    StopBuilding();
    if (LookForm == this)
        LookForm = nullptr;
}

// The field must be 0 to 3, as the array is read without a check. The order has to match the table
// columns from FIOColumn on, because ShowRecord uses the same index for both.
TXPLabel *TLookForm::ValueLabel(int field) const
{
    TXPLabel *const labels[4] = {xplFIO, xplAdress, xplTel, xplNote};
    return labels[field];
}

void TLookForm::mnuViewClick()
{
    CurrentRow = Table().row();
    LastRow = Table().rowCount() - 2;
    ShowRecord();
    show();
    activateWindow();
    // Called directly because a viewer that is already active gets no activation change, and its
    // buttons would keep their earlier state.
    FormActivate();
}

void TLookForm::ShowRecord()
{
    // After a delete the row shown may lie beyond the new blank last row.
    const StringGrid &grid = Table();
    // With 5 rows a CurrentRow of 7 becomes 4, the blank row, and 0 becomes 1. The inner qMax
    // keeps the upper bound from falling below the lower one.
    CurrentRow = qBound(1, CurrentRow, qMax(1, grid.rowCount() - 1));
    for (int field = 0; field < 4; ++field) {
        const QString &text = grid.cell(FIOColumn + field, CurrentRow);
        TXPLabel *label = ValueLabel(field);
        // Record text: an "&" shows as itself and takes no access key.
        label->SetShowAccelChar(false);
        label->SetCaption(text);
        SetWholeHint(label, text);
    }
    // The change dialog works on the table's current row, so the table has to follow the viewer.
    Table().setRow(CurrentRow);
}

void TLookForm::FormActivate()
{
    LastRow = Table().rowCount() - 2;
    const bool records = Table().rowCount() != 2;
    for (QPushButton *button : {btnBack.get(), btnForward.get(), btnChangeRecord.get(), btnDeleteRecord.get()})
        button->setEnabled(records);
    btnExit->setEnabled(true);
}

void TLookForm::changeEvent(QEvent *event)
{
    TFormDialog::changeEvent(event);
    // Activation can also change while the viewer is hidden, for instance as it closes; the
    // visibility test keeps that from closing it again.
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    if (isActiveWindow()) {
        FormActivate();
        return;
    }
    // Another window of the program became active; another application
    // leaves no active window here.
    if (QApplication::activeWindow())
        close();
}

// CurrentRow is kept, so a later ShowRecord can fill the emptied labels again.
void TLookForm::FormClose()
{
    for (int field = 0; field < 4; ++field)
        ValueLabel(field)->SetCaption(QString());
}

// With three records, going back from row 1 counts down to 0 and continues at row 3.
void TLookForm::btnBackClick()
{
    if (--CurrentRow <= 0)
        CurrentRow = LastRow;
    ShowRecord();
}

// With three records, going forward from row 3 counts up to 4, which is past LastRow, and
// continues at row 1.
void TLookForm::btnForwardClick()
{
    if (++CurrentRow > LastRow)
        CurrentRow = 1;
    ShowRecord();
}

void TLookForm::btnChangeRecordClick()
{
    // The change dialog becomes the active window, which closes the viewer.
    close();
    // Calling an empty std::function throws, so a command that was not set is skipped.
    if (ChangeCommand)
        ChangeCommand();
    ShowRecord();
}

void TLookForm::btnDeleteRecordClick()
{
    if (IsRecordRow(CurrentRow) || CurrentRow == Table().rowCount() - 1)
        Table().setRow(CurrentRow);
    // Has to be set before DeleteCommand runs, because the delete dialog's FormShow places its
    // scroll bar by it.
    if (DelForm)
        DelForm->SelectedRow = CurrentRow;
    close();
    if (DeleteCommand)
        DeleteCommand();
    // CurrentRow is a position, not a record: after record 2 of three is deleted, row 2 holds the
    // former record 3, unless the automatic sort moved it.
    ShowRecord();
}

void TLookForm::btnExitClick() { close(); }
