#include "DocReader.h"

#include "Codepage.h"
#include "DocTables.h"
#include "Messages.h"
#include "Ole2.h"
#include "Word95.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace docbridge {

namespace {

using Span = std::span<const std::uint8_t>;

bool has(Span s, std::uint64_t at, std::uint64_t n) { return at <= s.size() && n <= s.size() - at; }
std::uint16_t le16(Span s, std::size_t at) { return std::uint16_t(s[at] | (s[at + 1] << 8)); }
std::uint32_t le32(Span s, std::size_t at)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t v;
        std::memcpy(&v, s.data() + at, 4);
        return v;
    }
    return std::uint32_t(s[at]) | (std::uint32_t(s[at + 1]) << 8) | (std::uint32_t(s[at + 2]) << 16)
         | (std::uint32_t(s[at + 3]) << 24);
}

// The k-th of the UTF-16 characters (in the machine's order) at `bytes`,
// which the stream holds as bytes.
char16_t charAt(const unsigned char *bytes, std::uint32_t k)
{
    char16_t c;
    std::memcpy(&c, bytes + 2 * std::size_t(k), 2);
    return c;
}

// The first of the characters from k to count that is below 0x20 (the
// marks of the text), or count when there is none.
std::uint32_t nextMark(const unsigned char *bytes, std::uint32_t k, std::uint32_t count)
{
#if defined(__SSE2__)
    const __m128i bound = _mm_set1_epi16(0x1F);
    const __m128i zero = _mm_setzero_si128();
    for (; k < count && count - k >= 8; k += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + 2 * std::size_t(k)));
        // Saturated, v - 0x1F is 0 for the marks alone.
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, bound), zero)));
        if (mask)
            return k + std::uint32_t(std::countr_zero(mask)) / 2;
    }
#else
    // Four characters at a time while none is below 0x20.
    for (; k < count && count - k >= 4; k += 4) {
        std::uint64_t four;
        std::memcpy(&four, bytes + 2 * std::size_t(k), 8);
        if (((four - 0x0020002000200020ull) & ~four & 0x8000800080008000ull) != 0)
            break;
    }
#endif
    for (; k < count; ++k)
        if (charAt(bytes, k) < 0x20)
            return k;
    return count;
}

