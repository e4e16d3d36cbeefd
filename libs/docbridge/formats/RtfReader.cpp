#include "RtfReader.h"

#include "Codepage.h"
#include "DocTables.h"
#include "Messages.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

namespace docbridge {

namespace {

// A font's code page: its character set's, the Mac Roman page, or the
// document's own for the ANSI, default, symbol and every other set.
int fontCodepage(int charset, int fallback)
{
    if (charset == 77)
        return 10000;
    const int codepage = codepageOfCharset(charset);
    return codepage != 0 ? codepage : fallback;
}

// The settings that belong to a group: copied to the stack at '{' and brought back at '}', so a
// change made inside a group ends with it.
struct State {
    bool skip = false;
    int uc = 1;
    int font = -1;
    bool intbl = false;
    int itap = 0;
    bool fontTable = false;
};

// Destinations that hold no text of the document body.
bool isSkippedDestination(std::string_view word)
{
    static const char *const names[] = {
        "colortbl", "stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf", "footer", "footerl",
        "footerr", "footerf", "footnote", "annotation", "fldinst", "objdata", "objclass", "xe", "tc", "txe",
        "rxe", "themedata", "colorschememapping", "latentstyles", "datastore", "listtable", "listoverridetable",
        "rsidtbl", "generator", "revtbl", "pgdsctbl", "nonesttables", "filetbl", "mmathPr", "xmlnstbl",
        "shpinst", "atnid", "atnauthor", "private", "userprops", "wgrffmtfilter", "fchars", "lchars", "template",
        "operator", "author", "title", "subject", "keywords", "comment", "company", "manager", "category",
        "doccomm", "hlinkbase", "bkmkstart", "bkmkend", "protusertbl", "password", "passwordhash"};
    for (const char *name : names)
        if (word == name)
            return true;
    return false;
}

class RtfParser
{
public:
    explicit RtfParser(Bytes data)
        : m_data(data) {}

    void run();
    std::vector<DocTable> takeTables() { return std::move(m_builder.tables); }

private:
    // Table depth of the current paragraph: 0 is outside, \intbl alone gives 1, and a larger \itap
    // wins.
    int level() const { return std::max(m_state.itap, m_state.intbl ? 1 : 0); }
    int currentCodepage() const
    {
        const auto it = m_fontCodepage.find(m_state.font);
        return it != m_fontCodepage.end() ? it->second : m_ansiCodepage;
    }
    void put(char16_t c)
    {
        if (m_state.skip || m_state.fontTable)
            return;
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        m_text.push_back(c);
    }
    // The same for one 8-bit character, decoded with the current font's code page.
    void putByte(unsigned char b)
    {
        if (m_state.skip)
            return;
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (m_state.fontTable)
            return;
        m_text.push_back(codepage(currentCodepage())[b]);
    }
    void controlWord(std::string_view word, bool hasParam, long param);
    void endParagraph();

