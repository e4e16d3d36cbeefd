// The record viewer: wrap-around navigation, the empty table, record text
// shown literally, closing when another window of the program becomes
// active, and change and delete from the viewer.
#include "FormsFixture.h"

#include "editing/uChange.h"
#include "editing/uDel.h"
#include "editing/uLook.h"
#include "look/FormLook.h"
#include "look/XPGroupBox.h"
#include "look/XPLabel.h"
#include "look/XPPanel.h"
#include "platform/StringGridView.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

using LookFormTest = FormsFixture;

// Ctrl+V on the table with the current row set.
void OpenViewer(int currentRow)
{
    // The row must be set before the key is sent, as the viewer opens on the table's current row.
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(Table().setRow(currentRow));
    QTest::keyClick(MainForm->TableView(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(LookForm->isVisible());
}

// The four captions in column order: name, address, phone, note. Four empty strings mean that the
// viewer shows no record.
QStringList Shown()
{
    return {LookForm->xplFIO->Caption(), LookForm->xplAdress->Caption(), LookForm->xplTel->Caption(),
            LookForm->xplNote->Caption()};
}

TEST_F(LookFormTest, LooksAsDesigned)
{
    EXPECT_EQ(LookForm->windowTitle(), QStringLiteral("Просмотр записи"));
    EXPECT_EQ(LookForm->size(), QSize(505, 265));
    EXPECT_EQ(LookForm->XPPanels[3]->geometry(), QRect(8, 152, 489, 41));
    EXPECT_EQ(LookForm->XPPanels[0]->BorderColor(), QColor(157, 185, 235));
    EXPECT_EQ(LookForm->XPLabels[2]->Caption(), QStringLiteral("Телефон:"));
    EXPECT_EQ(LookForm->XPLabels[2]->font().pixelSize(), 19);
    EXPECT_EQ(LookForm->XPLabels[2]->BackgroundColor(), QColor(166, 202, 240));
    EXPECT_EQ(LookForm->xplTel->font().pixelSize(), 16);
    EXPECT_EQ(LookForm->xplTel->ForegroundColor(), QColor(Qt::red));
    EXPECT_EQ(LookForm->xplNote->font().pixelSize(), 13);
    EXPECT_EQ(LookForm->xplNote->ForegroundColor(), QColor(255, 0, 255));
    EXPECT_EQ(LookForm->xplNote->BackgroundColor(), MoneyGreen());
    // The caption at (130, 11); the label reaches higher by the room for "Ё".
    EXPECT_EQ(LookForm->xplNote->pos() + QPoint(0, LookForm->xplNote->MarkRoom()), QPoint(130, 11));
    EXPECT_TRUE(LookForm->xplNote->FullAscent());
    EXPECT_EQ(LookForm->XPGroupBox1->Caption(), QStringLiteral(" Действия: "));
    EXPECT_EQ(LookForm->btnForward->geometry(), QRect(338, 16, 33, 33));
    EXPECT_EQ(HintOf(LookForm->btnExit), QStringLiteral("Закрыть окно просмотра записи"));
}

// Every case uses the same viewer, so each pass must close it again before the next one opens it.
// Rows count from 1: with 3 records, forward from 3 gives 1 and back from 1 gives 3. With a single
// record both buttons stay on row 1.
TEST_F(LookFormTest, NavigationWrapsAroundAtBothEnds)
{
    struct Case {
        int records, start;
        const char *button;
        int expected;
    };
    const QList<Case> cases = {
        {3, 3, "btnForward", 1}, {3, 1, "btnBack", 3}, {3, 2, "btnForward", 3}, {3, 2, "btnBack", 1},
        {1, 1, "btnBack", 1},    {1, 1, "btnForward", 1},
        // From the blank last row.
        {3, 4, "btnForward", 1}, {3, 4, "btnBack", 3},
    };
    for (const Case &c : cases) {
        PutNumberedRecords(c.records);
        OpenViewer(c.start);
        // LastRow is the last record, not the blank row below it; this is why back from row 4
        // lands on 3.
        EXPECT_EQ(LookForm->LastRow, c.records);
        LookForm->findChild<QPushButton *>(QLatin1String(c.button))->click();
        EXPECT_EQ(LookForm->CurrentRow, c.expected) << c.records << " " << c.start << " " << c.button;
        // The table's current row moves along with the viewer.
        EXPECT_EQ(Table().row(), c.expected);
        EXPECT_EQ(LookForm->xplFIO->Caption(), QStringLiteral("Запись %1").arg(c.expected));
        LookForm->btnExit->click();
        EXPECT_FALSE(LookForm->isVisible());
        // Closing empties the labels, so no record text is left in the hidden window.
        EXPECT_EQ(Shown(), QStringList(4, QString()));
    }
}

// With two records row 3 is the blank one. The buttons stay enabled there because the table does
// hold records to move to.
TEST_F(LookFormTest, TheBlankLastRowShowsEmptyValues)
{
    PutNumberedRecords(2);
    OpenViewer(3);
    EXPECT_EQ(Shown(), QStringList(4, QString()));
    EXPECT_TRUE(LookForm->btnForward->isEnabled());
}

TEST_F(LookFormTest, AnEmptyTableOffersOnlyExit)
{
    // With no records row 1 is itself the blank last row.
    OpenViewer(1);
    EXPECT_EQ(LookForm->CurrentRow, 1);
    EXPECT_EQ(Shown(), QStringList(4, QString()));
    for (QPushButton *button : {LookForm->btnBack, LookForm->btnForward, LookForm->btnChangeRecord,
                                LookForm->btnDeleteRecord})
        EXPECT_FALSE(button->isEnabled()) << button->objectName();
    EXPECT_TRUE(LookForm->btnExit->isEnabled());

    // Records added since: the next opening enables them again.
    LookForm->btnExit->click();
    PutNumberedRecords(1);
    OpenViewer(1);
    EXPECT_TRUE(LookForm->btnBack->isEnabled());
}

TEST_F(LookFormTest, RecordTextIsShownAsItStands)
{
    // Each value holds something a label or hint could interpret: an access key mark, the
    // separator of short and long hint, markup, and a doubled "&" that could shrink to one.
    SetRecords({{"Smith & Sons", "a|b", "<b>1</b>", "&&x"}});
    OpenViewer(1);
    // The labels hold the text as it stands and take no access key from it.
    EXPECT_EQ(Shown(), QStringList({"Smith & Sons", "a|b", "<b>1</b>", "&&x"}));
    EXPECT_FALSE(LookForm->xplFIO->ShowAccelChar());
    // The hints hold the whole text, "|" included.
    EXPECT_EQ(ShortHintOf(LookForm->xplAdress), QStringLiteral("a|b"));
    EXPECT_EQ(LongHintOf(LookForm->xplAdress), QStringLiteral("a|b"));
    EXPECT_EQ(HintOf(LookForm->xplFIO), QStringLiteral("Smith & Sons"));
    // A value wider than its panel is cut by the panel.
    Table().setCell(NoteColumn, 1, QString(100, QChar(u'Ш')));
    // The cell was written straight into the table, so ShowRecord has to copy the row into the
    // labels again before the width can be measured.
    LookForm->ShowRecord();
    EXPECT_GT(LookForm->xplNote->width(), LookForm->XPPanels[3]->width());
    // Qt clips a child widget to its parent, so a label wider than the panel and still its child
    // is cut at the panel's edge.
    EXPECT_EQ(LookForm->xplNote->parentWidget(), LookForm->XPPanels[3]);
}

// The panels as the viewer shows them, with each value and title.
QImage PanelsImage()
{
    QImage image(LookForm->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    LookForm->render(&image);
    return image;
}

// Capital letters with marks above them: "Ёлкин" must not be drawn as
// "Елкин", in any of the four values (two font sizes).
TEST_F(LookFormTest, CapitalYoKeepsItsDots)
{
    SetRecords({{"Елкин", "Елово", "Е 123", "Ель"}});
    OpenViewer(1);
    const QImage plain = PanelsImage();
    for (int field = 0; field < 4; ++field) {
        const QString text = Table().cell(FIOColumn + field, 1);
        Table().setCell(FIOColumn + field, 1, QStringLiteral("Ё") + text.mid(1));
        LookForm->ShowRecord();
        EXPECT_NE(PanelsImage(), plain) << field;
        Table().setCell(FIOColumn + field, 1, text);
    }
    // The baseline stays where it was: "Е" is drawn as before.
    LookForm->ShowRecord();
    EXPECT_EQ(PanelsImage(), plain);
}

TEST_F(LookFormTest, ClosesWhenAnotherWindowOfTheProgramBecomesActive)
{
    PutNumberedRecords(2);
    OpenViewer(2);
    // The viewer must really be active first, or the later changes of the active window would not
    // take the activation away from it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(LookForm));
    // Another application: the viewer stays.
    QApplication::setActiveWindow(nullptr);
    // A null active window means that no window of this program is active, which must not count as
    // a switch to another one.
    EXPECT_TRUE(LookForm->isVisible());
    QApplication::setActiveWindow(LookForm);
    EXPECT_EQ(LookForm->xplFIO->Caption(), QStringLiteral("Запись 2"));

    QApplication::setActiveWindow(MainForm);
    EXPECT_FALSE(LookForm->isVisible());
    EXPECT_EQ(Shown(), QStringList(4, QString()));
}

TEST_F(LookFormTest, ChangeOpensTheChangeDialogOnTheRecordShown)
{
    SetRecords({{"Антонов"}, {"Борисов"}, {"Воронов"}});
    OpenViewer(1);
    // Moves from row 1 to row 2, so the dialog must follow the viewer's present record and not the
    // one it was opened on.
    LookForm->btnForwardClick();
    // The answer and the dialog handler are queued before the click, because the click returns
    // only once the modal dialog has closed.
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    OnNextDialog<TChangeForm>([](TChangeForm *form) {
        // The viewer is already hidden when the change dialog comes up.
        EXPECT_FALSE(LookForm->isVisible());
        EXPECT_EQ(form->Col1Edit->text(), QStringLiteral("Борисов"));
        form->Col1Edit->setText(QStringLiteral("Быков"));
        form->Exit->click();
    });
    LookForm->btnChangeRecord->click();
    EXPECT_EQ(takeMessages().size(), 1);
    EXPECT_FALSE(LookForm->isVisible());
    EXPECT_EQ(Table().row(), 2);
    EXPECT_EQ(Table().cell(FIOColumn, 2), QStringLiteral("Быков"));
    // The hidden viewer took the new values.
    EXPECT_EQ(LookForm->xplFIO->Caption(), QStringLiteral("Быков"));
}

// Three records put the blank row at 4. Deleting record 3 leaves two records and a blank row 3, so
// a viewer still on row 4 would point past the table; it must step back to 3.
TEST_F(LookFormTest, DeleteFromTheBlankLastRowLeavesTheViewerOnARow)
{
    PutNumberedRecords(3);
    OpenViewer(4);
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    OnNextDialog<TDelForm>([](TDelForm *form) {
        // The dialog remembers the row it was opened from, while its scroll bar is held to rows
        // with a record: 4 against 3.
        EXPECT_EQ(form->SelectedRow, 4);
        EXPECT_EQ(form->Scroll->value(), 3); // the last record
        form->Exit->click();
    });
    LookForm->btnDeleteRecord->click();
    EXPECT_EQ(takeMessages().size(), 1);
    EXPECT_EQ(Names(), (QStringList{"Запись 1", "Запись 2"}));
    EXPECT_EQ(LookForm->CurrentRow, 3);
    EXPECT_EQ(Table().row(), 3);
    EXPECT_FALSE(LookForm->isVisible());

    // Now the last record itself goes, row 2 of 2. Row 2 still exists afterwards as the blank row,
    // so CurrentRow stays 2 and the caption turns empty.
    OpenViewer(2);
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    OnNextDialog<TDelForm>([](TDelForm *form) { form->Exit->click(); });
    LookForm->btnDeleteRecord->click();
    EXPECT_EQ(takeMessages().size(), 1);
    EXPECT_EQ(Names(), (QStringList{"Запись 1"}));
    EXPECT_EQ(LookForm->CurrentRow, 2);
    EXPECT_EQ(LookForm->xplFIO->Caption(), QString());
}

} // namespace
