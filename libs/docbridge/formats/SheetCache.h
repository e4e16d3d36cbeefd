// The cells of one sheet or table kept after it was read once, handed out
// again to the next read of it.
#pragma once

#include "Tables.h"

#include <string>
#include <vector>

namespace docbridge {

class SheetCells final : public CellSink
{
public:
    void cell(std::uint32_t row, std::uint32_t col, std::u16string_view text) override
    {
        if (text.empty())
            return;
        m_cells.push_back({row, col, m_text.size(), text.size()});
        m_text += text;
    }
    void replay(CellSink &sink) const
    {
        const std::u16string_view all = m_text;
        for (const Cell &c : m_cells)
            sink.cell(c.row, c.col, all.substr(c.offset, c.length));
    }
    void clear()
    {
        m_cells.clear();
        m_text.clear();
    }

private:
    struct Cell {
        std::uint32_t row, col;
        std::size_t offset, length;
    };
    std::vector<Cell> m_cells;
    std::u16string m_text;
};

} // namespace docbridge
