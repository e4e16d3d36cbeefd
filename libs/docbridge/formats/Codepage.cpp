#include "Codepage.h"

#include <iconv.h>

#include <cerrno>

#include <array>
#include <map>
#include <memory>
#include <mutex>

namespace docbridge {

namespace {

// Bytes 0x80 to 0xFF of Windows-1251 (0x98, unassigned, keeps its C1 value).
constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The reverse of kCp1251High, with a slot for every char16_t value so that a lookup needs no range
// check. A slot left at 0 means that the code page lacks the character.
struct Cp1251Encoder {
    std::array<unsigned char, 0x10000> bytes{};
    Cp1251Encoder()
    {
        // Starts at 1 because slot 0 already holds its value.
        for (int b = 1; b < 0x80; ++b)
            bytes[b] = static_cast<unsigned char>(b);
        // The first high entry is 0x0402, so slot 0x0402 receives byte 0x80.
        for (int b = 0x80; b < 0x100; ++b)
            bytes[kCp1251High[b - 0x80]] = static_cast<unsigned char>(b);
    }
};

const Cp1251Encoder &encoder()
{
    // A function-local static is built by the first call, and only once even if several threads
    // arrive together.
    static const Cp1251Encoder table;
    return table;
}

// Converts each of the 256 byte values on its own. Returns false when iconv does not know the name
// or when a high byte only starts a longer sequence; the caller must then fill the table another
// way.
bool buildTable(int cp, char16_t *table)
{
    const std::string name = "CP" + std::to_string(cp);
    iconv_t cd = iconv_open("UTF-16LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    bool singleByte = true;
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char out[8] = {};
        char *inp = &in;
        char *outp = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        // Puts the converter back into its initial state, so that what one byte left behind cannot
        // affect the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        // iconv sets EINVAL when the input stops inside a sequence, which for a single byte means
        // a lead byte. A byte without a character gives EILSEQ instead and leaves the page
        // single-byte.
        if (r == static_cast<std::size_t>(-1) || inLeft != 0) {
            // A lead byte of a multi-byte code page, or a byte the page lacks.
            if (b >= 0x80 && errno == EINVAL)
                singleByte = false;
            table[b] = b < 0x80 ? char16_t(b) : u'?';
            continue;
        }
        const std::size_t produced = sizeof out - outLeft;
        // The output is little-endian: byte 0x80 of CP1252 comes out as AC 20 and is joined to
        // 0x20AC.
        table[b] = produced >= 2 ? char16_t(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8))
                                 : u'?';
    }
    iconv_close(cd);
    return singleByte;
}

} // namespace

char16_t cp1251ToUnicode(unsigned char byte)
{
    return byte < 0x80 ? char16_t(byte) : kCp1251High[byte - 0x80];
}

unsigned char unicodeToCp1251(char16_t ch) { return encoder().bytes[ch]; }

// Points into the static table, so it stays valid until the program exits and must not be freed.
const unsigned char *cp1251EncodeTable() { return encoder().bytes.data(); }

std::u16string decodeCp1251(std::string_view bytes)
{
    std::u16string out;
    out.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = cp1251ToUnicode(static_cast<unsigned char>(bytes[i]));
    return out;
}

namespace {

// nullptr: no stand-in.
const char16_t *standInOf(char16_t ch)
{
    switch (ch) {
    case 0x200B: case 0x200C: case 0x200D: case 0x200E: case 0x200F: // zero-width, joiners, direction marks
    case 0x202A: case 0x202B: case 0x202C: case 0x202D: case 0x202E: // direction embeddings
    case 0x2060: case 0xFEFF:                                         // word joiner, zero-width no-break
        return u"";
    case 0x00A0: // no-break
    case 0x2000: case 0x2001: case 0x2002: case 0x2003: case 0x2004: case 0x2005: // quads, en, em, 3-, 4-per-em
    case 0x2006: case 0x2007: case 0x2008: case 0x2009: case 0x200A:             // 6-per-em, figure, punctuation, thin, hair
    case 0x202F: case 0x205F: case 0x3000:                                       // narrow no-break, mathematical, ideographic
        return u" ";
    case 0x2010: case 0x2011: case 0x2043: case 0x2212: case 0xFE63: case 0xFF0D: // hyphens, minus signs
        return u"-";
    case 0x2012: // figure dash
        return u"\u2013";
    case 0x2015: case 0xFE58: // horizontal bar, small em dash
        return u"\u2014";
    case 0x201B: // reversed single quote
        return u"\u2018";
    case 0x201F: case 0x301D: // reversed and East Asian double quotes
        return u"\u201C";
    case 0x301E: case 0x301F:
        return u"\u201D";
    case 0x02BC: // the apostrophe as a letter
        return u"\u2019";
    case 0x2032: case 0x2035: case 0x00B4: case 0x02B9: case 0xFF07: // primes, acute, fullwidth apostrophe
        return u"'";
    case 0x2033: case 0x2036: case 0x02BA: case 0xFF02: // double primes, fullwidth quote
        return u"\"";
    case 0x20BD: // the rouble sign
        return u"руб.";
    default:
        return nullptr;
    }
}

} // namespace

bool cp1251StandIn(char16_t ch, std::u16string_view &standIn)
{
    const char16_t *text = standInOf(ch);
    if (!text)
        return false;
    standIn = text;
    return true;
}

