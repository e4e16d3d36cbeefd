// The clipboard window: its look, the caption, gauge and cell buttons as the
// store changes, picking a cell and the six actions with the enabled state
// after each, record text shown literally, transparency while another
// window is active, and its place and size on the screen.
#include "ClipboardFixture.h"

#include "clipboard/ButtonGroup.h"
#include "clipboard/Gauge.h"
#include "clipboard/uBufferEdit.h"
#include "clipboard/uClipBoard.h"
#include "clipboard/uMemory.h"
#include "look/FormLook.h"
#include "look/XPGroupBox.h"
#include "platform/SystemClipboard.h"
#include "platform/SystemInfo.h"
#include "shell/Forms.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using ClipboardFormTest = ClipboardFixture;

// A free cell shows this text both as its button's caption and as its hint.
const QString EmptyCell = QStringLiteral("[Ячейка пуста]");

// Record i depends on i alone, so Numbered(4)[3] and Numbered(5)[3] are the same record: "Запись
// 4", "Адрес 4", "4-00" and an empty note. Tests use this to name an expected record by its index,
// which is one less than its number.
QList<QStringList> Numbered(int n)
{
    QList<QStringList> cells;
    for (int i = 1; i <= n; ++i)
        cells.append({QStringLiteral("Запись %1").arg(i), QStringLiteral("Адрес %1").arg(i),
                      QStringLiteral("%1-00").arg(i), QString()});
    return cells;
}

// Takes the cell number from 1, as the store does, and turns it into the group's index from 0.
QString Caption(int n) { return ClipboardForm->ClipBoardButtons->Caption(n - 1); }

// Which of btnBuffer, btnDelete, btnCopy, btnEdit, btnInsert are enabled.
QList<bool> CellActions()
{
    // btnClear is left out because it does not depend on a picked cell: it is enabled even over
    // the empty store, where these five are off.
    QList<bool> enabled;
    for (QPushButton *b : {ClipboardForm->btnBuffer, ClipboardForm->btnDelete, ClipboardForm->btnCopy,
                           ClipboardForm->btnEdit, ClipboardForm->btnInsert})
        enabled.append(b->isEnabled());
    return enabled;
}
const QList<bool> AllOn(5, true);
const QList<bool> AllOff(5, false);

// Nothing has been stored or picked yet, so this also fixes the starting state: no selection, five
// actions off and an empty gauge range of 0 to 32.
TEST_F(ClipboardFormTest, LooksAsDesigned)
{
    TClipboardForm *form = ClipboardForm;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Буфер обмена (0 из 32)"));
    EXPECT_EQ(form->width(), 382);
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(192, 220, 192));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(form->ClipBoardButtons->Count(), 32);
    EXPECT_EQ(HintOf(form->ClipBoardButtons), QStringLiteral("Элементы буфера обмена"));
    for (int n = 1; n <= 32; ++n) {
        EXPECT_EQ(Caption(n), EmptyCell);
        EXPECT_EQ(form->ClipBoardButtons->Button(n - 1)->height(), 24);
    }
    EXPECT_EQ(form->ClipBoardButtons->ItemIndex(), -1);
    EXPECT_EQ(form->Panel->height(), 153);
    EXPECT_EQ(form->ActionGroupBox->geometry(), QRect(8, 6, 358, 121));
    EXPECT_EQ(form->ActionGroupBox->Caption(), QStringLiteral(" Действия над буфером обмена: "));
    EXPECT_EQ(form->ActionGroupBox->BorderColor(), QColor(157, 185, 235));

    struct ButtonCase {
        QPushButton *button;
        QString caption, hint;
        QRect at;
    };
    const QList<ButtonCase> buttons = {
        {form->btnBuffer, "Копировать в буфер Windows", "Скопировать значение из программного буфера в буфер Windows",
         {8, 24, 161, 25}},
        {form->btnDelete, "Удалить", "Удалить запись из буфера обмена", {8, 55, 161, 25}},
        {form->btnCopy, "Создать копию", "Создать копию элемента в буфере", {8, 86, 161, 25}},
        {form->btnEdit, "Редактировать", "Редактировать запись в буфере обмена", {192, 24, 161, 25}},
        {form->btnInsert, "Вставить", "Вставить в таблицу", {192, 55, 161, 25}},
        {form->btnClear, "Очистить буфер обмена", "Очистить буфер обмена", {192, 86, 161, 25}},
    };
    for (const ButtonCase &b : buttons) {
        EXPECT_EQ(b.button->text(), b.caption);
        EXPECT_EQ(HintOf(b.button), b.hint);
        // The caption is streamed into the failure message because the loop runs one check for six
        // buttons and the line alone would not tell which one is misplaced.
        EXPECT_EQ(b.button->geometry(), b.at) << b.caption;
    }
    EXPECT_EQ(CellActions(), AllOff);
    EXPECT_TRUE(form->btnClear->isEnabled());

    TGauge *gauge = form->gBufferIndicator;
    EXPECT_EQ(gauge->MinValue(), 0);
    EXPECT_EQ(gauge->MaxValue(), 32);
    EXPECT_EQ(gauge->height(), 17);
    EXPECT_EQ(gauge->width(), 382);
    // QRect::bottom() is top + height - 1, so this equality means the gauge sits flush with the
    // lower edge of the panel.
    EXPECT_EQ(gauge->geometry().bottom(), form->Panel->height() - 1);
    EXPECT_EQ(gauge->BackColor(), QColor(216, 228, 248));
    EXPECT_EQ(gauge->ForeColor(), QColor(49, 106, 197));
    EXPECT_TRUE(gauge->font().bold());
    EXPECT_EQ(gauge->font().pixelSize(), 13);
    EXPECT_EQ(HintOf(gauge), QStringLiteral("Индикатор загруженности буфера обмена"));
}

