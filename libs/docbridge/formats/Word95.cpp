#include "Word95.h"

#include "Codepage.h"
#include "Messages.h"

#include <algorithm>

namespace docbridge {

namespace {

bool has(Bytes s, std::uint64_t at, std::uint64_t n) { return at <= s.size() && n <= s.size() - at; }
std::uint16_t le16(Bytes s, std::size_t at) { return std::uint16_t(s[at] | (s[at + 1] << 8)); }
std::uint32_t le32(Bytes s, std::size_t at)
{
    return std::uint32_t(s[at]) | (std::uint32_t(s[at + 1]) << 8) | (std::uint32_t(s[at + 2]) << 16)
         | (std::uint32_t(s[at + 3]) << 24);
}

// Where the FIB of Word 6/95 keeps what is read here.
constexpr std::size_t kLid = 0x06;
constexpr std::size_t kFlags = 0x0A;
constexpr std::size_t kFcMin = 0x18;
constexpr std::size_t kFcMac = 0x1C;
constexpr std::size_t kCcpText = 0x34;
constexpr std::size_t kStshf = 0x60;
constexpr std::size_t kBteChpx = 0xB8;
constexpr std::size_t kBtePapx = 0xC0;
constexpr std::size_t kSttbfFfn = 0xD0;
constexpr std::size_t kClx = 0x160;

// The sprms of this format have a one-byte code. The operand's size of
// those a paragraph's or a character run's properties hold before the ones
// looked for; -1: a count byte gives it; -2: a count word; -3: not known
// (the rest of the list is left unread).
int operandSize(std::uint8_t sprm)
{
    switch (sprm) {
    case 3: case 12: case 15: case 52: case 68: case 74: case 81: case 103: case 105: case 106: case 108:
    case 191:
        return -1;
    case 23: // tab changes: a count byte, 255 for the long form
        return -1;
    case 188: case 190:
        return -2;
    case 82: case 83:
        return 0;
    case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 13: case 14: case 24: case 25:
    case 29: case 37: case 44: case 50: case 51: case 53: case 54: case 55: case 56: case 57: case 58:
    case 61: case 65: case 66: case 67: case 71: case 75: case 85: case 86: case 87: case 88: case 89:
    case 90: case 91: case 92: case 94: case 98: case 100: case 102: case 104: case 117: case 118:
    case 185: case 186:
        return 1;
    case 2: case 16: case 17: case 18: case 19: case 21: case 22: case 26: case 27: case 28: case 30:
    case 31: case 32: case 33: case 34: case 35: case 36: case 38: case 39: case 40: case 41: case 42:
    case 43: case 45: case 46: case 47: case 48: case 49: case 59: case 60: case 69: case 72: case 80:
    case 93: case 96: case 97: case 99: case 101: case 107: case 109: case 110: case 182: case 183:
    case 184: case 189: case 195: case 197: case 198:
        return 2;
    case 73: case 95:
        return 3;
    case 20: case 70: case 192: case 194: case 196: case 200:
        return 4;
    case 193: case 199:
        return 5;
    case 187:
        return 12;
    default:
        return -3;
    }
}

// Calls f(sprm, operand) for each sprm of a list until one of unknown size
// or one that runs past the list.
template <typename F>
void forEachSprm(Bytes list, F &&f)
{
    std::size_t i = 0;
    while (i < list.size()) {
        const std::uint8_t sprm = list[i++];
        const int size = operandSize(sprm);
        std::size_t n = 0;
        if (size >= 0) {
            n = std::size_t(size);
        } else if (size == -1) {
            if (i >= list.size() || (sprm == 23 && list[i] == 255))
                return;
            n = std::size_t(list[i]) + 1;
        } else if (size == -2) {
            if (!has(list, i, 2))
                return;
            n = std::size_t(le16(list, i)) + 1; // the count word, then count - 1 bytes
        } else {
            return;
        }
        if (!has(list, i, n))
            return;
        f(sprm, list.subspan(i, n));
        i += n;
    }
}

// Symbol, OEM, Mac and the multi-byte East Asian sets: 0, not a text code page here.
int charsetCodepage(int charset) { return charset == 0 ? 1252 : codepageOfCharset(charset); }

struct Piece {
    std::uint32_t cpStart, cpEnd, fc;
};

struct Run {
    std::uint32_t fcStart, fcEnd;
    int codepage;
};

struct ParaProps {
    bool inTable = false;
    bool ttp = false;
    std::vector<bool> merged; // per cell of the row, from the row's definition
};

class Word95
{
public:
    explicit Word95(Bytes wd) : m_wd(wd) {}
    bool parse(std::vector<DocTable> &tables, std::string &error);

private:
    bool fcLcb(std::size_t at, std::uint32_t &fc, std::uint32_t &lcb) const;
    bool readPieces(std::string &error);
    void readFonts();
    void readRuns();
    bool readBins(std::size_t at, std::vector<std::uint32_t> &fcs, std::vector<std::uint16_t> &pns) const;
    ParaProps propsAt(std::uint32_t fc) const;
    int codepageAt(std::uint32_t fc, std::size_t &hint) const;
    void decodePiece(const Piece &piece, std::uint32_t count, std::u16string &out) const;

