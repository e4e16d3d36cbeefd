#include "Import.h"

#include "Codepage.h"
#include "ContactColumns.h"
#include "RowSet.h"

#include <algorithm>
#include <array>
#include <map>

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

// What the import looks at of a cell: a field's 100 characters, where a
// line break (CR LF) or a character outside the Basic Multilingual Plane
// may take two, and one more to tell that a text was cut.
constexpr std::size_t kImportTextLimit = 2 * kFieldLength + 1;

// First pass: the first non-blank row and the titles in it, and the
// leftmost column that holds anything.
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
        const std::string field = toField(text, flags);
        if (isBlank(field))
            return;
        leftmost = std::min(leftmost, col);
        if (!found || row < this->row) {
            found = true;
            this->row = row;
            titles.fill(UINT32_MAX);
            names.clear();
        }
        if (row != this->row)
            return;
        // The first row's texts, as far as a title row goes, for the
        // titles of other programs and the columns no field takes.
        if (names.size() < kMaxTitles || col < names.rbegin()->first) {
            names[col] = field;
            if (names.size() > kMaxTitles)
                names.erase(std::prev(names.end()));
        }
        // A title taken twice counts in its leftmost column.
        const int f = fieldOfTitle(field);
        if (f >= 0)
            titles[std::size_t(f)] = std::min(titles[std::size_t(f)], col);
    }
    // Of a block, only its top left cell can be the first row's leftmost
    // title or the leftmost column.
    void block(std::uint32_t row, std::uint32_t col, std::uint32_t, std::uint32_t, std::u16string_view text) override
    {
        cell(row, col, text);
    }
    std::size_t textLimit() const override { return kImportTextLimit; }

    bool found = false;
    std::uint32_t row = 0;
    std::uint32_t leftmost = UINT32_MAX;
    // Per field, the column of its title in the first row (UINT32_MAX: none).
    std::array<std::uint32_t, 4> titles{UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX};
    // The first row's leftmost kMaxTitles texts by column.
    static constexpr std::size_t kMaxTitles = 1024;
    std::map<std::uint32_t, std::string> names;
};

struct Kept {
    Record fields;
    std::array<FieldFlags, 4> flags;
};

// Second pass: the records, from the kept columns only; rows past the
// table's capacity are counted, not kept.
class Collector final : public CellSink
{
public:
    Collector(std::map<std::uint32_t, int> columns, bool skipRow, std::uint32_t skippedRow, std::size_t maxRecords)
        : m_columns(std::move(columns)), m_skipRow(skipRow), m_skippedRow(skippedRow), m_max(maxRecords) {}

    void cell(std::uint32_t row, std::uint32_t col, std::u16string_view text) override { block(row, col, 1, 1, text); }

    void block(std::uint32_t row, std::uint32_t col, std::uint32_t rowCount, std::uint32_t colCount,
               std::u16string_view text) override
    {
        // A titled column no field takes: is anything lost?
        if (!leftOut.empty() && !(m_skipRow && row == m_skippedRow && rowCount == 1))
            for (auto it = leftOut.lower_bound(col); it != leftOut.end() && std::uint64_t(it->first) < std::uint64_t(col) + colCount; ++it)
                if (!it->second) {
                    FieldFlags ignored;
                    it->second = !isBlank(toField(text, ignored));
                }
        // The kept columns inside the block.
        std::array<int, 4> fields{};
        int kept = 0;
        for (const auto &[c, f] : m_columns)
            if (c >= col && std::uint64_t(c) < std::uint64_t(col) + colCount)
                fields[std::size_t(kept++)] = f;
        if (kept == 0)
            return;
        FieldFlags flags;
        Field field;
        toField(text, field, flags);
        if (isBlank(field.view()))
            return;
        const std::uint64_t end = std::uint64_t(row) + rowCount;
        for (std::uint64_t r64 = row; r64 < end; ++r64) {
            const auto r = std::uint32_t(r64);
            if ((m_skipRow && r == m_skippedRow) || dropped.contains(r))
                continue;
            auto it = rows.find(r);
            if (it == rows.end()) {
                if (rows.size() >= m_max) {
                    if (m_max == 0 || r > rows.rbegin()->first) {
                        // This row and the rest of the block are beyond
                        // every kept row.
                        dropped.add(r, end - r64);
                        return;
                    }
                    dropped.add(rows.rbegin()->first);
                    rows.erase(std::prev(rows.end()));
                }
                it = rows.try_emplace(r).first;
            }
            for (int k = 0; k < kept; ++k) {
                it->second.fields[std::size_t(fields[std::size_t(k)])] = field;
                it->second.flags[std::size_t(fields[std::size_t(k)])] = flags;
            }
        }
    }
    std::size_t textLimit() const override { return kImportTextLimit; }

    std::map<std::uint32_t, Kept> rows;
    RowSet dropped;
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
        ContactPlan plan;
        if (first.titles[0] == UINT32_MAX && contactPlan(first.names, plan)) {
            ContactSheet contacts(source, number, first.row, std::move(plan), std::size_t(std::max(maxRecords, 0)));
            if (!importTable(contacts, kind, 1, maxRecords, fields, result, error))
                return false;
            result.report.columnsLeftOut += contacts.columnsLeftOut();
            result.report.rowsSkipped += contacts.rowsLeftOut();
            return true;
        }
    }

    std::map<std::uint32_t, int> columns;
    bool titled = false;
    if (first.found) {
        // The same row carrying a title for a field the table does not take
        // is still a title row.
        for (int f = 0; f < kMaxFields; ++f) {
            const std::uint32_t col = first.titles[std::size_t(f)];
            if (col == UINT32_MAX)
                continue;
            titled = true;
            if (f < fields)
                columns[col] = f;
        }
        if (!titled)
            for (int f = 0; f < fields && std::uint64_t(first.leftmost) + std::uint64_t(f) <= UINT32_MAX; ++f)
                columns[first.leftmost + std::uint32_t(f)] = f;
    }

    Collector collector(columns, titled, first.row, maxKept);
    if (titled)
        for (const auto &[col, text] : first.names)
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
    report.rowsSkipped = std::int32_t(std::min<std::uint64_t>(collector.dropped.count(), INT32_MAX));
    for (const auto &[col, holds] : collector.leftOut)
        report.columnsLeftOut += holds;
    result.report = report;
    return true;
}

} // namespace docbridge
