#include "TextWriters.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace docbridge {

// Titles and cells are copied without any escaping or quoting. A table without columns still gives
// one CR LF for the title line and one for each record.
std::string writeText(const ExportTable &table, std::string_view separator)
{
    std::string out;
    const std::size_t cols = table.columns();
    // The added 1 is the title row. With 3 columns and a one-byte separator, 5 bytes are counted
    // for a line that needs 4: two separators and CR LF.
    out.reserve(table.textSize() + (table.rows() + 1) * (cols * separator.size() + 2) + 64);
    for (std::size_t c = 0; c < cols; ++c) {
        if (c)
            out += separator;
        out += table.titles[c];
    }
    out += "\r\n";
    for (std::size_t r = 0; r < table.rows(); ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            if (c)
                out += separator;
            out += table.cell(r, c);
        }
        out += "\r\n";
    }
    return out;
}

namespace {

void appendHtmlEscaped(std::string &out, std::string_view text)
{
    // Most texts hold nothing to escape: the runs between escapes are
    // copied whole.
    static constexpr auto escaped = [] {
        std::array<bool, 256> table{};
        for (unsigned char c : {'&', '<', '>', '"', '\''})
            table[c] = true;
        return table;
    }();
    std::size_t at = 0;
    for (;;) {
        std::size_t special = at;
        while (special < text.size() && !escaped[static_cast<unsigned char>(text[special])])
            ++special;
        out.append(text.data() + at, special - at);
        if (special == text.size())
            return;
        switch (text[special]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += "&#39;"; break;
        }
        at = special + 1;
    }
}

} // namespace

std::string writeHtml(const ExportTable &table)
{
    std::string out;
    out.reserve(table.textSize() * 5 / 4 + table.rows() * (10 + 9 * table.columns()) + 512);
    // The text ends with an open <tr>, which the line after the title loop closes.
    out += "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
           "<title>Varnel</title>\r\n"
           "<style>table{border-collapse:collapse;empty-cells:show}"
           "th,td{border:1px solid #9db9eb;padding:2px 6px;text-align:left;vertical-align:top}</style>\r\n"
           "</head>\r\n<body>\r\n<table>\r\n<tr>";
    for (const auto &t : table.titles) {
        out += "<th>";
        appendHtmlEscaped(out, t);
        out += "</th>";
    }
    out += "</tr>\r\n";
    for (std::size_t r = 0; r < table.rows(); ++r) {
        out += "<tr>";
        // An empty cell still gets its <td></td>, so later cells keep their column;
        // empty-cells:show draws its border.
        for (std::size_t c = 0; c < table.columns(); ++c) {
            out += "<td>";
            appendHtmlEscaped(out, table.cell(r, c));
            out += "</td>";
        }
        out += "</tr>\r\n";
    }
    out += "</table>\r\n</body>\r\n</html>\r\n";
    return out;
}

namespace {

// Byte 0xCF becomes \'cf, and the reader decodes it by the code page declared in the document's
// head. The result is pure ASCII.
void appendRtfEscaped(std::string &out, std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '{' || c == '}') {
            out.push_back('\\');
            out.push_back(char(c));
        } else if (c >= 0x80) {
            out += "\\'";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        } else if (c == '\t') {
            // The space ends the control word and is not shown; without it a following letter
            // would become part of the word.
            out += "\\tab ";
        } else if (c < 0x20 || c == 0x7F) {
            // Line breaks end up here as well. An RTF reader ignores a bare CR or LF, which would
            // run the words on both sides together.
            out.push_back(' ');
        } else {
            out.push_back(char(c));
        }
    }
}

} // namespace

std::string writeRtf(const ExportTable &table)
{
    const std::size_t cols = table.columns();
    // Column widths in twips, by the longest text of each column, over a
    // page of 9,600 twips (an A4 page between ordinary margins).
    std::vector<std::size_t> longest(cols, 4);
    // Titles count in full, while cells count up to 60 characters, so that one long note does not
    // squeeze the other columns. No column counts as less than 4.
    for (std::size_t c = 0; c < cols; ++c)
        longest[c] = std::max(longest[c], table.titles[c].size());
    for (std::size_t r = 0; r < table.rows(); ++r)
        for (std::size_t c = 0; c < cols; ++c)
            longest[c] = std::max(longest[c], std::min<std::size_t>(table.cell(r, c).size(), 60));
    std::size_t sum = 0;
    for (auto l : longest)
        sum += l;
    // Built once and repeated before every row, because each RTF row carries its own definition.
    std::string rowDef = "\\trowd\\trgaph70\\trleft-70";
    std::size_t edge = 0;
    for (std::size_t c = 0; c < cols; ++c) {
        // \cellx takes a cell's right edge, not its width, so the widths are summed. Columns with
        // longest texts of 10 and 30 get 2400 and 7200 twips, and edges at 2400 and 9600. The
        // minimum of 700 can push a table of many columns past 9600.
        edge += std::max<std::size_t>(700, 9600 * longest[c] / std::max<std::size_t>(sum, 1));
        // Room for 88 bytes of borders, 6 of \cellx, up to 20 digits of a 64-bit number and the
        // final zero.
        char cell[160];
        std::snprintf(cell, sizeof cell,
                      "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                      "\\clbrdrr\\brdrs\\brdrw10\\cellx%zu",
                      edge);
        rowDef += cell;
    }
    rowDef += "\r\n";

    std::string out;
    out.reserve(table.textSize() * 2 + table.rows() * (rowDef.size() + 64 + 6 * cols) + 512);
    out += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
           "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset204 Times New Roman;}}\r\n"
           "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\r\n";
    // cellText is called with a column number and returns that cell's text, so titles and records
    // share this code. The bold row is also marked \trhdr, which repeats it at the top of each
    // page.
    auto row = [&](auto cellText, bool bold) {
        out += rowDef;
        if (bold)
            out += "\\trhdr";
        out += "\\pard\\intbl\\plain\\f0\\fs20";
        // The space ends \fs20 or \b. Without it, a cell starting with a digit would be read as
        // part of the font size.
        out += bold ? "\\b " : " ";
        for (std::size_t c = 0; c < cols; ++c) {
            appendRtfEscaped(out, cellText(c));
            out += "\\cell ";
        }
        out += "\\row\r\n";
    };
    // A row without cells is not written; with no columns the document holds one empty paragraph.
    if (cols > 0) {
        row([&](std::size_t c) { return std::string_view(table.titles[c]); }, true);
        for (std::size_t r = 0; r < table.rows(); ++r)
            row([&](std::size_t c) { return table.cell(r, c); }, false);
    }
    // \pard leaves the table, so the last paragraph stands below it, and the brace closes the
    // group opened by \rtf1.
    out += "\\pard\\plain\\par\r\n}\r\n";
    return out;
}

} // namespace docbridge
