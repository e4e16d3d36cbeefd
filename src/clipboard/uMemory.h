#pragma once

#include "store/BookFile.h"

#include <QString>
#include <cstdint>

// The record clipboard: 32 numbered cells (1 to 32), each holding one whole
// record as a TEntry, filled in order. It lives from before the first window
// is created until the program ends and is empty at every start.
//
// Cell numbers are checked everywhere: a number outside 1 .. 32 names no
// cell, so operations on it do nothing and reads give four empty texts. A
// cell above the used ones is free and always reads as four empty texts.
// Before BufferAllocate and after BufferRelease there is no store: every
// operation does nothing and reads give an empty store.

constexpr int BufferCells = 32;

struct TBufferBlock {
    int32_t UsedCells = 0;         // 0 .. BufferCells
    TEntry Cells[BufferCells] = {}; // cell n is Cells[n - 1]
};

// The store, or nullptr when there is none.
extern TBufferBlock *RecordBuffer;

// A fresh, empty store (replacing any earlier one).
void BufferAllocate();
void BufferRelease();

int BufferCount();
// True when cell n holds no record (n above the cells in use, or no cell).
bool BufferCellFree(int n);

// Each returns whether the store changed. Texts are cut to their first 100
// characters of the code page.
//
// Stores the record in the next free cell; false when all 32 are in use.
bool BufferAdd(const QString &FIO, const QString &Address, const QString &Tel, const QString &Note);
// Removes cell n (one in use); the cells above move down one place and the
// cell that becomes free is wiped.
bool BufferDelete(int n);
// Copies cell n (one in use) into the next free cell; false when all 32
// are in use.
bool BufferDuplicate(int n);
// Overwrites cell n (one in use).
bool BufferReplace(int n, const QString &FIO, const QString &Address, const QString &Tel, const QString &Note);
// A fresh, empty store in place of the old one.
void BufferClear();

// A copy of cell n, whether or not it is in use (a free cell is empty).
TEntry BufferGet(int n);
// The cell's four fields, each followed by LF CR but the last:
// FIO "\n\r" Address "\n\r" Tel "\n\r" Note.
QString BufferCellText(int n);
// The text the system clipboard gets for cell n: the four fields in order,
// each ended by CR LF.
QString BufferClipboardText(int n);
// Puts BufferClipboardText(n) on the system clipboard; nothing for a
// number that names no cell.
void BufferToSystemClipboard(int n);

// The clipboard window: it shows the store whenever the store changes.
// Without a window, updating does nothing.
class TBufferView
{
public:
    virtual void ShowBuffer() = 0;

protected:
    ~TBufferView() = default;
};
void SetBufferView(TBufferView *view); // nullptr: no window
void UpdateBufferView();