// The window is not opened here and the cells go straight into the store, so the caption, the
// gauge and the buttons have to follow store changes even while the window is hidden.
TEST_F(ClipboardFormTest, CaptionGaugeAndButtonsFollowTheStore)
{
    PutCells({{"Иванов", "", "123", "друг"}, {"Петров"}, {"Сидоров"}});
    EXPECT_EQ(ClipboardForm->windowTitle(), QStringLiteral("Буфер обмена (3 из 32)"));
    EXPECT_EQ(ClipboardForm->gBufferIndicator->Progress(), 3);
    // 3 of 32 cells is 9.375 %, and the gauge shows the whole number.
    EXPECT_EQ(ClipboardForm->gBufferIndicator->Text(), QStringLiteral("9%"));
    // The four fields are joined by "\n\r" in that order, with three separators in all. An empty
    // field keeps its place, which is why two separators stand together after the name.
    EXPECT_EQ(Caption(1), QStringLiteral("Иванов\n\r\n\r123\n\rдруг"));
    EXPECT_EQ(Caption(3), QStringLiteral("Сидоров\n\r\n\r\n\r"));
    EXPECT_EQ(Caption(4), EmptyCell);
    TGroupButton *first = ClipboardForm->ClipBoardButtons->Button(0);
    // The button shows the full name; its hint is the whole cell.
    EXPECT_EQ(first->ShownLine(), QStringLiteral("Иванов"));
    EXPECT_EQ(HintOf(first), QStringLiteral("Иванов\n\r\n\r123\n\rдруг"));
    EXPECT_EQ(HintOf(ClipboardForm->ClipBoardButtons->Button(3)), EmptyCell);

    // Adds 29 cells to the 3 in use, which brings the store to exactly its 32 cells.
    for (int i = 0; i < 29; ++i)
        BufferAdd(QStringLiteral("Ещё"), QString(), QString(), QString());
    EXPECT_EQ(ClipboardForm->windowTitle(), QStringLiteral("Буфер обмена (32 из 32)"));
    EXPECT_EQ(ClipboardForm->gBufferIndicator->Text(), QStringLiteral("100%"));
}

