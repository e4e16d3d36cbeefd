#include "Import.h"

#include "Codepage.h"
#include "ContactColumns.h"
#include "RowSet.h"
#include "Work.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace docbridge {

namespace {

// The byte of every character that goes into a field as it is (0 for the
// rest: controls, DEL and the C1 range, the no-break space, characters the
// code page lacks).
struct PlainBytes {
    unsigned char bytes[0x10000];
    PlainBytes()
    {
        const unsigned char *table = cp1251EncodeTable();
        for (std::uint32_t c = 0; c < 0x10000; ++c) {
            const unsigned char b = table[c];
            bytes[c] = c < 0x20 || b < 0x20 || (c >= 0x7F && c <= 0xA0) ? 0 : b;
        }
    }
};

} // namespace

void toField(std::u16string_view text, Field &field, FieldFlags &flags)
{
    static const unsigned char *const table = cp1251EncodeTable();
    static const PlainBytes plain;
    char *out = field.text;
    std::size_t n = 0;
    std::size_t i = 0;
    const std::size_t limit = std::min<std::size_t>(text.size(), kFieldLength);
#if defined(__SSE2__)
    // Latin letters, digits and punctuation and the 64 Russian letters of
    // the alphabet, the usual case, eight characters at a time.
    {
        const __m128i ascii0 = _mm_set1_epi16(0x20), asciiSpan = _mm_set1_epi16(0x7F - 0x20 - 1);
        const __m128i cyr0 = _mm_set1_epi16(0x0410), cyrSpan = _mm_set1_epi16(0x0450 - 0x0410 - 1);
        const __m128i cyrShift = _mm_set1_epi16(0x0410 - 0xC0);
        const __m128i zero = _mm_setzero_si128();
        for (; i + 8 <= limit; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + i));
            // x in [lo, lo + span]: x - lo, wrapped, does not pass span.
            const __m128i ascii = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(v, ascii0), asciiSpan), zero);
            const __m128i cyr = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(v, cyr0), cyrSpan), zero);
            if (_mm_movemask_epi8(_mm_or_si128(ascii, cyr)) != 0xFFFF)
                break;
            const __m128i b = _mm_sub_epi16(v, _mm_and_si128(cyr, cyrShift));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + n), _mm_packus_epi16(b, b));
            n += 8;
        }
    }
#endif
    // Plain characters of the code page, one table look-up each.
    for (; i < limit; ++i) {
        const unsigned char b = plain.bytes[text[i]];
        if (b == 0)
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
        } else if (std::u16string_view standIn; (table[c] == 0 || c == 0xA0) && cp1251StandIn(c, standIn)) {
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
    // Empty text counts as blank. Tabs and line breaks are already spaces after toField; a
    // no-break space (0xA0) is not blank.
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
        // In Windows-1251 the letters А-Я, like A-Z, lie 32 below their small forms; Ё (0xA8) and
        // ё (0xB8) stand outside that run.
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
    // The position in this list is the field number. "Ф. И. О." and "ФИО" give the same key and so
    // match the first entry.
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
        work::done();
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
    // Once the first row is found and column 0 holds something, later
    // rows are all skipped above.
    bool doneAfter(std::uint32_t r) const override { return found && r >= row && leftmost == 0; }

    bool found = false;
    std::uint32_t row = 0;
    std::uint32_t leftmost = UINT32_MAX;
    // Per field, the column of its title in the first row (UINT32_MAX: none).
    std::array<std::uint32_t, 4> titles{UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX};
    // The first row's leftmost kMaxTitles texts by column.
    static constexpr std::size_t kMaxTitles = 1024;
    std::map<std::uint32_t, std::string> names;
};

using Flags = std::array<FieldFlags, 4>;

// One kept row: its fields and what had to change in them.
struct KeptRef {
    Record *fields;
    Flags *flags;
};

// The kept rows by row number. Rows nearly always come in order: they are
// then appended to vectors (which become the result as they are); the
// first row out of order moves them into a tree, which takes any order.
class KeptRows
{
public:
    explicit KeptRows(std::size_t max)
        : m_max(max) {}
    std::size_t size() const { return m_ordered ? m_rows.size() : m_tree.size(); }
    std::uint32_t last() const { return m_ordered ? m_rows.back() : m_tree.rbegin()->first; }
    std::optional<KeptRef> find(std::uint32_t row)
    {
        if (m_ordered) {
            std::size_t i = m_rows.size();
            if (i == 0 || row > m_rows.back())
                return std::nullopt; // the usual new row
            if (m_rows.back() != row) {
                const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row);
                if (it == m_rows.end() || *it != row)
                    return std::nullopt;
                i = std::size_t(it - m_rows.begin()) + 1;
            }
            return KeptRef{&m_records[i - 1], &m_flags[i - 1]};
        }
        const auto it = m_tree.find(row);
        if (it == m_tree.end())
            return std::nullopt;
        return KeptRef{&it->second.first, &it->second.second};
    }
    void dropLast()
    {
        if (m_ordered) {
            m_rows.pop_back();
            m_records.pop_back();
            m_flags.pop_back();
        } else {
            m_tree.erase(std::prev(m_tree.end()));
        }
    }
    // A row not kept yet, its fields empty.
    KeptRef add(std::uint32_t row)
    {
        if (m_ordered && (m_rows.empty() || row > m_rows.back())) {
            if (m_rows.empty()) {
                const std::size_t expected = std::min<std::size_t>(m_max, 8192);
                m_rows.reserve(expected);
                m_records.reserve(expected);
                m_flags.reserve(expected);
            }
            m_rows.push_back(row);
            // Made empty, its fields' text left unfilled.
            Record &fields = m_records.emplace_back();
            return {&fields, &m_flags.emplace_back()};
        }
        if (m_ordered) {
            for (std::size_t i = 0; i < m_rows.size(); ++i)
                m_tree.emplace(m_rows[i], std::make_pair(m_records[i], m_flags[i]));
            m_rows = {};
            m_records = {};
            m_flags = {};
            m_ordered = false;
        }
        auto &kept = m_tree.try_emplace(row).first->second;
        for (Field &f : kept.first)
            f.length = 0;
        return {&kept.first, &kept.second};
    }
    // The records in row order, taken out, and the flags of each.
    void take(std::vector<Record> &records, std::vector<Flags> &flags)
    {
        if (m_ordered) {
            records = std::move(m_records);
            flags = std::move(m_flags);
            return;
        }
        records.clear();
        flags.clear();
        for (auto &[row, kept] : m_tree) {
            records.push_back(kept.first);
            flags.push_back(kept.second);
        }
    }

