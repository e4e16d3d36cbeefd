#include "DocTables.h"

#include <algorithm>

namespace docbridge {

void TableBuilder::text(std::u16string_view text, int level)
{
    if (level <= 0) {
        return;
    }
    m_open = true;
    m_cell += text;
    if (!text.empty())
        m_addedTail = 0;
}

void TableBuilder::append(char16_t mark)
{
    m_cell.push_back(mark);
    ++m_addedTail;
}

void TableBuilder::trimAdded()
{
    m_cell.resize(m_cell.size() - std::min(m_addedTail, m_cell.size()));
    m_addedTail = 0;
}

void TableBuilder::separate()
{
    if (!m_cell.empty() && m_cell.back() != u' ')
        append(u' ');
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
    if (!m_cell.empty() || !m_row.empty()) {
        if (!m_cell.empty())
            m_row.push_back(std::move(m_cell));
        m_table.push_back(std::move(m_row));
    }
    m_cell.clear();
    m_addedTail = 0;
    m_row.clear();
    if (!m_table.empty())
        tables.push_back(std::move(m_table));
    m_table.clear();
    m_open = false;
}

void TableBuilder::cellEnd(int level)
{
    m_open = true;
    if (level > 1) {
        separate();
        return;
    }
    trimAdded();
    m_row.push_back(std::move(m_cell));
    m_cell.clear();
}

void TableBuilder::rowEnd(int level)
{
    m_open = true;
    if (level > 1) {
        separate();
        return;
    }
    trimAdded();
    if (!m_cell.empty())
        m_row.push_back(std::move(m_cell));
    m_cell.clear();
    m_table.push_back(std::move(m_row));
    m_row.clear();
}

void TableBuilder::finish() { paragraphOutside(); }

bool DocTablesSource::read(int number, CellSink &sink, std::string &error)
{
    if (number < 1 || number > count()) {
        error = "no such table";
        return false;
    }
    const auto &table = m_tables[std::size_t(number - 1)];
    for (std::size_t r = 0; r < table.size(); ++r)
        for (std::size_t c = 0; c < table[r].size(); ++c)
            if (!table[r][c].empty())
                sink.cell(std::uint32_t(r), std::uint32_t(c), table[r][c]);
    return true;
}

} // namespace docbridge