// Whether two spans of the same size hold the same bytes; short ones, a
// paragraph's usual properties, are compared here a word at a time.
bool sameBytes(Span a, Span b)
{
    if (a.data() == b.data())
        return true;
    const std::size_t n = a.size();
    if (n > 64)
        return std::memcmp(a.data(), b.data(), n) == 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y)
            return false;
    }
    for (; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The table properties of a paragraph.
struct ParaProps {
    // ttp marks a row end at level 1; innerCell and innerTtp mark the cell and row ends of nested
    // tables.
    bool inTable = false;
    bool ttp = false;
    bool innerCell = false;
    bool innerTtp = false;
    int itap = -1; // -1: not given

    // The nesting depth: 0 outside tables, 1 in a table, more in nested ones. A positive itap
    // decides; otherwise inTable alone tells 0 from 1.
    int level() const
    {
        if (itap >= 0)
            return itap > 0 ? itap : (inTable ? 1 : 0);
        return inTable ? 1 : 0;
    }
};

// Applies the sprms of a grpprl that concern tables.
void applySprms(Span g, ParaProps &p)
{
    std::size_t i = 0;
    while (i + 2 <= g.size()) {
        const std::uint16_t sprm = le16(g, i);
        i += 2;
        std::size_t size = 0;
        switch (sprm >> 13) {
        case 0: case 1: size = 1; break;
        case 2: case 4: case 5: size = 2; break;
        case 3: size = 4; break;
        case 7: size = 3; break;
        default: // 6: variable
            if (sprm == 0xD608 || sprm == 0xD606) {
                if (i + 2 > g.size())
                    return;
                size = std::size_t(le16(g, i)) + 1; // the count, then count - 1 bytes
            } else {
                if (i >= g.size())
                    return;
                size = std::size_t(g[i]) + 1;
                if (sprm == 0xC615 && g[i] == 255)
                    return; // a complex tab change: nothing of ours follows it reliably
            }
        }
        if (i + size > g.size())
            return;
        const Span op = g.subspan(i, size);
        switch (sprm) {
        case 0x2416: p.inTable = op[0] != 0; break;
        case 0x2417: p.ttp = op[0] != 0; break;
        case 0x244B: p.innerCell = op[0] != 0; break;
        case 0x244C: p.innerTtp = op[0] != 0; break;
        case 0x6649: p.itap = int(std::min<std::uint32_t>(le32(op, 0), 64)); break;
        case 0x664A: {
            // The change is any int32 of the file: added in 64 bits.
            const std::int64_t delta = std::int32_t(le32(op, 0));
            const std::int64_t base = p.itap >= 0 ? p.itap : (p.inTable ? 1 : 0);
            p.itap = int(std::clamp<std::int64_t>(base + delta, 0, 64));
            break;
        }
        default:
            break;
        }
        i += size;
    }
}

// A stretch of the document's text, cpStart inclusive to cpEnd exclusive in character positions.
// Compressed pieces store one byte per character, the others two.
struct Piece {
    std::uint32_t cpStart;
    std::uint32_t cpEnd;
    std::uint32_t offset; // byte offset in WordDocument
    bool compressed;
    std::uint16_t prm;
};

class Word97
{
public:
    Word97(Span wd, Span table)
        : m_wd(wd), m_table(table) {}

    bool parse(std::string &error);
    std::vector<DocTable> takeTables() { return std::move(m_builder.tables); }

private:
    bool fcLcb(std::size_t index, std::uint32_t &fc, std::uint32_t &lcb) const;
    bool readPieces(std::string &error);
    ParaProps propsAt(std::uint32_t fc);

    // The paragraph whose text is pending in the builder ends with `mark`.
    void paragraph(char16_t mark, const ParaProps &props);

    Span m_wd;
    Span m_table;
    std::size_t m_rgFcLcb = 0;
    std::size_t m_fcLcbCount = 0;
    std::uint32_t m_ccpText = 0;
    std::vector<Piece> m_pieces;
    std::vector<Span> m_prcs;
    std::vector<std::uint32_t> m_bteFc;
    std::vector<std::uint32_t> m_btePn;
    std::size_t m_lastPage = 0;
    std::size_t m_lastRun = 0; // in the page m_lastPage
    // The FKP page read last; crun 0 when it is unusable.
    struct Page {
        std::size_t index = SIZE_MAX;
        Span bytes;
        std::size_t crun = 0;
        std::uint32_t first = 0, end = 0; // the positions it covers
    } m_page;
    // The properties of the PAPXs read last, by their bytes: the
    // paragraphs of a table repeat a few PAPXs over and over.
    struct PapxSeen {
        Span bytes;
        ParaProps props;
    };
    std::array<PapxSeen, 8> m_papx{};
    std::size_t m_papxNext = 0;
    std::size_t m_papxHit = 0;
    TableBuilder m_builder;
};

// Fetches one offset and length pair of the header. The pair itself is not checked against the
// table stream, so callers do that with has.
bool Word97::fcLcb(std::size_t index, std::uint32_t &fc, std::uint32_t &lcb) const
{
    if (index >= m_fcLcbCount)
        return false;
    fc = le32(m_wd, m_rgFcLcb + 8 * index);
    lcb = le32(m_wd, m_rgFcLcb + 8 * index + 4);
    return true;
}

// Fills m_prcs and m_pieces from the block that pair 33 locates. Each piece is checked against the
// stream here, which lets parse read its bytes without further tests.
bool Word97::readPieces(std::string &error)
{
    std::uint32_t fc = 0, lcb = 0;
    if (!fcLcb(33, fc, lcb) || !has(m_table, fc, lcb) || lcb == 0) {
        error = msg::kDamaged;
        return false;
    }
    const Span clx = m_table.subspan(fc, lcb);
    std::size_t i = 0;
    // First come any number of property lists, each a 0x01 byte, a 16-bit length and the data.
    // Pieces refer to them by their order here.
    while (i < clx.size() && clx[i] == 0x01) {
        if (!has(clx, i + 1, 2))
            break;
        const std::size_t cb = le16(clx, i + 1);
        if (!has(clx, i + 3, cb))
            break;
        m_prcs.push_back(clx.subspan(i + 3, cb));
        i += 3 + cb;
    }
    if (i >= clx.size() || clx[i] != 0x02 || !has(clx, i + 1, 4)) {
        error = msg::kDamaged;
        return false;
    }
    const std::uint32_t plcSize = le32(clx, i + 1);
    // Fewer than 4 bytes would make the subtraction below wrap.
    if (!has(clx, i + 5, plcSize) || plcSize < 4) {
        error = msg::kDamaged;
        return false;
    }
    const Span plc = clx.subspan(i + 5, plcSize);
    // n + 1 positions of 4 bytes are followed by n records of 8, so the size is 12n + 4; 28 bytes
    // hold two pieces.
    const std::size_t n = (plc.size() - 4) / 12;
    std::uint64_t total = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t cpStart = le32(plc, 4 * k);
        const std::uint32_t cpEnd = le32(plc, 4 * (k + 1));
        const Span pcd = plc.subspan(4 * (n + 1) + 8 * k, 8);
        const std::uint32_t fcRaw = le32(pcd, 2);
        Piece p{cpStart, cpEnd, 0, (fcRaw & 0x40000000u) != 0, le16(pcd, 6)};
        // For compressed text the stored offset is doubled: 0x40001000 means byte 0x800, one byte
        // per character.
        p.offset = p.compressed ? (fcRaw & 0x3FFFFFFFu) / 2 : (fcRaw & 0x3FFFFFFFu);
        // The order check comes first, because the unsigned difference would otherwise wrap. The
        // product is 64-bit so that doubling cannot overflow.
        if (cpEnd < cpStart || !has(m_wd, p.offset, std::uint64_t(cpEnd - cpStart) * (p.compressed ? 1 : 2))) {
            error = msg::kDamaged;
            return false;
        }
        // Pieces of a sound file never share bytes, so their text together
        // is no longer than the stream.
        total += cpEnd - cpStart;
        if (total > m_wd.size()) {
            error = msg::kDamaged;
            return false;
        }
        m_pieces.push_back(p);
    }
    return true;
}

