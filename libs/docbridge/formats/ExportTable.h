// What every writer takes: the chosen columns of the table's data rows,
// texts in Windows-1251, and a title for each column. The cells' texts lie
// one after another in one string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace docbridge {

struct ExportTable {
    std::vector<std::string> titles; // one per chosen column

    std::size_t columns() const { return titles.size(); }
    std::size_t rows() const { return titles.empty() ? 0 : m_ends.size() / titles.size(); }
    std::string_view cell(std::size_t row, std::size_t col) const
    {
        const std::size_t i = row * titles.size() + col;
        const std::size_t begin = i ? m_ends[i - 1] : 0;
        return std::string_view(m_text).substr(begin, m_ends[i] - begin);
    }
    // Cells are added row by row, as many per row as there are titles.
    void addCell(std::string_view text)
    {
        m_text += text;
        m_ends.push_back(m_text.size());
    }
    void addRow(const std::vector<std::string> &cells)
    {
        for (std::size_t c = 0; c < titles.size(); ++c)
            addCell(c < cells.size() ? std::string_view(cells[c]) : std::string_view());
    }
    void reserve(std::size_t rows, std::size_t bytes)
    {
        m_ends.reserve(rows * titles.size());
        m_text.reserve(bytes);
    }
    std::size_t textSize() const { return m_text.size(); }

private:
    std::string m_text;
    std::vector<std::size_t> m_ends;
};

} // namespace docbridge
