#include "TextWriters.h"

#include <algorithm>
#include <cstdio>

namespace docbridge {

std::string writeText(const ExportTable &table, std::string_view separator)
{
    std::string out;
    std::size_t size = 0;
    for (const auto &row : table.rows)
        for (const auto &cell : row)
            size += cell.size() + separator.size();
    out.reserve(size + 2 * table.rows.size() + 64);
    auto line = [&](const std::vector<std::string> &cells) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c)
                out += separator;
            out += cells[c];
        }
        out += "\r\n";
    };
    line(table.titles);
    for (const auto &row : table.rows)
        line(row);
    return out;
}

namespace {

void appendHtmlEscaped(std::string &out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out.push_back(c);
        }
    }
}

} // namespace

std::string writeHtml(const ExportTable &table)
{
    std::string out;
    out.reserve(table.rows.size() * 160 + 512);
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
    for (const auto &row : table.rows) {
        out += "<tr>";
        for (const auto &cell : row) {
            out += "<td>";
            appendHtmlEscaped(out, cell);
            out += "</td>";
        }
        out += "</tr>\r\n";
    }
    out += "</table>\r\n</body>\r\n</html>\r\n";
    return out;
}

namespace {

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
            out += "\\tab ";
        } else if (c < 0x20 || c == 0x7F) {
            out.push_back(' ');
        } else {
            out.push_back(char(c));
        }
    }
}

} // namespace

std::string writeRtf(const ExportTable &table)
{
    const std::size_t cols = table.titles.size();
    // Column widths in twips, by the longest text of each column, over a
    // page of 9,600 twips (an A4 page between ordinary margins).
    std::vector<std::size_t> longest(cols, 4);
    for (std::size_t c = 0; c < cols; ++c)
        longest[c] = std::max(longest[c], table.titles[c].size());
    for (const auto &row : table.rows)
        for (std::size_t c = 0; c < cols && c < row.size(); ++c)
            longest[c] = std::max(longest[c], std::min<std::size_t>(row[c].size(), 60));
    std::size_t sum = 0;
    for (auto l : longest)
        sum += l;
    std::string rowDef = "\\trowd\\trgaph70\\trleft-70";
    std::size_t edge = 0;
    for (std::size_t c = 0; c < cols; ++c) {
        edge += std::max<std::size_t>(700, 9600 * longest[c] / std::max<std::size_t>(sum, 1));
        char cell[160];
        std::snprintf(cell, sizeof cell,
                      "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                      "\\clbrdrr\\brdrs\\brdrw10\\cellx%zu",
                      edge);
        rowDef += cell;
    }
    rowDef += "\r\n";

    std::string out;
    out.reserve(table.rows.size() * (rowDef.size() + 200) + 512);
    out += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
           "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset204 Times New Roman;}}\r\n"
           "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\r\n";
    auto row = [&](const std::vector<std::string> &cells, bool bold) {
        out += rowDef;
        if (bold)
            out += "\\trhdr";
        out += "\\pard\\intbl\\plain\\f0\\fs20";
        out += bold ? "\\b " : " ";
        for (std::size_t c = 0; c < cols; ++c) {
            if (c < cells.size())
                appendRtfEscaped(out, cells[c]);
            out += "\\cell ";
        }
        out += "\\row\r\n";
    };
    if (cols > 0) {
        row(table.titles, true);
        for (const auto &r : table.rows)
            row(r, false);
    }
    out += "\\pard\\plain\\par\r\n}\r\n";
    return out;
}

} // namespace docbridge
