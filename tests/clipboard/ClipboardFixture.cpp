/*
 * Gives the clipboard tests their helpers and fixtures. The helpers read and fill the record store
 * through BufferGet and BufferAdd without touching a window. The fixtures build in layers: program
 * state, then the store, then the windows, and tear down in reverse, so the windows go while the
 * store still exists.
 */
#include "ClipboardFixture.h"

#include "clipboard/ButtonGroup.h"
#include "clipboard/uClipBoard.h"
#include "clipboard/uMemory.h"
#include "platform/StringGridView.h"
#include "shell/FileCommands.h"
#include "shell/Forms.h"
#include "shell/uMain.h"
#include "store/BookFile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

void TypeKeys(QWidget *widget, const QString &text)
{
    for (QChar ch : text) {
        // The key code is 0, so the widget gets the letter only through the event's text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

QStringList CellTexts(int n)
{
    const TEntry cell = BufferGet(n);
    return {FieldText(cell.FIO), FieldText(cell.Address), FieldText(cell.Tel), FieldText(cell.Note)};
}

QList<QStringList> UsedCells()
{
    QList<QStringList> cells;
    for (int n = 1; n <= BufferCount(); ++n)
        cells.append(CellTexts(n));
    return cells;
}

void PutCells(const QList<QStringList> &cells)
{
    // value() yields an empty string past the end, so {"Петров"} becomes a name with three empty
    // fields.
    for (const QStringList &c : cells)
        BufferAdd(c.value(0), c.value(1), c.value(2), c.value(3));
}

void StoreFixture::SetUp()
{
    ProgramFixture::SetUp();
    BufferAllocate();
}

void StoreFixture::TearDown()
{
    BufferRelease();
    ProgramFixture::TearDown();
}

void ClipboardFixture::SetUp()
{
    StoreFixture::SetUp();
    CreateForms();
    ASSERT_NE(MainForm, nullptr);
    ASSERT_NE(ClipboardForm, nullptr);
    MainForm->show();
    QApplication::setActiveWindow(MainForm);
    MainForm->TableView()->setFocus();
}

void ClipboardFixture::TearDown()
{
    ExitAllowed = true;
    DestroyForms();
    StoreFixture::TearDown();
}

void ClipboardFixture::PressOnTable(int key, Qt::KeyboardModifiers modifiers)
{
    QApplication::setActiveWindow(MainForm);
    QTest::keyClick(MainForm->TableView(), Qt::Key(key), modifiers);
}

void ClipboardFixture::OpenClipboardWindow()
{
    PressOnTable(Qt::Key_B, Qt::ControlModifier);
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(ClipboardForm->isVisible());
    QApplication::setActiveWindow(ClipboardForm);
}

void ClipboardFixture::ClickCell(int n)
{
    // Cells count from 1, buttons from 0: cell 5 is Button(4).
    QTest::mouseClick(ClipboardForm->ClipBoardButtons->Button(n - 1), Qt::LeftButton);
}