    void paragraph(std::u16string &text, char16_t mark, std::uint32_t fc);
    void endRow(const std::vector<bool> &merged);
    void tableDone();

    Bytes m_wd;
    int m_defaultCodepage = 1252;
    std::vector<int> m_fontCodepages;
    std::vector<Piece> m_pieces;
    std::vector<Run> m_runs;
    std::vector<std::uint32_t> m_papFcs;
    std::vector<std::uint16_t> m_papPns;
    bool m_hasParaProps = false;

    TableBuilder m_builder;
    std::vector<std::u16string> m_rowCells;
    std::u16string m_cell;
    std::vector<bool> m_starts; // per cell place of the open table: begins a column somewhere
    std::size_t m_tablesDone = 0;
};

bool Word95::fcLcb(std::size_t at, std::uint32_t &fc, std::uint32_t &lcb) const
{
    if (!has(m_wd, at, 8))
        return false;
    fc = le32(m_wd, at);
    lcb = le32(m_wd, at + 4);
    return lcb > 0 && has(m_wd, fc, lcb);
}

bool Word95::readPieces(std::string &error)
{
    const std::uint32_t ccpText = le32(m_wd, kCcpText);
    std::uint32_t fc = 0, lcb = 0;
    const bool complex = (le16(m_wd, kFlags) & 0x0004) != 0;
    if (!complex || !fcLcb(kClx, fc, lcb)) {
        // The text in one run from fcMin; a length past the stream falls
        // back to what fcMac says.
        const std::uint32_t fcMin = le32(m_wd, kFcMin);
        const std::uint32_t fcMac = le32(m_wd, kFcMac);
        std::uint32_t length = ccpText;
        if (!has(m_wd, fcMin, length))
            length = fcMac > fcMin ? fcMac - fcMin : 0;
        if (!has(m_wd, fcMin, length)) {
            error = msg::kDamaged;
            return false;
        }
        m_pieces.push_back({0, length, fcMin});
        return true;
    }
    const Bytes clx = m_wd.subspan(fc, lcb);
    std::size_t i = 0;
    while (i < clx.size() && clx[i] == 0x01) {
        if (!has(clx, i + 1, 2))
            break;
        i += 3 + std::size_t(le16(clx, i + 1));
    }
    if (i >= clx.size() || clx[i] != 0x02 || !has(clx, i + 1, 4)) {
        error = msg::kDamaged;
        return false;
    }
    const std::uint32_t plcSize = le32(clx, i + 1);
    if (plcSize < 4 || !has(clx, i + 5, plcSize)) {
        error = msg::kDamaged;
        return false;
    }
    const Bytes plc = clx.subspan(i + 5, plcSize);
    const std::size_t n = (plc.size() - 4) / 12;
    std::uint64_t total = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t cpStart = le32(plc, 4 * k);
        const std::uint32_t cpEnd = le32(plc, 4 * (k + 1));
        const std::uint32_t pieceFc = le32(plc, 4 * (n + 1) + 8 * k + 2);
        if (cpEnd < cpStart || !has(m_wd, pieceFc, cpEnd - cpStart)) {
            error = msg::kDamaged;
            return false;
        }
        // Pieces of a sound file never share bytes.
        total += cpEnd - cpStart;
        if (total > m_wd.size()) {
            error = msg::kDamaged;
            return false;
        }
        m_pieces.push_back({cpStart, cpEnd, pieceFc});
    }
    return true;
}

void Word95::readFonts()
{
    std::uint32_t fc = 0, lcb = 0;
    if (!fcLcb(kSttbfFfn, fc, lcb) || lcb < 2)
        return;
    const Bytes table = m_wd.subspan(fc, std::min<std::uint32_t>(lcb, le16(m_wd, fc)));
    // Each font: its size less one, flags, weight (2), character set, ...
    for (std::size_t i = 2; i < table.size() && m_fontCodepages.size() < 0x10000;) {
        const std::size_t size = std::size_t(table[i]) + 1;
        m_fontCodepages.push_back(has(table, i, 5) && size >= 5 ? charsetCodepage(table[i + 4]) : 0);
        i += size;
    }
}

bool Word95::readBins(std::size_t at, std::vector<std::uint32_t> &fcs, std::vector<std::uint16_t> &pns) const
{
    std::uint32_t fc = 0, lcb = 0;
    if (!fcLcb(at, fc, lcb) || lcb < 10)
        return false;
    // Page numbers are words here.
    const Bytes plc = m_wd.subspan(fc, lcb);
    const std::size_t n = (plc.size() - 4) / 6;
    for (std::size_t k = 0; k <= n; ++k)
        fcs.push_back(le32(plc, 4 * k));
    for (std::size_t k = 0; k < n; ++k)
        pns.push_back(le16(plc, 4 * (n + 1) + 2 * k));
    return n > 0;
}

void Word95::readRuns()
{
    std::vector<std::uint32_t> fcs;
    std::vector<std::uint16_t> pns;
    if (!readBins(kBteChpx, fcs, pns))
        return;
    for (std::uint16_t pn : pns) {
        if (!has(m_wd, std::uint64_t(pn) * 512, 512))
            continue;
        const Bytes fkp = m_wd.subspan(std::size_t(pn) * 512, 512);
        const std::size_t crun = fkp[511];
        if (crun == 0 || 5 * crun + 4 > 511)
            continue;
        for (std::size_t k = 0; k < crun; ++k) {
            const std::uint32_t start = le32(fkp, 4 * k);
            const std::uint32_t end = le32(fkp, 4 * (k + 1));
            const std::size_t off = std::size_t(fkp[4 * (crun + 1) + k]) * 2;
            int cp = 0;
            if (off > 0 && off < 511) {
                const std::size_t len = std::min<std::size_t>(fkp[off], 511 - off - 1);
                forEachSprm(fkp.subspan(off + 1, len), [&](std::uint8_t sprm, Bytes op) {
                    if (sprm == 93 && le16(op, 0) < m_fontCodepages.size())
                        cp = m_fontCodepages[le16(op, 0)];
                });
            }
            // An ANSI font's bytes in a document of another language are
            // that language's letters.
            if (cp == 0 || cp == 1252)
                cp = m_defaultCodepage;
            if (end > start && (m_runs.empty() || start >= m_runs.back().fcEnd))
                m_runs.push_back({start, end, cp});
        }
    }
}

ParaProps Word95::propsAt(std::uint32_t fc) const
{
    ParaProps props;
    const auto it = std::upper_bound(m_papFcs.begin(), m_papFcs.end(), fc);
    if (it == m_papFcs.begin() || it == m_papFcs.end())
        return props;
    const std::size_t k = std::size_t(it - m_papFcs.begin()) - 1;
    if (k >= m_papPns.size() || !has(m_wd, std::uint64_t(m_papPns[k]) * 512, 512))
        return props;
    const Bytes fkp = m_wd.subspan(std::size_t(m_papPns[k]) * 512, 512);
    // The runs' limits, then for each run a word offset and six bytes of
    // height.
    const std::size_t crun = fkp[511];
    if (crun == 0 || 4 * (crun + 1) + 7 * crun > 511 || fc < le32(fkp, 0) || fc >= le32(fkp, 4 * crun))
        return props;
    std::size_t lo = 0, hi = crun;
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (le32(fkp, 4 * mid) <= fc)
            lo = mid;
        else
            hi = mid;
    }
    const std::size_t off = std::size_t(fkp[4 * (crun + 1) + 7 * lo]) * 2;
    if (off == 0 || off >= 511)
        return props;
    // A count of words, the style (a word), then the sprms.
    const std::size_t len = std::min<std::size_t>(std::size_t(fkp[off]) * 2, 511 - off - 1);
    if (len <= 2)
        return props;
    forEachSprm(fkp.subspan(off + 3, len - 2), [&](std::uint8_t sprm, Bytes op) {
        if (sprm == 24) {
            props.inTable = op[0] != 0;
        } else if (sprm == 25) {
            props.ttp = op[0] != 0;
        } else if (sprm == 190 && op.size() >= 3) {
            // The count word, the cells' count, their edges (a word each),
            // then ten bytes a cell whose first word holds the merge flags.
            const std::size_t cells = op[2];
            const std::size_t first = 3 + 2 * (cells + 1);
            props.merged.assign(cells, false);
            for (std::size_t c = 0; c < cells && has(op, first + 10 * c, 2); ++c)
                props.merged[c] = (le16(op, first + 10 * c) & 0x0002) != 0;
        }
    });
    return props;
}

