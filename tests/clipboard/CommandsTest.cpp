// Cut, Copy and Paste in the main window through their keys, menu items and
// tool buttons; the refusals with their messages; the store's place in the
// program's start-up and shutdown.
#include "ClipboardFixture.h"

#include "clipboard/uClipBoard.h"
#include "clipboard/uMemory.h"
#include "look/Office2003Menus.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"
#include "shell/Startup.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using CommandsTest = ClipboardFixture;

// These constants have the form "caption: text", the one in which takeMessages() returns a
// message. Tests that read the raw log to check icon and buttons join the two parts the same way
// before comparing.
const QString CutRowRefused = QStringLiteral("Превышен лимит удаления: Не могу вырезать запись: данная строка - последняя");
const QString CutStoreFull = QStringLiteral("Буфер обмена заполнен: Не могу вырезать запись: буфер обмена заполнен");
const QString TableFull = QStringLiteral("Превышен лимит добавления: Не могу добавить запись: превышен лимит.\n\r"
                                         "Лимит добавления равен 5000");

// The three commands go through PressOnTable, which makes the main window active first, so they
// also work after a test has activated the clipboard window.
void Cut() { ClipboardFixture::PressOnTable(Qt::Key_Delete, Qt::ShiftModifier); }
void Copy() { ClipboardFixture::PressOnTable(Qt::Key_Insert, Qt::ControlModifier); }
void Paste() { ClipboardFixture::PressOnTable(Qt::Key_Insert, Qt::ShiftModifier); }

const QList<QStringList> ThreeRecords = {{"Антонов Антон", "Москва", "111-11-11", "первый"},
                                         {"Борисов Борис", "Тверь", "222-22-22", "второй"},
                                         {"Волков Виктор", "Омск", "333-33-33", "третий"}};

TEST_F(CommandsTest, CutStoresTheCurrentRecordAndRemovesItFromTheTable)
{
    SetRecords(ThreeRecords);
    // Row 0 is the heading, so row 2 holds ThreeRecords[1].
    Table().setRow(2);
    Cut();
    EXPECT_EQ(UsedCells(), QList<QStringList>{ThreeRecords[1]});
    EXPECT_EQ(Records(), (QList<QStringList>{ThreeRecords[0], ThreeRecords[2]}));
    // Two records are left in rows 1 and 2, so row 3 is now the blank last row, and its number has
    // been closed up to 3.
    EXPECT_EQ(Table().cell(NumberColumn, 3), QStringLiteral("3"));
    EXPECT_FALSE(IsSorted);
    EXPECT_EQ(ClipboardForm->windowTitle(), QStringLiteral("Буфер обмена (1 из 32)"));
}

