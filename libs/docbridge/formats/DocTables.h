// The tables of a word-processor document, built while its text is walked
// in document order: top-level tables only, a nested table's text flattened
// into the cell that holds it, a row ended only by a row mark.
#pragma once

#include "Tables.h"

#include <string>
#include <vector>

namespace docbridge {

// One table: the texts of its cells one after another. A cell's text is
// kept up to kMaxCellText characters while the document's tables hold less
// than kDocumentChars; past that, up to kLongestTextRead, more than any
// import or preview reads of a cell.
inline constexpr std::size_t kDocumentChars = std::size_t(8) << 20;
inline constexpr std::size_t kLongestTextRead = 512;

// The field marks of a Word document's text: 0x13 opens a field, whose
// instructions are hidden, 0x14 starts its shown result, 0x15 closes it.
// Fields nest; text shows only while no open field is in its instructions.
class FieldMarks
{
public:
    // Takes c when it is one of the three marks (true), else nothing.
    bool take(char16_t c)
    {
        switch (c) {
        case 0x13:
            m_inResult.push_back(false);
            ++m_hidden;
            return true;
        case 0x14:
            if (!m_inResult.empty() && !m_inResult.back()) {
                m_inResult.back() = true;
                --m_hidden;
            }
            return true;
        case 0x15:
            if (!m_inResult.empty()) {
                if (!m_inResult.back())
                    --m_hidden;
                m_inResult.pop_back();
            }
            return true;
        default:
            return false;
        }
    }
    bool hidden() const { return m_hidden > 0; }

private:
    int m_hidden = 0; // open fields whose instructions are being read
    std::vector<bool> m_inResult;
};

// The texts lie in blocks that never move once made, so that a long table
// is not copied again as it grows; a cell's text lies whole in one block.
struct DocTable {
    struct Cell {
        std::uint32_t row, col, cols; // cols: the same cell repeated to the right
        std::uint32_t length;
        std::uint32_t block, offset;
    };
    std::vector<std::u16string> blocks = std::vector<std::u16string>(1);
    std::vector<Cell> cells; // the cells that hold text, in order
    std::uint32_t rows = 0;

    std::u16string_view cellText(const Cell &c) const
    {
        return std::u16string_view(blocks[c.block]).substr(c.offset, c.length);
    }
};

class TableBuilder
{
public:
    // Text of a cell at nesting level `level` (1: the top-level table's own
    // cell, more: a nested table inside it). Text outside tables (level 0)
    // is dropped.
    void text(std::u16string_view text, int level);
    // A paragraph ends inside a cell (a line break in the cell's text).
    void paragraphInCell(int level);
    // A paragraph ends outside any table: an open table is complete.
    void paragraphOutside();
    // A cell mark at `level`; at level 1 the top-level cell is complete, a
    // nested one only separates texts. repeat: the cell stands for that
    // many cells in a row (kept once).
    void cellEnd(int level, std::uint32_t repeat = 1);
    // A row mark at `level`; at level 1 the row is complete.
    void rowEnd(int level);
    void finish();
    // How many more characters the open cell can take: a reader need not
    // assemble more of a text than this.
    std::size_t room() const { return cellSize() < limit() ? limit() - cellSize() : 0; }

    // For a reader that learns which table a paragraph belongs to only at
    // its end: the paragraph's text goes into the open cell as it is read,
    // as far as the cell can take it, and then either stays, as text() at
    // that level would have put it, or goes.
    void pendingText(std::u16string_view text)
    {
        if (m_pending == kNoPending)
            m_pending = buffer().size();
        const std::size_t size = cellSize();
        if (size < limit()) {
            text = text.substr(0, limit() - size);
            makeRoom(text.size());
            buffer().append(text);
        }
    }
    void pendingChar(char16_t c)
    {
        if (m_pending == kNoPending)
            m_pending = buffer().size();
        if (cellSize() < limit()) {
            makeRoom(1);
            buffer().push_back(c);
        }
    }
    void keepPending(int level);
    void dropPending();

    std::vector<DocTable> tables;

private:
    static constexpr std::size_t kNoPending = std::size_t(-1);

    void separate();
    void append(char16_t mark);
    void trimAdded();
    // The block the open cell is written in, and room in it for n more
    // characters of the cell.
    std::u16string &buffer() { return m_table.blocks.back(); }
    const std::u16string &buffer() const { return m_table.blocks.back(); }
    void makeRoom(std::size_t n)
    {
        if (buffer().size() + n > buffer().capacity())
            newBlock(n);
    }
    void newBlock(std::size_t n);
    void clearCell() { buffer().resize(m_cellStart); }
    void addCell(std::uint32_t repeat = 1);
    std::size_t limit() const { return m_kept < kDocumentChars ? kMaxCellText : kLongestTextRead; }
    std::size_t cellSize() const { return buffer().size() - m_cellStart; }
    bool cellEmpty() const { return buffer().size() == m_cellStart; }

    // The open cell's text is the end of the last block, from m_cellStart.
    DocTable m_table;
    std::size_t m_cellStart = 0;
    // Where the pending text of a paragraph starts in that block.
    std::size_t m_pending = kNoPending;
    std::size_t m_kept = 0; // characters kept in all tables
    std::uint32_t m_col = 0;
    // Characters at the cell's end that the builder put there itself (line
    // breaks between paragraphs, spaces between nested cells).
    std::size_t m_addedTail = 0;
    bool m_open = false;
};

// A TableSource over tables already built.
class DocTablesSource final : public TableSource
{
public:
    explicit DocTablesSource(std::vector<DocTable> tables)
        : m_tables(std::move(tables)) {}
    int count() const override { return int(m_tables.size()); }
    TableInfo info(int) const override { return {}; }
    bool read(int number, CellSink &sink, std::string &error) override;

private:
    std::vector<DocTable> m_tables;
};

} // namespace docbridge
