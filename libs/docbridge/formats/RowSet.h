// Which rows of a sheet have been seen, for sinks that count rows they do
// not keep. Rows up to kTracked are told apart exactly in a bit map that
// grows with the highest row met (at most 2 MB); rows above it, which only
// a long text file reaches and then in order, are counted when they come
// above every row counted so far.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace docbridge {

class RowSet
{
public:
    static constexpr std::uint32_t kTracked = std::uint32_t(1) << 24;

    bool contains(std::uint32_t row) const
    {
        if (row < kTracked)
            return row / 64 < m_bits.size() && (m_bits[row / 64] >> (row % 64) & 1);
        return m_high && row <= m_highest;
    }
    // Adds rows [first, first + n); the count of rows new to the set.
    std::uint64_t add(std::uint32_t first, std::uint64_t n = 1)
    {
        std::uint64_t added = 0;
        const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t(first) + n, std::uint64_t(UINT32_MAX) + 1);
        std::uint64_t row = first;
        if (row < kTracked) {
            const std::uint64_t stop = std::min<std::uint64_t>(end, kTracked);
            if (stop > row && (stop - 1) / 64 >= m_bits.size())
                m_bits.resize(std::size_t((stop - 1) / 64 + 1), 0);
            for (; row < stop; ++row) {
                // Whole words at once where the range covers them.
                if (row % 64 == 0 && stop - row >= 64) {
                    std::uint64_t &word = m_bits[std::size_t(row / 64)];
                    added += 64 - std::uint64_t(__builtin_popcountll(word));
                    word = ~std::uint64_t(0);
                    row += 63;
                    continue;
                }
                std::uint64_t &word = m_bits[std::size_t(row / 64)];
                const std::uint64_t bit = std::uint64_t(1) << (row % 64);
                added += (word & bit) == 0;
                word |= bit;
            }
        }
        if (row < end) {
            const std::uint64_t from = m_high ? std::max<std::uint64_t>(row, std::uint64_t(m_highest) + 1) : row;
            if (end > from) {
                added += end - from;
                m_highest = std::uint32_t(end - 1);
                m_high = true;
            }
        }
        m_count += added;
        return added;
    }
    std::uint64_t count() const { return m_count; }

private:
    std::vector<std::uint64_t> m_bits;
    std::uint64_t m_count = 0;
    std::uint32_t m_highest = 0;
    bool m_high = false;
};

} // namespace docbridge
