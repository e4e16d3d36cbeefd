// What every reader gives: the sheets or tables of a file, numbered from 1
// in the file's own order, each read as a stream of cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace docbridge {

using Bytes = std::span<const std::uint8_t>;

// Receives the cells of one sheet or table. Cells may come in any order;
// a cell given twice keeps its last text. Empty cells may be left out.
class CellSink
{
public:
    virtual ~CellSink() = default;
    virtual void cell(std::uint32_t row, std::uint32_t col, std::u16string_view text) = 0;
};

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
