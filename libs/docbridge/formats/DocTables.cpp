#include "DocTables.h"

#include "Work.h"

#include <algorithm>

namespace docbridge {

void TableBuilder::text(std::u16string_view text, int level)
{
    if (level <= 0)
        return;
    m_open = true;
    if (text.empty())
        return;
    // What cannot be kept of a cell is not assembled either.
    const std::size_t size = cellSize();
    if (size < limit()) {
        text = text.substr(0, limit() - size);
        makeRoom(text.size());
        buffer().append(text);
        m_addedTail = 0;
    }
}

void TableBuilder::newBlock(std::size_t n)
{
    // Blocks grow with the table, from a few hundred characters for a
    // small one to a fixed size for a long one.
    constexpr std::size_t kFirstBlock = 256, kLastBlock = std::size_t(1) << 16;
    std::u16string &last = buffer();
    const std::size_t cell = cellSize();
    const std::size_t size = std::max(std::clamp(2 * last.capacity(), kFirstBlock, kLastBlock), cell + n);
    if (m_cellStart == 0) {
        last.reserve(size); // the block holds the open cell alone
        return;
    }
    std::u16string next;
    next.reserve(size);
    next.append(last, m_cellStart, cell);
    last.resize(m_cellStart);
    if (m_pending != kNoPending)
        m_pending -= m_cellStart;
    m_cellStart = 0;
    m_table.blocks.push_back(std::move(next));
}

void TableBuilder::keepPending(int level)
{
    if (level <= 0) {
        dropPending();
        return;
    }
    m_open = true;
    if (m_pending != kNoPending && buffer().size() > m_pending)
        m_addedTail = 0;
    m_pending = kNoPending;
}

void TableBuilder::dropPending()
{
    if (m_pending == kNoPending)
        return;
    buffer().resize(m_pending);
    m_pending = kNoPending;
}

void TableBuilder::append(char16_t mark)
{
    if (cellSize() >= limit())
        return;
    makeRoom(1);
    buffer().push_back(mark);
    ++m_addedTail;
}

void TableBuilder::trimAdded()
{
    buffer().resize(buffer().size() - std::min(m_addedTail, cellSize()));
    m_addedTail = 0;
}

void TableBuilder::separate()
{
    if (!cellEmpty() && buffer().back() != u' ')
        append(u' ');
}

void TableBuilder::addCell(std::uint32_t repeat)
{
    work::done();
    trimAdded();
    repeat = std::max<std::uint32_t>(repeat, 1);
    if (!cellEmpty() && m_col < UINT32_MAX) {
        const std::uint32_t cols = std::min(repeat, UINT32_MAX - m_col);
        const std::size_t size = cellSize();
        m_table.cells.push_back({m_table.rows, m_col, cols, std::uint32_t(size),
                                 std::uint32_t(m_table.blocks.size() - 1), std::uint32_t(m_cellStart)});
        m_kept += size;
        m_cellStart = buffer().size();
    } else {
        clearCell();
    }
    m_col = m_col > UINT32_MAX - repeat ? UINT32_MAX : m_col + repeat;
}

void TableBuilder::paragraphInCell(int level)
{
    if (level <= 0) {
        paragraphOutside();
        return;
    }
    m_open = true;
    if (level == 1)
        append(u'\n');
    else
        separate();
}

void TableBuilder::paragraphOutside()
{
    if (!m_open)
        return;
    // Text left after the last row mark still makes a row of its own.
    trimAdded();
    if (!cellEmpty() || m_col > 0) {
        if (!cellEmpty())
            addCell();
        if (m_table.rows < UINT32_MAX)
            ++m_table.rows;
    }
    if (m_table.rows > 0)
        tables.push_back(std::move(m_table));
    m_table = DocTable{};
    m_cellStart = 0;
    m_addedTail = 0;
    m_col = 0;
    m_open = false;
}

void TableBuilder::cellEnd(int level, std::uint32_t repeat)
{
    m_open = true;
    if (level > 1) {
        separate();
        return;
    }
    addCell(repeat);
}

void TableBuilder::rowEnd(int level)
{
    m_open = true;
    if (level > 1) {
        separate();
        return;
    }
    trimAdded();
    if (!cellEmpty())
        addCell();
    clearCell();
    if (m_table.rows < UINT32_MAX)
        ++m_table.rows;
    m_col = 0;
}

void TableBuilder::finish()
{
    dropPending();
    paragraphOutside();
}

bool DocTablesSource::read(int number, CellSink &sink, std::string &error)
{
    if (number < 1 || number > count()) {
        error = "no such table";
        return false;
    }
    const DocTable &table = m_tables[std::size_t(number - 1)];
    const std::size_t limit = sink.textLimit();
    for (const DocTable::Cell &c : table.cells) {
        const std::u16string_view cell = table.cellText(c).substr(0, limit);
        if (c.cols == 1)
            sink.cell(c.row, c.col, cell);
        else
            sink.block(c.row, c.col, 1, c.cols, cell);
    }
    return true;
}

} // namespace docbridge
