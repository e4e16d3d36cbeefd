// The sort dialog: its choices, the sort it starts, and keeping its choices
// from one opening to the next.
#include "search/uSort.h"

#include "look/FormLook.h"
#include "store/RecordTable.h"
#include "support/SeamFixture.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The three records are out of order in the name, address and telephone columns alike, so a sort
// by any of these, in either direction, changes what Column returns.
class SortFormTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        form = new TSortForm;
        SetRecords({{QStringLiteral("Сидоров"), QStringLiteral("Тверь"), QStringLiteral("3")},
                    {QStringLiteral("Антонов"), QStringLiteral("Москва"), QStringLiteral("1")},
                    {QStringLiteral("Петров"), QStringLiteral("Омск"), QStringLiteral("2")}});
        // Cleared after the records are in, so a true value later can only come from a sort the
        // dialog started.
        IsSorted = false;
    }
    void TearDown() override
    {
        delete form;
        EXPECT_EQ(SortForm, nullptr);
        ProgramFixture::TearDown();
    }

    QStringList Column(int c) const
    {
        QStringList texts;
        // Records leaves out the number column, so table column c is item c - 1: the address,
        // column 2, is record[1].
        for (const QStringList &record : Records())
            texts.append(record[c - 1]);
        return texts;
    }

    TSortForm *form = nullptr;
};

TEST_F(SortFormTest, OffersTheColumnTitlesAndBothDirections)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Сортировка"));
    EXPECT_EQ(form->SortBy->title(), QStringLiteral("Сортировать по: "));
    QStringList items;
    for (QRadioButton *item : form->SortByItems)
        items.append(item->text());
    EXPECT_EQ(items, (QStringList{"Ф.И.О.", "Адрес", "Телефон", "Примечание"}));
    EXPECT_EQ(form->RadioGroup1->title(), QStringLiteral("Направление: "));
    EXPECT_EQ(form->DirectionItems[0]->text(), QStringLiteral("по возрастанию"));
    EXPECT_EQ(form->DirectionItems[1]->text(), QStringLiteral("по убыванию"));
    EXPECT_EQ(form->SortByIndex(), 0);
    EXPECT_EQ(form->DirectionIndex(), 0);
    EXPECT_EQ(form->Exit->text(), QStringLiteral("Сортировка"));
    EXPECT_TRUE(form->Exit->isDefault());
    EXPECT_EQ(HintOf(form->Exit), QStringLiteral("Начать сортировку"));
    EXPECT_EQ(HintOf(form->N2), QStringLiteral("Сортировка записи"));
    EXPECT_EQ(HintOf(form->N3), QStringLiteral("Закрыть окно"));
}

TEST_F(SortFormTest, ExitSortsByTheChosenColumnAndDirectionAndCloses)
{
    // Open runs the dialog modally, so what the user does has to be queued first; the function is
    // called while the dialog is up.
    Modal::enqueue([](QDialog *dialog) {
        auto *sort = static_cast<TSortForm *>(dialog);
        EXPECT_EQ(sort->SortByIndex(), 1);
        EXPECT_EQ(sort->DirectionIndex(), 1);
        QTest::mouseClick(sort->Exit, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    });
    // The two arguments preselect the column and the direction: 1 is the address and 1 is
    // descending, which gives Тверь, Омск, Москва.
    form->Open(1, 1);
    EXPECT_EQ(Column(AddressColumn), (QStringList{"Тверь", "Омск", "Москва"}));
    EXPECT_TRUE(IsSorted);

    // The choices stay; the menu item acts as the button.
    Modal::enqueue([](QDialog *dialog) {
        auto *sort = static_cast<TSortForm *>(dialog);
        QTest::mouseClick(sort->SortByItems[2], Qt::LeftButton);
        QTest::mouseClick(sort->DirectionItems[0], Qt::LeftButton);
        sort->N2->trigger();
    });
    // No choice is passed in this time, so the clicks decide: item 2 is the telephone and
    // direction 0 ascending. Both are still set in the form after it has closed.
    form->Open(-1, -1);
    EXPECT_EQ(Column(TelColumn), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(form->SortByIndex(), 2);
    EXPECT_EQ(form->DirectionIndex(), 0);
}

TEST_F(SortFormTest, LeavingSortsNothing)
{
    // The unary plus turns each lambda into a plain function pointer. Without it the two lambdas
    // have different types and cannot share one list.
    for (auto leave : {+[](TSortForm *sort) { sort->N3->trigger(); },
                       +[](TSortForm *sort) { QTest::keyClick(sort, Qt::Key_Escape); }}) {
        Modal::enqueue([leave](QDialog *dialog) { leave(static_cast<TSortForm *>(dialog)); });
        form->Open(0, 0);
        EXPECT_FALSE(form->isVisible());
    }
    // A sort by name ascending, which Open(0, 0) preselects, would have put "Антонов" first; the
    // entry order shows that none ran.
    EXPECT_EQ(Column(FIOColumn), (QStringList{"Сидоров", "Антонов", "Петров"}));
    EXPECT_FALSE(IsSorted);
}

} // namespace