private:
    std::size_t m_max;
    bool m_ordered = true;
    std::vector<std::uint32_t> m_rows;
    std::vector<Record> m_records;
    std::vector<Flags> m_flags;
    std::map<std::uint32_t, std::pair<Record, Flags>> m_tree;
};

// Second pass: the records, from the kept columns only; rows past the
// table's capacity are counted, not kept.
class Collector final : public CellSink
{
public:
    Collector(std::map<std::uint32_t, int> columns, bool skipRow, std::uint32_t skippedRow, std::size_t maxRecords)
        : rows(maxRecords), m_columns(columns.begin(), columns.end()), m_skipRow(skipRow), m_skippedRow(skippedRow),
          m_max(maxRecords)
    {
    }

    void cell(std::uint32_t row, std::uint32_t col, std::u16string_view text) override
    {
        work::done();
        for (const auto &[c, f] : m_columns)
            if (c == col) {
                put(row, 1, &f, 1, text);
                return;
            }
        if (!leftOut.empty())
            noteLeftOut(row, 1, col, 1, text);
    }

    void block(std::uint32_t row, std::uint32_t col, std::uint32_t rowCount, std::uint32_t colCount,
               std::u16string_view text) override
    {
        work::done();
        if (!leftOut.empty())
            noteLeftOut(row, rowCount, col, colCount, text);
        // The kept columns inside the block.
        std::array<int, 4> fields{};
        int kept = 0;
        for (const auto &[c, f] : m_columns)
            if (c >= col && std::uint64_t(c) < std::uint64_t(col) + colCount)
                fields[std::size_t(kept++)] = f;
        if (kept > 0)
            put(row, rowCount, fields.data(), kept, text);
    }
    std::size_t textLimit() const override { return kImportTextLimit; }

    KeptRows rows;
    RowSet dropped;
    std::map<std::uint32_t, bool> leftOut; // titled columns no field takes: whether they hold anything

private:
    // A titled column no field takes: is anything lost?
    void noteLeftOut(std::uint32_t row, std::uint32_t rowCount, std::uint32_t col, std::uint32_t colCount,
                     std::u16string_view text)
    {
        if (m_skipRow && row == m_skippedRow && rowCount == 1)
            return;
        const std::uint64_t end = std::uint64_t(col) + colCount;
        for (auto it = leftOut.lower_bound(col); it != leftOut.end() && it->first < end; ++it)
            if (!it->second) {
                FieldFlags ignored;
                it->second = !isBlank(toField(text, ignored));
            }
    }

    void put(std::uint32_t row, std::uint32_t rowCount, const int *fields, int kept, std::u16string_view text)
    {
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
            std::optional<KeptRef> record = rows.find(r);
            if (!record) {
                if (rows.size() >= m_max) {
                    if (m_max == 0 || r > rows.last()) {
                        // This row and the rest of the block are beyond
                        // every kept row.
                        dropped.add(r, end - r64);
                        return;
                    }
                    dropped.add(rows.last());
                    rows.dropLast();
                }
                record = rows.add(r);
            }
            for (int k = 0; k < kept; ++k) {
                (*record->fields)[std::size_t(fields[k])] = field;
                (*record->flags)[std::size_t(fields[k])] = flags;
            }
        }
    }

    std::vector<std::pair<std::uint32_t, int>> m_columns;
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
            std::vector<std::string> titles = contacts.titlesLeftOut();
            titles.insert(titles.end(), result.report.titlesLeftOut.begin(), result.report.titlesLeftOut.end());
            result.report.titlesLeftOut = std::move(titles);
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

    ImportReport report;
    result.fields = fields;
    std::vector<Flags> flags;
    collector.rows.take(result.records, flags);
    for (const Flags &record : flags)
        for (int f = 0; f < fields; ++f) {
            report.cellsCut += record[std::size_t(f)].cut;
            report.cellsReplaced += record[std::size_t(f)].replaced;
            report.cellsControls += record[std::size_t(f)].controls;
        }
    report.rowsSkipped = std::int32_t(std::min<std::uint64_t>(collector.dropped.count(), INT32_MAX));
    for (const auto &[col, holds] : collector.leftOut)
        if (holds) {
            ++report.columnsLeftOut;
            report.titlesLeftOut.push_back(first.names[col]);
        }
    result.report = report;
    return true;
}

} // namespace docbridge
