#include "XlsWriter.h"

#include "Codepage.h"
#include "Ole2.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace docbridge {

namespace {

// The most data a BIFF8 record may hold, not counting its 4-byte header of type and length.
constexpr std::size_t kMaxRecordData = 8224;

class Biff
{
public:
    std::string bytes;

    void u8(unsigned v) { bytes.push_back(char(v & 0xFF)); }
    void u16(unsigned v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // Begins a record; end() fills in its length.
    std::size_t begin(unsigned type)
    {
        u16(type);
        const std::size_t at = bytes.size();
        u16(0);
        return at;
    }
    void end(std::size_t at)
    {
        const std::size_t len = bytes.size() - at - 2;
        bytes[at] = char(len & 0xFF);
        bytes[at + 1] = char((len >> 8) & 0xFF);
    }
    void record(unsigned type, std::initializer_list<unsigned char> data)
    {
        const auto at = begin(type);
        for (unsigned char c : data)
            u8(c);
        end(at);
    }
    // n bytes at the end, for the caller to fill.
    char *grow(std::size_t n)
    {
        const std::size_t at = bytes.size();
        bytes.resize(at + n);
        return bytes.data() + at;
    }
    void patch32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((v >> (8 * i)) & 0xFF);
    }
};

// Decides between one and two bytes per character for a whole string. Cyrillic letters start at
// U+0400, so a single one makes the string wide.
bool fitsLatin1(std::u16string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x100; });
}

void putChars(Biff &b, std::u16string_view s, bool wide)
{
    for (char16_t c : s) {
        if (wide)
            b.u16(c);
        else
            b.u8(c);
    }
}

void bof(Biff &b, unsigned type)
{
    b.record(0x0809, {0x00, 0x06, static_cast<unsigned char>(type & 0xFF), static_cast<unsigned char>(type >> 8), 0xBB,
                      0x0D, 0xCC, 0x07, 0x41, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00});
}

void font(Biff &b, bool bold)
{
    const auto at = b.begin(0x0031);
    b.u16(200);          // 10 points
    b.u16(0);            // no italic, strike-out ...
    b.u16(0x7FFF);       // automatic colour
    b.u16(bold ? 700 : 400);
    b.u16(0);            // no super/subscript
    b.u8(0);             // no underline
    b.u8(2);             // swiss family
    b.u8(204);           // Cyrillic character set
    b.u8(0);
    const std::u16string_view name = u"Arial";
    b.u8(unsigned(name.size()));
    b.u8(0);
    putChars(b, name, false);
    b.end(at);
}

// Columns and cells name a format by its position among these records, so the order of the xf()
// calls in buildWorkbookStream() is what gives 15, 16 and 17 their meaning.
void xf(Biff &b, unsigned fontIndex, unsigned format, bool style, unsigned used)
{
    const auto at = b.begin(0x00E0);
    b.u16(fontIndex);
    b.u16(format);
    b.u16(style ? 0xFFF5 : 0x0001);
    b.u8(0x20); // bottom aligned
    b.u8(0);
    b.u8(0);
    b.u8(used);
    b.u32(0);
    b.u32(0);
    b.u16(0x20C0); // automatic pattern colours
    b.end(at);
}

// Which Windows-1251 bytes need the wide (two-byte) form of Excel's
// strings: those whose UTF-16 unit is past U+00FF.
struct WideBytes {
    bool wide[256];
    WideBytes()
    {
        const SingleByteCodepage &cp = codepage(1251);
        for (int b = 0; b < 256; ++b)
            wide[b] = cp[static_cast<unsigned char>(b)] >= 0x100;
    }
};

bool needsWide(std::string_view cp1251)
{
    static const WideBytes bytes;
    for (char c : cp1251)
        if (bytes.wide[static_cast<unsigned char>(c)])
            return true;
    return false;
}

// Windows-1251 bytes as the UTF-16 units Excel stores, one or two bytes each.
void putText(Biff &b, std::string_view cp1251, bool wide)
{
    static const SingleByteCodepage &cp = codepage(1251);
    char *out = b.grow(cp1251.size() * (wide ? 2 : 1));
    if (wide) {
        for (char c : cp1251) {
            const char16_t u = cp[static_cast<unsigned char>(c)];
            *out++ = char(u & 0xFF);
            *out++ = char(u >> 8);
        }
    } else {
        for (char c : cp1251)
            *out++ = char(cp[static_cast<unsigned char>(c)]);
    }
}

// The shared string table over SST and CONTINUE records, with the place of
// every bucket's first string for EXTSST.
struct SstPlace {
    std::uint32_t streamOffset;
    std::uint16_t recordOffset;
};

struct SstString {
    const char *data; // Windows-1251
    std::uint32_t size;
    bool wide;
    std::string_view text() const { return {data, size}; }
};