    Bytes m_data;
    std::size_t m_pos = 0;
    State m_state;
    std::vector<State> m_stack;
    static constexpr std::size_t kMaxDepth = 1024;
    // Opening braces beyond kMaxDepth that were not stacked. Their closing braces are counted off
    // first, so the kept groups still pair up.
    std::size_t m_tooDeep = 0;
    int m_ansiCodepage = 1252;
    int m_defaultFont = -1;
    int m_fontBeingDefined = -1;
    std::map<int, int> m_fontCodepage;
    int m_pendingSkip = 0;
    bool m_groupStart = false; // the first token of a group is next
    bool m_starred = false;    // \* seen at the start of this group
    std::u16string m_text;
    TableBuilder m_builder;
};

// Text outside a table is discarded, but the builder is still told of the paragraph. Inside a cell
// the text must be handed over before the paragraph is ended.
void RtfParser::endParagraph()
{
    const int l = level();
    if (l >= 1) {
        m_builder.text(m_text, l);
        m_builder.paragraphInCell(l);
    } else {
        m_builder.paragraphOutside();
    }
    m_text.clear();
}

void RtfParser::controlWord(std::string_view w, bool hasParam, long param)
{
    const bool first = m_groupStart;
    m_groupStart = false;
    if (first && m_starred && w != "nesttableprops") {
        m_state.skip = true; // an optional destination we do not know
        return;
    }
    if (first && isSkippedDestination(w)) {
        m_state.skip = true;
        return;
    }
    if (w == "fonttbl") {
        m_state.fontTable = true;
        return;
    }
    if (w == "bin") {
        const std::size_t n = hasParam && param > 0 ? std::size_t(param) : 0;
        m_pos += std::min(n, m_data.size() - m_pos);
        return;
    }
    if (m_state.fontTable) {
        if (w == "f" && hasParam) {
            m_fontBeingDefined = int(param);
            m_fontCodepage[m_fontBeingDefined] = m_ansiCodepage;
        } else if (w == "fcharset" && hasParam && m_fontBeingDefined >= 0) {
            m_fontCodepage[m_fontBeingDefined] = fontCodepage(int(param), m_ansiCodepage);
        } else if (w == "cpg" && hasParam && m_fontBeingDefined >= 0 && param > 0) {
            m_fontCodepage[m_fontBeingDefined] = int(param);
        }
        return;
    }
    if (w == "u" && hasParam) {
        long v = param;
        if (v < 0)
            v += 65536;
        put(char16_t(v & 0xFFFF));
        if (!m_state.skip)
            m_pendingSkip = m_state.uc;
        return;
    }
    if (m_pendingSkip > 0 && !m_state.skip) {
        --m_pendingSkip; // a control word stands for one fallback character
        return;
    }
    if (w == "uc" && hasParam) {
        m_state.uc = int(std::clamp<long>(param, 0, 16));
    } else if (w == "ansicpg" && hasParam && param > 0) {
        m_ansiCodepage = int(param);
    } else if (w == "deff" && hasParam) {
        m_defaultFont = int(param);
    } else if (w == "f" && hasParam) {
        m_state.font = int(param);
    } else if (w == "plain") {
        m_state.font = m_defaultFont;
    } else if (w == "pard") {
        m_state.intbl = false;
        m_state.itap = 0;
    } else if (w == "intbl") {
        m_state.intbl = true;
    } else if (w == "itap" && hasParam) {
        m_state.itap = int(std::clamp<long>(param, 0, 64));
    } else if (m_state.skip) {
        return;
    } else if (w == "par" || w == "sect") {
        endParagraph();
    } else if (w == "cell") {
        m_builder.text(m_text, 1);
        m_builder.cellEnd(1);
        m_text.clear();
    } else if (w == "nestcell") {
        m_builder.text(m_text, std::max(2, level()));
        m_builder.cellEnd(2);
        m_text.clear();
    } else if (w == "row") {
        m_builder.text(m_text, 1);
        m_builder.rowEnd(1);
        m_text.clear();
    } else if (w == "nestrow") {
        m_builder.rowEnd(2);
    } else if (w == "tab") {
        put(u'\t');
    } else if (w == "line") {
        put(u'\n');
    } else if (w == "page" || w == "column" || w == "emspace" || w == "enspace" || w == "qmspace") {
        put(u' ');
    } else if (w == "emdash") {
        put(u'\u2014');
    } else if (w == "endash") {
        put(u'\u2013');
    } else if (w == "lquote") {
        put(u'\u2018');
    } else if (w == "rquote") {
        put(u'\u2019');
    } else if (w == "ldblquote") {
        put(u'\u201C');
    } else if (w == "rdblquote") {
        put(u'\u201D');
    } else if (w == "bullet") {
        put(u'\u2022');
    }
}

// m_pos is shared with controlWord(), which moves it past \bin data.
void RtfParser::run()
{
    const std::size_t n = m_data.size();
    while (m_pos < n) {
        const unsigned char c = m_data[m_pos++];
        if (c == '{') {
            if (m_stack.size() >= kMaxDepth) {
                ++m_tooDeep; // deeper groups are read as part of the deepest kept one
                continue;
            }
            m_stack.push_back(m_state);
            m_groupStart = true;
            m_starred = false;
            m_pendingSkip = 0;
            continue;
        }
        if (c == '}') {
            if (m_tooDeep > 0) {
                --m_tooDeep;
                continue;
            }
            // Only the brace that closes the whole font table ends the current definition; entries
            // in groups of their own still have the table around them.
            if (m_state.fontTable && !m_stack.empty() && !m_stack.back().fontTable)
                m_fontBeingDefined = -1;
            // A closing brace without a partner leaves the State as it is.
            if (!m_stack.empty()) {
                m_state = m_stack.back();
                m_stack.pop_back();
            }
            m_groupStart = false;
            m_starred = false;
            m_pendingSkip = 0;
            continue;
        }
        if (c == '\\') {
            if (m_pos >= n)
                break;
            const unsigned char d = m_data[m_pos];
            if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
                const std::size_t start = m_pos;
                while (m_pos < n && m_pos - start < 32
                       && ((m_data[m_pos] >= 'a' && m_data[m_pos] <= 'z') || (m_data[m_pos] >= 'A' && m_data[m_pos] <= 'Z')))
                    ++m_pos;
                const std::string_view word(reinterpret_cast<const char *>(m_data.data() + start), m_pos - start);
                bool negative = false;
                bool hasParam = false;
                long param = 0;
                if (m_pos < n && m_data[m_pos] == '-') {
                    negative = true;
                    ++m_pos;
                }
                int digits = 0;
                while (m_pos < n && m_data[m_pos] >= '0' && m_data[m_pos] <= '9') {
                    // Digits past the tenth are read but not added, so a long run of them cannot
                    // overflow a 64-bit long.
                    if (digits < 10)
                        param = param * 10 + (m_data[m_pos] - '0');
                    ++digits;
                    ++m_pos;
                    hasParam = true;
                }
                if (negative)
                    param = -param;
                // One space ends the control word and belongs to it; a second one is text.
                if (m_pos < n && m_data[m_pos] == ' ')
                    ++m_pos;
                controlWord(word, hasParam, param);
                continue;
            }
            ++m_pos;
            const bool first = m_groupStart;
            m_groupStart = false;
            switch (d) {
            case '*':
                if (first) {
                    // \* keeps the group at its start, so the word after it still counts as the
                    // first.
                    m_starred = true;
                    m_groupStart = true;
                }
                break;
            case '\'': {
                auto hex = [](unsigned char h) -> int {
                    if (h >= '0' && h <= '9') return h - '0';
                    if (h >= 'a' && h <= 'f') return h - 'a' + 10;
                    if (h >= 'A' && h <= 'F') return h - 'A' + 10;
                    return -1;
                };
                // "\'cf" gives 12 * 16 + 15 = 207, which is "П" in code page 1251. If two hex
                // digits do not follow, only the \' is consumed.
                if (m_pos + 2 <= n && hex(m_data[m_pos]) >= 0 && hex(m_data[m_pos + 1]) >= 0) {
                    putByte(static_cast<unsigned char>(hex(m_data[m_pos]) * 16 + hex(m_data[m_pos + 1])));
                    m_pos += 2;
                }
                break;
            }
            case '~': put(u'\u00A0'); break;
            case '_': put(u'-'); break;
            case '-': break;
            case '\\': case '{': case '}':
                if (!m_state.fontTable)
                    put(char16_t(d));
                break;
            // A backslash at the end of a line means the same as \par.
            case '\r': case '\n':
                controlWord("par", false, 0);
                break;
            case '\t':
                put(u'\t');
                break;
            default:
                break;
            }
            continue;
        }
        // Line breaks in the file are layout, not text. They are passed over before m_groupStart
        // is cleared, so one between '{' and the first word does no harm.
        if (c == '\r' || c == '\n' || c == 0)
            continue;
        m_groupStart = false;
        if (m_state.fontTable)
            continue;
        if (c < 0x80)
            put(char16_t(c));
        else
            putByte(c);
    }
    // A file that breaks off inside a group or after a lone backslash also ends here and is not
    // reported as an error.
    m_builder.finish();
}

} // namespace

// The signature is checked again, size first, so this function does not depend on sniff(). Parsing
// is complete before it returns, and the parser with its view of `file` ends here.
std::unique_ptr<TableSource> openRtf(Bytes file, std::string &error)
{
    static const char magic[] = "{\\rtf";
    if (file.size() < 5 || std::memcmp(file.data(), magic, 5) != 0) {
        error = msg::kNotDocument;
        return nullptr;
    }
    RtfParser parser(file);
    parser.run();
    return std::make_unique<DocTablesSource>(parser.takeTables());
}

} // namespace docbridge