TEST_F(ClipboardFormTest, AWindowCreatedAfterTheStoreShowsItsCells)
{
    // The set-up has already created windows, so they are destroyed first. The cells are then
    // stored with no window to notify, and the caption checked below can only come from the new
    // window reading the store as it is created.
    DestroyForms();
    PutCells({{"Иванов"}, {"Петров"}});
    CreateForms();
    EXPECT_EQ(ClipboardForm->windowTitle(), QStringLiteral("Буфер обмена (2 из 32)"));
    EXPECT_EQ(Caption(2), QStringLiteral("Петров\n\r\n\r\n\r"));
    // Without the window the store still works; the next window shows it.
    DestroyForms();
    // The result is checked as well: adding succeeds on its own account and does not need a window
    // to report to.
    EXPECT_TRUE(BufferAdd(QStringLiteral("Сидоров"), QString(), QString(), QString()));
    CreateForms();
    MainForm->show();
    EXPECT_EQ(ClipboardForm->windowTitle(), QStringLiteral("Буфер обмена (3 из 32)"));
}

TEST_F(ClipboardFormTest, PickingCellsEnablesTheActionsOnlyForACellInUse)
{
    // Cells 1 to 3 are in use; 5 and 7, clicked below, are free.
    PutCells(Numbered(3));
    OpenClipboardWindow();
    // A free cell first: nothing.
    ClickCell(5);
    EXPECT_EQ(CellActions(), AllOff);
    // SelectedCell and ItemIndex name the same button in two ways: cell 5 is item 4. SelectedCell
    // is set even when the picked cell is free, so a value there does not mean that there is a
    // record behind it.
    EXPECT_EQ(SelectedCell, 5);
    EXPECT_EQ(ClipboardForm->ClipBoardButtons->ItemIndex(), 4);
    ClickCell(2);
    EXPECT_EQ(CellActions(), AllOn);
    EXPECT_EQ(SelectedCell, 2);
    EXPECT_TRUE(ClipboardForm->ClipBoardButtons->Button(1)->Selected());
    // Then a free one: the actions stay, the number names the free cell.
    ClickCell(7);
    EXPECT_EQ(CellActions(), AllOn);
    EXPECT_EQ(SelectedCell, 7);
}

// ButtonClicked reports a change of selection and carries the index from 0; Clicked reports each
// press. The first click on cell 2 gives "button 1" and then "click", in that order, and the
// second gives only "click".
TEST_F(ClipboardFormTest, ClickingTheSelectedButtonAgainReportsOnlyTheClick)
{
    PutCells(Numbered(2));
    OpenClipboardWindow();
    QList<QString> events;
    QObject::connect(ClipboardForm->ClipBoardButtons, &TButtonGroup::ButtonClicked,
                     [&](int i) { events.append(QStringLiteral("button %1").arg(i)); });
    QObject::connect(ClipboardForm->ClipBoardButtons, &TButtonGroup::Clicked, [&] { events.append("click"); });
    ClickCell(2);
    ClickCell(2);
    EXPECT_EQ(events, (QList<QString>{"button 1", "click", "click"}));
}

// Deleting closes the gap. With five records, removing cell 3 moves records 4 and 5 down by one,
// so cell 3 now holds record 4 and cell 5 is free. Selection and actions stay, so a second press
// without a new click removes record 4 and leaves records 1, 2 and 5.
TEST_F(ClipboardFormTest, DeleteKeepsTheSelectionOnTheCellThatMovedIn)
{
    PutCells(Numbered(5));
    OpenClipboardWindow();
    ClickCell(3);
    QTest::mouseClick(ClipboardForm->btnDelete, Qt::LeftButton);
    EXPECT_EQ(CellTexts(3), Numbered(4)[3]);
    EXPECT_EQ(Caption(5), EmptyCell);
    EXPECT_EQ(CellActions(), AllOn);
    EXPECT_EQ(ClipboardForm->ClipBoardButtons->ItemIndex(), 2);
    QTest::mouseClick(ClipboardForm->btnDelete, Qt::LeftButton);
    EXPECT_EQ(UsedCells(), (QList<QStringList>{Numbered(5)[0], Numbered(5)[1], Numbered(5)[4]}));
    EXPECT_EQ(ClipboardForm->windowTitle(), QStringLiteral("Буфер обмена (3 из 32)"));
}

