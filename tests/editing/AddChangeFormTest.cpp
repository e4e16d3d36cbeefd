// The add and change dialogs driven as a user would: typing, Enter, the
// options panel and its automatic sort, keeping what was typed when a
// record is refused, and a typed record through a save and a load.
#include "FormsFixture.h"

#include "editing/uAdd.h"
#include "editing/uChange.h"
#include "look/FormLook.h"
#include "look/XPPanel.h"
#include "platform/StringGridView.h"
#include "shell/uMain.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using AddFormTest = FormsFixture;
using ChangeFormTest = FormsFixture;

// What the test does inside the dialog must be handed to OnNextDialog before this key is sent; the
// results are checked after the call.
void OpenAdd() { QTest::keyClick(MainForm->TableView(), Qt::Key_Insert); }
void OpenChange() { QTest::keyClick(MainForm->TableView(), Qt::Key_Backspace, Qt::AltModifier); }

// Replaces the field's content through key presses, as a user would, so the field's limits on
// length and characters apply. An empty text just clears the field.
void Type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeKeys(edit, text);
}

// Opens the panel and asks for a sort by FIO, ascending.
void AskForAutoSort(TRecordForm *form)
{
    // More is a toggle and the panel stays open from one opening to the next, so a click without
    // this check could close it.
    if (form->AutoSort.Panel1->isHidden())
        QTest::mouseClick(form->AutoSort.More, Qt::LeftButton);
    form->AutoSort.Sorting->setChecked(true);
    // Entry 0 is "Ф.И.О." in the first list and "По возрастанию" in the second, as LooksAsDesigned
    // checks.
    form->AutoSort.SortList->setCurrentIndex(0);
    form->AutoSort.DirectionList->setCurrentIndex(0);
}

TEST_F(AddFormTest, LooksAsDesigned)
{
    EXPECT_EQ(AddForm->windowTitle(), QStringLiteral("Добавление записи"));
    EXPECT_EQ(AddForm->pos(), QPoint(366, 230));
    EXPECT_EQ(ChangeForm->windowTitle(), QStringLiteral("Изменение записи"));
    // The four texts are, in order, the button's text and hint, then the menu item's text and
    // hint. The comparison in the loop builds its list in the same order.
    const QList<QPair<TRecordForm *, QStringList>> twins = {
        {AddForm, {"Добавить!", "Добавление записи", "Добавить", "Добавление записи"}},
        {ChangeForm, {"Изменить", "Изменение записи", "Изменить", "Изменить запись"}}};
    for (const auto &[form, texts] : twins) {
        EXPECT_EQ((QStringList{form->Exit->text(), HintOf(form->Exit), form->N2->text(), HintOf(form->N2)}), texts);
        // The default button is the one that Enter presses, which the tests that send Enter rely
        // on.
        EXPECT_TRUE(form->Exit->isDefault());
        EXPECT_EQ(form->N3->text(), QStringLiteral("Выход"));
        EXPECT_EQ(HintOf(form->N3), QStringLiteral("Закрыть окно"));
        QStringList labels;
        for (int i = 0; i < 4; ++i) {
            // The labels are found by object name, which counts from 1, while Edit counts from 0:
            // i = 0 pairs Col1EditLabel with the first field.
            labels.append(form->findChild<QLabel *>(QStringLiteral("Col%1EditLabel").arg(i + 1))->text());
            EXPECT_EQ(form->Edit(i)->maxLength(), 100);
        }
        EXPECT_EQ(labels, (QStringList{"Ф.И.О.", "Адрес", "Телефон", "Примечание"}));
        EXPECT_EQ(form->AutoSort.More->text(), QStringLiteral("Больше >>"));
        EXPECT_EQ(HintOf(form->AutoSort.More), QStringLiteral("Опции сортировки"));
        EXPECT_TRUE(form->AutoSort.Panel1->isHidden());
        EXPECT_FALSE(form->AutoSort.Sorting->isChecked());
        EXPECT_EQ(form->AutoSort.Sorting->text(), QStringLiteral("Автоматически отсортировать"));
        EXPECT_EQ(form->AutoSort.SortList->currentText(), QStringLiteral("Ф.И.О."));
        EXPECT_EQ(form->AutoSort.SortList->count(), 4);
        EXPECT_EQ(form->AutoSort.DirectionList->currentText(), QStringLiteral("По возрастанию"));
        EXPECT_EQ(HintOf(form->AutoSort.SortList), QStringLiteral("Отсортировать по ..."));
        EXPECT_EQ(HintOf(form->AutoSort.DirectionList), QStringLiteral("Направление сортировки"));
        // The panel's room is kept below the other controls.
        const QRect panel = form->AutoSort.Panel1->geometry();
        EXPECT_LE(panel.bottom(), form->height());
        EXPECT_GT(panel.top(), form->Col4Edit->geometry().bottom());
    }
}

