#include "Preview.h"

#include "Converters.h"

#include "formats/Codepage.h"
#include "formats/Open.h"


#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace docbridge {

namespace {

// A cell shows at most this many characters.
constexpr std::size_t kMaxCellLength = 256;

bool isBlank(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= u' ' || c == 0xA0; });
}

// One sheet's non-blank rows: all of them counted, the first maxRows kept
// with their cells, whatever order the reader gives them in.
class PreviewRows final : public CellSink
{
public:
    explicit PreviewRows(std::size_t maxRows)
        : m_maxRows(maxRows) {}

    void cell(std::uint32_t row, std::uint32_t col, std::u16string_view text) override
    {
        if (isBlank(text))
            return;
        rows.insert(row);
        firstColumn = std::min(firstColumn, col);
        lastColumn = std::max(lastColumn, col);
        auto it = kept.find(row);
        if (it == kept.end()) {
            if (kept.size() >= m_maxRows) {
                if (m_maxRows == 0 || row > kept.rbegin()->first)
                    return;
                kept.erase(std::prev(kept.end()));
            }
            it = kept.try_emplace(row).first;
        }
        // The columns shown are known only at the end, once the first
        // column is: the kept rows keep all their cells until then.
        it->second.emplace_back(col, encodeCp1251(text.substr(0, kMaxCellLength)));
    }

    std::unordered_set<std::uint32_t> rows;
    std::map<std::uint32_t, std::vector<std::pair<std::uint32_t, std::string>>> kept;
    std::uint32_t firstColumn = UINT32_MAX;
    std::uint32_t lastColumn = 0;

private:
    std::size_t m_maxRows;
};

int32_t sheetKind(TableKind kind)
{
    switch (kind) {
    case TableKind::Cells: return VARNEL_SHEET_CELLS;
    case TableKind::Chart: return VARNEL_SHEET_CHART;
    case TableKind::Macro: return VARNEL_SHEET_MACRO;
    case TableKind::Dialog: return VARNEL_SHEET_DIALOG;
    }
    return VARNEL_SHEET_CELLS;
}

} // namespace

bool previewFile(int kind, const std::string &fileName, int maxRows, int maxColumns, const VarnelPreviewSink &sink,
                 std::string &error)
{
    if (!sink.table || !sink.cell) {
        error = "Нет получателя для просмотра";
        return false;
    }
    if (kind != VARNEL_PREVIEW_SPREADSHEET && kind != VARNEL_PREVIEW_DOCUMENT) {
        error = "Неизвестный вид файла для просмотра";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (fileName.empty()) {
        error = "Не указан файл для просмотра";
        return false;
    }
    if (!readInputFile(fileName, bytes, error))
        return false;
    const Bytes file(bytes);
    std::unique_ptr<TableSource> source =
        kind == VARNEL_PREVIEW_SPREADSHEET ? openSpreadsheet(file, error) : openDocument(file, error);
    if (!source)
        return false;

    const std::size_t rowLimit = std::size_t(std::max(maxRows, 0));
    const std::uint32_t columnLimit = std::uint32_t(std::max(maxColumns, 0));
    const int count = source->count();
    for (int number = 1; number <= count; ++number) {
        const TableInfo info = source->info(number);
        const std::string name = encodeCp1251(info.name);
        PreviewRows rows(rowLimit);
        // Charts and dialog sheets hold no cells (the import refuses them).
        if (info.kind != TableKind::Chart && info.kind != TableKind::Dialog) {
            if (!source->read(number, rows, error))
                return false;
        }
        const bool empty = rows.rows.empty();
        const std::uint32_t first = empty ? 0 : rows.firstColumn;
        const std::uint32_t span = empty ? 0 : rows.lastColumn - first + 1;
        sink.table(sink.handle, number, name.data(), int32_t(name.size()), sheetKind(info.kind),
                   int32_t(std::min<std::size_t>(rows.rows.size(), INT32_MAX)), int32_t(first),
                   int32_t(std::min<std::uint32_t>(span, INT32_MAX)));
        for (auto &[row, cells] : rows.kept) {
            std::stable_sort(cells.begin(), cells.end(),
                      [](const auto &a, const auto &b) { return a.first < b.first; });
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const auto &[col, text] = cells[i];
                // A cell given twice keeps its last text.
                if (i + 1 < cells.size() && cells[i + 1].first == col)
                    continue;
                if (col - first >= columnLimit)
                    break;
                sink.cell(sink.handle, int32_t(row), int32_t(col), text.data(), int32_t(text.size()));
            }
        }
    }
    return true;
}

} // namespace docbridge