// With three cells in use and the third deleted, no record moves in, yet the selection stays on
// cell 3 and the actions stay enabled. The enabled state therefore does not prove that the cell
// holds a record, and edit, delete and copy each have to check this for themselves.
TEST_F(ClipboardFormTest, DeletingTheLastUsedCellLeavesNothingToEdit)
{
    PutCells(Numbered(3));
    OpenClipboardWindow();
    ClickCell(3);
    QTest::mouseClick(ClipboardForm->btnDelete, Qt::LeftButton);
    EXPECT_EQ(Caption(3), EmptyCell);
    EXPECT_EQ(CellActions(), AllOn);
    // The cell is free: no editor opens (an editor would fail the test).
    QTest::mouseClick(ClipboardForm->btnEdit, Qt::LeftButton);
    EXPECT_TRUE(Modal::takeLog().isEmpty());
    // Nor is a free cell deleted or copied.
    QTest::mouseClick(ClipboardForm->btnDelete, Qt::LeftButton);
    ClickCell(3);
    QTest::mouseClick(ClipboardForm->btnCopy, Qt::LeftButton);
    // Three cells less the one real deletion: the second delete and the copy of the free cell
    // changed nothing.
    EXPECT_EQ(BufferCount(), 2);
}

TEST_F(ClipboardFormTest, CopyToTheSystemClipboardGivesFourEndedLines)
{
    PutCells({{"Иванов Иван", "", "123-45-67", "друг"}});
    OpenClipboardWindow();
    ClickCell(1);
    QTest::mouseClick(ClipboardForm->btnBuffer, Qt::LeftButton);
    // Here each field is ended by "\r\n", the empty address and the last field included, so there
    // are four line ends. The button captions differ: they put "\n\r" between the fields and
    // nothing after the last.
    EXPECT_EQ(SystemClipboard::takeLog(), QStringList{"Иванов Иван\r\n\r\n123-45-67\r\nдруг\r\n"});
    // Unlike delete, this action drops the selection and switches the cell actions off, so a cell
    // has to be picked again before the next one. The stored cell itself stays.
    EXPECT_EQ(ClipboardForm->ClipBoardButtons->ItemIndex(), -1);
    EXPECT_EQ(CellActions(), AllOff);
    EXPECT_EQ(BufferCount(), 1);
}

TEST_F(ClipboardFormTest, DuplicateCopiesTheCellWhileThereIsRoom)
{
    // 31 records leave exactly one free cell, so the first copy succeeds and the second meets a
    // full store.
    PutCells(Numbered(31));
    OpenClipboardWindow();
    ClickCell(2);
    QTest::mouseClick(ClipboardForm->btnCopy, Qt::LeftButton);
    // The copy goes into the first free cell at the end, not next to its source: record 2 lands in
    // cell 32.
    EXPECT_EQ(CellTexts(32), Numbered(2)[1]);
    EXPECT_EQ(ClipboardForm->windowTitle(), QStringLiteral("Буфер обмена (32 из 32)"));
    EXPECT_EQ(ClipboardForm->ClipBoardButtons->ItemIndex(), -1);
    EXPECT_EQ(CellActions(), AllOff);
    // Full: only the selection and the actions change.
    ClickCell(5);
    // Picking cell 5 has enabled the button again. Cell 32 must still hold record 2 afterwards,
    // which shows that a copy into the full store overwrites nothing.
    QTest::mouseClick(ClipboardForm->btnCopy, Qt::LeftButton);
    EXPECT_EQ(BufferCount(), 32);
    EXPECT_EQ(CellTexts(32), Numbered(2)[1]);
    EXPECT_EQ(ClipboardForm->ClipBoardButtons->ItemIndex(), -1);
    EXPECT_EQ(CellActions(), AllOff);
}