TEST_F(AddFormTest, EnterInAnyFieldAddsTheRecordAndCloses)
{
    // One record for each field, with Enter pressed in a different field each time. Field 2 adds
    // "Иванов В" with the phone 123-45-62, so a record that is missing or out of order shows in
    // the names.
    for (int field = 0; field < 4; ++field) {
        OnNextDialog<TAddForm>([field](TAddForm *form) {
            Type(form->Col1Edit, QStringLiteral("Иванов %1").arg(QChar(u'А' + field)));
            Type(form->Col3Edit, QStringLiteral("123-45-6%1").arg(field));
            QTest::keyClick(form->Edit(field), Qt::Key_Return);
            EXPECT_FALSE(form->isVisible());
        });
        OpenAdd();
    }
    EXPECT_EQ(Names(), (QStringList{"Иванов А", "Иванов Б", "Иванов В", "Иванов Г"}));
    // An accepted record leaves the fields empty for the next one; the tests of refused records
    // expect the opposite.
    EXPECT_EQ(AddForm->Texts(), QStringList(4, QString()));
    EXPECT_FALSE(IsSorted);
}

TEST_F(AddFormTest, ARefusedRecordStaysInTheFieldsExitEmptiesThem)
{
    OnNextDialog<TAddForm>([](TAddForm *form) {
        Type(form->Col1Edit, QStringLiteral("Петров"));
        // A word is not a phone number, so the record is refused. The dialog closes all the same,
        // and the refusal is seen only in the message and in the row count.
        Type(form->Col3Edit, QStringLiteral("вечером"));
        QTest::mouseClick(form->Exit, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    OpenAdd();
    EXPECT_EQ(takeMessageTexts(), QStringList({"Введенный телефон (вечером) некорректен.\n\rЗапись добавлена не будет"}));
    // An empty table has two rows, the titles and the blank last row, so 2 means that nothing was
    // added.
    EXPECT_EQ(Table().rowCount(), 2);

    // Reopened: the text to correct; the close box keeps it too.
    OnNextDialog<TAddForm>([](TAddForm *form) {
        EXPECT_EQ(form->Texts(), QStringList({"Петров", "", "вечером", ""}));
        form->close();
    });
    OpenAdd();
    OnNextDialog<TAddForm>([](TAddForm *form) {
        EXPECT_EQ(form->Col3Edit->text(), QStringLiteral("вечером"));
        // Unlike the close box used just before, the menu's exit gives up the typed text, as the
        // check after this opening shows.
        form->N3->trigger();
    });
    OpenAdd();
    EXPECT_EQ(AddForm->Texts(), QStringList(4, QString()));
    EXPECT_EQ(Table().rowCount(), 2);
}

// Records as people keep them: comments beside numbers, firms and services.
// Each is typed into the dialog and added; only a name without a letter or a
// telephone without two digits in a row is refused, with its message.
TEST_F(AddFormTest, RealEntriesAreAddedOnlyGarbageIsRefused)
{
    struct Case {
        QString fio, tel;
        QStringList refusals;
    };
    const QString refusedFio = QStringLiteral("Введенное ФИО (%1) некорректно.\n\rЗапись добавлена не будет");
    const QString refusedTel = QStringLiteral("Введенный телефон (%1) некорректен.\n\rЗапись добавлена не будет");
    const QList<Case> cases = {
        {"Иванова Мария", "8-919-123-45-67 (дочь)", {}},
        {"Петров", "22-33-44 вечером", {}},
        {"Сидоров С.", "+7 (3452) 11-11-11 Светлана", {}},
        {"Такси 777", "777-777", {}},
        {"Аптека 36,6", "", {}},
        {"Иванов И.И. (каб. 305)", "305", {}},
        {"12345", "123-45-67", {refusedFio.arg("12345")}},
        {"!!!", "---", {refusedFio.arg("!!!"), refusedTel.arg("---")}},
        {"Кузнецов", "---", {refusedTel.arg("---")}},
    };
    QList<QStringList> added;
    for (const Case &c : cases) {
        OnNextDialog<TAddForm>([&](TAddForm *form) {
            Type(form->Col1Edit, c.fio);
            Type(form->Col3Edit, c.tel);
            QTest::keyClick(form->Col1Edit, Qt::Key_Return);
            form->N3->trigger(); // Exit empties a refused record's fields
        });
        OpenAdd();
        EXPECT_EQ(takeMessageTexts(), c.refusals) << c.fio.toStdString();
        if (c.refusals.isEmpty())
            added.append({c.fio, "", c.tel, ""});
    }
    EXPECT_EQ(Records(), added);
}

TEST_F(AddFormTest, MoreShowsThePanelWithoutResizingAndTheChoicesStay)
{
    // Taken before the dialog opens, to prove that the panel appears in room already kept for it.
    const QSize size = AddForm->size();
    OnNextDialog<TAddForm>([&](TAddForm *form) {
        QTest::mouseClick(form->AutoSort.More, Qt::LeftButton);
        EXPECT_TRUE(form->AutoSort.Panel1->isVisible());
        EXPECT_EQ(form->AutoSort.More->text(), QStringLiteral("<< Меньше"));
        EXPECT_EQ(form->size(), size);
        form->AutoSort.Sorting->setChecked(true);
        // Entry 1 is the descending order. A value other than the default is needed, or the next
        // opening could not tell a kept choice from a reset one.
        form->AutoSort.DirectionList->setCurrentIndex(1);
        form->close();
    });
    OpenAdd();
    // Nothing is set in this opening: the panel, the check box and the direction must still be as
    // the previous one left them, even though it was closed with the close box.
    OnNextDialog<TAddForm>([](TAddForm *form) {
        EXPECT_TRUE(form->AutoSort.Panel1->isVisible());
        EXPECT_TRUE(form->AutoSort.Sorting->isChecked());
        EXPECT_EQ(form->AutoSort.DirectionList->currentIndex(), 1);
        QTest::mouseClick(form->AutoSort.More, Qt::LeftButton);
        EXPECT_TRUE(form->AutoSort.Panel1->isHidden());
        EXPECT_EQ(form->AutoSort.More->text(), QStringLiteral("Больше >>"));
        form->close();
    });
    OpenAdd();
}

TEST_F(AddFormTest, TheAutomaticSortFollowsEveryAddAlsoARefusedOne)
{
    // The names start in the wrong order, so a sort is visible in the result.
    SetRecords({{QStringLiteral("Сидоров")}, {QStringLiteral("Антонов")}});
    // Cleared by hand, so that a true value afterwards can come only from the dialog's sort.
    IsSorted = false;
    OnNextDialog<TAddForm>([](TAddForm *form) {
        AskForAutoSort(form);
        // A name made of digits is refused, which gives the one message counted below; the sort
        // must run even though nothing was added.
        Type(form->Col1Edit, QStringLiteral("12345"));
        QTest::mouseClick(form->Exit, Qt::LeftButton);
    });
    OpenAdd();
    EXPECT_EQ(takeMessageTexts().size(), 1);
    EXPECT_EQ(Names(), (QStringList{"Антонов", "Сидоров"}));
    EXPECT_TRUE(IsSorted);

    // The sort is not asked for again: the choice made in the first opening still holds.
    OnNextDialog<TAddForm>([](TAddForm *form) {
        Type(form->Col1Edit, QStringLiteral("Борисов"));
        QTest::mouseClick(form->Exit, Qt::LeftButton);
    });
    OpenAdd();
    EXPECT_EQ(Names(), (QStringList{"Антонов", "Борисов", "Сидоров"}));
    EXPECT_TRUE(IsSorted);
    // Борисов was added last but sorts into row 2. The number column must follow the new order, so
    // row 2 reads "2".
    EXPECT_EQ(Table().cell(NumberColumn, 2), QStringLiteral("2"));
}

TEST_F(AddFormTest, AFullTableRefusesTheAddButStillSorts)
{
    QList<QStringList> records;
    // Fills the table up to its limit with the names in reverse. The zeros in front make text
    // order equal number order: "0002" sorts before "0010", while "10" would sort before "2".
    for (int i = MaxEntries - 1; i >= 1; --i)
        records.append({QStringLiteral("Запись %1").arg(i, 4, 10, QLatin1Char('0'))});
    SetRecords(records);
    IsSorted = false;
    OnNextDialog<TAddForm>([](TAddForm *form) {
        AskForAutoSort(form);
        Type(form->Col1Edit, QStringLiteral("Лишний"));
        QTest::mouseClick(form->Exit, Qt::LeftButton);
    });
    OpenAdd();
    EXPECT_EQ(takeMessageTexts(),
              QStringList({"Не могу добавить запись: превышен лимит.\n\rЛимит добавления равен 5000"}));
    // MaxEntries - 1 records, the title row and the blank last row: the count has not grown.
    EXPECT_EQ(Table().rowCount(), MaxEntries + 1);
    EXPECT_EQ(Table().cell(FIOColumn, 1), QStringLiteral("Запись 0001"));
    EXPECT_TRUE(IsSorted);
    // As with a bad phone, the refused text stays in the field.
    EXPECT_EQ(AddForm->Col1Edit->text(), QStringLiteral("Лишний"));
}

TEST_F(AddFormTest, FieldsTakeOnlyWhatTheFileCanHoldAndComeBackAfterASaveAndALoad)
{
    const QString fio = QString(99, QChar(u'Ё')) + QStringLiteral("Ж");
    // "中" is typed as "?", so one "ъ" fewer fits.
    const QString address = QStringLiteral("<b>Дом & сад</b> | №5 «ёлка» ?€") + QString(69, QChar(u'ъ'));
    const QString tel = QString(100, QChar(u'7'));
    const QString note = QString(100, QChar(u'я'));
    ASSERT_EQ(address.size(), 100);
    OnNextDialog<TAddForm>([&](TAddForm *form) {
        // One character more than fits, and characters the code page lacks.
        Type(form->Col1Edit, fio + QStringLiteral("Z"));
        Type(form->Col2Edit, QStringLiteral("<b>Дом & сад</b> | №5 «ёлка» ") + QStringLiteral("中") + QStringLiteral("€")
                                 + QString(71, QChar(u'ъ')));
        Type(form->Col3Edit, tel + QStringLiteral("7"));
        Type(form->Col4Edit, note + QStringLiteral("я"));
        EXPECT_EQ(form->Texts(), QStringList({fio, address, tel, note}));
        QTest::keyClick(form->Col4Edit, Qt::Key_Enter);
    });
    OpenAdd();
    ASSERT_EQ(Records(), (QList<QStringList>{{fio, address, tel, note}}));

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("typed"));
    SaveBookFile(name);
    ClearTableRows();
    ASSERT_TRUE(LoadBookFile(name));
    EXPECT_EQ(Records(), (QList<QStringList>{{fio, address, tel, note}}));
}

// ---- change -------------------------------------------------------------------

TEST_F(ChangeFormTest, OpensOnTheCurrentRecordAndChangesItAfterYes)
{
    SetRecords({{"Антонов", "Москва", "111-11-11", "друг"}, {"Борисов", "Омск", "222-22-22", "сосед"}});
    // Row 0 holds the titles, so row 2 is the second record, the one later read back as
    // Records()[1].
    Table().setRow(2);
    // The answer has to be waiting before the dialog opens, because the question comes up while
    // the dialog's own steps are still running.
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    OnNextDialog<TChangeForm>([](TChangeForm *form) {
        EXPECT_EQ(form->Texts(), QStringList({"Борисов", "Омск", "222-22-22", "сосед"}));
        Type(form->Col2Edit, QStringLiteral("Тверь"));
        Type(form->Col4Edit, QString()); // an emptied field empties its cell
        Type(form->Col1Edit, QStringLiteral("Борисова"));
        QTest::keyClick(form->Col1Edit, Qt::Key_Return);
        EXPECT_FALSE(form->isVisible());
    });
    OpenChange();
    const QList<ShownMessage> log = MessageBoxes::takeLog();
    // Only the question is logged: a change that succeeds shows no further message.
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].text, QStringLiteral("Произвести изменение данных выделенной строки на новые?"));
    EXPECT_EQ(log[0].caption, QStringLiteral("Изменение записи"));
    EXPECT_EQ(log[0].icon, MsgIcon::Question);
    EXPECT_EQ(Records()[1], QStringList({"Борисова", "Тверь", "222-22-22", ""}));
    EXPECT_EQ(ChangeForm->Texts(), QStringList(4, QString()));
    EXPECT_FALSE(IsSorted);
}

