/*
 * Reads a web page's tables by running libxml2's HTML parser over the page and turning its events
 * into TableBuilder calls. The page is first brought to UTF-8, whatever its encoding, and fed to
 * the parser in chunks. The callbacks pass start tags, end tags and characters to one handler
 * object, which keeps a stack of open tables, collapses whitespace as a browser does, and adds
 * empty cells where a cell from an earlier row reaches down. Tables nested in a cell go to the
 * builder with a deeper level and are flattened there.
 */
#include "HtmlReader.h"

#include "Codepage.h"
#include "DocTables.h"
#include "Ole2.h"
#include "TextDecoding.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace docbridge {

namespace {

// Bounds the list of covers, which wide or numerous cells would otherwise keep growing.
constexpr std::size_t kMaxGridColumns = 16384;

// Compares exactly; this works for tags because libxml2's HTML parser reports element names in
// lower case.
bool oneOf(const char *name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (std::strcmp(name, n) == 0)
            return true;
    return false;
}

bool isBlock(const char *name)
{
    return oneOf(name, {"p", "div", "li", "ul", "ol", "dl", "dt", "dd", "h1", "h2", "h3", "h4", "h5", "h6",
                        "blockquote", "pre", "address", "center", "hr", "section", "article", "header", "footer",
                        "nav", "aside", "form", "fieldset", "figure", "figcaption", "main", "caption"});
}

// The attributes come as name and value pairs ended by a null, and the array itself is null for a
// tag without any. Text that is no number reads as 0 and is raised to 1; with a limit of 1000,
// "5000" becomes 1000.
int spanOf(const xmlChar **atts, const char *name, int most)
{
    for (; atts && atts[0]; atts += 2) {
        if (xmlStrcasecmp(atts[0], reinterpret_cast<const xmlChar *>(name)) == 0 && atts[1]) {
            const int n = std::atoi(reinterpret_cast<const char *>(atts[1]));
            return std::clamp(n, 1, most);
        }
    }
    return 1;
}

// A cell spanning rows, seen from the grid columns it covers.
struct Cover {
    std::uint32_t fromRow = 0, toRow = 0; // rows after fromRow up to toRow are covered
    std::uint32_t span = 0;               // at the cover's first column; 0 elsewhere
};

// The state of one open table. Each nesting depth has its own, so the outer cell's state is still
// there when an inner table closes.
struct Level {
    bool inCell = false;
    bool segmentHasText = false; // text since the cell's start or its last line break
    bool pendingSpace = false;
};

class HtmlTables
{
public:
    TableBuilder builder;

    void start(const char *name, const xmlChar **atts)
    {
        // Counts the open elements inside a skipped one, so that its own end tag, not that of a
        // child, brings the count back to 0. This relies on every start being matched by an end.
        if (m_skip) {
            ++m_skip;
            return;
        }
        if (oneOf(name, {"script", "style", "title", "template", "noscript", "select", "textarea"})) {
            m_skip = 1;
            return;
        }
        const int level = int(m_levels.size()) - 1;
        if (std::strcmp(name, "table") == 0) {
            // Must come before the new level is pushed, as it ends the paragraph of the cell that
            // holds this table.
            boundary();
            m_levels.emplace_back();
            // Two levels mean a top-level table has just opened; covers and row numbers belong to
            // that table alone.
            if (m_levels.size() == 2) {
                m_covers.clear();
                m_row = 0;
            }
            return;
        }
        if (level < 1)
            return;
        if (std::strcmp(name, "tr") == 0) {
            m_gridCol = 0;
        } else if (std::strcmp(name, "td") == 0 || std::strcmp(name, "th") == 0) {
            // Spans shape only the top-level grid, since nested cells become plain text.
            if (level == 1)
                placeCell(spanOf(atts, "colspan", 1000), spanOf(atts, "rowspan", 65534));
            m_levels.back() = Level{true, false, false};
        } else if (std::strcmp(name, "br") == 0) {
            lineBreak();
        } else if (isBlock(name)) {
            boundary();
        }
    }

