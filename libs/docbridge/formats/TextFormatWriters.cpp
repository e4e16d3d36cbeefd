#include "TextFormatWriters.h"

#include "Codepage.h"

#include <algorithm>
#include <cstring>

namespace docbridge {

namespace {

// A Windows-1251 byte maps to one UTF-16 unit, so three UTF-8 bytes are the longest case. Byte
// 0xCF is U+041F and gives D0 9F; byte 0xB9 is U+2116 and gives E2 84 96.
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
    // Searching the undecoded bytes is enough: the four characters are ASCII, and in Windows-1251
    // a byte below 0x80 is never part of a longer character.
    if (cp1251.find_first_of(";\"\r\n") == std::string_view::npos) {
        appendUtf8(out, cp1251);
        return;
    }
    out.push_back('"');
    std::size_t at = 0;
    // Copies the stretch before each quote, then writes the quote twice: a"b;c becomes "a""b;c". A
    // quote at the very end leaves at equal to the size, which ends the loop.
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

// What one Windows-1251 byte becomes in a vCard text value: its UTF-8
// bytes or its escape, which stay together on one line.
struct VCardUnit {
    char bytes[3];
    unsigned char size;
};
static_assert(sizeof(VCardUnit) == 4, "a unit is stored as four bytes");

struct VCardUnits {
    VCardUnit unit[256];
    // Letters as a name's words may hold them.
    bool letter[256];
    VCardUnits()
    {
        for (int b = 0; b < 256; ++b) {
            VCardUnit &u = unit[b];
            const char16_t c = cp1251ToUnicode(static_cast<unsigned char>(b));
            letter[b] = docbridge::letter(c);
            if (b == '\\' || b == ',' || b == ';') {
                u = {{'\\', char(b), 0}, 2};
            } else if (b == '\n' || b == '\r') {
                u = {{'\\', 'n', 0}, 2};
            } else if (b < 0x80) {
                u = {{b < 0x20 && b != '\t' ? ' ' : char(b), 0, 0}, 1};
            } else if (c < 0x800) {
                u = {{char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)), 0}, 2};
            } else {
                u = {{char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))}, 3};
            }
        }
    }
};

const VCardUnits &vcardUnits()
{
    static const VCardUnits units;
    return units;
}

// vCard content lines written straight into the output: text values
// escaped, every line folded at 75 bytes (a continuation starts with a
// space), never inside a UTF-8 sequence.
class VCardLines
{
public:
    explicit VCardLines(std::string &out)
        : m_out(out)
        , m_units(vcardUnits()) {}

    void start(std::string_view name)
    {
        m_out += name;
        m_column = name.size();
    }
    void end() { m_out += "\r\n"; }

    // Windows-1251 text, escaped (\\ \, \; \n); a CR LF pair is one line break.
    // Written in place: room for the longest outcome (three bytes a byte, a
    // fold every 72 bytes at least, one spare byte for the 4-byte stores),
    // then cut to what was written.
    void text(std::string_view cp1251)
    {
        const std::size_t size = m_out.size();
        m_out.resize(size + cp1251.size() * 3 + (cp1251.size() * 3 / 72 + 1) * 3 + 1);
        char *const begin = m_out.data() + size;
        char *p = begin;
        std::size_t column = m_column;
        const char *in = cp1251.data();
        const char *const stop = in + cp1251.size();
        while (in < stop) {
            const unsigned char c = static_cast<unsigned char>(*in++);
            if (c == '\r' && in < stop && *in == '\n')
                ++in;
            const VCardUnit &u = m_units.unit[c];
            if (column + u.size > 75) [[unlikely]] {
                std::memcpy(p, "\r\n ", 3);
                p += 3;
                column = 1;
            }
            std::memcpy(p, &u, 4);
            p += u.size;
            column += u.size;
        }
        m_out.resize(size + std::size_t(p - begin));
        m_column = column;
    }
    void raw(std::string_view s)
    {
        if (m_column + s.size() > 75) {
            m_out += "\r\n ";
            m_column = 1;
        }
        m_out += s;
        m_column += s.size();
    }

private:
    std::string &m_out;
    const VCardUnits &m_units;
    std::size_t m_column = 0; // bytes on the current line
};