TEST_F(ChangeFormTest, NoChangesNothingAndDoesNotSort)
{
    SetRecords({{"Сидоров"}, {"Антонов"}});
    // Set to false first, so that a sort run in spite of the No would be noticed.
    IsSorted = false;
    MessageBoxes::setNextAnswer(MsgResult::No);
    OnNextDialog<TChangeForm>([](TChangeForm *form) {
        AskForAutoSort(form);
        Type(form->Col1Edit, QStringLiteral("Яковлев"));
        // The menu item asks the same question as the button and takes the same way through the
        // change.
        form->N2->trigger();
    });
    OpenChange();
    const QList<ShownMessage> log = MessageBoxes::takeLog();
    // The question comes first and the notice of the refusal second, so log[1] is the notice.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1].text, QStringLiteral("Изменение записи отклонено пользователем"));
    EXPECT_EQ(log[1].caption, QStringLiteral("Изменение записи"));
    EXPECT_EQ(log[1].icon, MsgIcon::Information);
    EXPECT_EQ(Names(), (QStringList{"Сидоров", "Антонов"}));
    EXPECT_FALSE(IsSorted);
}

TEST_F(ChangeFormTest, OnTheBlankLastRowTheChangeIsRefusedAndTheSortStillRuns)
{
    SetRecords({{"Сидоров"}, {"Антонов"}});
    IsSorted = false;
    // Two records fill rows 1 and 2, so row 3 is the blank last row, which holds no record to
    // change.
    Table().setRow(3);
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    OnNextDialog<TChangeForm>([](TChangeForm *form) {
        EXPECT_EQ(form->Texts(), QStringList(4, QString()));
        AskForAutoSort(form);
        Type(form->Col1Edit, QStringLiteral("Петров"));
        QTest::mouseClick(form->Exit, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    OpenChange();
    // The question is asked even here; only after the Yes does the dialog say that there is no
    // record.
    EXPECT_EQ(takeMessageTexts(), QStringList({"Произвести изменение данных выделенной строки на новые?",
                                               "Не могу редактировать запись: она не существует, либо\n\r"
                                               "вы пытаетесь редактировать последнюю строку"}));
    // The names are in order although "Петров" was not stored: the sort does not depend on the
    // change having succeeded.
    EXPECT_EQ(Names(), (QStringList{"Антонов", "Сидоров"}));
    EXPECT_TRUE(IsSorted);
}

TEST_F(ChangeFormTest, ARefusedChangeIsShownAgainOnItsRowUntilTheRowChanges)
{
    // Records may be given with fewer than four cells; the missing note is read back as an empty
    // text.
    SetRecords({{"Антонов", "", "111-11-11"}, {"Борисов", "", "222-22-22"}});
    Table().setRow(1);
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    OnNextDialog<TChangeForm>([](TChangeForm *form) {
        Type(form->Col3Edit, QStringLiteral("после обеда"));
        QTest::mouseClick(form->Exit, Qt::LeftButton);
    });
    OpenChange();
    // The question, then the refusal of the phone.
    EXPECT_EQ(takeMessageTexts().size(), 2);
    OnNextDialog<TChangeForm>([](TChangeForm *form) {
        // The typed phone comes back beside the record's own name, so the user can correct it
        // instead of typing it again.
        EXPECT_EQ(form->Texts(), QStringList({"Антонов", "", "после обеда", ""}));
        form->N3->trigger();
    });
    OpenChange();

    // Another row, or the same row holding something else: the record.
    Table().setRow(2);
    OnNextDialog<TChangeForm>([](TChangeForm *form) {
        EXPECT_EQ(form->Col1Edit->text(), QStringLiteral("Борисов"));
        form->close();
    });
    OpenChange();
    // Back on the first record after another one was shown: the stored phone must appear, not the
    // refused text.
    Table().setRow(1);
    OnNextDialog<TChangeForm>([](TChangeForm *form) {
        EXPECT_EQ(form->Col3Edit->text(), QStringLiteral("111-11-11"));
        form->close();
    });
    OpenChange();
}

} // namespace