    void end(const char *name)
    {
        if (m_skip) {
            --m_skip;
            return;
        }
        const int level = int(m_levels.size()) - 1;
        if (std::strcmp(name, "table") == 0) {
            if (level < 1)
                return;
            m_levels.pop_back();
            if (level == 1)
                builder.paragraphOutside();
            else
                m_levels.back().segmentHasText = false;
            return;
        }
        if (level < 1)
            return;
        if (std::strcmp(name, "tr") == 0) {
            builder.rowEnd(level);
            // Kept in step with the builder's own row count, and used to tell which covers still
            // reach the current row.
            if (level == 1)
                ++m_row;
        } else if (std::strcmp(name, "td") == 0 || std::strcmp(name, "th") == 0) {
            // An end tag without an open cell must not add a column.
            if (m_levels.back().inCell)
                builder.cellEnd(level);
            m_levels.back().inCell = false;
        } else if (isBlock(name)) {
            boundary();
        }
    }

    void characters(const xmlChar *text, int length)
    {
        if (m_skip || m_levels.size() < 2 || !m_levels.back().inCell)
            return;
        Level &l = m_levels.back();
        m_text.clear();
        const std::u16string chunk =
            utf8ToUtf16(std::string_view(reinterpret_cast<const char *>(text), std::size_t(std::max(length, 0))));
        for (char16_t c : chunk) {
            if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f') {
                // A space is only noted here and written before the next visible character, so
                // leading and trailing ones vanish: "  a \n b " becomes "a b". The note outlives
                // the call, because the parser may deliver one text in several pieces. A no-break
                // space is not in the list above and stays as text.
                l.pendingSpace = l.segmentHasText;
                continue;
            }
            if (l.pendingSpace)
                m_text.push_back(u' ');
            l.pendingSpace = false;
            l.segmentHasText = true;
            m_text.push_back(c);
        }
        builder.text(m_text, int(m_levels.size()) - 1);
    }

private:
    // A paragraph ends inside the cell: a line break, unless nothing came
    // since the last one.
    void boundary()
    {
        if (m_levels.size() < 2 || !m_levels.back().inCell)
            return;
        Level &l = m_levels.back();
        // Both the start and the end of a block come here. In "<p>a</p><p>b</p>" the first end tag
        // makes the break and the next start tag finds no new text, so the cell reads "a\nb".
        if (l.segmentHasText)
            builder.paragraphInCell(int(m_levels.size()) - 1);
        l.segmentHasText = false;
        l.pendingSpace = false;
    }

    void lineBreak()
    {
        if (m_levels.size() < 2 || !m_levels.back().inCell)
            return;
        // Unlike a block's edge, this breaks even without new text, so "a<br><br>b" keeps its
        // blank line.
        builder.paragraphInCell(int(m_levels.size()) - 1);
        m_levels.back().segmentHasText = false;
        m_levels.back().pendingSpace = false;
    }

    // A top-level cell: first the empty cells where cells from rows above
    // reach down into this row.
    void placeCell(int colspan, int rowspan)
    {
        // With a cell of rowspan 2 at column 0 of row 0, the cover is fromRow 0, toRow 1; in row 1
        // it matches, one empty cell is added and the real cell lands in column 1. A cover two
        // columns wide still adds one empty cell, then jumps both columns. Covers to the right of
        // a row's last cell add nothing.
        while (m_gridCol < m_covers.size() && m_covers[m_gridCol].fromRow < m_row
               && m_covers[m_gridCol].toRow >= m_row) {
            const std::uint32_t span = m_covers[m_gridCol].span;
            if (span > 0)
                builder.cellEnd(1);
            m_gridCol += std::max<std::uint32_t>(span, 1);
        }
        // Past the limit a cell is no longer tracked for spans, but its text is still read.
        if (m_gridCol >= kMaxGridColumns)
            return;
        const std::size_t end = std::min<std::size_t>(m_gridCol + std::size_t(colspan), kMaxGridColumns);
        if (m_covers.size() < end)
            m_covers.resize(end);
        // A rowspan of 1 gives toRow equal to the current row, so it covers nothing below. Only
        // the first column carries the span, which keeps a wide cell from being counted once per
        // column.
        for (std::size_t c = m_gridCol; c < end; ++c)
            m_covers[c] = Cover{m_row, m_row + std::uint32_t(rowspan) - 1, c == m_gridCol ? std::uint32_t(colspan) : 0};
        m_gridCol = end;
    }

    std::vector<Level> m_levels{Level{}}; // [0]: outside any table
    std::vector<Cover> m_covers;
    std::size_t m_gridCol = 0;
    std::uint32_t m_row = 0;
    int m_skip = 0;
    std::u16string m_text;
};