void writeSst(Biff &b, const std::vector<SstString> &strings, std::uint32_t total, std::vector<SstPlace> &places,
              std::size_t bucket)
{
    std::size_t rec = b.begin(0x00FC);
    std::size_t recStart = rec - 2; // where the record's header begins
    b.u32(total);
    b.u32(std::uint32_t(strings.size()));
    auto room = [&] { return kMaxRecordData - (b.bytes.size() - rec - 2); };
    auto newContinue = [&] {
        b.end(rec);
        rec = b.begin(0x003C);
        recStart = rec - 2;
    };
    for (std::size_t i = 0; i < strings.size(); ++i) {
        const std::string_view s = strings[i].text();
        const bool wide = strings[i].wide;
        const std::size_t unit = wide ? 2 : 1;
        // The header and at least one character stay together.
        if (room() < 3 + unit)
            newContinue();
        if (i % bucket == 0)
            places.push_back({std::uint32_t(b.bytes.size()), std::uint16_t(b.bytes.size() - recStart)});
        b.u16(unsigned(s.size()));
        b.u8(wide ? 1 : 0);
        std::size_t done = 0;
        while (done < s.size()) {
            std::size_t fit = room() / unit;
            if (fit == 0) {
                newContinue();
                b.u8(wide ? 1 : 0); // the rest's width
                fit = room() / unit;
            }
            const std::size_t n = std::min(fit, s.size() - done);
            putText(b, s.substr(done, n), wide);
            done += n;
        }
    }
    b.end(rec);
}

// Every text once, in the order first met: an open-addressed table of
// indexes into the list of strings, sized once for all the cells.
class StringIndex
{
public:
    explicit StringIndex(std::size_t cells)
    {
        std::size_t size = 16;
        while (size < cells + cells / 2)
            size *= 2;
        m_slots.assign(size, UINT32_MAX);
        m_mask = size - 1;
        m_strings.reserve(cells);
    }
    std::uint32_t add(std::string_view text)
    {
        std::size_t at = std::hash<std::string_view>{}(text) & m_mask;
        while (m_slots[at] != UINT32_MAX) {
            if (m_strings[m_slots[at]].text() == text)
                return m_slots[at];
            at = (at + 1) & m_mask;
        }
        const auto index = std::uint32_t(m_strings.size());
        m_slots[at] = index;
        m_strings.push_back({text.data(), std::uint32_t(text.size()), needsWide(text)});
        return index;
    }
    const std::vector<SstString> &strings() const { return m_strings; }

private:
    std::vector<std::uint32_t> m_slots;
    std::size_t m_mask = 0;
    std::vector<SstString> m_strings;
};

} // namespace

std::u16string validSheetName(std::u16string_view name)
{
    std::u16string out;
    for (char16_t c : name) {
        switch (c) {
        case u':': case u'\\': case u'/': case u'?': case u'*': case u'[': case u']':
            out.push_back(u'_');
            break;
        default:
            out.push_back(c < 0x20 ? u'_' : c);
        }
    }
    // Cutting comes before the apostrophe checks, because the cut can turn an apostrophe in the
    // middle into the last character.
    if (out.size() > 31)
        out.resize(31);
    if (!out.empty() && out.front() == u'\'')
        out.front() = u'_';
    if (!out.empty() && out.back() == u'\'')
        out.back() = u'_';
    if (out.empty())
        out = u"Лист1";
    return out;
}

