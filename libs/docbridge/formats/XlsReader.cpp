#include "XlsReader.h"

#include "Codepage.h"
#include "Messages.h"
#include "NumberFormat.h"
#include "Ole2.h"

#include <cstring>
#include <map>
#include <optional>
#include <span>

namespace docbridge {

namespace {

// The four BOF values are all recognised as the start of a workbook, but only 0x0809 is read
// further; the other three exist to give an old file its own message instead of "not a workbook".
enum : std::uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDatemode = 0x0022,
    kFilepass = 0x002F,
    kContinue = 0x003C,
    kCodepage = 0x0042,
    kBoundsheet = 0x0085,
    kMulrk = 0x00BD,
    kRstring = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelsst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolerr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
    kBof2 = 0x0009,
    kBof3 = 0x0209,
    kBof4 = 0x0409,
};

// Built from single bytes, so neither the alignment of p nor the byte order of the machine
// matters: bytes 09 08 give 0x0809. The caller must have checked that two bytes are there.
std::uint16_t le16(const std::uint8_t *p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
double leDouble(const std::uint8_t *p)
{
    // The highest byte goes in first and is shifted up by the later ones; memcpy then reinterprets
    // the bits without breaking the aliasing rules.
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Unpacks a number squeezed into 32 bits. Bit 1 chooses between a signed 30-bit integer and the
// top 30 bits of a double, and bit 0 asks for a division by 100. For example 0x000004D3 (1235) has
// both bits set: 1235 >> 2 is 308, so the value is 3.08; 0x3FF00000 has neither and is the double
// 1.0.
double rkValue(std::uint32_t rk)
{
    double v;
    if (rk & 2) {
        // The cast to a signed type comes before the shift so that negative integers keep their
        // sign.
        v = double(std::int32_t(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 1) ? v / 100.0 : v;
}

// The data is a view into the walker's stream, valid as long as that stream is; it excludes the
// 4-byte header.
struct Record {
    std::uint16_t type = 0;
    std::span<const std::uint8_t> data;
};

// Walks the records of a stream; stops at its end or at a record that
// does not fit in it.
class RecordWalker
{
public:
    RecordWalker(std::span<const std::uint8_t> stream, std::size_t pos)
        : m_s(stream), m_pos(pos) {}
    // Reads the type and length, then moves past header and body together. On false, r keeps its
    // former contents and the position stays put, so callers must not take r for a new record.
    bool next(Record &r)
    {
        if (m_pos + 4 > m_s.size())
            return false;
        const std::uint16_t type = le16(&m_s[m_pos]);
        const std::uint16_t len = le16(&m_s[m_pos + 2]);
        if (m_pos + 4 + len > m_s.size()) {
            m_truncated = true;
            return false;
        }
        r.type = type;
        r.data = m_s.subspan(m_pos + 4, len);
        m_pos += 4 + std::size_t(len);
        return true;
    }
    // The record that follows, without moving past it.
    std::optional<std::uint16_t> peekType() const
    {
        if (m_pos + 4 > m_s.size())
            return std::nullopt;
        return le16(&m_s[m_pos]);
    }
    std::size_t pos() const { return m_pos; }
    bool truncated() const { return m_truncated; }

private:
    std::span<const std::uint8_t> m_s;
    std::size_t m_pos;
    bool m_truncated = false;
};

// A record body and the CONTINUE records after it, read as one sequence.
// Characters of a string split over a boundary restart with a flags byte
// that says whether the rest is 8-bit or 16-bit.
class ContinuedReader
{
public:
    // Empty segments are dropped here, which lets chars() read the flags byte of a new segment
    // without checking that it has one.
    void add(std::span<const std::uint8_t> segment)
    {
        if (!segment.empty())
            m_segments.push_back(segment);
    }
    bool u8(std::uint8_t &v)
    {
        if (!settle())
            return false;
        v = m_segments[m_seg][m_pos++];
        return true;
    }
    // Goes byte by byte through u8, so a value split between two segments still comes out whole.
    bool u16(std::uint16_t &v)
    {
        std::uint8_t a, b;
        if (!u8(a) || !u8(b))
            return false;
        v = std::uint16_t(a | (b << 8));
        return true;
    }
    bool u32(std::uint32_t &v)
    {
        std::uint16_t a, b;
        if (!u16(a) || !u16(b))
            return false;
        v = std::uint32_t(a) | (std::uint32_t(b) << 16);
        return true;
    }
    // Crosses segment boundaries without expecting a flags byte, because that byte appears only
    // where characters are split. n is 64-bit so that a large size taken from the file isn't cut
    // before it is compared with what is left.
    bool skip(std::uint64_t n)
    {
        while (n > 0) {
            if (!settle())
                return false;
            const std::size_t here = std::min<std::uint64_t>(n, m_segments[m_seg].size() - m_pos);
            m_pos += here;
            n -= here;
        }
        return true;
    }
    // Reads count characters, not bytes, widening 8-bit ones to 16 bits. If 10 8-bit characters
    // are due and 4 bytes remain in the segment, 4 are taken; should the next segment open with
    // flags 1, the other 6 are read from 12 bytes after it.
    bool chars(std::size_t count, bool high, std::u16string &out)
    {
        out.clear();
        // A count of zero never touches the segments, so an empty string at the end of one doesn't
        // swallow the first byte of the next.
        while (count > 0) {
            if (m_seg >= m_segments.size())
                return false;
            // The boundary is handled here rather than by settle(), which would step into the next
            // segment and leave its flags byte to be read as a character.
            if (m_pos >= m_segments[m_seg].size()) {
                // A new segment in the middle of the characters: its first
                // byte tells their width from here on.
                ++m_seg;
                m_pos = 0;
                if (m_seg >= m_segments.size())
                    return false;
                high = (m_segments[m_seg][m_pos++] & 1) != 0;
                continue;
            }
            const auto seg = m_segments[m_seg];
            const std::size_t avail = (seg.size() - m_pos) / (high ? 2 : 1);
            if (avail == 0) {
                // Half a 16-bit character left: the segment is damaged.
                return false;
            }
            const std::size_t n = std::min(avail, count);
            const std::uint8_t *p = seg.data() + m_pos;
            const std::size_t start = out.size();
            out.resize(start + n);
            if (high) {
                for (std::size_t i = 0; i < n; ++i)
                    out[start + i] = char16_t(p[2 * i] | (p[2 * i + 1] << 8));
                m_pos += 2 * n;
            } else {
                for (std::size_t i = 0; i < n; ++i)
                    out[start + i] = char16_t(p[i]);
                m_pos += n;
            }
            count -= n;
        }
        return true;
    }
    // Not const, since settle() may step over used-up segments; no data byte is consumed.
    bool atEnd()
    {
        return !settle();
    }

private:
    // Brings the position to a readable byte, or returns false when no segment has one left. The
    // methods that read plain bytes call it first.
    bool settle()
    {
        while (m_seg < m_segments.size() && m_pos >= m_segments[m_seg].size()) {
            ++m_seg;
            m_pos = 0;
        }
        return m_seg < m_segments.size();
    }
    std::vector<std::span<const std::uint8_t>> m_segments;
    std::size_t m_seg = 0;
    std::size_t m_pos = 0;
};

// BIFF8 XLUnicodeString (16-bit count) or rich/extended string (SST).
bool readUnicodeString(ContinuedReader &r, bool countIs16, std::u16string &out)
{
    std::uint16_t cch = 0;
    if (countIs16) {
        if (!r.u16(cch))
            return false;
    } else {
        std::uint8_t c8;
        if (!r.u8(c8))
            return false;
        cch = c8;
    }
    std::uint8_t flags;
    if (!r.u8(flags))
        return false;
    std::uint16_t runs = 0;
    std::uint32_t ext = 0;
    if ((flags & 0x08) && !r.u16(runs))
        return false;
    if ((flags & 0x04) && !r.u32(ext))
        return false;
    if (!r.chars(cch, (flags & 1) != 0, out))
        return false;
    // Formatting runs (4 bytes each) and extension data are of no use here, but must be passed
    // over so that the next string of a shared table starts at the right byte. If they are cut
    // short the result is false although out is already filled.
    return r.skip(std::uint64_t(runs) * 4) && r.skip(ext);
}

bool readUnicodeString(std::span<const std::uint8_t> data, bool countIs16, std::u16string &out)
{
    ContinuedReader r;
    r.add(data);
    return readUnicodeString(r, countIs16, out);
}

// An 8-bit string of BIFF5 with a 1- or 2-byte count, in the workbook's code page.
bool readByteString(std::span<const std::uint8_t> data, bool countIs16, const SingleByteCodepage &cp,
                    std::u16string &out)
{
    // The length of the count itself is checked before the count is read, and the whole string
    // before it is decoded, so a failure leaves out untouched.
    const std::size_t head = countIs16 ? 2 : 1;
    if (data.size() < head)
        return false;
    const std::size_t cch = countIs16 ? le16(data.data()) : data[0];
    if (data.size() < head + cch)
        return false;
    out.clear();
    cp.appendTo(out, data.data() + head, cch);
    return true;
}

// Maps the error byte of a cell to its Russian text; an unknown code is shown the same way as
// 0x2A.
const char16_t *errorText(std::uint8_t code)
{
    switch (code) {
    case 0x00: return u"#ПУСТО!";
    case 0x07: return u"#ДЕЛ/0!";
    case 0x0F: return u"#ЗНАЧ!";
    case 0x17: return u"#ССЫЛ!";
    case 0x1D: return u"#ИМЯ?";
    case 0x24: return u"#ЧИСЛО!";
    case 0x2A: return u"#Н/Д";
    default: return u"#Н/Д";
    }
}

// Translates the special values of a CODEPAGE record into ordinary code page numbers and passes
// others through unchanged.
int codepageOfBiff(std::uint16_t cp)
{
    switch (cp) {
    case 0x8000: return 10000; // Apple Roman
    case 0x8001: return 1252;
    case 367: return 1252;     // ASCII
    case 1200: return 1252;    // UTF-16 (BIFF8): 8-bit texts are Latin-1 anyway
    default: return cp;
    }
}

// The offset counts from the start of the workbook stream and must point at the sheet's own BOF
// record.
struct Sheet {
    std::uint32_t offset = 0;
    TableInfo info;
};

// Holds the stream and what its globals say about it. parseGlobals must succeed before read is
// called. Sheet numbers given to info and read start at 1, while m_sheets counts from 0.
class XlsSource final : public TableSource
{
public:
    explicit XlsSource(std::vector<std::uint8_t> stream)
        : m_stream(std::move(stream)) {}

    bool parseGlobals(std::string &error);

    int count() const override { return int(m_sheets.size()); }
    TableInfo info(int number) const override
    {
        if (number < 1 || number > count())
            return {};
        return m_sheets[std::size_t(number - 1)].info;
    }
    bool read(int number, CellSink &sink, std::string &error) override;

private:
    bool parseSst(std::string &error);
    std::u16string numberText(double value, std::uint16_t xf) const;
    std::u16string byteString(std::span<const std::uint8_t> data, bool countIs16, bool &ok) const;

    std::vector<std::uint8_t> m_stream;
    bool m_biff8 = true;
    bool m_date1904 = false;
    int m_codepage = 1252;
    // Indexed by a cell's XF number, which is simply the order of the XF records; the value is a
    // number format id to look up in m_formats.
    std::vector<std::uint16_t> m_xfFormat;
    std::map<std::uint16_t, std::u16string> m_formats;
    std::vector<Sheet> m_sheets;
    // Where the header of the SST record starts; empty when the globals had none.
    std::optional<std::size_t> m_sstPos;
    bool m_sstParsed = false;
    std::vector<std::u16string> m_sst;
};

// Decodes a string in whichever layout the workbook's version uses. ok tells a failure apart from
// a text that is really empty.
std::u16string XlsSource::byteString(std::span<const std::uint8_t> data, bool countIs16, bool &ok) const
{
    std::u16string out;
    if (m_biff8)
        ok = readUnicodeString(data, countIs16, out);
    else
        ok = readByteString(data, countIs16, codepage(m_codepage), out);
    return out;
}

bool XlsSource::parseGlobals(std::string &error)
{
    RecordWalker walker(m_stream, 0);
    Record r;
    if (!walker.next(r) || (r.type != kBof && r.type != kBof2 && r.type != kBof3 && r.type != kBof4)) {
        error = msg::kNotWorkbook;
        return false;
    }
    if (r.type != kBof || r.data.size() < 4) {
        error = "Это книга Microsoft Excel 2.x–4.0: такой формат не читается. "
                "Сохраните её в Excel как «Книга Excel 97-2003 (*.xls)»";
        return false;
    }
    const std::uint16_t version = le16(r.data.data());
    m_biff8 = version >= 0x0600;
    // Zero is let through here and treated as BIFF5 just below; other versions under 0x0500 are
    // refused.
    if (version < 0x0500 && version != 0) {
        error = "Это книга старой версии Microsoft Excel: такой формат не читается. "
                "Сохраните её в Excel как «Книга Excel 97-2003 (*.xls)»";
        return false;
    }
    if (version == 0)
        m_biff8 = false; // some BIFF5 writers leave the version empty
    m_codepage = m_biff8 ? 1252 : 1252;
    bool ended = false;
    while (walker.next(r)) {
        const auto d = r.data;
        switch (r.type) {
        case kFilepass:
            error = msg::kEncrypted;
            return false;
        case kCodepage:
            // BIFF8 strings carry their own character width, so the record matters only for BIFF5.
            // Names and format codes are decoded as they are met, with the code page known at that
            // moment.
            if (d.size() >= 2 && !m_biff8)
                m_codepage = codepageOfBiff(le16(d.data()));
            break;
        case kDatemode:
            if (d.size() >= 2)
                m_date1904 = le16(d.data()) != 0;
            break;
        case kFormat:
            if (d.size() >= 3) {
                bool ok = false;
                // The format id takes the first two bytes. The text after it has a 2-byte count in
                // BIFF8 and a 1-byte count in BIFF5, hence m_biff8 as the argument.
                std::u16string code = byteString(d.subspan(2), m_biff8, ok);
                if (ok)
                    m_formats[le16(d.data())] = std::move(code);
            }
            break;
        case kXf:
            if (d.size() >= 4)
                m_xfFormat.push_back(le16(d.data() + 2));
            break;
        case kBoundsheet:
            // Seven bytes cover the offset (4), two single bytes of which the second is the sheet
            // type, and the count byte of the name. A sheet whose name fails to decode is still
            // added, so the numbering of the sheets after it doesn't shift.
            if (d.size() >= 7) {
                Sheet sheet;
                sheet.offset = le32(d.data());
                const std::uint8_t type = d[5];
                sheet.info.kind = type == 2 ? TableKind::Chart
                                : type == 1 || type == 6 ? TableKind::Macro
                                : TableKind::Cells;
                bool ok = false;
                sheet.info.name = byteString(d.subspan(6), false, ok);
                m_sheets.push_back(std::move(sheet));
            }
            break;
        case kSst:
            // The walker already stands after the record, so its header and body are taken off
            // again: a header at 1000 with a 200-byte body leaves the walker at 1204, and 1204 - 4
            // - 200 is 1000.
            m_sstPos = walker.pos() - 4 - d.size();
            break;
        case kEof:
            // The break below leaves only the switch, so this flag is what ends the loop. The walk
            // has to stop here because the sheets' own records lie in the same stream.
            ended = true;
            break;
        default:
            break;
        }
        if (ended)
            break;
    }
    if (!ended) {
        error = msg::kDamaged;
        return false;
    }
    return true;
}

bool XlsSource::parseSst(std::string &error)
{
    m_sstParsed = true;
    if (!m_sstPos)
        return true;
    RecordWalker walker(m_stream, *m_sstPos);
    Record r;
    if (!walker.next(r) || r.data.size() < 8)
        return true;
    ContinuedReader reader;
    reader.add(r.data.subspan(8));
    while (walker.peekType() == kContinue && walker.next(r))
        reader.add(r.data);
    std::u16string text;
    while (!reader.atEnd()) {
        if (!readUnicodeString(reader, true, text)) {
            // A string cut short at the end: keep what came before it.
            break;
        }
        m_sst.push_back(text);
    }
    (void)error;
    return true;
}

// Follows the cell's XF number to a format id and then to a format code. A code defined in the
// file wins over the built-in one with the same id, and an XF number out of range falls back to
// the general format.
std::u16string XlsSource::numberText(double value, std::uint16_t xf) const
{
    if (xf >= m_xfFormat.size())
        return formatGeneral(value);
    const std::uint16_t id = m_xfFormat[xf];
    const auto custom = m_formats.find(id);
    if (custom != m_formats.end())
        return formatNumber(value, custom->second, m_date1904);
    return formatNumber(value, builtinFormat(id), m_date1904);
}

bool XlsSource::read(int number, CellSink &sink, std::string &error)
{
    if (number < 1 || number > count()) {
        error = "no such sheet";
        return false;
    }
    if (!m_sstParsed && m_biff8 && !parseSst(error))
        return false;
    const Sheet &sheet = m_sheets[std::size_t(number - 1)];
    // Checked before the walker is made, as the offset comes straight from the file.
    if (sheet.offset >= m_stream.size()) {
        error = msg::kDamaged;
        return false;
    }
    RecordWalker walker(m_stream, sheet.offset);
    Record r;
    if (!walker.next(r) || r.type != kBof) {
        error = msg::kDamaged;
        return false;
    }
    if (r.data.size() >= 4 && le16(r.data.data() + 2) == 0x0020)
        return true; // a chart: no cells

    // The sheet's BOF has just been consumed, so one EOF is owed. A nested BOF raises the depth to
    // 2 and its EOF brings it back to 1, where cells count again; 0 ends the sheet.
    int depth = 1;
    // Row and column of a formula whose text result is still to come in a STRING record.
    std::optional<std::pair<std::uint16_t, std::uint16_t>> pendingString;
    // Cell records share a start of row, column and XF number, 2 bytes each. The callers check the
    // size before calling.
    auto number3 = [&](std::span<const std::uint8_t> d, double v) {
        sink.cell(le16(d.data()), le16(d.data() + 2), numberText(v, le16(d.data() + 4)));
    };
    while (depth > 0 && walker.next(r)) {
        const auto d = r.data;
        if (r.type == kBof) {
            ++depth; // an embedded chart's records, skipped
            continue;
        }
        if (r.type == kEof) {
            --depth;
            continue;
        }
        if (depth != 1)
            continue;
        // The record types listed here may stand between a formula and its STRING record. Anything
        // else means the text isn't coming, and forgetting the cell keeps a later STRING from
        // landing in it.
        if (r.type != kString && r.type != kContinue && r.type != 0x04BC /* SHRFMLA */
            && r.type != 0x0221 /* ARRAY */ && r.type != 0x0236 /* TABLE */)
            pendingString.reset();
        switch (r.type) {
        case kLabelsst:
            if (d.size() >= 10) {
                const std::uint32_t index = le32(d.data() + 6);
                // An index beyond the loaded strings drops the cell instead of failing the sheet,
                // which is what happens when the table was cut short.
                if (index < m_sst.size())
                    sink.cell(le16(d.data()), le16(d.data() + 2), m_sst[index]);
            }
            break;
        case kLabel:
        case kRstring:
            if (d.size() >= 8) {
                bool ok = false;
                std::u16string text = byteString(d.subspan(6), true, ok);
                if (ok)
                    sink.cell(le16(d.data()), le16(d.data() + 2), text);
            }
            break;
        case kNumber:
            if (d.size() >= 14)
                number3(d, leDouble(d.data() + 6));
            break;
        case kRk:
            if (d.size() >= 10)
                number3(d, rkValue(le32(d.data() + 6)));
            break;
        case kMulrk:
            if (d.size() >= 12) {
                const std::uint16_t row = le16(d.data());
                const std::uint16_t first = le16(d.data() + 2);
                // The body is row and first column (4 bytes), then 6 bytes a cell, then a closing
                // 2-byte field. Three cells make 4 + 18 + 2 = 24 bytes, and (24 - 6) / 6 gives 3.
                const std::size_t n = (d.size() - 6) / 6;
                for (std::size_t i = 0; i < n; ++i) {
                    const std::uint8_t *p = d.data() + 4 + 6 * i;
                    // Each 6-byte entry is an XF number followed by the packed value, and the
                    // column grows by one with each entry.
                    sink.cell(row, std::uint32_t(first + i), numberText(rkValue(le32(p + 2)), le16(p)));
                }
            }
            break;
        case kBoolerr:
            if (d.size() >= 8) {
                const std::uint8_t value = d[6];
                const bool isError = d[7] != 0;
                // The same byte is an error code or a truth value, depending on the flag after it.
                sink.cell(le16(d.data()), le16(d.data() + 2),
                          isError ? errorText(value) : value ? u"ИСТИНА" : u"ЛОЖЬ");
            }
            break;
        case kFormula:
            if (d.size() >= 14) {
                const std::uint16_t row = le16(d.data());
                const std::uint16_t col = le16(d.data() + 2);
                const std::uint8_t *v = d.data() + 6;
                // The 8 bytes of the cached result hold a double unless the top two are FF FF. As
                // a double that pattern would be a NaN, so no ordinary number is mistaken for the
                // marker. Byte 0 then gives the kind of result and byte 2 its value.
                if (v[6] == 0xFF && v[7] == 0xFF) {
                    switch (v[0]) {
                    case 0: pendingString = std::make_pair(row, col); break;
                    case 1: sink.cell(row, col, v[2] ? u"ИСТИНА" : u"ЛОЖЬ"); break;
                    case 2: sink.cell(row, col, errorText(v[2])); break;
                    default: break; // an empty text
                    }
                } else {
                    number3(d, leDouble(v));
                }
            }
            break;
        case kString:
            if (pendingString) {
                std::u16string text;
                bool ok = false;
                if (m_biff8) {
                    ContinuedReader reader;
                    reader.add(d);
                    // Looking at the type before moving on leaves the first record that isn't a
                    // CONTINUE for the outer loop. Overwriting r is harmless to d, which is its
                    // own copy of the span.
                    while (walker.peekType() == kContinue && walker.next(r))
                        reader.add(r.data);
                    ok = readUnicodeString(reader, true, text);
                } else {
                    ok = readByteString(d, true, codepage(m_codepage), text);
                }
                if (ok)
                    sink.cell(pendingString->first, pendingString->second, text);
                pendingString.reset();
            }
            break;
        default:
            break;
        }
    }
    // The stream ended, or a record didn't fit, before the sheet's EOF. Cells found until then
    // have already gone to the sink, so a caller that gets false may hold part of a sheet.
    if (depth > 0) {
        error = msg::kDamaged;
        return false;
    }
    return true;
}

} // namespace

// Takes over the bytes and returns a source only once its globals are parsed; otherwise the result
// is nullptr and error says why.
std::unique_ptr<TableSource> openXlsStream(std::vector<std::uint8_t> stream, std::string &error)
{
    auto source = std::make_unique<XlsSource>(std::move(stream));
    if (!source->parseGlobals(error))
        return nullptr;
    return source;
}

std::unique_ptr<TableSource> openXls(const Ole2File &file, std::string &error)
{
    std::vector<std::uint8_t> stream;
    // "Workbook" is preferred when a file holds both streams.
    const char *name = file.has("Workbook") ? "Workbook" : file.has("Book") ? "Book" : nullptr;
    if (!name) {
        // With no workbook stream, either of these entries shows that the document is encrypted,
        // which deserves a clearer message than "not a workbook".
        if (file.has("EncryptionInfo") || file.has("EncryptedPackage"))
            error = msg::kEncrypted;
        else
            error = msg::kNotWorkbook;
        return nullptr;
    }
    if (!file.read(name, stream, error)) {
        error = msg::kDamaged;
        return nullptr;
    }
    return openXlsStream(std::move(stream), error);
}

} // namespace docbridge
