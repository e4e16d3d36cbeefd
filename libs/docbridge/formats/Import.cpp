#include "Import.h"

#include "Codepage.h"
#include "ContactColumns.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_set>

namespace docbridge {

void toField(std::u16string_view text, Field &field, FieldFlags &flags)
{
    static const unsigned char *const table = cp1251EncodeTable();
    char *out = field.text;
    std::size_t n = 0;
    std::size_t i = 0;
    const std::size_t limit = std::min<std::size_t>(text.size(), kFieldLength);
    // Plain characters of the code page, the usual case, one table look-up each.
    for (; i < limit; ++i) {
        const char16_t c = text[i];
        const unsigned char b = table[c];
        if (c < 0x20 || b < 0x20 || (c >= 0x7F && c <= 0xA0))
            break;
        out[n++] = char(b);
    }
    for (; i < text.size() && n < std::size_t(kFieldLength); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i; // a CR LF pair is one line break
            out[n++] = ' ';
            flags.controls = true;
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            out[n++] = ' ';
            flags.controls = true;
        } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            ++i;
            out[n++] = '?';
            flags.replaced = true;
        } else if (const std::u16string_view standIn = table[c] == 0 || c == 0xA0 ? cp1251StandIn(c) : u"";
                   !standIn.empty()) {
            // A plain stand-in rather than a '?'; one that does not fit
            // whole is cut with the field.
            if (n + standIn.size() > std::size_t(kFieldLength)) {
                flags.cut = true;
                break;
            }
            for (char16_t s : standIn)
                out[n++] = char(table[s]);
        } else {
            const unsigned char b = table[c];
            if (b == 0) {
                out[n++] = '?';
                flags.replaced = true;
            } else {
                out[n++] = char(b);
            }
        }
    }
    if (i < text.size())
        flags.cut = true;
    field.length = std::uint8_t(n);
}

std::string toField(std::u16string_view text, FieldFlags &flags)
{
    Field field;
    toField(text, field, flags);
    return std::string(field.view());
}

namespace {

bool isBlank(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

// A title's key: lower case, without spaces and dots.
std::string titleKey(const std::string &cp1251)
{
    std::string key;
    for (char ch : cp1251) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == '.' || c == 0xA0)
            continue;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c + 32);
        else if (c >= 0xC0 && c <= 0xDF)
            c = static_cast<unsigned char>(c + 32);
        else if (c == 0xA8)
            c = 0xB8;
        key.push_back(char(c));
    }
    return key;
}

int fieldOfTitle(const std::string &cp1251)
{
    static const std::array<std::string, 4> keys = {
        titleKey(encodeCp1251(u"Ф.И.О.")), titleKey(encodeCp1251(u"Адрес")), titleKey(encodeCp1251(u"Телефон")),
        titleKey(encodeCp1251(u"Примечание"))};
    const std::string key = titleKey(cp1251);
    for (int f = 0; f < 4; ++f)
        if (key == keys[std::size_t(f)])
            return f;
    return -1;
}

// First pass: the first non-blank row and its cells, and the leftmost
// column that holds anything.
class FirstRow final : public CellSink
{
public:
    void cell(std::uint32_t row, std::uint32_t col, std::u16string_view text) override
    {
        // Only a cell above the first row found, in it, or left of every
        // column seen so far can change anything.
        if (found && row > this->row && col >= leftmost)
            return;
        FieldFlags flags;
        std::string field = toField(text, flags);
        if (isBlank(field))
            return;
        leftmost = std::min(leftmost, col);
        if (!found || row < this->row) {
            found = true;
            this->row = row;
            cells.clear();
        }
        if (row == this->row)
            cells[col] = std::move(field);
    }
    bool found = false;
    std::uint32_t row = 0;
    std::uint32_t leftmost = UINT32_MAX;
    std::map<std::uint32_t, std::string> cells;
};

struct Kept {
    Record fields;
    std::array<FieldFlags, 4> flags;
};

class Collector final : public CellSink
{
public:
    Collector(std::map<std::uint32_t, int> columns, bool skipRow, std::uint32_t skippedRow, std::size_t maxRecords)
        : m_columns(std::move(columns)), m_skipRow(skipRow), m_skippedRow(skippedRow), m_max(maxRecords) {}