TEST_F(ClipboardFormTest, InsertAppendsTheCellToTheTableAndKeepsIt)
{
    SetRecords({{"Антонов"}});
    PutCells({{"Иванов", "Москва", "123", "друг"}, {"Петров"}});
    OpenClipboardWindow();
    ClickCell(1);
    QTest::mouseClick(ClipboardForm->btnInsert, Qt::LeftButton);
    // The record is appended after the last one. "Антонов" was given with a name only and reads
    // back with its three other fields empty.
    EXPECT_EQ(Records(), (QList<QStringList>{{"Антонов", "", "", ""}, {"Иванов", "Москва", "123", "друг"}}));
    EXPECT_EQ(BufferCount(), 2);
    EXPECT_EQ(ClipboardForm->ClipBoardButtons->ItemIndex(), -1);
    EXPECT_EQ(CellActions(), AllOff);
    // The two names happen to stand in alphabetical order, but appending clears the flag without
    // comparing them.
    EXPECT_FALSE(IsSorted);
}

TEST_F(ClipboardFormTest, InsertIntoAFullTableShowsTheCapacityMessage)
{
    QList<QStringList> records;
    // MaxEntries - 1 records already fill the table, so the next one is refused.
    for (int i = 0; i < MaxEntries - 1; ++i)
        records.append({QStringLiteral("Запись %1").arg(i + 1)});
    SetRecords(records);
    PutCells({{"Иванов"}});
    OpenClipboardWindow();
    ClickCell(1);
    QTest::mouseClick(ClipboardForm->btnInsert, Qt::LeftButton);
    EXPECT_EQ(takeMessages(), QStringList{"Превышен лимит добавления: Не могу добавить запись: превышен лимит.\n\r"
                                          "Лимит добавления равен 5000"});
    // The row count is the number of records plus two, for the heading row and the blank last row:
    // MaxEntries - 1 + 2 = MaxEntries + 1. An unchanged count means that nothing was added.
    EXPECT_EQ(Table().rowCount(), MaxEntries + 1);
}

// Clearing resets the group's selection but neither SelectedCell nor the enabled actions. With
// cell 2 picked before, ItemIndex becomes -1 while SelectedCell stays 2, so the two can disagree
// and the actions can still be pressed with no button selected.
TEST_F(ClipboardFormTest, ClearEmptiesEveryCellAndLeavesTheActionsAsTheyWere)
{
    PutCells(Numbered(4));
    OpenClipboardWindow();
    ClickCell(2);
    QTest::mouseClick(ClipboardForm->btnClear, Qt::LeftButton);
    EXPECT_EQ(ClipboardForm->windowTitle(), QStringLiteral("Буфер обмена (0 из 32)"));
    EXPECT_EQ(ClipboardForm->gBufferIndicator->Progress(), 0);
    for (int n = 1; n <= 32; ++n)
        EXPECT_EQ(Caption(n), EmptyCell);
    EXPECT_EQ(ClipboardForm->ClipBoardButtons->ItemIndex(), -1);
    EXPECT_EQ(CellActions(), AllOn);
    EXPECT_EQ(SelectedCell, 2);

    // The actions still offered work on the emptied cell: insert hands four
    // empty texts to the record checks, which take them.
    QTest::mouseClick(ClipboardForm->btnInsert, Qt::LeftButton);
    EXPECT_EQ(Records(), QList<QStringList>{QStringList(4, QString())});
    // The insert above has switched the actions off, and a second clear leaves them off: it keeps
    // whichever state it finds.
    QTest::mouseClick(ClipboardForm->btnClear, Qt::LeftButton);
    EXPECT_EQ(CellActions(), AllOff);
}

// Qt reads "&" in a button's text as a shortcut mark, and "|" could divide a hint into a short and
// a long part. Record text must undergo neither: a single "&" and a double "&&" both appear as
// stored, and both hints carry the whole cell.
TEST_F(ClipboardFormTest, RecordTextShowsLiterallyOnButtonsAndInHints)
{
    PutCells({{"Smith & Sons", "a|b", "&&x", ""}});
    TGroupButton *button = ClipboardForm->ClipBoardButtons->Button(0);
    EXPECT_EQ(button->ShownLine(), QStringLiteral("Smith & Sons"));
    EXPECT_EQ(ShortHintOf(button), QStringLiteral("Smith & Sons\n\ra|b\n\r&&x\n\r"));
    EXPECT_EQ(LongHintOf(button), QStringLiteral("Smith & Sons\n\ra|b\n\r&&x\n\r"));
}

