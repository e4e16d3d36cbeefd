/*
 * Keeps the numbered record cells in one heap block and tells the registered view after a change.
 * The functions work through the plain pointer RecordBuffer while block() owns the memory, so the
 * two must be set and cleared together. A changing operation checks its preconditions, edits the
 * block and then calls UpdateBufferView, so the view reads a finished state.
 */
#include "clipboard/uMemory.h"

#include "platform/SystemClipboard.h"

#include <memory>

TBufferBlock *RecordBuffer = nullptr;

namespace {

// The local static is built on first use, so the owner is ready however early the first call
// comes.
std::unique_ptr<TBufferBlock> &block()
{
    static std::unique_ptr<TBufferBlock> b;
    return b;
}

TBufferView *bufferView = nullptr;

bool InUse(int n) { return RecordBuffer && n >= 1 && n <= RecordBuffer->UsedCells; }

// Checks nothing itself: the caller must have made sure that the store exists and that n is within
// 1 .. BufferCells.
TEntry &Cell(int n) { return RecordBuffer->Cells[n - 1]; }

void Fill(TEntry &cell, const QString &FIO, const QString &Address, const QString &Tel, const QString &Note)
{
    // A whole new record: no byte of the old one stays behind its text.
    cell = TEntry{};
    SetFieldText(cell.FIO, FIO);
    SetFieldText(cell.Address, Address);
    SetFieldText(cell.Tel, Tel);
    SetFieldText(cell.Note, Note);
}

} // namespace

void BufferAllocate()
{
    block() = std::make_unique<TBufferBlock>();
    RecordBuffer = block().get();
}

void BufferRelease()
{
    // Cleared before the block is freed, so the pointer does not outlive the memory.
    RecordBuffer = nullptr;
    block().reset();
}

int BufferCount() { return RecordBuffer ? RecordBuffer->UsedCells : 0; }

bool BufferCellFree(int n) { return !InUse(n); }

bool BufferAdd(const QString &FIO, const QString &Address, const QString &Tel, const QString &Note)
{
    if (!RecordBuffer || RecordBuffer->UsedCells >= BufferCells)
        return false;
    // Counted first, so the new count is also the new cell's number: with 4 in use it becomes 5,
    // and the record goes to Cells[4].
    ++RecordBuffer->UsedCells;
    Fill(Cell(RecordBuffer->UsedCells), FIO, Address, Tel, Note);
    UpdateBufferView();
    return true;
}

bool BufferDelete(int n)
{
    if (!InUse(n))
        return false;
    const int used = RecordBuffer->UsedCells;
    // Runs upwards so that each cell is read before it is overwritten: deleting 3 of 5 copies 4 to
    // 3 and 5 to 4, then wipes 5.
    for (int i = n; i < used; ++i)
        Cell(i) = Cell(i + 1);
    Cell(used) = TEntry{};
    RecordBuffer->UsedCells = used - 1;
    UpdateBufferView();
    return true;
}

bool BufferDuplicate(int n)
{
    if (!InUse(n) || RecordBuffer->UsedCells >= BufferCells)
        return false;
    ++RecordBuffer->UsedCells;
    Cell(RecordBuffer->UsedCells) = Cell(n);
    UpdateBufferView();
    return true;
}

bool BufferReplace(int n, const QString &FIO, const QString &Address, const QString &Tel, const QString &Note)
{
    if (!InUse(n))
        return false;
    Fill(Cell(n), FIO, Address, Tel, Note);
    UpdateBufferView();
    return true;
}

void BufferClear()
{
    if (!RecordBuffer)
        return;
    // Pointers and references into the old cells are invalid from here on; the view is told once,
    // when the new store stands.
    BufferRelease();
    BufferAllocate();
    UpdateBufferView();
}

TEntry BufferGet(int n)
{
    // Free cells are wiped, so a free cell reads as four empty texts.
    if (!RecordBuffer || n < 1 || n > BufferCells)
        return TEntry{};
    return Cell(n);
}

QString BufferCellText(int n)
{
    const TEntry cell = BufferGet(n);
    const QString lineBreak = QStringLiteral("\n\r");
    return FieldText(cell.FIO) + lineBreak + FieldText(cell.Address) + lineBreak + FieldText(cell.Tel) + lineBreak
           + FieldText(cell.Note);
}

QString BufferClipboardText(int n)
{
    const TEntry cell = BufferGet(n);
    const QString lineEnd = QStringLiteral("\r\n");
    return FieldText(cell.FIO) + lineEnd + FieldText(cell.Address) + lineEnd + FieldText(cell.Tel) + lineEnd
           + FieldText(cell.Note) + lineEnd;
}

void BufferToSystemClipboard(int n)
{
    if (!RecordBuffer || n < 1 || n > BufferCells)
        return;
    SystemClipboard::setText(BufferClipboardText(n));
}

void SetBufferView(TBufferView *view) { bufferView = view; }

void UpdateBufferView()
{
    if (bufferView)
        bufferView->ShowBuffer();
}