    void cell(std::uint32_t row, std::uint32_t col, std::u16string_view text) override
    {
        if (m_skipRow && row == m_skippedRow)
            return;
        const auto column = m_columns.find(col);
        if (column == m_columns.end()) {
            // A titled column no field takes: is anything lost?
            if (const auto it = leftOut.find(col); it != leftOut.end() && !it->second) {
                FieldFlags ignored;
                it->second = !isBlank(toField(text, ignored));
            }
            return;
        }
        FieldFlags flags;
        Field field;
        toField(text, field, flags);
        if (isBlank(field.view()))
            return;
        if (dropped.count(row))
            return;
        auto it = rows.find(row);
        if (it == rows.end()) {
            if (rows.size() >= m_max) {
                if (m_max == 0 || row > rows.rbegin()->first) {
                    dropped.insert(row);
                    return;
                }
                dropped.insert(rows.rbegin()->first);
                rows.erase(std::prev(rows.end()));
            }
            it = rows.try_emplace(row).first;
        }
        it->second.fields[std::size_t(column->second)] = field;
        it->second.flags[std::size_t(column->second)] = flags;
    }

    std::map<std::uint32_t, Kept> rows;
    std::unordered_set<std::uint32_t> dropped;
    std::map<std::uint32_t, bool> leftOut; // titled columns no field takes: whether they hold anything

private:
    std::map<std::uint32_t, int> m_columns;
    bool m_skipRow;
    std::uint32_t m_skippedRow;
    std::size_t m_max;
};

std::string countText(int n) { return std::to_string(n); }

} // namespace

bool importTable(TableSource &source, SourceKind kind, int number, int maxRecords, int fields, ImportResult &result,
                 std::string &error)
{
    const bool sheet = kind == SourceKind::Spreadsheet;
    const int count = source.count();
    if (count == 0) {
        error = sheet ? "В книге нет ни одного листа" : "В документе нет ни одной таблицы";
        return false;
    }
    if (number < 1 || number > count) {
        error = (sheet ? "Листов в книге: " : "Таблиц в документе: ") + countText(count) + ". "
                + (sheet ? "Листа с номером " : "Таблицы с номером ") + countText(number) + " нет";
        return false;
    }
    const TableInfo info = source.info(number);
    if (info.kind == TableKind::Chart) {
        error = "Лист " + countText(number) + " («" + utf16ToUtf8(info.name) + "») — диаграмма: в нём нет ячеек";
        return false;
    }
    if (info.kind == TableKind::Dialog) {
        error = "Лист " + countText(number) + " («" + utf16ToUtf8(info.name) + "») — диалоговое окно: в нём нет ячеек";
        return false;
    }
    fields = std::clamp(fields, 0, kMaxFields);
    const std::size_t maxKept = std::size_t(std::max(maxRecords, 0));

    FirstRow first;
    if (!source.read(number, first, error))
        return false;

    // A contact list's title row, unless the row names the program's own
    // full-name column.
    if (first.found) {
        bool ownName = false;
        for (const auto &[col, text] : first.cells)
            ownName = ownName || fieldOfTitle(text) == 0;
        ContactPlan plan;
        if (!ownName && contactPlan(first.cells, plan)) {
            ContactSheet contacts(source, number, first.row, std::move(plan));
            if (!importTable(contacts, kind, 1, maxRecords, fields, result, error))
                return false;
            result.report.columnsLeftOut += contacts.columnsLeftOut();
            return true;
        }
    }

    std::map<std::uint32_t, int> columns;
    bool titled = false;
    if (first.found) {
        for (const auto &[col, text] : first.cells) {
            const int f = fieldOfTitle(text);
            if (f < 0 || f >= fields)
                continue;
            titled = true;
            bool taken = false;
            for (const auto &[c, g] : columns)
                taken = taken || g == f;
            if (!taken)
                columns[col] = f;
        }
        // The same row carrying a title for a field the table does not take
        // is still a title row.
        for (const auto &[col, text] : first.cells)
            titled = titled || fieldOfTitle(text) >= 0;
        if (!titled)
            for (int f = 0; f < fields; ++f)
                columns[first.leftmost + std::uint32_t(f)] = f;
    }

    Collector collector(columns, titled, first.row, maxKept);
    if (titled)
        for (const auto &[col, text] : first.cells)
            if (!columns.count(col))
                collector.leftOut[col] = false;
    if (first.found && !source.read(number, collector, error))
        return false;

    result.records.clear();
    result.records.reserve(collector.rows.size());
    ImportReport report;
    result.fields = fields;
    for (auto &[row, record] : collector.rows) {
        for (int f = 0; f < fields; ++f) {
            report.cellsCut += record.flags[std::size_t(f)].cut;
            report.cellsReplaced += record.flags[std::size_t(f)].replaced;
            report.cellsControls += record.flags[std::size_t(f)].controls;
        }
        result.records.push_back(record.fields);
    }
    report.rowsSkipped = std::int32_t(collector.dropped.size());
    for (const auto &[col, holds] : collector.leftOut)
        report.columnsLeftOut += holds;
    result.report = report;
    return true;
}

} // namespace docbridge