TEST_F(ClipboardFormTest, HalfTransparentWhileAnotherWindowIsActive)
{
    OpenClipboardWindow();
    EXPECT_EQ(ClipboardForm->AlphaBlendValue(), 255);
    QApplication::setActiveWindow(MainForm);
    EXPECT_EQ(ClipboardForm->AlphaBlendValue(), 128);
    // The tolerance is a little more than one step of 1/255, about 0.0039, so a value rounded to
    // such a step still passes.
    EXPECT_NEAR(ClipboardForm->windowOpacity(), 128 / 255.0, 0.005);
    QApplication::setActiveWindow(ClipboardForm);
    EXPECT_EQ(ClipboardForm->AlphaBlendValue(), 255);
    EXPECT_DOUBLE_EQ(ClipboardForm->windowOpacity(), 1.0);
}

TEST_F(ClipboardFormTest, DockedAtTheRightEdgeAndFitsTheScreen)
{
    for (const QSize screen : {QSize(1024, 768), QSize(800, 600), QSize(1280, 1024)}) {
        SystemInfo::setScreenSizeForTesting(screen);
        // Hiding the window makes each pass show it anew, after the screen size for that pass has
        // been set.
        ClipboardForm->hide();
        OpenClipboardWindow();
        // The window system places the window when its events come in.
        QCoreApplication::processEvents();
        const QRect frame = ClipboardForm->frameGeometry();
        // QRect::right() and bottom() name the last pixel inside, so a window flush with a screen
        // 1024 wide ends at 1023. The frame is measured, not the client area, because the title
        // bar and borders have to fit too.
        EXPECT_EQ(frame.right(), screen.width() - 1) << screen.width();
        EXPECT_EQ(frame.top(), 0);
        EXPECT_EQ(frame.bottom(), screen.height() - 1) << screen.height();
        EXPECT_EQ(ClipboardForm->width(), 382);
        // The action panel is whole inside the window; the cell buttons
        // scroll in the room above it.
        const QRect panel = ClipboardForm->Panel->geometry();
        EXPECT_EQ(panel.bottom(), ClipboardForm->height() - 1);
        EXPECT_EQ(panel.height(), 153);
        QScrollArea *scroller = ClipboardForm->CellScroller;
        EXPECT_EQ(scroller->geometry().bottom() + 1, panel.top());
        // The 32 buttons of 24 pixels need 768. On a screen 768 high the panel's 153 leave at most
        // 615, so the cells must scroll; 1024 leaves at most 871 before the frame is taken off.
        // The expected result is therefore computed from the real height, and a scroll range must
        // exist exactly when the buttons do not fit.
        const bool allFit = scroller->height() >= 32 * 24;
        EXPECT_EQ(scroller->verticalScrollBar()->maximum() > 0, !allFit) << screen.height();
        // Every button can be scrolled into view and clicked.
        TGroupButton *last = ClipboardForm->ClipBoardButtons->Button(31);
        scroller->ensureWidgetVisible(last, 0, 0);
        // Checks the lowest pixel row of the last button, mapped into the viewport, so a button
        // cut off at the bottom fails.
        EXPECT_TRUE(scroller->viewport()->rect().contains(
            last->mapTo(scroller->viewport(), QPoint(0, last->height() - 1))));
    }
    // Takes back the test size, which is set through a static call and not held by the window.
    SystemInfo::setScreenSizeForTesting({});
}

TEST_F(ClipboardFormTest, KeysMoveAmongTheCellsAndSpaceClicks)
{
    PutCells(Numbered(3));
    OpenClipboardWindow();
    TButtonGroup *group = ClipboardForm->ClipBoardButtons;
    group->Button(0)->setFocus();
    // The Down key is sent to the focused button and moves the focus to the next one. Space then
    // acts as a click on that button, so cell 2 is picked and its actions come on just as with the
    // mouse.
    QTest::keyClick(group->Button(0), Qt::Key_Down);
    EXPECT_TRUE(group->Button(1)->hasFocus());
    QTest::keyClick(group->Button(1), Qt::Key_Space);
    EXPECT_EQ(SelectedCell, 2);
    EXPECT_EQ(CellActions(), AllOn);
}

} // namespace
