// Helpers of the office format tests: fixture bytes, a sink that keeps a
// sheet's cells, UTF-8 views of them.
#pragma once

#include "Codepage.h"
#include "Tables.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace officetest {

inline std::vector<std::uint8_t> fixture(const std::string &name)
{
    std::ifstream in(std::string(VARNEL_FIXTURE_DIR "/office/") + name, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Cells by (row, column), as UTF-8.
using CellMap = std::map<std::pair<std::uint32_t, std::uint32_t>, std::string>;

// A repeated block of cells as a reader gave it.
struct Block {
    std::uint32_t row, col, rows, cols;
    std::string text;
    bool operator==(const Block &) const = default;
};

// Keeps every cell; a block larger than kExpanded cells is kept as the
// block only.
struct Collect final : docbridge::CellSink {
    static constexpr std::uint64_t kExpanded = 4096;
    CellMap cells;
    std::vector<Block> blocks;
    void cell(std::uint32_t row, std::uint32_t col, std::u16string_view text) override
    {
        cells[{row, col}] = docbridge::utf16ToUtf8(text);
    }
    void block(std::uint32_t row, std::uint32_t col, std::uint32_t rows, std::uint32_t cols,
               std::u16string_view text) override
    {
        blocks.push_back({row, col, rows, cols, docbridge::utf16ToUtf8(text)});
        if (std::uint64_t(rows) * cols <= kExpanded)
            CellSink::block(row, col, rows, cols, text);
    }
};

inline std::vector<Block> blocksOf(docbridge::TableSource &source, int number)
{
    Collect sink;
    std::string error;
    source.read(number, sink, error);
    return sink.blocks;
}

inline CellMap cellsOf(docbridge::TableSource &source, int number)
{
    Collect sink;
    std::string error;
    if (!source.read(number, sink, error))
        sink.cells[{UINT32_MAX, UINT32_MAX}] = "read failed: " + error;
    return sink.cells;
}

// The rows of a table as lists of UTF-8 texts (missing cells empty).
inline std::vector<std::vector<std::string>> rowsOf(const CellMap &cells)
{
    std::vector<std::vector<std::string>> rows;
    for (const auto &[at, text] : cells) {
        if (rows.size() <= at.first)
            rows.resize(at.first + 1);
        auto &row = rows[at.first];
        if (row.size() <= at.second)
            row.resize(at.second + 1);
        row[at.second] = text;
    }
    return rows;
}

using docbridge::utf16ToUtf8;

inline std::string repeat(const std::string &text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Where two tables first differ ("" when they are the same), in UTF-8, so
// that a failure names one row instead of printing thousands.
inline std::string firstDifference(const std::vector<std::vector<std::string>> &got,
                                   const std::vector<std::vector<std::string>> &want, bool cp1251Texts = true)
{
    auto show = [&](const std::vector<std::string> &row) {
        std::string out;
        for (const auto &cell : row)
            out += "[" + (cp1251Texts ? docbridge::utf16ToUtf8(docbridge::decodeCp1251(cell)) : cell) + "]";
        return out;
    };
    for (std::size_t r = 0; r < std::max(got.size(), want.size()); ++r) {
        if (r >= got.size())
            return "row " + std::to_string(r) + " missing, want " + show(want[r]);
        if (r >= want.size())
            return "row " + std::to_string(r) + " extra: " + show(got[r]);
        if (got[r] != want[r])
            return "row " + std::to_string(r) + ": got " + show(got[r]) + " want " + show(want[r]);
    }
    return {};
}

inline std::string cp1251(const std::string &utf8) { return docbridge::encodeCp1251(docbridge::utf8ToUtf16(utf8)); }
inline std::string utf8(const std::string &cp1251) { return docbridge::utf16ToUtf8(docbridge::decodeCp1251(cp1251)); }

} // namespace officetest