int Word95::codepageAt(std::uint32_t fc, std::size_t &hint) const
{
    if (hint < m_runs.size() && fc >= m_runs[hint].fcStart && fc < m_runs[hint].fcEnd)
        return m_runs[hint].codepage;
    const auto it = std::upper_bound(m_runs.begin(), m_runs.end(), fc,
                                     [](std::uint32_t at, const Run &r) { return at < r.fcStart; });
    if (it == m_runs.begin())
        return m_defaultCodepage;
    const Run &run = *(it - 1);
    if (fc >= run.fcEnd)
        return m_defaultCodepage;
    hint = std::size_t(it - m_runs.begin()) - 1;
    return run.codepage;
}

void Word95::decodePiece(const Piece &piece, std::uint32_t count, std::u16string &out) const
{
    out.clear();
    out.reserve(count);
    std::size_t hint = 0;
    const std::uint8_t *src = m_wd.data() + piece.fc;
    std::uint32_t k = 0;
    while (k < count) {
        const std::uint32_t fc = piece.fc + k;
        const int cp = codepageAt(fc, hint);
        // As far as the run goes.
        std::uint32_t end = count;
        if (hint < m_runs.size() && fc >= m_runs[hint].fcStart && fc < m_runs[hint].fcEnd) {
            end = std::uint32_t(std::min<std::uint64_t>(count, std::uint64_t(m_runs[hint].fcEnd) - piece.fc));
        } else {
            // Up to the next run.
            const auto next = std::upper_bound(m_runs.begin(), m_runs.end(), fc,
                                               [](std::uint32_t at, const Run &r) { return at < r.fcStart; });
            if (next != m_runs.end())
                end = std::uint32_t(std::min<std::uint64_t>(count, std::uint64_t(next->fcStart) - piece.fc));
        }
        codepage(cp).appendTo(out, src + k, end - k);
        k = end;
    }
}

