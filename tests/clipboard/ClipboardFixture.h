#pragma once

#include "support/SeamFixture.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Types text into widget key by key, as a keyboard with every letter would
// (QTest's own typing knows only Latin-1).
void TypeKeys(QWidget *widget, const QString &text);

// The four texts of cell n as the store holds them.
QStringList CellTexts(int n);
// The four texts of every cell in use, in order.
QList<QStringList> UsedCells();
// Fills the store with these records (four texts each, missing ones empty).
void PutCells(const QList<QStringList> &cells);

// A fresh, empty record clipboard store for each test, and the state of a
// freshly started program (ProgramFixture); no windows.
class StoreFixture : public ProgramFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// The program's windows as start-up creates them over a fresh store: the
// main window shown and active over an empty table, every dialog seam in
// test mode.
class ClipboardFixture : public StoreFixture
{
public:
    // Presses key (with modifiers) on the main window's table.
    static void PressOnTable(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Shows the clipboard window with Ctrl+B and makes it the active window.
    static void OpenClipboardWindow();
    // Clicks cell button n (1 .. 32) of the clipboard window.
    static void ClickCell(int n);

protected:
    void SetUp() override;
    void TearDown() override;
};