// The parser passes back the pointer given when it was created, here the HtmlTables object.
void onStart(void *ctx, const xmlChar *name, const xmlChar **atts)
{
    static_cast<HtmlTables *>(ctx)->start(reinterpret_cast<const char *>(name), atts);
}
void onEnd(void *ctx, const xmlChar *name) { static_cast<HtmlTables *>(ctx)->end(reinterpret_cast<const char *>(name)); }
void onCharacters(void *ctx, const xmlChar *text, int length)
{
    static_cast<HtmlTables *>(ctx)->characters(text, length);
}

// The charset a page declares in its first bytes (<meta charset=...>,
// <meta content="text/html; charset=...">, <?xml encoding=...?>).
std::string declaredCharset(Bytes file)
{
    // Lower case lets the search ignore case and also makes the result lower case:
    // charset="Windows-1251" yields "windows-1251".
    std::string head(reinterpret_cast<const char *>(file.data()), std::min<std::size_t>(file.size(), 4096));
    for (char &c : head)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    for (const char *key : {"charset=", "encoding="}) {
        std::size_t at = head.find(key);
        if (at == std::string::npos)
            continue;
        at += std::strlen(key);
        while (at < head.size() && (head[at] == '"' || head[at] == '\'' || head[at] == ' '))
            ++at;
        std::string name;
        while (at < head.size() && (std::isalnum(static_cast<unsigned char>(head[at])) || head[at] == '-'
                                    || head[at] == '_' || head[at] == ':' || head[at] == '.'))
            name.push_back(head[at++]);
        // An empty name falls through to the next key.
        if (!name.empty())
            return name;
    }
    return {};
}

} // namespace

std::unique_ptr<TableSource> openHtml(Bytes file, std::string &error)
{
    (void)error;
    // libxml2 stays in memory with libgsf, which needs it too.
    keepGsfResident();
    xmlInitParser();

    std::size_t bom = 0;
    const TextEncoding encoding = detectEncoding(file, bom);
    std::string utf8;
    const std::string_view bytes(reinterpret_cast<const char *>(file.data()) + bom, file.size() - bom);
    std::u16string decoded;
    // A byte order mark outranks the page's own declaration, which is then not even looked up.
    const std::string charset = bom ? std::string() : declaredCharset(file);
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE)
        utf8 = utf16ToUtf8(decodeText(file));
    else if (bom || charset.empty() || charset == "utf-8" || charset == "utf8")
        utf8 = encoding == TextEncoding::Utf8 ? std::string(bytes) : utf16ToUtf8(decodeCp1251(bytes));
    else if (decodeCharset(charset, bytes, decoded))
        utf8 = utf16ToUtf8(decoded);
    else
        utf8 = encoding == TextEncoding::Utf8 ? std::string(bytes) : utf16ToUtf8(decodeCp1251(bytes));

    HtmlTables tables;
    htmlSAXHandler sax;
    // Callbacks left null are not called, so libxml2 builds no document tree and only the events
    // set below arrive.
    std::memset(&sax, 0, sizeof sax);
    sax.startElement = onStart;
    sax.endElement = onEnd;
    sax.characters = onCharacters;
    // The parser may report blanks between inline tags as ignorable, yet they can separate two
    // words of a cell.
    sax.ignorableWhitespace = onCharacters;
    htmlParserCtxtPtr ctxt = htmlCreatePushParserCtxt(&sax, &tables, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
    if (!ctxt) {
        error = "Недостаточно памяти для чтения веб-страницы";
        return nullptr;
    }
    // The text is UTF-8 by now, so the parser must ignore the charset still named in the page, or
    // it would decode the text twice.
    htmlCtxtUseOptions(ctxt, HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET
                                 | HTML_PARSE_IGNORE_ENC);
    constexpr std::size_t kChunk = 1 << 20;
    for (std::size_t at = 0; at < utf8.size(); at += kChunk)
        htmlParseChunk(ctxt, utf8.data() + at, int(std::min(kChunk, utf8.size() - at)), 0);
    // The closing call makes the parser work through what it still holds and end the open
    // elements; only then can the builder finish.
    htmlParseChunk(ctxt, nullptr, 0, 1);
    htmlFreeParserCtxt(ctxt);
    tables.builder.finish();
    return std::make_unique<DocTablesSource>(std::move(tables.builder.tables));
}

} // namespace docbridge
