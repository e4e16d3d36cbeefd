// What every reader gives: the sheets or tables of a file, numbered from 1
// in the file's own order, each read as a stream of cells.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace docbridge {

using Bytes = std::span<const std::uint8_t>;

// The longest text of one cell any reader assembles (Excel's own limit);
// a sink may ask for less.
inline constexpr std::size_t kMaxCellText = 32767;

// Receives the cells of one sheet or table. Cells may come in any order;
// a cell given twice keeps its last text. Empty cells may be left out.
//
// A sink keeps what its budget allows and counts the rest; readers help it
// stay within that budget while they read: they assemble at most
// textLimit() characters of a cell (a longer text is given cut to that
// length, so a sink that wants to know a text was cut asks for one more
// character than it keeps), and they give a cell repeated over a block of
// rows and columns as one call to block(), never copy by copy.
class CellSink
{
public:
    virtual ~CellSink() = default;
    virtual void cell(std::uint32_t row, std::uint32_t col, std::u16string_view text) = 0;
    // The same text in `rows` × `cols` cells from (row, col) on; rows and
    // cols are at least 1 and the block does not run past UINT32_MAX. The
    // default gives the copies one by one: a sink of the module replaces
    // it with one whose cost follows what it keeps.
    virtual void block(std::uint32_t row, std::uint32_t col, std::uint32_t rows, std::uint32_t cols,
                       std::u16string_view text)
    {
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::uint32_t c = 0; c < cols; ++c)
                cell(row + r, col + c, text);
    }
    // How many characters of one cell's text this sink can use.
    virtual std::size_t textLimit() const { return kMaxCellText; }
    // Whether no cell below `row` can change anything for this sink: a
    // reader that gives its rows in order may then stop after that row.
    virtual bool doneAfter(std::uint32_t row) const
    {
        (void)row;
        return false;
    }
};

// The characters of s that fit below limit appended to out.
inline void appendUpTo(std::u16string &out, std::u16string_view s, std::size_t limit)
{
    if (out.size() < limit)
        out.append(s.substr(0, limit - out.size()));
}
// n copies of c appended to out, as far as they fit below limit.
inline void appendRunUpTo(std::u16string &out, std::size_t n, char16_t c, std::size_t limit)
{
    if (out.size() < limit)
        out.append(std::min(n, limit - out.size()), c);
}

enum class TableKind : std::uint8_t {
    Cells,     // a worksheet, or a table of a document
    Chart,     // a chart sheet: no cells
    Macro,     // an Excel 4 macro sheet or a VBA module
    Dialog,    // an Excel 5 dialog sheet
};

struct TableInfo {
    std::u16string name; // the sheet's name; empty for a document's table
    TableKind kind = TableKind::Cells;
};

// One file opened for reading. The file's bytes must outlive it.
class TableSource
{
public:
    virtual ~TableSource() = default;
    // The number of sheets (tables); cheap, known once the file is open.
    virtual int count() const = 0;
    virtual TableInfo info(int number) const = 0; // number from 1
    // Streams the cells of one sheet or table. Returns false with a message
    // (UTF-8) when the file is damaged; cells already given stay given.
    virtual bool read(int number, CellSink &sink, std::string &error) = 0;
};

} // namespace docbridge