ParaProps Word97::propsAt(std::uint32_t fc)
{
    // Which FKP page covers the position; paragraphs come in order, so
    // usually the page of the one before.
    std::size_t k = m_lastPage;
    auto onPage = [&](std::size_t page) {
        return page + 1 < m_bteFc.size() && fc >= m_bteFc[page] && fc < m_bteFc[page + 1];
    };
    if (!onPage(k) && onPage(k + 1)) {
        k = ++m_lastPage; // the page after, as a writer that keeps few paragraphs a page has it
        m_lastRun = 0;
    }
    if (!onPage(k)) {
        const auto it = std::upper_bound(m_bteFc.begin(), m_bteFc.end(), fc);
        if (it == m_bteFc.begin() || it == m_bteFc.end())
            return {};
        k = std::size_t(it - m_bteFc.begin()) - 1;
        m_lastPage = k;
        m_lastRun = 0;
    }
    if (k != m_page.index) {
        // A page is looked at once, when its first paragraph comes.
        m_page = {k};
        if (k < m_btePn.size() && has(m_wd, std::uint64_t(m_btePn[k]) * 512, 512)) {
            const Span fkp = m_wd.subspan(std::size_t(m_btePn[k]) * 512, 512);
            const std::size_t crun = std::min<std::size_t>(fkp[511], 101);
            if (crun > 0 && 4 * (crun + 1) + 13 * crun <= 511)
                m_page = {k, fkp, crun, le32(fkp, 0), le32(fkp, 4 * crun)};
        }
    }
    const Span fkp = m_page.bytes;
    const std::size_t crun = m_page.crun;
    // The run of the page that holds the position.
    std::size_t lo = 0, hi = crun;
    if (crun == 0 || fc < m_page.first || fc >= m_page.end)
        return {};
    // Usually the run after the last one, or that one again.
    for (std::size_t guess = m_lastRun; guess < m_lastRun + 2 && guess < crun; ++guess)
        if (le32(fkp, 4 * guess) <= fc && fc < le32(fkp, 4 * (guess + 1))) {
            lo = guess;
            hi = guess + 1;
            break;
        }
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (le32(fkp, 4 * mid) <= fc)
            lo = mid;
        else
            hi = mid;
    }
    ParaProps props;
    const std::size_t off = std::size_t(fkp[4 * (crun + 1) + 13 * lo]) * 2;
    if (off == 0 || off >= 511)
        return props;
    m_lastRun = lo;
    std::size_t start = off + 1;
    std::size_t len = fkp[off] ? std::size_t(fkp[off]) * 2 - 1 : 0;
    if (fkp[off] == 0 && off + 1 < 511) {
        len = std::size_t(fkp[off + 1]) * 2;
        start = off + 2;
    }
    if (start + len > 511)
        len = start < 511 ? 511 - start : 0;
    if (len <= 2) // istd first
        return props;
    const Span grpprl = fkp.subspan(start + 2, len - 2);
    // A PAPX met again, in the same place or (a writer that gives each
    // paragraph its own copy) elsewhere: then known by this place on.
    for (std::size_t n = 0; n < m_papx.size(); ++n) {
        PapxSeen &seen = m_papx[(m_papxHit + n) % m_papx.size()];
        if (seen.bytes.size() == grpprl.size() && !grpprl.empty() && sameBytes(seen.bytes, grpprl)) {
            m_papxHit = (m_papxHit + n) % m_papx.size();
            seen.bytes = grpprl;
            return seen.props;
        }
    }
    applySprms(grpprl, props);
    m_papx[m_papxNext] = {grpprl, props};
    m_papxNext = (m_papxNext + 1) % m_papx.size();
    return props;
}

