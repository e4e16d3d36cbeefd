// The duplicates window through the main window's item and its own buttons:
// the groups it lists, a merge of the checked records, a skipped group, and
// a record shown in the main table.
#include "FormsFixture.h"

#include "editing/uDuplicates.h"
#include "look/FormLook.h"
#include "platform/StringGridView.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using DuplicatesFormTest = FormsFixture;

const QList<QStringList> Book = {{"Иванов И.И.", "Москва", "8 (912) 345-67-89", "друг"},
                                 {"Петрова Анна", "", "", ""},
                                 {"Иванов Иван Иванович", "", "+7 912 345 67 89", ""},
                                 {"Фёдоров Илья", "", "", ""},
                                 {"федоров илья", "Тюмень", "", ""}};

QTreeWidgetItem *RecordItem(int group, int index)
{
    return DuplicatesForm->tvGroups->topLevelItem(group)->child(index);
}

TEST_F(DuplicatesFormTest, TheKeyOpensTheWindowWithItsGroupsAndCount)
{
    SetRecords(Book);
    OnNextDialog<TDuplicatesForm>([](TDuplicatesForm *form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Поиск повторов (групп: 2)"));
        ASSERT_EQ(form->tvGroups->topLevelItemCount(), 2);
        EXPECT_EQ(form->tvGroups->topLevelItem(0)->text(0),
                  QStringLiteral("Группа 1: одинаковый телефон, совпадают фамилия и инициалы, записей: 2"));
        EXPECT_EQ(RecordItem(0, 1)->text(0), QStringLiteral("3"));
        EXPECT_EQ(RecordItem(0, 1)->text(FIOColumn), QStringLiteral("Иванов Иван Иванович"));
        EXPECT_EQ(form->tvGroups->topLevelItem(1)->text(0), QStringLiteral("Группа 2: одинаковое Ф.И.О., записей: 2"));
        form->close();
    });
    QTest::keyClick(MainForm->TableView(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Modal::pendingHandlers(), 0);
}

TEST_F(DuplicatesFormTest, FourDigitRowNumbersShowWhole)
{
    // The same person at rows 1 and 1200 of a long book.
    QList<QStringList> book(1200, QStringList{"", "", "", ""});
    book.front()[0] = book.back()[0] = QStringLiteral("Иванов Иван");
    SetRecords(book);
    OnNextDialog<TDuplicatesForm>([](TDuplicatesForm *form) {
        ASSERT_EQ(RecordItem(0, 1)->text(0), QStringLiteral("1200"));
        QAbstractItemView *view = form->tvGroups;
        EXPECT_GE(form->tvGroups->columnWidth(0), view->sizeHintForColumn(0));
        form->close();
    });
    DuplicatesForm->Open();
}

TEST_F(DuplicatesFormTest, MergeTakesTheCheckedRecordsOfTheCurrentGroupOnly)
{
    SetRecords(Book + QList<QStringList>{{"Фёдоров  Илья", "", "", "третий"}});
    IsSorted = true;
    OnNextDialog<TDuplicatesForm>([](TDuplicatesForm *form) {
        form->tvGroups->setCurrentItem(form->tvGroups->topLevelItem(1));
        RecordItem(1, 2)->setCheckState(0, Qt::Unchecked); // the third Фёдоров stays
        form->btnMerge->click();
        // The merged group is gone; the first one is still there.
        EXPECT_EQ(form->Groups().size(), 2);
        form->close();
    });
    DuplicatesForm->Open();
    EXPECT_EQ(Records(), (QList<QStringList>{Book[0], Book[1], Book[2], {"Фёдоров Илья", "Тюмень", "", ""},
                                             {"Фёдоров  Илья", "", "", "третий"}}));
    EXPECT_EQ(Table().cell(NumberColumn, 5), QStringLiteral("5"));
    EXPECT_FALSE(IsSorted);
}

TEST_F(DuplicatesFormTest, AMergeIsOneStepThatUndoGivesBackWhole)
{
    SetRecords(Book);
    Table().setRow(5);
    IsSorted = true;
    const QList<QStringList> before = Records();
    OnNextDialog<TDuplicatesForm>([](TDuplicatesForm *form) {
        form->btnMerge->click(); // the first group: rows 1 and 3
        form->close();
    });
    DuplicatesForm->Open();
    ASSERT_EQ(Records().size(), 4);
    EXPECT_EQ(HintOf(MainForm->tbUndo), QStringLiteral("Отменить: объединение записей"));
    QTest::keyClick(MainForm->TableView(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(Table().cell(NumberColumn, 5), QStringLiteral("5"));
    EXPECT_EQ(Table().row(), 5);
    EXPECT_TRUE(IsSorted);
    QTest::keyClick(MainForm->TableView(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Records().size(), 4);
    EXPECT_EQ(Records()[0][0], QStringLiteral("Иванов Иван Иванович; Иванов И.И."));
    EXPECT_FALSE(IsSorted);
}

TEST_F(DuplicatesFormTest, MergeButtonWantsTwoCheckedRecords)
{
    SetRecords(Book);
    OnNextDialog<TDuplicatesForm>([](TDuplicatesForm *form) {
        EXPECT_TRUE(form->btnMerge->isEnabled());
        RecordItem(0, 0)->setCheckState(0, Qt::Unchecked);
        EXPECT_FALSE(form->btnMerge->isEnabled());
        form->close();
    });
    DuplicatesForm->Open();
}

TEST_F(DuplicatesFormTest, SkipLeavesTheGroupAloneAndAMergeDoesNotBringItBack)
{
    SetRecords(Book);
    OnNextDialog<TDuplicatesForm>([](TDuplicatesForm *form) {
        form->btnSkip->click();
        ASSERT_EQ(form->Groups().size(), 1);
        EXPECT_EQ(form->Groups()[0].rows, (QList<int>{4, 5}));
        form->btnMerge->click();
        EXPECT_TRUE(form->Groups().isEmpty());
        EXPECT_EQ(form->lblGroups->text(), QStringLiteral("Повторов не найдено"));
        form->close();
    });
    DuplicatesForm->Open();
    EXPECT_EQ(Records().size(), 4);
    EXPECT_EQ(Records()[0], Book[0]);
}

TEST_F(DuplicatesFormTest, RecordsWhoseTextsDoNotFitStayAndTheUserIsTold)
{
    SetRecords({{"Сидоров", QString(60, u'а'), "", ""},
                {"Сидоров", QString(60, u'б'), "", ""},
                {"Сидоров", QString(90, u'в'), "", ""}});
    OnNextDialog<TDuplicatesForm>([](TDuplicatesForm *form) {
        form->btnMerge->click();
        form->close();
    });
    DuplicatesForm->Open();
    const QList<ShownMessage> log = MessageBoxes::takeLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].text, QStringLiteral("Тексты записей 2 не помещаются в объединённую запись:\n\r"
                                          "эти записи оставлены в таблице без изменений"));
    EXPECT_EQ(Records().size(), 2);
}

TEST_F(DuplicatesFormTest, DoubleClickSelectsTheRecordEvenWhenTheFilterHidesIt)
{
    SetRecords(Book);
    MainForm->edFilter->setText(QStringLiteral("Петрова"));
    OnNextDialog<TDuplicatesForm>([](TDuplicatesForm *form) {
        QTreeWidgetItem *item = RecordItem(0, 1);
        form->tvGroups->scrollToItem(item);
        QApplication::processEvents();
        const QRect at = form->tvGroups->visualItemRect(item);
        ASSERT_TRUE(at.isValid());
        // A double click as the window system sends it: a click, then the second press.
        QTest::mouseClick(form->tvGroups->viewport(), Qt::LeftButton, {}, at.center());
        QTest::mouseDClick(form->tvGroups->viewport(), Qt::LeftButton, {}, at.center());
        form->close();
    });
    DuplicatesForm->Open();
    EXPECT_EQ(Table().row(), 3);
    EXPECT_TRUE(MainForm->edFilter->text().isEmpty());
}

} // namespace
