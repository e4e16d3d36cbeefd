// The cells of one sheet or table kept after it was read once, handed out
// again to the next read of it.
//
// The cache is bounded: it keeps at most kCacheCells cells (a repeated
// block counts once) and kCacheChars characters, each text cut to the
// limit it was made with. Past that it lets go of everything and says so;
// the reader then reads the file again for each read. It can serve only a
// sink that wants no more of a text than it kept.
#pragma once

#include "Tables.h"
#include "Work.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace docbridge {

inline constexpr std::size_t kCacheCells = 250000;
inline constexpr std::size_t kCacheChars = std::size_t(4) << 20;

// What the caches of one file may still take, shared by its sheets.
struct CacheBudget {
    std::size_t cells = kCacheCells;
    std::size_t chars = kCacheChars;
};

class SheetCells final : public CellSink
{
public:
    // budget: shared with the file's other sheets; its own when none.
    explicit SheetCells(std::size_t textLimit = kMaxCellText, CacheBudget *budget = nullptr)
        : m_limit(std::min(textLimit, kMaxCellText)), m_budget(budget ? budget : &m_own) {}
    SheetCells(const SheetCells &) = delete;
    SheetCells &operator=(const SheetCells &) = delete;
    ~SheetCells() override { release(); }

    void cell(std::uint32_t row, std::uint32_t col, std::u16string_view text) override { block(row, col, 1, 1, text); }
    void block(std::uint32_t row, std::uint32_t col, std::uint32_t rows, std::uint32_t cols,
               std::u16string_view text) override
    {
        work::done();
        if (text.empty() || m_overflowed)
            return;
        text = text.substr(0, m_limit);
        if (m_budget->cells == 0) {
            overflow();
            return;
        }
        // A text given again (a shared string shown by many cells) is kept
        // once: the last few long texts are looked at.
        std::size_t offset = m_text.size();
        if (text.size() >= kSharedTextLength) {
            for (const auto &[at, length] : m_recent)
                if (length == text.size() && std::u16string_view(m_text).substr(at, length) == text) {
                    offset = at;
                    break;
                }
        }
        const bool fresh = offset == m_text.size();
        if (fresh) {
            if (m_budget->chars < text.size()) {
                overflow();
                return;
            }
            m_budget->chars -= text.size();
            m_text += text;
        }
        --m_budget->cells;
        m_cells.push_back({row, col, rows, cols, offset, text.size()});
        if (fresh && text.size() >= kSharedTextLength) {
            m_recent[m_nextRecent] = {offset, text.size()};
            m_nextRecent = (m_nextRecent + 1) % kRecent;
        }
    }
    std::size_t textLimit() const override { return m_limit; }

    // Whether the cache holds every cell given, as much of each as sink uses.
    bool serves(const CellSink &sink) const { return !m_overflowed && sink.textLimit() <= m_limit; }
    // Gives the cells kept; false (nothing given) when the cache cannot
    // serve this sink.
    bool replay(CellSink &sink) const
    {
        if (!serves(sink))
            return false;
        const std::u16string_view all = m_text;
        for (const Cell &c : m_cells) {
            const std::u16string_view text = all.substr(c.offset, c.length);
            if (c.rows == 1 && c.cols == 1)
                sink.cell(c.row, c.col, text);
            else
                sink.block(c.row, c.col, c.rows, c.cols, text);
        }
        return true;
    }
    bool overflowed() const { return m_overflowed; }
    void clear()
    {
        release();
        m_overflowed = false;
    }

private:
    struct Cell {
        std::uint32_t row, col, rows, cols;
        std::size_t offset, length;
    };
    static constexpr std::size_t kSharedTextLength = 16;
    static constexpr std::size_t kRecent = 8;

    void overflow()
    {
        release();
        m_overflowed = true;
    }
    // Gives back to the budget what this cache holds, and lets it go.
    void release()
    {
        m_recent.fill({0, 0});
        m_budget->cells += m_cells.size();
        m_budget->chars += m_text.size();
        std::vector<Cell>().swap(m_cells);
        std::u16string().swap(m_text);
    }

    std::vector<Cell> m_cells;
    std::u16string m_text;
    // The last long texts kept: offset and length in m_text.
    std::array<std::pair<std::size_t, std::size_t>, kRecent> m_recent{};
    std::size_t m_nextRecent = 0;
    std::size_t m_limit;
    CacheBudget m_own;
    CacheBudget *m_budget;
    bool m_overflowed = false;
};

// Gives every cell to a sink and to a cache at once.
class TeeSink final : public CellSink
{
public:
    TeeSink(CellSink &sink, SheetCells &cache)
        : m_sink(sink), m_cache(cache) {}
    void cell(std::uint32_t row, std::uint32_t col, std::u16string_view text) override
    {
        m_sink.cell(row, col, text.substr(0, m_sink.textLimit()));
        m_cache.cell(row, col, text);
    }
    void block(std::uint32_t row, std::uint32_t col, std::uint32_t rows, std::uint32_t cols,
               std::u16string_view text) override
    {
        m_sink.block(row, col, rows, cols, text.substr(0, m_sink.textLimit()));
        m_cache.block(row, col, rows, cols, text);
    }
    std::size_t textLimit() const override { return std::max(m_sink.textLimit(), m_cache.textLimit()); }

private:
    CellSink &m_sink;
    SheetCells &m_cache;
};

} // namespace docbridge