std::string buildWorkbookStream(const ExportTable &table, std::u16string_view sheetName)
{
    const std::size_t cols = table.columns();
    const std::size_t rows = table.rows();
    StringIndex index((rows + 1) * cols);
    std::vector<std::uint32_t> cells; // the string of each cell, titles first
    cells.reserve((rows + 1) * cols);
    std::uint32_t total = 0;
    std::size_t textBytes = 0;
    auto add = [&](std::string_view text) {
        ++total;
        textBytes += text.size();
        cells.push_back(index.add(text));
    };
    for (const auto &t : table.titles)
        add(t);
    std::vector<std::size_t> widths(cols, 0);
    for (std::size_t c = 0; c < cols; ++c)
        widths[c] = table.titles[c].size();
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c) {
            const std::string_view text = table.cell(r, c);
            widths[c] = std::max(widths[c], text.size());
            if (!text.empty())
                add(text);
            else
                cells.push_back(UINT32_MAX);
        }
    const std::vector<SstString> &unique = index.strings();

    Biff b;
    // The whole stream in one buffer: the globals, the strings (at most two
    // bytes a character, three of header each, CONTINUE headers), 14 bytes a
    // cell.
    b.bytes.reserve(8192 + textBytes * 2 + unique.size() * 3 + textBytes / 4096 * 8 + cells.size() * 14
                    + cols * 16);
    bof(b, 0x0005);
    b.record(0x00E1, {0xB0, 0x04}); // INTERFACEHDR
    b.record(0x00C1, {0x00, 0x00}); // MMS
    b.record(0x00E2, {});           // INTERFACEEND
    b.record(0x0042, {0xB0, 0x04}); // CODEPAGE: UTF-16
    b.record(0x003D, {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x20, 0x38, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                      0x58, 0x02}); // WINDOW1
    b.record(0x0022, {0x00, 0x00}); // DATEMODE: 1900
    b.record(0x000E, {0x01, 0x00}); // PRECISION
    for (int i = 0; i < 4; ++i)
        font(b, false);
    font(b, true); // index 5: the titles
    xf(b, 0, 0, true, 0);
    for (int i = 1; i < 15; ++i)
        xf(b, i <= 2 ? 1 : i <= 4 ? 2 : 0, 0, true, 0xF4);
    xf(b, 0, 0, false, 0);        // 15: the default cell format
    xf(b, 0, 49, false, 0x04);    // 16: text
    xf(b, 5, 49, false, 0x0C);    // 17: bold text (titles)
    b.record(0x0293, {0x00, 0x80, 0x00, 0xFF}); // STYLE: Normal
    const std::u16string name = validSheetName(sheetName);
    const auto sheetAt = b.begin(0x0085);
    const std::size_t offsetAt = b.bytes.size();
    b.u32(0);
    b.u8(0); // visible
    b.u8(0); // worksheet
    const bool wideName = !fitsLatin1(name);
    b.u8(unsigned(name.size()));
    b.u8(wideName ? 1 : 0);
    putChars(b, name, wideName);
    b.end(sheetAt);
    b.record(0x008C, {0x07, 0x00, 0x07, 0x00}); // COUNTRY: Russia

    const std::size_t bucket = std::max<std::size_t>(8, unique.size() / 128 + 1);
    std::vector<SstPlace> places;
    writeSst(b, unique, total, places, bucket);
    const auto ext = b.begin(0x00FF);
    b.u16(unsigned(bucket));
    for (const SstPlace &p : places) {
        b.u32(p.streamOffset);
        b.u16(p.recordOffset);
        b.u16(0);
    }
    b.end(ext);
    b.record(0x000A, {});

    // The worksheet.
    b.patch32(offsetAt, std::uint32_t(b.bytes.size()));
    bof(b, 0x0010);
    const std::uint32_t rowCount = std::uint32_t(rows + 1);
    const auto dim = b.begin(0x0200);
    b.u32(0);
    b.u32(cols ? rowCount : 0);
    b.u16(0);
    b.u16(unsigned(cols));
    b.u16(0);
    b.end(dim);
    for (std::size_t c = 0; c < cols; ++c) {
        const auto at = b.begin(0x007D); // COLINFO
        b.u16(unsigned(c));
        b.u16(unsigned(c));
        b.u16(unsigned(std::min<std::size_t>(widths[c] + 2, 60) * 256));
        b.u16(16);
        b.u16(0);
        b.u16(0);
        b.end(at);
    }
    std::size_t k = 0;
    for (std::uint32_t r = 0; r < rowCount; ++r)
        for (std::size_t c = 0; c < cols; ++c, ++k) {
            if (cells[k] == UINT32_MAX)
                continue;
            // LABELSST: row, column, format, string
            const unsigned format = r == 0 ? 17 : 16;
            const std::uint32_t s = cells[k];
            const unsigned char record[14] = {0xFD, 0x00, 10, 0,
                                              static_cast<unsigned char>(r & 0xFF), static_cast<unsigned char>(r >> 8),
                                              static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>(c >> 8),
                                              static_cast<unsigned char>(format), 0,
                                              static_cast<unsigned char>(s & 0xFF), static_cast<unsigned char>((s >> 8) & 0xFF),
                                              static_cast<unsigned char>((s >> 16) & 0xFF), static_cast<unsigned char>(s >> 24)};
            std::memcpy(b.grow(sizeof record), record, sizeof record);
        }
    b.record(0x023E, {0xB6, 0x06, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                      0x00, 0x00}); // WINDOW2
    b.record(0x000A, {});
    if (b.bytes.size() < 4096)
        b.bytes.resize(4096, '\0');
    return std::move(b.bytes);
}

bool writeXls(const ExportTable &table, std::u16string_view sheetName, std::string &file, std::string &error)
{
    // The title takes one of the sheet's 65536 rows, which leaves 65535 for data.
    if (table.rows() > 65535) {
        error = "В лист Microsoft Excel помещается не более 65535 строк";
        return false;
    }
    const std::string stream = buildWorkbookStream(table, sheetName);
    return writeOle2({{"Workbook", stream}}, file, error);
}

} // namespace docbridge