void Word95::endRow(const std::vector<bool> &merged)
{
    // Every cell keeps its place in the row; a merged cell's text (Word
    // moves it into the first one) joins the cell it is merged into.
    std::size_t into = 0;
    for (std::size_t i = 0; i < m_rowCells.size(); ++i) {
        const bool start = !(i > 0 && i < merged.size() && merged[i]);
        if (m_starts.size() <= i)
            m_starts.resize(i + 1, false);
        if (start) {
            m_starts[i] = true;
            into = i;
        } else if (!m_rowCells[i].empty()) {
            std::u16string &target = m_rowCells[into];
            if (!target.empty())
                appendUpTo(target, u"\n", kMaxCellText);
            appendUpTo(target, m_rowCells[i], kMaxCellText);
            m_rowCells[i].clear();
        }
    }
    for (const std::u16string &text : m_rowCells) {
        m_builder.text(text, 1);
        m_builder.cellEnd(1);
    }
    m_builder.rowEnd(1);
    m_rowCells.clear();
}

void Word95::tableDone()
{
    if (m_builder.tables.size() == m_tablesDone)
        return;
    // The table's columns are the cells that begin a merged group (or
    // stand alone) in some row; the merged rest are no columns.
    std::vector<std::uint32_t> column(m_starts.size(), 0);
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < m_starts.size(); ++i) {
        if (m_starts[i])
            ++count;
        column[i] = count > 0 ? count - 1 : 0;
    }
    for (DocTable::Cell &cell : m_builder.tables.back().cells)
        if (cell.col < column.size())
            cell.col = column[cell.col];
    m_tablesDone = m_builder.tables.size();
    m_starts.clear();
}

void Word95::paragraph(std::u16string &text, char16_t mark, std::uint32_t fc)
{
    const ParaProps props = propsAt(fc);
    if (!props.inTable) {
        if (!m_rowCells.empty() || !m_cell.empty()) {
            // A row left without its row mark is still a row.
            if (!m_cell.empty())
                m_rowCells.push_back(std::move(m_cell));
            endRow({});
        }
        m_cell.clear();
        m_builder.paragraphOutside();
        tableDone();
    } else if (mark == 0x07 && props.ttp) {
        endRow(props.merged);
        m_cell.clear();
    } else {
        if (!text.empty()) {
            if (!m_cell.empty())
                appendUpTo(m_cell, u"\n", kMaxCellText);
            appendUpTo(m_cell, text, kMaxCellText);
        }
        if (mark == 0x07) {
            m_rowCells.push_back(std::move(m_cell));
            m_cell.clear();
        }
    }
    text.clear();
}

