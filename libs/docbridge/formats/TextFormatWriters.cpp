/*
 * Builds whole CSV and vCard files in memory from a table whose cells are Windows-1251, and
 * returns them as UTF-8. Cells are converted one character at a time while they are appended, so
 * escaping and quoting are decided on single-byte text. For vCard, writeVCard maps columns to four
 * record fields and sends each line through VCardLines, which shares the output string and folds
 * long lines. nameParts decides whether a full name can be split for the N line.
 */
#include "TextFormatWriters.h"

#include "Codepage.h"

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

// vCard content lines written straight into the output: text values
// escaped, every line folded at 75 bytes (a continuation starts with a
// space), never inside a UTF-8 sequence.
class VCardLines
{
public:
    // Keeps a reference, so the string must outlive this object. Other code may append to it
    // between end() and the next start().
    explicit VCardLines(std::string &out)
        : m_out(out) {}

    // Must come before text() and raw() on every line: it sets the offset from which put()
    // measures the line's length. The name itself is not folded.
    void start(std::string_view name)
    {
        m_lineStart = m_out.size();
        m_out += name;
    }
    void end() { m_out += "\r\n"; }

    // Windows-1251 text, escaped (\\ \, \; \n).
    void text(std::string_view cp1251)
    {
        for (std::size_t i = 0; i < cp1251.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(cp1251[i]);
            switch (c) {
            case '\\': put("\\\\", 2); break;
            case ',': put("\\,", 2); break;
            case ';': put("\\;", 2); break;
            // A CR LF pair counts as one line break, so it gives one \n and not two.
            case '\r':
                if (i + 1 < cp1251.size() && cp1251[i + 1] == '\n')
                    ++i;
                put("\\n", 2);
                break;
            case '\n': put("\\n", 2); break;
            default:
                if (c < 0x80) {
                    // Control characters other than tab become spaces; CR and LF were already
                    // turned into escapes above.
                    const char b = c < 0x20 && c != '\t' ? ' ' : char(c);
                    put(&b, 1);
                } else {
                    const char16_t u = cp1251ToUnicode(c);
                    char b[3];
                    if (u < 0x800) {
                        b[0] = char(0xC0 | (u >> 6));
                        b[1] = char(0x80 | (u & 0x3F));
                        put(b, 2);
                    } else {
                        b[0] = char(0xE0 | (u >> 12));
                        b[1] = char(0x80 | ((u >> 6) & 0x3F));
                        b[2] = char(0x80 | (u & 0x3F));
                        put(b, 3);
                    }
                }
            }
        }
    }
    // For the separators of structured values, which text() would escape. The piece is never
    // split, so it has to be short.
    void raw(std::string_view s) { put(s.data(), s.size()); }

private:
    // Bytes that belong together (a character, an escape) stay on one line.
    void put(const char *bytes, std::size_t n)
    {
        // The CR LF is not counted. With 74 bytes on the line, a two-byte letter would make 76, so
        // it moves to the next line; a single byte still fits.
        if (m_out.size() - m_lineStart + n > 75) {
            m_out += "\r\n ";
            // The line starts at the space just written, because that space counts towards the 75
            // bytes of the continuation.
            m_lineStart = m_out.size() - 1;
        }
        m_out.append(bytes, n);
    }

    std::string &m_out;
    std::size_t m_lineStart = 0;
};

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
    std::string out;
    out.reserve(table.textSize() * 3 + table.rows() * 120);
    VCardLines line(out);
    for (std::size_t r = 0; r < table.rows(); ++r) {
        // Fields that no column supplies stay empty. Columns with a number outside 0 to 3 are
        // ignored, and when two columns name the same field the later one wins.
        std::string_view value[4];
        for (std::size_t c = 0; c < table.columns() && c < fields.size(); ++c)
            if (fields[c] >= 0 && fields[c] < 4)
                value[fields[c]] = table.cell(r, c);
        out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
        line.start("FN:");
        line.text(value[0]);
        line.end();
        line.start("N:");
        // Decoded because nameParts tests UTF-16 letters; the parts are encoded back below, since
        // text() takes Windows-1251.
        const std::vector<std::u16string> parts = nameParts(decodeCp1251(value[0]));
        if (parts.empty()) {
            line.text(value[0]);
            line.raw(";;;;");
        } else {
            // N has five components, so four semicolons are written in either branch. A two-word
            // name leaves the third one empty: "Иванов;Иван;;;".
            for (std::size_t k = 0; k < 3; ++k) {
                if (k)
                    line.raw(";");
                if (k < parts.size())
                    line.text(encodeCp1251(parts[k]));
            }
            line.raw(";;");
        }
        line.end();
        // An empty address, telephone or note gives no line, while FN and N are written for every
        // record.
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