TEST_F(CommandsTest, CutRefusesARowWithoutARecord)
{
    // The empty table, and the blank last row of a table with records.
    Cut();
    // Reading the messages also empties the log, so the single entry expected below belongs to the
    // second refusal alone.
    EXPECT_EQ(takeMessages(), QStringList{CutRowRefused});
    SetRecords(ThreeRecords);
    Table().setRow(4);
    Cut();
    const QList<ShownMessage> shown = MessageBoxes::takeLog();
    // ASSERT, not EXPECT: the lines below index shown[0], which must not run on an empty list.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].caption + QStringLiteral(": ") + shown[0].text, CutRowRefused);
    EXPECT_EQ(shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(shown[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(Records(), ThreeRecords);
    EXPECT_EQ(BufferCount(), 0);
}

// A cut must not remove the record unless the store has taken it, or the record would be lost.
// With all 32 cells in use the table keeps its three records and its sorted flag, and the last
// cell is not overwritten.
TEST_F(CommandsTest, CutWithEveryCellInUseKeepsTheRecord)
{
    for (int i = 0; i < 32; ++i)
        BufferAdd(QStringLiteral("Ячейка %1").arg(i + 1), QString(), QString(), QString());
    SetRecords(ThreeRecords);
    Table().setRow(1);
    Cut();
    const QList<ShownMessage> shown = MessageBoxes::takeLog();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].caption + QStringLiteral(": ") + shown[0].text, CutStoreFull);
    EXPECT_EQ(shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(Records(), ThreeRecords);
    EXPECT_TRUE(IsSorted);
    EXPECT_EQ(CellTexts(32)[0], QStringLiteral("Ячейка 32"));
}

TEST_F(CommandsTest, CopyStoresTheCurrentRowAndLeavesTheTable)
{
    SetRecords(ThreeRecords);
    Table().setRow(3);
    Copy();
    // The blank last row gives a cell of four empty texts.
    Table().setRow(4);
    Copy();
    EXPECT_EQ(UsedCells(), (QList<QStringList>{ThreeRecords[2], QStringList(4, QString())}));
    EXPECT_EQ(Records(), ThreeRecords);
    EXPECT_TRUE(IsSorted);
    // Four empty texts still have three separators between them, so the cell's text is not empty.
    EXPECT_EQ(BufferCellText(2), QStringLiteral("\n\r\n\r\n\r"));
}

TEST_F(CommandsTest, TheThirtyThirdCopyChangesNothing)
{
    SetRecords(ThreeRecords);
    Table().setRow(1);
    // Copying the same row again takes a new cell each time; equal records are not merged.
    for (int i = 0; i < 32; ++i)
        Copy();
    // The extra copy comes from another row, so that a replaced last cell would show as a
    // different record.
    Table().setRow(2);
    Copy();
    EXPECT_EQ(BufferCount(), 32);
    EXPECT_EQ(CellTexts(32), ThreeRecords[0]);
    EXPECT_EQ(ClipboardForm->windowTitle(), QStringLiteral("Буфер обмена (32 из 32)"));
}

TEST_F(CommandsTest, PasteAppendsTheLatestCellAndKeepsIt)
{
    // No cell: nothing, and no message.
    Paste();
    // Two rows are the heading and the blank last row, which means an empty table.
    EXPECT_EQ(Table().rowCount(), 2);

    PutCells({ThreeRecords[0]});
    Paste();
    Paste();
    // Pasting does not use up the cell: two pastes give the same record twice while the store
    // still counts one.
    EXPECT_EQ(Records(), (QList<QStringList>{ThreeRecords[0], ThreeRecords[0]}));
    EXPECT_EQ(BufferCount(), 1);
    EXPECT_FALSE(IsSorted);

    // Several cells: the latest one.
    PutCells({ThreeRecords[2], ThreeRecords[1]});
    Paste();
    EXPECT_EQ(Records().last(), ThreeRecords[1]);
    EXPECT_EQ(BufferCount(), 3);
    // No automatic sort follows.
    EXPECT_EQ(Records()[1], ThreeRecords[0]);
}

// The phone "вечером" fails the check on records, so the paste is refused with a message. The
// table stays empty and the cell stays in the store.
TEST_F(CommandsTest, PasteGoesThroughTheRecordChecks)
{
    PutCells({{"Иванов", "", "вечером", ""}});
    Paste();
    EXPECT_EQ(takeMessages(), QStringList{"Неверные входные данные: Введенный телефон (вечером) некорректен.\n\r"
                                          "Запись добавлена не будет"});
    EXPECT_EQ(Table().rowCount(), 2);
    EXPECT_EQ(BufferCount(), 1);
}

TEST_F(CommandsTest, PasteIntoAFullTableIsRefused)
{
    QList<QStringList> records;
    for (int i = 0; i < MaxEntries - 1; ++i)
        records.append({QStringLiteral("Запись %1").arg(i + 1)});
    SetRecords(records);
    PutCells({ThreeRecords[0]});
    Paste();
    EXPECT_EQ(takeMessages(), QStringList{TableFull});
    EXPECT_EQ(Table().rowCount(), MaxEntries + 1);
    EXPECT_EQ(BufferCount(), 1);
}

// Each press shows in the counts. Two copies of row 1 fill two cells, and the first cut stores the
// same record a third time and removes it. The current row then holds ThreeRecords[1], which the
// second cut takes, leaving ThreeRecords[2]. That makes ThreeRecords[1] the latest cell, so both
// pastes append it.
TEST_F(CommandsTest, MenuItemsAndToolButtonsReachTheSameCommands)
{
    SetRecords(ThreeRecords);
    Table().setRow(1);
    MainForm->mnuCopy->trigger();
    MainForm->tbCopy->click();
    EXPECT_EQ(BufferCount(), 2);
    MainForm->tbCut->click();
    EXPECT_EQ(BufferCount(), 3);
    EXPECT_EQ(Records().size(), 2);
    MainForm->mnuCut->trigger();
    EXPECT_EQ(Records(), QList<QStringList>{ThreeRecords[2]});
    MainForm->tbPaste->click();
    MainForm->mnuPaste->trigger();
    EXPECT_EQ(Records(), (QList<QStringList>{ThreeRecords[2], ThreeRecords[1], ThreeRecords[1]}));

    EXPECT_FALSE(ClipboardForm->isVisible());
    MainForm->mnuBuffer->trigger();
    EXPECT_TRUE(ClipboardForm->isVisible());
}

TEST_F(CommandsTest, CtrlBShowsTheClipboardWindowAndBringsItBack)
{
    OpenClipboardWindow();
    EXPECT_TRUE(ClipboardForm->isActiveWindow());
    QApplication::setActiveWindow(MainForm);
    EXPECT_FALSE(ClipboardForm->isActiveWindow());
    PressOnTable(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(ClipboardForm->isVisible());
    // Activation may arrive later through the window system's events, so this waits for it instead
    // of testing at once.
    EXPECT_TRUE(QTest::qWaitForWindowActive(ClipboardForm));
}

// ---- start-up and shutdown ----

class StoreLifetimeTest : public ProgramFixture
{
protected:
    // Builds on ProgramFixture alone, because RunVarnel has to create the store and the windows
    // itself. The lock directory is a temporary one, which keeps the run apart from a program
    // already open on the machine.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        SingleInstance::setLockDirectory(lockDir.path());
    }
    void TearDown() override
    {
        SystemInfo::setScreenSizeForTesting({});
        SetMessageLoopForTesting({});
        // The lock is released while the test's directory is still set; lockDir deletes the folder
        // only later, when the fixture is destroyed.
        ReleaseInstanceLock();
        SingleInstance::setLockDirectory({});
        ProgramFixture::TearDown();
    }
    QTemporaryDir lockDir;
};

TEST_F(StoreLifetimeTest, TheStoreIsThereBeforeTheFirstWindowAndGoneAtTheEnd)
{
    // The screen check's notice comes before any window: the menu painter
    // and the store are there already.
    SystemInfo::setScreenSizeForTesting({800, 600});
    // Starts as false, so the test also fails if the notice never appears.
    bool storeBeforeWindows = false;
    MessageBoxes::setShowHook([&](const ShownMessage &m) {
        if (m.caption == QStringLiteral("Информация"))
            storeBeforeWindows = RecordBuffer && MenuPainter && !MainForm;
    });
    QString caption;
    // Runs in place of the message loop and returns at once, which lets RunVarnel go on to its
    // shutdown. The caption has to be saved here, since ClipboardForm is null by the time
    // RunVarnel returns.
    SetMessageLoopForTesting([&] {
        Table().setRow(1);
        MainForm->mnuCopy->trigger();
        caption = ClipboardForm->windowTitle();
    });
    EXPECT_EQ(RunVarnel(), 0);
    takeMessages();
    EXPECT_TRUE(storeBeforeWindows);
    EXPECT_EQ(caption, QStringLiteral("Буфер обмена (1 из 32)"));
    EXPECT_EQ(RecordBuffer, nullptr);
    EXPECT_EQ(MenuPainter, nullptr);
    EXPECT_EQ(ClipboardForm, nullptr);
}

} // namespace
