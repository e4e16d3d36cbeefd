// The delete dialog: the scroll bar and its preview, the number typed or
// repaired with every question in order, closing however it closes, and
// the automatic sort.
#include "FormsFixture.h"

#include "editing/uDel.h"
#include "look/FormLook.h"
#include "look/XPPanel.h"
#include "platform/StringGridView.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

using DelFormTest = FormsFixture;

// The dialog's texts, compared whole. Sure is the first question. A number that cannot be read
// leads to Mistyped, and then to Repaired or, for an empty field, to Empty. Refusal and OutOfRange
// end the dialog without a delete.
const QString Sure = QStringLiteral("Вы действительно хотите удалить выделенную запись?");
const QString Mistyped = QStringLiteral("Ошибка! Исправить автоматически?");
const QString Empty = QStringLiteral("Поле ввода пусто. Удалить выделенную запись?");
const QString Refusal = QStringLiteral("Удаление записи отклонено пользователем");
const QString OutOfRange = QStringLiteral("Не могу удалить запись: удаляемая строка - последняя");

// For "12a" and "12" the text says that 12a was changed to 12. With no digits left, the second
// part is simply empty.
QString Repaired(const QString &typed, const QString &digits)
{
    return QStringLiteral("Приложение изменило ") + typed + QStringLiteral(" на ") + digits
        + QStringLiteral("\n\rПринять исправления и продолжить?");
}

// Del on the table with the current row set.
void OpenDelete(int currentRow)
{
    // A failed assertion leaves only this helper: the Delete key is not sent, and the calling test
    // goes on with the failure recorded.
    ASSERT_TRUE(Table().setRow(currentRow));
    QTest::keyClick(MainForm->TableView(), Qt::Key_Delete);
}

// Opening the dialog may already have put a number in the field, so it is emptied by keys before
// the new one is typed.
void SetNumber(TDelForm *form, const QString &text)
{
    form->Number->selectAll();
    QTest::keyClick(form->Number, Qt::Key_Delete);
    TypeKeys(form->Number, text);
}

TEST_F(DelFormTest, LooksAsDesigned)
{
    EXPECT_EQ(DelForm->windowTitle(), QStringLiteral("Удаление записи"));
    EXPECT_EQ(DelForm->Exit->text(), QStringLiteral("Удалить"));
    EXPECT_TRUE(DelForm->Exit->isDefault());
    EXPECT_EQ(DelForm->Number->maxLength(), 4);
    EXPECT_EQ(HintOf(DelForm->Number), QStringLiteral("Номер удаляемой записи"));
    EXPECT_EQ(HintOf(DelForm->Scroll), QStringLiteral("Выберите нужную для удаления запись"));
    EXPECT_EQ(HintOf(DelForm->PreView), QStringLiteral("Предварительный просмотр удаляемой записи (для прокрутки)"));
    EXPECT_EQ(HintOf(DelForm->AutoSort.More), QStringLiteral("Опции автоматичесокй сортировки"));
    EXPECT_EQ(HintOf(DelForm->N2), QStringLiteral("Удалить запись"));
    EXPECT_TRUE(DelForm->PreView->isReadOnly());
    // Before the first opening the bar has no range; each opening sets it from the number of
    // records.
    EXPECT_EQ(DelForm->Scroll->minimum(), 0);
    EXPECT_EQ(DelForm->Scroll->maximum(), 0);
    EXPECT_EQ(DelForm->Scroll->value(), 0);
    EXPECT_TRUE(DelForm->AutoSort.Panel1->isHidden());
}