void Word97::paragraph(char16_t mark, const ParaProps &props)
{
    const int level = props.level();
    if (level == 0) {
        m_builder.dropPending();
        m_builder.paragraphOutside();
    } else if (level == 1) {
        if (mark == 0x07 && props.ttp) {
            m_builder.dropPending();
            m_builder.rowEnd(1);
        } else {
            m_builder.keepPending(1);
            if (mark == 0x07)
                m_builder.cellEnd(1);
            else
                m_builder.paragraphInCell(1);
        }
    } else {
        m_builder.keepPending(level);
        if (props.innerTtp)
            m_builder.rowEnd(level);
        else if (props.innerCell || mark == 0x07)
            m_builder.cellEnd(level);
        else
            m_builder.paragraphInCell(level);
    }
}

bool Word97::parse(std::string &error)
{
    // FibBase, then the counted arrays fibRgW, fibRgLw and fibRgFcLcb.
    if (!has(m_wd, 0, 34)) {
        error = msg::kDamaged;
        return false;
    }
    std::size_t pos = 32;
    const std::size_t csw = le16(m_wd, pos);
    pos += 2 + 2 * csw;
    if (!has(m_wd, pos, 2)) {
        error = msg::kDamaged;
        return false;
    }
    const std::size_t cslw = le16(m_wd, pos);
    const std::size_t rgLw = pos + 2;
    pos = rgLw + 4 * cslw;
    if (cslw < 4 || !has(m_wd, pos, 2)) {
        error = msg::kDamaged;
        return false;
    }
    m_ccpText = le32(m_wd, rgLw + 12);
    m_fcLcbCount = le16(m_wd, pos);
    m_rgFcLcb = pos + 2;
    if (!has(m_wd, m_rgFcLcb, 8 * std::uint64_t(m_fcLcbCount)))
        m_fcLcbCount = (m_wd.size() - std::min(m_wd.size(), m_rgFcLcb)) / 8;
    if (!readPieces(error))
        return false;

    std::uint32_t fc = 0, lcb = 0;
    if (fcLcb(13, fc, lcb) && has(m_table, fc, lcb) && lcb >= 4) {
        const Span plc = m_table.subspan(fc, lcb);
        const std::size_t n = (plc.size() - 4) / 8;
        for (std::size_t k = 0; k <= n; ++k)
            m_bteFc.push_back(le32(plc, 4 * k));
        for (std::size_t k = 0; k < n; ++k)
            m_btePn.push_back(le32(plc, 4 * (n + 1) + 4 * k) & 0x3FFFFF);
    }

    const SingleByteCodepage &cp1252 = codepage(1252);
    FieldMarks fields;
    constexpr std::uint32_t kBlock = 4096;
    std::u16string chunk;
    for (const Piece &piece : m_pieces) {
        if (piece.cpStart >= m_ccpText)
            break;
        const std::uint32_t end = std::min(piece.cpEnd, m_ccpText);
        ParaProps pieceProps;
        bool pieceHasProps = false;
        if (piece.prm & 1) {
            const std::size_t index = piece.prm >> 1;
            if (index < m_prcs.size()) {
                applySprms(m_prcs[index], pieceProps);
                pieceHasProps = true;
            }
        }
        // UTF-16 text in the machine's own order is walked where it lies
        // in the stream; other text is decoded a block at a time. Runs of
        // plain text go to the builder whole; only the marks below 0x20
        // are looked at one by one.
        const std::uint8_t *const pieceBytes = m_wd.data() + piece.offset;
        const bool inPlace = !piece.compressed && std::endian::native == std::endian::little
                          && reinterpret_cast<std::uintptr_t>(pieceBytes) % alignof(char16_t) == 0;
        const std::uint32_t total = end - piece.cpStart;
        const std::uint32_t blockSize = inPlace ? std::max<std::uint32_t>(total, 1) : kBlock;
        for (std::uint32_t blockStart = 0; blockStart < total; blockStart += blockSize) {
        const std::uint32_t count = std::min(blockSize, total - blockStart);
        const char16_t *chars;
        if (inPlace) {
            chars = reinterpret_cast<const char16_t *>(pieceBytes) + blockStart;
        } else {
            chunk.resize(count);
            const std::uint8_t *src = pieceBytes + (piece.compressed ? blockStart : 2 * std::size_t(blockStart));
            if (piece.compressed) {
                for (std::uint32_t k = 0; k < count; ++k)
                    chunk[k] = cp1252[src[k]];
            } else {
                for (std::uint32_t k = 0; k < count; ++k)
                    chunk[k] = char16_t(src[2 * k] | (src[2 * k + 1] << 8));
            }
            chars = chunk.data();
        }
        const auto *bytes = reinterpret_cast<const unsigned char *>(chars);
        std::uint32_t runStart = 0;
        for (std::uint32_t k = nextMark(bytes, 0, count); k < count; k = nextMark(bytes, k + 1, count)) {
            const char16_t c = charAt(bytes, k);
            if (!fields.hidden() && k > runStart)
                m_builder.pendingText(std::u16string_view(chars + runStart, k - runStart));
            runStart = k + 1;
            if (fields.take(c))
                continue;
            if (c == 0x0D || c == 0x07) {
                const std::uint32_t pos = blockStart + k;
                const std::uint32_t fcHere = piece.offset + (piece.compressed ? pos : 2 * pos);
                ParaProps props = propsAt(fcHere);
                if (pieceHasProps) {
                    if (pieceProps.inTable) props.inTable = true;
                    if (pieceProps.ttp) props.ttp = true;
                    if (pieceProps.itap >= 0) props.itap = pieceProps.itap;
                    if (pieceProps.innerCell) props.innerCell = true;
                    if (pieceProps.innerTtp) props.innerTtp = true;
                }
                paragraph(c, props);
                continue;
            }
            if (fields.hidden())
                continue;
            switch (c) {
            case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x08: case 0x1F:
                break; // pictures, notes' marks, drawn objects, optional hyphens
            case 0x1E:
                m_builder.pendingChar(u'-');
                break;
            case 0x0C:
            case 0x0E:
                m_builder.pendingChar(u' ');
                break;
            default:
                m_builder.pendingChar(c);
            }
        }
        if (!fields.hidden() && count > runStart)
            m_builder.pendingText(std::u16string_view(chars + runStart, count - runStart));
        }
    }
    m_builder.finish();
    return true;
}

} // namespace