// Files without paragraph properties: a cell ends with a cell mark, a row
// with a second cell mark right after the last cell's.
void markedTables(std::u16string_view text, TableBuilder &builder)
{
    std::u16string segment;
    bool inRow = false;
    bool lastWasCell = false;
    for (char16_t c : text) {
        if (c == 0x07) {
            if (lastWasCell && segment.empty()) {
                builder.rowEnd(1);
                inRow = false;
                lastWasCell = false;
            } else {
                builder.text(segment, 1);
                builder.cellEnd(1);
                inRow = true;
                lastWasCell = true;
            }
            segment.clear();
        } else if (c == 0x0D) {
            if (inRow) {
                builder.text(segment, 1);
                builder.paragraphInCell(1);
            } else {
                builder.paragraphOutside();
            }
            lastWasCell = false;
            segment.clear();
        } else {
            segment.push_back(c);
        }
    }
    builder.finish();
}

bool Word95::parse(std::vector<DocTable> &tables, std::string &error)
{
    if (!has(m_wd, 0, kCcpText + 4)) {
        error = msg::kDamaged;
        return false;
    }
    if (!readPieces(error))
        return false;
    readFonts();
    m_defaultCodepage = codepageForLanguage(le16(m_wd, kLid));
    if (m_defaultCodepage == 1252 && has(m_wd, kStshf, 8)) {
        // A Western language: the standard font's character set may still
        // say otherwise.
        std::uint32_t fc = 0, lcb = 0;
        if (fcLcb(kStshf, fc, lcb) && lcb >= 16 && le16(m_wd, fc) >= 14) {
            const std::uint16_t ftc = le16(m_wd, fc + 14);
            if (ftc < m_fontCodepages.size() && m_fontCodepages[ftc] != 0)
                m_defaultCodepage = m_fontCodepages[ftc];
        }
    }
    readRuns();
    m_hasParaProps = readBins(kBtePapx, m_papFcs, m_papPns);

    const std::uint32_t ccpText = le32(m_wd, kCcpText);
    std::u16string text;   // the paragraph so far
    std::u16string plain;  // the whole text, for a file without paragraph properties
    std::u16string chunk;
    FieldMarks fields;
    // A paragraph's text is assembled no further than a cell keeps.
    const auto put = [&text](char16_t c) {
        if (text.size() < kMaxCellText)
            text.push_back(c);
    };
    for (const Piece &piece : m_pieces) {
        if (piece.cpStart >= ccpText && m_pieces.size() > 1)
            break;
        const std::uint32_t end = m_pieces.size() > 1 ? std::min(piece.cpEnd, ccpText) : piece.cpEnd;
        if (end <= piece.cpStart)
            continue;
        const std::uint32_t count = end - piece.cpStart;
        decodePiece(piece, count, chunk);
        if (!m_hasParaProps) {
            plain += chunk;
            continue;
        }
        for (std::uint32_t k = 0; k < count; ++k) {
            const char16_t c = chunk[k];
            if (c >= 0x20) {
                if (!fields.hidden())
                    put(c);
                continue;
            }
            if (fields.take(c))
                continue;
            switch (c) {
            case 0x0D:
            case 0x07:
                paragraph(text, c, piece.fc + k);
                continue;
            default:
                break;
            }
            if (fields.hidden())
                continue;
            switch (c) {
            case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x08: case 0x1F:
                break; // pictures, notes' marks, drawn objects, optional hyphens
            case 0x1E:
                put(u'-');
                break;
            case 0x0C:
            case 0x0E:
                put(u' ');
                break;
            default:
                put(c);
            }
        }
    }
    if (!m_hasParaProps) {
        std::u16string kept;
        for (char16_t c : plain)
            if (!(c == 0x13 || c == 0x14 || c == 0x15 || c == 0x01 || c == 0x08 || c == 0x1F))
                kept.push_back(c);
        markedTables(kept, m_builder);
    } else {
        paragraph(text, 0x0D, 0xFFFFFFFFu); // the end of the text ends any table
        m_builder.finish();
        tableDone();
    }
    tables = std::move(m_builder.tables);
    return true;
}

} // namespace

bool readWord95Tables(Bytes wordDocument, std::vector<DocTable> &tables, std::string &error)
{
    Word95 doc(wordDocument);
    return doc.parse(tables, error);
}

} // namespace docbridge
