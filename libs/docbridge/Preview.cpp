#include "Preview.h"

#include "Converters.h"

#include "formats/Codepage.h"
#include "formats/Open.h"
#include "formats/RowSet.h"
#include "formats/Work.h"


#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace docbridge {

namespace {

// A cell shows at most this many characters.
constexpr std::size_t kMaxCellLength = 256;

// Control characters, spaces and the no-break space count as blank, and so does an empty text.
bool isBlank(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= u' ' || c == 0xA0; });
}

// One sheet's non-blank rows: all of them counted, the first maxRows kept
// with the cells that can still be shown, whatever order the reader gives
// them in.
class PreviewRows final : public CellSink
{
public:
    PreviewRows(std::size_t maxRows, std::uint32_t maxColumns)
        : m_maxRows(maxRows), m_maxColumns(maxColumns) {}

    void cell(std::uint32_t row, std::uint32_t col, std::u16string_view text) override { block(row, col, 1, 1, text); }

    void block(std::uint32_t row, std::uint32_t col, std::uint32_t rowCount, std::uint32_t colCount,
               std::u16string_view text) override
    {
        work::done();
        if (isBlank(text))
            return;
        rows.add(row, rowCount);
        firstColumn = std::min(firstColumn, col);
        lastColumn = std::max(lastColumn, col + (colCount - 1));
        // The columns shown start at the first column, known only at the
        // end; it only moves left, so a cell right of the columns shown
        // from here is never shown.
        const std::uint64_t shownEnd = std::uint64_t(firstColumn) + m_maxColumns;
        const std::uint64_t lastShown = std::min<std::uint64_t>(std::uint64_t(col) + colCount, shownEnd);
        const std::string shown = col < shownEnd ? encodeCp1251(text.substr(0, kMaxCellLength)) : std::string();
        const std::uint64_t end = std::uint64_t(row) + rowCount;
        for (std::uint64_t r64 = row; r64 < end; ++r64) {
            const auto r = std::uint32_t(r64);
            auto it = kept.find(r);
            if (it == kept.end()) {
                if (kept.size() >= m_maxRows) {
                    if (m_maxRows == 0 || r > kept.rbegin()->first)
                        return; // this row and the rest of the block are not shown
                    kept.erase(std::prev(kept.end()));
                }
                it = kept.try_emplace(r).first;
            }
            auto &rowCells = it->second;
            if (shownEnd <= UINT32_MAX)
                rowCells.erase(rowCells.lower_bound(std::uint32_t(shownEnd)), rowCells.end());
            for (std::uint64_t c = col; c < lastShown; ++c)
                rowCells[std::uint32_t(c)] = shown; // a cell given twice keeps its last text
        }
    }
    std::size_t textLimit() const override { return kMaxCellLength + 1; }

    RowSet rows;
    std::map<std::uint32_t, std::map<std::uint32_t, std::string>> kept;
    // The two start values let the first non-blank cell set both ends; until then they are no
    // valid range.
    std::uint32_t firstColumn = UINT32_MAX;
    std::uint32_t lastColumn = 0;

private:
    std::size_t m_maxRows;
    std::uint32_t m_maxColumns;
};

int32_t sheetKind(TableKind kind)
{
    switch (kind) {
    case TableKind::Cells: return VARNEL_SHEET_CELLS;
    case TableKind::Chart: return VARNEL_SHEET_CHART;
    case TableKind::Macro: return VARNEL_SHEET_MACRO;
    case TableKind::Dialog: return VARNEL_SHEET_DIALOG;
    }
    // Reached only by a value outside the enumeration, which is shown as an ordinary sheet.
    return VARNEL_SHEET_CELLS;
}

// A file's name without its folder and its last extension.
std::string sheetNameOfFile(const std::string &fileName)
{
    std::string base = fileName.substr(fileName.find_last_of('/') + 1);
    if (const std::size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0)
        base.resize(dot);
    return base;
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
    const ReadProgress shown(u"Просмотр файла", bytes.size());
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
        // A sheet without a name of its own (a CSV file's) is named after
        // the file, as spreadsheets name it.
        const std::string name = encodeCp1251(
            info.name.empty() && kind == VARNEL_PREVIEW_SPREADSHEET ? utf8ToUtf16(sheetNameOfFile(fileName)) : info.name);
        PreviewRows rows(rowLimit, columnLimit);
        // Charts and dialog sheets hold no cells (the import refuses them).
        if (info.kind != TableKind::Chart && info.kind != TableKind::Dialog) {
            if (!source->read(number, rows, error))
                return false;
        }
        const bool empty = rows.rows.count() == 0;
        const std::uint32_t first = empty ? 0 : rows.firstColumn;
        const std::uint32_t span = empty ? 0 : rows.lastColumn - first + 1;
        sink.table(sink.handle, number, name.data(), int32_t(name.size()), sheetKind(info.kind),
                   int32_t(std::min<std::uint64_t>(rows.rows.count(), INT32_MAX)), int32_t(first),
                   int32_t(std::min<std::uint32_t>(span, INT32_MAX)));
        for (const auto &[row, cells] : rows.kept)
            for (const auto &[col, text] : cells) {
                if (col - first >= columnLimit)
                    break;
                sink.cell(sink.handle, int32_t(row), int32_t(col), text.data(), int32_t(text.size()));
            }
    }
    return true;
}

} // namespace docbridge