TEST_F(DelFormTest, TheScrollBarPicksARecordAndPreviewsItsName)
{
    PutNumberedRecords(5);
    Table().setCell(FIOColumn, 3, QStringLiteral("<b>Smith & Sons</b>"));
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    OnNextDialog<TDelForm>([](TDelForm *form) {
        EXPECT_EQ(form->Scroll->maximum(), 5);
        EXPECT_EQ(form->Scroll->value(), 3);
        EXPECT_EQ(form->Number->text(), QStringLiteral("3"));
        EXPECT_EQ(form->PreView->toPlainText(), QStringLiteral("Ф.И.О. удаляемой записи:\n<b>Smith & Sons</b>"));
        QTest::keyClick(form->Scroll, Qt::Key_Home);
        EXPECT_EQ(form->Number->text(), QStringLiteral("0"));
        EXPECT_TRUE(form->PreView->toPlainText().isEmpty()); // 0 names no record
        QTest::mouseClick(form->Exit, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    OpenDelete(3);
    EXPECT_EQ(takeMessageTexts(), QStringList({Sure, OutOfRange}));
    EXPECT_EQ(Table().rowCount(), 7);
    // Closing moved the position to 1.
    EXPECT_EQ(DelForm->Scroll->value(), 1);
    EXPECT_EQ(DelForm->Number->text(), QStringLiteral("1"));
    EXPECT_TRUE(DelForm->PreView->toPlainText().isEmpty());
}

// What the preview shows is what "Да" deletes: it follows the number as it
// is typed, and shows nothing for a number that names no record.
TEST_F(DelFormTest, ThePreviewFollowsTheTypedNumber)
{
    PutNumberedRecords(20);
    const QString shown = QStringLiteral("Ф.И.О. удаляемой записи:\nЗапись %1");
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    OnNextDialog<TDelForm>([&](TDelForm *form) {
        EXPECT_EQ(form->PreView->toPlainText(), shown.arg(3)); // the selected record
        // A number that names a record also moves the scroll bar to it.
        const struct {
            QString typed;
            int record; // 0: none
        } steps[] = {{"1", 1}, {"17", 17}, {"$A", 10}, {"21", 0}, {"0", 0}, {"-1", 0}, {"12a", 0}, {"", 0}, {"9", 9}};
        for (const auto &step : steps) {
            SetNumber(form, step.typed);
            EXPECT_EQ(form->Number->text(), step.typed);
            EXPECT_EQ(form->PreView->toPlainText(), step.record ? shown.arg(step.record) : QString())
                << step.typed.toStdString();
            if (step.record)
                EXPECT_EQ(form->Scroll->value(), step.record) << step.typed.toStdString();
        }
        QTest::keyClick(form->Number, Qt::Key_Return);
    });
    OpenDelete(3);
    EXPECT_EQ(takeMessageTexts(), QStringList({Sure}));
    EXPECT_FALSE(Names().contains(QStringLiteral("Запись 9")));
    EXPECT_TRUE(Names().contains(QStringLiteral("Запись 3")));
}

TEST_F(DelFormTest, OpeningOnTheBlankLastRowPicksTheLastRecord)
{
    PutNumberedRecords(4);
    OnNextDialog<TDelForm>([](TDelForm *form) {
        // The current row is 5, the blank one, but the bar ends at 4, so the last record is
        // chosen.
        EXPECT_EQ(form->Scroll->value(), 4);
        EXPECT_EQ(form->PreView->toPlainText(), QStringLiteral("Ф.И.О. удаляемой записи:\nЗапись 4"));
        form->N3->trigger();
    });
    OpenDelete(5);
}

TEST_F(DelFormTest, ReopeningOnRowOneMovesNothing)
{
    PutNumberedRecords(3);
    // Closed from position 2: the closing writes "1".
    OnNextDialog<TDelForm>([](TDelForm *form) { form->close(); });
    OpenDelete(2);
    // The bar already stands at 1 and the current row is 1, so its value does not change. The
    // number and the preview therefore stay as the closing left them: "1" and nothing.
    OnNextDialog<TDelForm>([](TDelForm *form) {
        EXPECT_EQ(form->Number->text(), QStringLiteral("1"));
        EXPECT_TRUE(form->PreView->toPlainText().isEmpty());
        form->N3->trigger(); // empties the number; the position stays 1
    });
    OpenDelete(1);
    // Again no move of the bar, so the number emptied by the menu's exit is not written anew.
    OnNextDialog<TDelForm>([](TDelForm *form) {
        EXPECT_EQ(form->Number->text(), QString());
        QTest::keyClick(form, Qt::Key_Escape);
    });
    OpenDelete(1);
    EXPECT_FALSE(DelForm->isVisible());
}

TEST_F(DelFormTest, AnEmptyTableHasNothingToDelete)
{
    // The dialog still opens on an empty table, with a bar that cannot move; the error below is
    // the only message.
    OnNextDialog<TDelForm>([](TDelForm *form) {
        EXPECT_EQ(form->Scroll->maximum(), 0);
        form->N3->trigger();
    });
    OpenDelete(1);
    const QList<ShownMessage> log = MessageBoxes::takeLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].text, QStringLiteral("Невозможно определить позицию полосы прокрутки - нет записей для удаления!"));
    EXPECT_EQ(log[0].caption, QStringLiteral("Удаление записи"));
    EXPECT_EQ(log[0].icon, MsgIcon::Error);
}

// One number typed into the dialog. The answers are given to the questions in order, and messages
// lists all texts expected, questions and notices alike.
struct NumberCase {
    const char16_t *typed;
    QList<MsgResult> answers;
    QStringList messages;
    int deleted; // the record gone, 0: none
};

// GoogleTest finds this function by the type of its argument, so it must stay in the namespace of
// NumberCase. With it, a failing case is named by what was typed.
void PrintTo(const NumberCase &c, std::ostream *out)
{
    *out << '"' << QString::fromUtf16(c.typed).toStdString() << "\" with " << c.answers.size() << " answers";
}

class DelNumberTest : public FormsFixture, public ::testing::WithParamInterface<NumberCase>
{
};

TEST_P(DelNumberTest, AsksInOrderAndDeletesOnlyARecord)
{
    const NumberCase &c = GetParam();
    const QString typed = QString::fromUtf16(c.typed);
    PutNumberedRecords(20);
    // Queued in the order the questions come. A No is always the last answer of a case, since it
    // ends the dialog.
    for (MsgResult answer : c.answers)
        MessageBoxes::setNextAnswer(answer);
    OnNextDialog<TDelForm>([&](TDelForm *form) {
        SetNumber(form, typed);
        QTest::keyClick(form->Number, Qt::Key_Return);
        EXPECT_FALSE(form->isVisible());
    });
    OpenDelete(5); // the current row, for an empty field
    QStringList messages;
    for (const ShownMessage &m : MessageBoxes::takeLog()) {
        messages.append(m.text);
        // Only OutOfRange has a caption of its own; the other messages carry the dialog's title.
        EXPECT_EQ(m.caption, m.text == OutOfRange ? QStringLiteral("Превышен лимит удаления")
                                                  : QStringLiteral("Удаление записи"));
        const MsgIcon icon = m.text == Refusal ? MsgIcon::Information
            : m.text == OutOfRange             ? MsgIcon::Error
                                               : MsgIcon::Question;
        EXPECT_EQ(m.icon, icon) << m.text;
    }
    EXPECT_EQ(messages, c.messages);
    QStringList expected;
    // The names keep their first numbers, so the gap in the list tells which record went: after
    // deleting 12, "Запись 11" is followed by "Запись 13".
    for (int i = 1; i <= 20; ++i) {
        if (i != c.deleted)
            expected.append(QStringLiteral("Запись %1").arg(i));
    }
    EXPECT_EQ(Names(), expected);
    // The numbered records start out marked as sorted. A delete clears the mark; a refusal or a No
    // leaves it.
    EXPECT_EQ(IsSorted, c.deleted == 0) << "IsSorted";
}

using R = MsgResult;
// A leading blank, a plus sign and hex in the forms $A (10), 0x10 (16) and x1F (31) are read as
// numbers. With 20 records, 21 is the blank last row, so it is refused like 31 and -1. Other text
// is repaired by keeping only the digits 0 to 9: a trailing blank or letter goes, while "ab" and
// the Arabic digits leave nothing, which is out of range. An empty field stands for the current
// row, 5.
INSTANTIATE_TEST_SUITE_P(
    Typed, DelNumberTest,
    ::testing::Values(
        NumberCase{u"12", {R::Yes}, {Sure}, 12}, NumberCase{u" 12", {R::Yes}, {Sure}, 12},
        NumberCase{u"+3", {R::Yes}, {Sure}, 3}, NumberCase{u"$A", {R::Yes}, {Sure}, 10},
        NumberCase{u"0x10", {R::Yes}, {Sure}, 16}, NumberCase{u"x1F", {R::Yes}, {Sure, OutOfRange}, 0},
        NumberCase{u"-1", {R::Yes}, {Sure, OutOfRange}, 0}, NumberCase{u"21", {R::Yes}, {Sure, OutOfRange}, 0},
        NumberCase{u"12 ", {R::Yes, R::Yes, R::Yes}, {Sure, Mistyped, Repaired("12 ", "12")}, 12},
        NumberCase{u"12a", {R::Yes, R::Yes, R::Yes}, {Sure, Mistyped, Repaired("12a", "12")}, 12},
        NumberCase{u"ab", {R::Yes, R::Yes, R::Yes}, {Sure, Mistyped, Repaired("ab", ""), OutOfRange}, 0},
        NumberCase{u"\u0661\u0662", {R::Yes, R::Yes, R::Yes},
                   {Sure, Mistyped, Repaired(QString::fromUtf16(u"\u0661\u0662"), ""), OutOfRange}, 0},
        NumberCase{u"", {R::Yes, R::Yes, R::Yes}, {Sure, Mistyped, Empty}, 5},
        // Every No ends the dialog; only the first two say so.
        NumberCase{u"12", {R::No}, {Sure, Refusal}, 0},
        NumberCase{u"12a", {R::Yes, R::No}, {Sure, Mistyped, Refusal}, 0},
        NumberCase{u"12a", {R::Yes, R::Yes, R::No}, {Sure, Mistyped, Repaired("12a", "12")}, 0},
        NumberCase{u"", {R::Yes, R::Yes, R::No}, {Sure, Mistyped, Empty}, 0}));

TEST_F(DelFormTest, TheRepairedNumberIsShownBeforeTheDelete)
{
    PutNumberedRecords(3);
    // One Yes for each question: the delete itself, the mistyped number and the repaired one.
    for (int i = 0; i < 3; ++i)
        MessageBoxes::setNextAnswer(MsgResult::Yes);
    QString shown;
    // Read while the last message is being shown, because closing the dialog afterwards writes to
    // the field again.
    MessageBoxes::setShowHook([&](const ShownMessage &m) {
        if (m.text == OutOfRange)
            shown = DelForm->Number->text();
    });
    OnNextDialog<TDelForm>([](TDelForm *form) {
        SetNumber(form, QStringLiteral("9z9"));
        form->N2->trigger();
    });
    OpenDelete(1);
    // "9z9" without its letter is 99, beyond the three records, which is what brings up the
    // OutOfRange message the hook waits for.
    EXPECT_EQ(shown, QStringLiteral("99"));
    // Three questions and the final refusal.
    EXPECT_EQ(takeMessageTexts().size(), 4);
}

TEST_F(DelFormTest, TheAutomaticSortFollowsEveryDeleteButNotANo)
{
    // The names are in neither ascending nor descending order, so a sort in either direction would
    // change them.
    SetRecords({{"Сидоров"}, {"Антонов"}, {"Борисов"}});
    IsSorted = false;
    auto askForSort = [](TDelForm *form) {
        if (form->AutoSort.Panel1->isHidden())
            QTest::mouseClick(form->AutoSort.More, Qt::LeftButton);
        form->AutoSort.Sorting->setChecked(true);
        // Entry 1 is the descending order; the result below therefore also shows that the chosen
        // direction is used.
        form->AutoSort.DirectionList->setCurrentIndex(1);
    };
    // No: nothing, no sort.
    MessageBoxes::setNextAnswer(MsgResult::No);
    OnNextDialog<TDelForm>([&](TDelForm *form) {
        askForSort(form);
        QTest::mouseClick(form->Exit, Qt::LeftButton);
    });
    OpenDelete(1);
    EXPECT_EQ(takeMessageTexts(), QStringList({Sure, Refusal}));
    EXPECT_EQ(Names(), (QStringList{"Сидоров", "Антонов", "Борисов"}));
    EXPECT_FALSE(IsSorted);

    // A refused delete is still followed by the sort.
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    OnNextDialog<TDelForm>([](TDelForm *form) {
        // The panel is still open from the first opening, and the sort chosen there is used
        // without being set again.
        EXPECT_EQ(form->AutoSort.More->text(), QStringLiteral("<< Меньше"));
        // Past the three records, so the delete is refused and only the sort can change the table.
        SetNumber(form, QStringLiteral("9"));
        QTest::mouseClick(form->Exit, Qt::LeftButton);
    });
    OpenDelete(1);
    EXPECT_EQ(takeMessageTexts(), QStringList({Sure, OutOfRange}));
    // All three records are still there, now from last to first.
    EXPECT_EQ(Names(), (QStringList{"Сидоров", "Борисов", "Антонов"}));
    EXPECT_TRUE(IsSorted);
}

} // namespace
