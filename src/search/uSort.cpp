#include "search/uSort.h"

#include "look/DialogDrag.h"
#include "look/FormLook.h"
#include "look/Office2003MenuStyle.h"
#include "look/Office2003Menus.h"
#include "platform/Modal.h"
#include "search/SortGrid.h"
#include "store/RecordTable.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TSortForm *SortForm = nullptr;

namespace {

QGroupBox *RadioGroup(QWidget *form, const char *name, const QString &caption, TPart<QButtonGroup> &group,
                      TPart<QRadioButton> *items, const QStringList &captions)
{
    auto *box = new QGroupBox(caption, form);
    box->setObjectName(QLatin1String(name));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(8, 4, 4, 4);
    column->setSpacing(2);
    group = new QButtonGroup(form);
    for (int i = 0; i < captions.size(); ++i) {
        items[i] = new QRadioButton(captions[i], box);
        items[i]->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i));
        group->addButton(items[i], i);
        column->addWidget(items[i]);
    }
    column->addStretch();
    items[0]->setChecked(true);
    return box;
}

} // namespace

TSortForm::TSortForm(QWidget *parent)
    : TFormDialog(parent)
{
    SortForm = this;
    setObjectName(QStringLiteral("SortForm"));
    setWindowTitle(QStringLiteral("Сортировка"));
    setFixedSize(324, FormMenuBarHeight() + 119);
    CentreOnScreen(this);
    EnableDialogDrag(this);
}

void TSortForm::BuildParts()
{

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    mnuEdit = MainMenu1->addMenu(QStringLiteral("Правка"));
    mnuEdit->setObjectName(QStringLiteral("N1"));
    N2 = mnuEdit->addAction(ImageList1(imgSort), QStringLiteral("Сортировать"));
    N2->setObjectName(QStringLiteral("N2"));
    SetHint(N2, QStringLiteral("Сортировка записи"));
    connect(N2, &QAction::triggered, this, &TSortForm::ExitClick);
    N3 = mnuEdit->addAction(ImageList1(imgExit), QStringLiteral("Выход"));
    N3->setObjectName(QStringLiteral("N3"));
    SetHint(N3, QStringLiteral("Закрыть окно"));
    connect(N3, &QAction::triggered, this, &TSortForm::N3Click);
    const int top = MainMenu1->sizeHint().height();

    // The column items are the column titles.
    QStringList columns;
    for (int c = FIOColumn; c <= NoteColumn; ++c)
        columns.append(ColumnTitles[c]);
    SortBy = RadioGroup(this, "SortBy", QStringLiteral("Сортировать по: "), m_sortBy, SortByItems, columns);
    SortBy->setGeometry(8, top + 6, 150, 105);
    SetHint(SortBy, QStringLiteral("Сортировать по ..."));
    RadioGroup1 = RadioGroup(this, "RadioGroup1", QStringLiteral("Направление: "), m_direction, DirectionItems,
                             {QStringLiteral("по возрастанию"), QStringLiteral("по убыванию")});
    RadioGroup1->setGeometry(166, top + 6, 150, 64);

    Exit = new QPushButton(QStringLiteral("Сортировка"), this);
    Exit->setObjectName(QStringLiteral("Exit"));
    Exit->setGeometry(166, top + 80, 150, 31);
    Exit->setIcon(ImageList1(imgSort));
    Exit->setDefault(true);
    SetHint(Exit, QStringLiteral("Начать сортировку"));
    connect(Exit, &QPushButton::clicked, this, &TSortForm::ExitClick);

    setFixedSize(324, top + 119);
    MainMenu1->setGeometry(0, 0, width(), top);

    m_painter = AttachFormMenuBar(this, MainMenu1, {u"Правка"});
}

TSortForm::~TSortForm()
{
    StopBuilding();
    // The menus go before their painter.
    delete MainMenu1;
    MainMenu1 = nullptr;
    if (SortForm == this)
        SortForm = nullptr;
}

int TSortForm::SortByIndex() const { return m_sortBy->checkedId(); }

void TSortForm::SetSortByIndex(int index)
{
    // An index outside the group is ignored, which is how -1 keeps the earlier choice.
    if (index >= 0 && index < 4)
        SortByItems[index]->setChecked(true);
}

int TSortForm::DirectionIndex() const { return m_direction->checkedId(); }

void TSortForm::SetDirectionIndex(int index)
{
    if (index >= 0 && index < 2)
        DirectionItems[index]->setChecked(true);
}

void TSortForm::Open(int sortBy, int direction)
{
    // Both groups are set before the dialog is shown, so it appears with the caller's choice
    // already checked.
    SetSortByIndex(sortBy);
    SetDirectionIndex(direction);
    Modal::showModal(this);
}

void TSortForm::FocusSortBy()
{
    // Called before closing: the hidden dialog keeps its focus widget, so the next opening starts
    // on the checked column rather than on the button last used.
    if (QAbstractButton *checked = m_sortBy->checkedButton())
        checked->setFocus();
}

void TSortForm::ExitClick()
{
    // For "Телефон" the index is 2 and the column 2 + 1 = 3. With nothing checked the index is -1,
    // which qMax lifts to 0, giving column 1. The second argument is true when descending is
    // checked.
    SortTable(qMax(0, SortByIndex()) + 1, DirectionIndex() == 1);
    FocusSortBy();
    close();
}

void TSortForm::N3Click()
{
    // Nothing is restored here: a choice changed before leaving is still checked at the next
    // opening, unless Open presets another.
    FocusSortBy();
    close();
}
