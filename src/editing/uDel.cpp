#include "editing/uDel.h"

#include "editing/DeleteNumber.h"
#include "editing/RecordOperations.h"
#include "look/DialogDrag.h"
#include "look/FormLook.h"
#include "look/Office2003MenuStyle.h"
#include "look/Office2003Menus.h"
#include "look/XPLabel.h"
#include "platform/MessageBoxes.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

TDelForm *DelForm = nullptr;

namespace {
const QString Caption = QStringLiteral("Удаление записи");

void Refused()
{
    MessageBoxes::show(QStringLiteral("Удаление записи отклонено пользователем"), Caption, MsgIcon::Information);
}
} // namespace

TDelForm::TDelForm(QWidget *parent)
    : TFormDialog(parent)
{
    DelForm = this;
    setObjectName(QStringLiteral("DelForm"));
    setWindowTitle(Caption);
    setFixedSize(360, FormMenuBarHeight() + 146 + TAutoSortPanel::PanelHeight + 8);
    CentreOnScreen(this);
    EnableDialogDrag(this);
}

void TDelForm::BuildParts()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    N1 = MainMenu1->addMenu(QStringLiteral("Правка"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = N1->addAction(ImageList1(imgDelete), QStringLiteral("Удалить"));
    N2->setObjectName(QStringLiteral("N2"));
    SetHint(N2, QStringLiteral("Удалить запись"));
    connect(N2, &QAction::triggered, this, &TDelForm::ExitClick);
    N3 = N1->addAction(ImageList1(imgExit), QStringLiteral("Выход"));
    N3->setObjectName(QStringLiteral("N3"));
    SetHint(N3, QStringLiteral("Закрыть окно"));
    connect(N3, &QAction::triggered, this, &TDelForm::N3Click);
    const int top = MainMenu1->sizeHint().height();

    Number = new QLineEdit(this);
    Number->setObjectName(QStringLiteral("Number"));
    Number->setGeometry(8, top + 22, 121, 21);
    Number->setMaxLength(4);
    SetHint(Number, QStringLiteral("Номер удаляемой записи"));
    connect(Number, &QLineEdit::textChanged, this, &TDelForm::NumberChange);
    NumberLabel = new QLabel(QStringLiteral("Номер записи:"), this);
    NumberLabel->setObjectName(QStringLiteral("NumberLabel"));
    NumberLabel->setGeometry(8, top + 8, 121, 14);
    NumberLabel->setBuddy(Number);

    Exit = new QPushButton(QStringLiteral("Удалить"), this);
    Exit->setObjectName(QStringLiteral("Exit"));
    Exit->setGeometry(190, top + 20, 77, 25);
    Exit->setDefault(true);
    SetHint(Exit, QStringLiteral("Удаление записи"));
    connect(Exit, &QPushButton::clicked, this, &TDelForm::ExitClick);

    Scroll = new QScrollBar(Qt::Horizontal, this);
    Scroll->setObjectName(QStringLiteral("Scroll"));
    Scroll->setGeometry(8, top + 52, 344, 17);
    Scroll->setRange(0, 0);
    Scroll->setSingleStep(1);
    Scroll->setPageStep(1);
    SetHint(Scroll, QStringLiteral("Выберите нужную для удаления запись"));
    connect(Scroll, &QScrollBar::valueChanged, this, &TDelForm::ScrollChange);

    PreView = new QPlainTextEdit(this);
    PreView->setObjectName(QStringLiteral("PreView"));
    PreView->setGeometry(8, top + 76, 170, 56);
    PreView->setReadOnly(true);
    PreView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PreView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    SetHint(PreView, QStringLiteral("Предварительный просмотр удаляемой записи (для прокрутки)"));

    XPLabel1 = new TXPLabel(this);
    XPLabel1->setObjectName(QStringLiteral("XPLabel1"));
    XPLabel1->SetCaption(QStringLiteral("<-- Предварительный просмотр"));
    XPLabel1->move(186, top + 88);
    XPLabel2 = new TXPLabel(this);
    XPLabel2->setObjectName(QStringLiteral("XPLabel2"));
    XPLabel2->SetCaption(QStringLiteral("удаляемой записи"));
    XPLabel2->move(186, top + 104);

    const int panelTop = top + 146;
    AutoSort.Create(this, QPoint(275, top + 20), QStringLiteral("Опции автоматичесокй сортировки"), panelTop, 344);

    setFixedSize(360, panelTop + TAutoSortPanel::PanelHeight + 8);
    MainMenu1->setGeometry(0, 0, width(), top);

    m_painter = AttachFormMenuBar(this, MainMenu1, {u"Правка"});

    // The scroll position 1, which the range 0 to 0 holds at 0.
    Scroll->setValue(1);
}

TDelForm::~TDelForm()
{
    StopBuilding();
    // The menus go before their painter.
    delete MainMenu1;
    MainMenu1 = nullptr;
    if (DelForm == this)
        DelForm = nullptr;
}

void TDelForm::FormShow()
{
    const StringGrid &grid = Table();
    // Two rows are row 0 and the blank last row, so there is no record to pick.
    if (grid.rowCount() <= 2) {
        Scroll->setRange(0, 0);
        MessageBoxes::show(QStringLiteral("Невозможно определить позицию полосы прокрутки - нет записей для удаления!"),
                           Caption, MsgIcon::Error);
        return;
    }
    // The blank last row's number becomes the last record's.
    const int last = grid.rowCount() - 2;
    // The range has to come first, because setValue is held within it. With 5 rows last is 3, so a
    // SelectedRow of 4 picks row 3.
    Scroll->setRange(0, last);
    Scroll->setValue(qBound(0, SelectedRow, last));
}

void TDelForm::FormClose()
{
    // Moving the scroll bar can run ScrollChange, which fills the preview, so the preview is
    // cleared afterwards.
    Scroll->setValue(1);
    PreView->clear();
}

void TDelForm::ScrollChange()
{
    const int position = Scroll->value();
    Number->setText(QString::number(position));
    ShowPreview(position);
}

void TDelForm::NumberChange()
{
    // The preview and the scroll bar follow the number as typed; the text
    // itself stays as the user wrote it.
    const std::optional<int> row = ReadRecordNumber(Number->text());
    ShowPreview(row.value_or(0));
    if (row && *row >= Scroll->minimum() && *row <= Scroll->maximum()) {
        const QSignalBlocker quiet(Scroll);
        Scroll->setValue(*row);
    }
}

void TDelForm::ShowPreview(int row)
{
    if (IsRecordRow(row))
        PreView->setPlainText(QStringLiteral("Ф.И.О. удаляемой записи:\n") + Table().cell(FIOColumn, row));
    else
        PreView->clear();
}

void TDelForm::ExitClick()
{
    bool deleted = false; // DeleteEntry was called (whatever it decided)
    TableStepGroup step;  // the delete and the sort after it are undone as one
    if (!MessageBoxes::ask(QStringLiteral("Вы действительно хотите удалить выделенную запись?"), Caption)) {
        Refused();
    } else if (const std::optional<int> row = ReadRecordNumber(Number->text())) {
        DeleteEntry(*row);
        deleted = true;
    } else if (!MessageBoxes::ask(QStringLiteral("Ошибка! Исправить автоматически?"), Caption)) {
        Refused();
    } else if (Number->text().isEmpty()) {
        if (MessageBoxes::ask(QStringLiteral("Поле ввода пусто. Удалить выделенную запись?"), Caption)) {
            DeleteEntry(Table().row());
            deleted = true;
        }
    } else {
        const QString typed = Number->text();
        const QString digits = KeepDigits(typed);
        if (MessageBoxes::ask(QStringLiteral("Приложение изменило ") + typed + QStringLiteral(" на ") + digits
                                  + QStringLiteral("\n\r") + QStringLiteral("Принять исправления и продолжить?"),
                              Caption)) {
            Number->setText(digits);
            DeleteEntry(DigitsValue(digits));
            deleted = true;
        }
    }
    if (deleted)
        AutoSort.Apply();
    Number->clear();
    Number->setFocus();
    close();
}

void TDelForm::N3Click()
{
    Number->clear();
    Number->setFocus();
    close();
}