std::string encodeCp1251(std::u16string_view text)
{
    const auto &table = encoder().bytes;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        if (ch >= 0xD800 && ch < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            out.push_back('?');
            ++i;
            continue;
        }
        const unsigned char b = table[ch];
        if ((b == 0 && ch != 0) || ch == 0xA0) {
            std::u16string_view standIn;
            if (cp1251StandIn(ch, standIn)) {
                for (char16_t c : standIn)
                    out.push_back(static_cast<char>(table[c]));
                continue;
            }
        }
        out.push_back(b || ch == 0 ? static_cast<char>(b) : '?');
    }
    return out;
}

// Tries the fixed 1251 table, then iconv for the requested page, then iconv for 1252, and last
// gives each byte the code point of the same value. Both fallbacks set m_codepage to 1252, so
// codepage() may differ from the number asked for.
SingleByteCodepage::SingleByteCodepage(int cp)
    : m_codepage(cp)
{
    if (cp == 1251) {
        for (int b = 0; b < 256; ++b)
            m_table[b] = cp1251ToUnicode(static_cast<unsigned char>(b));
        return;
    }
    // 1200 is UTF-16, and 65000 and 65001 are UTF-7 and UTF-8; none has one byte per character, so
    // iconv is not asked about them.
    if (cp > 0 && cp < 65000 && cp != 1200 && buildTable(cp, m_table))
        return;
    // If 1252 was the request, it has just failed and is not tried again.
    if (cp != 1252 && buildTable(1252, m_table)) {
        m_codepage = 1252;
        return;
    }
    for (int b = 0; b < 256; ++b)
        m_table[b] = char16_t(b);
    m_codepage = 1252;
}

std::u16string SingleByteCodepage::decode(std::string_view bytes) const
{
    std::u16string out;
    appendTo(out, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    return out;
}

void SingleByteCodepage::appendTo(std::u16string &out, const unsigned char *bytes, std::size_t length) const
{
    // What out already holds is kept; the new characters go after it.
    const std::size_t start = out.size();
    out.resize(start + length);
    for (std::size_t i = 0; i < length; ++i)
        out[start + i] = m_table[bytes[i]];
}

const SingleByteCodepage &codepage(int cp)
{
    static std::mutex lock;
    static std::map<int, std::unique_ptr<SingleByteCodepage>> pages;
    // Covers both the lookup and the build, so two threads cannot construct the same page. The
    // returned reference outlives the lock because entries are never removed. The key is the
    // number asked for, so an unknown page gets its own entry with the fallback table.
    std::lock_guard guard(lock);
    auto &page = pages[cp];
    if (!page)
        page = std::make_unique<SingleByteCodepage>(cp);
    return *page;
}

int codepageOfCharset(int charset)
{
    switch (charset) {
    case 204: return 1251;
    case 238: return 1250;
    case 161: return 1253;
    case 162: return 1254;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 163: return 1258;
    case 222: return 874;
    default: return 0;
    }
}

int codepageForLanguage(int lid)
{
    // The low ten bits are the primary language, the bits above them the regional variant: 0x0419
    // gives 0x19 and so 1251.
    switch (lid & 0x3FF) {
    case 0x19: // Russian
    case 0x22: // Ukrainian
    case 0x23: // Belarusian
    case 0x02: // Bulgarian
    case 0x1A: // Serbian (Cyrillic shares the primary id with Croatian)
        // 0x0C1A and 0x041A share the primary id 0x1A; the first gives 1251, the second 1250.
        return (lid & 0x3FF) == 0x1A && lid != 0x0C1A ? 1250 : 1251;
    case 0x2F: // Macedonian
    case 0x3F: // Kazakh
    case 0x40: // Kyrgyz
    case 0x44: // Tatar
    case 0x50: // Mongolian
        return 1251;
    case 0x05: case 0x0E: case 0x15: case 0x18: case 0x1B: case 0x24: case 0x1C:
        return 1250; // Czech, Hungarian, Polish, Romanian, Slovak, Slovenian, Albanian
    case 0x08:
        return 1253; // Greek
    case 0x1F:
        return 1254; // Turkish
    case 0x0D:
        return 1255; // Hebrew
    case 0x01:
        return 1256; // Arabic
    case 0x25: case 0x26: case 0x27:
        return 1257; // Estonian, Latvian, Lithuanian
    default:
        return 1252;
    }
}

std::u16string utf8ToUtf16(std::string_view s)
{
    std::u16string out;
    // UTF-16 never takes more units than UTF-8 has bytes, so the string does not have to grow.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // These defaults stand when the byte fits no lead pattern or the text ends inside the
        // sequence: one U+FFFD, and reading resumes at the next byte.
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
            cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
            cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            len = 3;
        } else if ((c & 0xF8) == 0xF0 && i + 3 < s.size()) {
            cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            len = 4;
        }
        i += len;
        // Splits into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which gives 0xD83D and
        // 0xDE00. Values from 0x110000 up become U+FFFD below.
        if (cp >= 0x10000 && cp < 0x110000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(cp < 0x10000 ? char16_t(cp) : u'\uFFFD');
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // Joins a pair and steps over its low half: 0xD83D 0xDE00 becomes 0x10000 + 0xF400 + 0x200
        // = 0x1F600.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // U+20AC takes this branch and becomes E2 82 AC.
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace docbridge