std::unique_ptr<TableSource> openWordStreams(const std::vector<std::uint8_t> &wordDocument,
                                             const std::vector<std::uint8_t> &table, std::string &error)
{
    const Span wd(wordDocument);
    if (!has(wd, 0, 32)) {
        error = msg::kDamaged;
        return nullptr;
    }
    const std::uint16_t ident = le16(wd, 0);
    const std::uint16_t nFib = le16(wd, 2);
    const std::uint16_t flags = le16(wd, 10);
    if (flags & 0x0100) {
        error = msg::kEncrypted;
        return nullptr;
    }
    if (ident == 0xA5DC || (nFib >= 101 && nFib <= 105)) {
        // Word 6/95.
        std::vector<DocTable> tables;
        if (!readWord95Tables(wd, tables, error))
            return nullptr;
        return std::make_unique<DocTablesSource>(std::move(tables));
    }
    if (ident != 0xA5EC || nFib < 0xC1) {
        error = msg::kNotDocument;
        return nullptr;
    }
    Word97 doc(wd, Span(table));
    if (!doc.parse(error))
        return nullptr;
    return std::make_unique<DocTablesSource>(doc.takeTables());
}

// Reads the streams that the header asks for and passes them to openWordStreams. Read failures are
// all reported as a damaged file, replacing the message that read left in error.
std::unique_ptr<TableSource> openWordDocument(const Ole2File &file, std::string &error)
{
    std::vector<std::uint8_t> wd;
    if (!file.has("WordDocument")) {
        // Without a WordDocument stream, either of these names shows an encrypted package and not
        // a foreign file.
        error = file.has("EncryptionInfo") || file.has("EncryptedPackage") ? msg::kEncrypted : msg::kNotDocument;
        return nullptr;
    }
    if (!file.read("WordDocument", wd, error)) {
        error = msg::kDamaged;
        return nullptr;
    }
    std::vector<std::uint8_t> table;
    if (wd.size() >= 12) {
        const std::uint16_t flags = std::uint16_t(wd[10] | (wd[11] << 8));
        const std::uint16_t ident = std::uint16_t(wd[0] | (wd[1] << 8));
        // The table stream is loaded only for unencrypted files of the newer format, and a header
        // flag says which of the two names is in use. In other cases table stays empty and
        // openWordStreams decides from the header.
        if (ident == 0xA5EC && !(flags & 0x0100)) {
            const char *name = (flags & 0x0200) ? "1Table" : "0Table";
            if (!file.read(name, table, error)) {
                error = msg::kDamaged;
                return nullptr;
            }
        }
    }
    return openWordStreams(wd, table, error);
}

} // namespace docbridge
