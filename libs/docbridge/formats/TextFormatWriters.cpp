#include "TextFormatWriters.h"

#include "Codepage.h"

namespace docbridge {

namespace {

void appendUtf8(std::string &out, std::string_view cp1251)
{
    for (char ch : cp1251) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(char(c));
            continue;
        }
        const char16_t u = cp1251ToUnicode(c);
        if (u < 0x800) {
            out.push_back(char(0xC0 | (u >> 6)));
            out.push_back(char(0x80 | (u & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (u >> 12)));
            out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(char(0x80 | (u & 0x3F)));
        }
    }
}

void appendCsvField(std::string &out, std::string_view cp1251)
{
    if (cp1251.find_first_of(";\"\r\n") == std::string_view::npos) {
        appendUtf8(out, cp1251);
        return;
    }
    out.push_back('"');
    std::size_t at = 0;
    while (at < cp1251.size()) {
        const std::size_t q = cp1251.find('"', at);
        appendUtf8(out, cp1251.substr(at, q == std::string_view::npos ? std::string_view::npos : q - at));
        if (q == std::string_view::npos)
            break;
        out += "\"\"";
        at = q + 1;
    }
    out.push_back('"');
}

bool letter(char16_t c)
{
    return (c >= u'А' && c <= u'я') || c == u'Ё' || c == u'ё' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
        || (c >= 0x0400 && c <= 0x04FF);
}

// A vCard text value, escaped.
void appendVCardText(std::string &out, std::u16string_view text)
{
    std::u16string escaped;
    escaped.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        switch (c) {
        case u'\\': escaped += u"\\\\"; break;
        case u',': escaped += u"\\,"; break;
        case u';': escaped += u"\\;"; break;
        case u'\r':
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            escaped += u"\\n";
            break;
        case u'\n': escaped += u"\\n"; break;
        default: escaped.push_back(c < 0x20 && c != u'\t' ? u' ' : c);
        }
    }
    out += utf16ToUtf8(escaped);
}

// One content line, folded at 75 bytes (a continuation starts with a
// space), never inside a UTF-8 sequence.
void appendLine(std::string &out, const std::string &line)
{
    std::size_t at = 0, limit = 75;
    while (line.size() - at > limit) {
        std::size_t cut = at + limit;
        while (cut > at && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(line, at, cut - at);
        out += "\r\n ";
        at = cut;
        limit = 74;
    }
    out.append(line, at, std::string::npos);
    out += "\r\n";
}

} // namespace

std::string writeCsv(const ExportTable &table)
{
    std::string out = "\xEF\xBB\xBF";
    out.reserve(table.textSize() * 2 + table.rows() * (table.columns() + 2) + 64);
    const std::size_t cols = table.columns();
    for (std::size_t c = 0; c < cols; ++c) {
        if (c)
            out.push_back(';');
        appendCsvField(out, table.titles[c]);
    }
    out += "\r\n";
    for (std::size_t r = 0; r < table.rows(); ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            if (c)
                out.push_back(';');
            appendCsvField(out, table.cell(r, c));
        }
        out += "\r\n";
    }
    return out;
}

std::vector<std::u16string> nameParts(std::u16string_view name)
{
    std::vector<std::u16string> words;
    std::u16string word;
    for (char16_t c : name) {
        if (c == u' ') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    if (words.size() < 2 || words.size() > 3)
        return {};
    for (const auto &w : words) {
        // Letters, and hyphens between them ("Салтыков-Щедрин").
        if (!letter(w.front()) || !letter(w.back()))
            return {};
        for (char16_t c : w)
            if (!letter(c) && c != u'-')
                return {};
    }
    return words;
}

std::string writeVCard(const ExportTable &table, const std::vector<int> &fields)
{
    std::string out;
    out.reserve(table.textSize() * 3 + table.rows() * 120);
    std::string line;
    for (std::size_t r = 0; r < table.rows(); ++r) {
        std::u16string value[4];
        for (std::size_t c = 0; c < table.columns() && c < fields.size(); ++c)
            if (fields[c] >= 0 && fields[c] < 4)
                value[fields[c]] = decodeCp1251(table.cell(r, c));
        out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
        line = "FN:";
        appendVCardText(line, value[0]);
        appendLine(out, line);
        line = "N:";
        const std::vector<std::u16string> parts = nameParts(value[0]);
        if (parts.empty()) {
            appendVCardText(line, value[0]);
            line += ";;;;";
        } else {
            for (std::size_t k = 0; k < 3; ++k) {
                if (k)
                    line.push_back(';');
                if (k < parts.size())
                    appendVCardText(line, parts[k]);
            }
            line += ";;";
        }
        appendLine(out, line);
        if (!value[1].empty()) {
            line = "ADR;TYPE=HOME:;;";
            appendVCardText(line, value[1]);
            line += ";;;;";
            appendLine(out, line);
            line = "LABEL;TYPE=HOME:";
            appendVCardText(line, value[1]);
            appendLine(out, line);
        }
        if (!value[2].empty()) {
            line = "TEL;TYPE=VOICE:";
            appendVCardText(line, value[2]);
            appendLine(out, line);
        }
        if (!value[3].empty()) {
            line = "NOTE:";
            appendVCardText(line, value[3]);
            appendLine(out, line);
        }
        out += "END:VCARD\r\n";
    }
    return out;
}

} // namespace docbridge