// The words of a full name in "Фамилия Имя Отчество" (or "Фамилия Имя")
// form, read from its Windows-1251 bytes; none when it has another form.
std::size_t nameWords(std::string_view name, std::string_view (&words)[3])
{
    const bool *letter = vcardUnits().letter;
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < name.size()) {
        if (name[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t stop = name.find(' ', at);
        if (stop == std::string_view::npos)
            stop = name.size();
        if (count == 3)
            return 0;
        const std::string_view w = name.substr(at, stop - at);
        // Letters, and hyphens between them ("Салтыков-Щедрин").
        if (!letter[static_cast<unsigned char>(w.front())] || !letter[static_cast<unsigned char>(w.back())])
            return 0;
        for (char c : w)
            if (!letter[static_cast<unsigned char>(c)] && c != '-')
                return 0;
        words[count++] = w;
        at = stop;
    }
    return count >= 2 ? count : 0;
}

} // namespace

std::string writeCsv(const ExportTable &table)
{
    std::string out = "\xEF\xBB\xBF";
    // Only an estimate to save reallocations: a Cyrillic letter takes one byte in the table and
    // two in the output.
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

// Accepts two or three words separated by spaces; runs of spaces count as one. "Иванов И.И." is
// refused because its last word ends in a dot, and a single word is refused by the count.
std::vector<std::u16string> nameParts(std::u16string_view name)
{
    std::vector<std::u16string> words;
    std::u16string word;
    for (char16_t c : name) {
        if (c == u' ') {
            if (!word.empty())
                words.push_back(std::move(word));
            // A moved-from string has unspecified contents, so it is emptied before the next word.
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    if (words.size() < 2 || words.size() > 3)
        return {};
    // Empty words were never stored, so front() and back() exist.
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
    // The output's size is known to within its escapes and folds: at most
    // three bytes a text byte, a fold (3 bytes) for every 72 bytes at least.
    const std::size_t cols = std::min(table.columns(), fields.size());
    std::size_t bound = 0;
    for (std::size_t r = 0; r < table.rows(); ++r) {
        std::size_t card = 0;
        for (std::size_t c = 0; c < cols; ++c)
            if (fields[c] >= 0 && fields[c] < 4)
                card += table.cell(r, c).size() * (fields[c] <= 1 ? 2 : 1);
        card = card * 3 + 120;
        bound += card + card / 24 + 24;
    }
    std::string out;
    out.reserve(bound);
    VCardLines line(out);
    for (std::size_t r = 0; r < table.rows(); ++r) {
        std::string_view value[4];
        for (std::size_t c = 0; c < cols; ++c)
            if (fields[c] >= 0 && fields[c] < 4)
                value[fields[c]] = table.cell(r, c);
        out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
        line.start("FN:");
        line.text(value[0]);
        line.end();
        line.start("N:");
        std::string_view parts[3];
        const std::size_t words = nameWords(value[0], parts);
        if (words == 0) {
            line.text(value[0]);
            line.raw(";;;;");
        } else {
            for (std::size_t k = 0; k < 3; ++k) {
                if (k)
                    line.raw(";");
                if (k < words)
                    line.text(parts[k]);
            }
            line.raw(";;");
        }
        line.end();
        if (!value[1].empty()) {
            line.start("ADR;TYPE=HOME:;;");
            line.text(value[1]);
            line.raw(";;;;");
            line.end();
            line.start("LABEL;TYPE=HOME:");
            line.text(value[1]);
            line.end();
        }
        if (!value[2].empty()) {
            line.start("TEL;TYPE=VOICE:");
            line.text(value[2]);
            line.end();
        }
        if (!value[3].empty()) {
            line.start("NOTE:");
            line.text(value[3]);
            line.end();
        }
        out += "END:VCARD\r\n";
    }
    return out;
}

} // namespace docbridge
