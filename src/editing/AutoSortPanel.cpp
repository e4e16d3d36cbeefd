/*
 * Builds the sort options block on a dialog and folds it in and out. Create makes the controls as
 * children of the form and must run before MoreClick or Apply, which use the stored pointers. The
 * choices live in the controls themselves, and Apply hands those over to ApplyAutoSort.
 */
#include "editing/AutoSortPanel.h"

#include "editing/RecordOperations.h"
#include "look/FormLook.h"
#include "look/XPPanel.h"
#include "store/RecordTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>

namespace {
const QString MoreCaption = QStringLiteral("Больше >>");
const QString LessCaption = QStringLiteral("<< Меньше");
} // namespace

void TAutoSortPanel::Create(QWidget *form, QPoint moreAt, const QString &moreHint, int panelTop, int width)
{
    More = new QPushButton(MoreCaption, form);
    More->setObjectName(QStringLiteral("More"));
    More->setGeometry(moreAt.x(), moreAt.y(), 77, 25);
    SetHint(More, moreHint);
    // The lambda keeps this object's address, so the object must stay in place while the button
    // can be clicked. With the form as context, the connection ends when the form goes.
    QObject::connect(More, &QPushButton::clicked, form, [this] { MoreClick(); });

    Bevel1 = new QFrame(form);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, panelTop - 6, width, 2);

    Panel1 = new TXPPanel(form);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, panelTop, width, PanelHeight);
    Panel1->SetBorderColor(QColor(157, 185, 235));
    Panel1->SetFontColor(FormTextColour());

    Sorting = new QCheckBox(QStringLiteral("Автоматически отсортировать"), Panel1);
    Sorting->setObjectName(QStringLiteral("Sorting"));
    Sorting->setGeometry(10, 9, width - 20, 17);
    SetHint(Sorting, QStringLiteral("Автоматически отсортировать"));

    // Two equal lists with margins of 10 and a gap of 8: width 334 gives 153 each, at x 10 and
    // 171, the second ending at 324.
    const int listWidth = (width - 28) / 2;
    SortList = new QComboBox(Panel1);
    SortList->setObjectName(QStringLiteral("SortList"));
    SortList->setGeometry(10, 32, listWidth, 21);
    // Filled in column order from FIOColumn, so list index 0 stands for that column.
    for (int c = FIOColumn; c <= NoteColumn; ++c)
        SortList->addItem(ColumnTitles[c]);
    SortList->setCurrentIndex(0);
    SetHint(SortList, QStringLiteral("Отсортировать по ..."));

    DirectionList = new QComboBox(Panel1);
    DirectionList->setObjectName(QStringLiteral("DirectionList"));
    DirectionList->setGeometry(18 + listWidth, 32, listWidth, 21);
    DirectionList->addItems({QStringLiteral("По возрастанию"), QStringLiteral("По убыванию")});
    DirectionList->setCurrentIndex(0);
    SetHint(DirectionList, QStringLiteral("Направление сортировки"));

    // Hidden explicitly, so showing the form later does not bring the panel up with it.
    Panel1->hide();
}

void TAutoSortPanel::MoreClick()
{
    // isHidden asks about the panel's own state; isVisible would also be false while the form
    // itself is not on screen.
    const bool show = Panel1->isHidden();
    Panel1->setVisible(show);
    More->setText(show ? LessCaption : MoreCaption);
}

void TAutoSortPanel::Apply() const { ApplyAutoSort(Sorting, Panel1, SortList, DirectionList); }
