#include "VCardReader.h"

#include "Codepage.h"
#include "SheetCache.h"
#include "TextDecoding.h"

#include <algorithm>
#include <vector>

namespace docbridge {

namespace {

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// Whether s is `word` (in capitals) written in any case.
bool is(std::string_view s, std::string_view word)
{
    if (s.size() != word.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (upperAscii(s[i]) != word[i])
            return false;
    return true;
}

bool startsWith(std::string_view s, std::string_view word)
{
    return s.size() >= word.size() && is(s.substr(0, word.size()), word);
}

// The dot belongs to the set so that a group and its property name are taken in one run;
// parseProperty separates them.
bool nameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
        || c == '.';
}

// Whether a line can start a property: [group.]NAME followed by ';' or ':'.
bool startsProperty(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && nameChar(line[i]))
        ++i;
    // The run of name characters must end exactly at ':' or ';'. "TEL;HOME:1" passes, while an
    // empty line or "Main street: 5", which stops at the space, does not.
    return i > 0 && i < line.size() && (line[i] == ':' || line[i] == ';');
}

// Whether a property's head (what comes before its first ':') says
// QUOTED-PRINTABLE, in any case: its value's soft line breaks join lines.
bool saysQuotedPrintable(std::string_view line)
{
    constexpr std::string_view word = "QUOTED-PRINTABLE";
    const std::string_view head = line.substr(0, line.find(':'));
    for (std::size_t at = 0; at + word.size() <= head.size(); ++at)
        if (upperAscii(head[at]) == 'Q' && is(head.substr(at, word.size()), word))
            return true;
    return false;
}

bool whiteSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool blank(std::u16string_view s) { return std::all_of(s.begin(), s.end(), whiteSpace); }

std::u16string_view trimmed(std::u16string_view s)
{
    while (!s.empty() && whiteSpace(s.back()))
        s.remove_suffix(1);
    while (!s.empty() && whiteSpace(s.front()))
        s.remove_prefix(1);
    return s;
}

struct Param {
    std::string_view name, value; // as written, without their quotes
};

// One property of a line: views into the line, or into the parser's own
// buffer for a parameter written with quotes.
struct Property {
    std::string_view name; // without its group
    std::vector<Param> params;
    std::string_view value; // raw bytes
    // A bare 2.1 parameter (HOME, QUOTED-PRINTABLE) or one of the TYPE= values
    // (TYPE=home,pref and TYPE=HOME;TYPE=PREF alike).
    bool has(std::string_view flag) const
    {
        for (const Param &p : params) {
            if (p.value.empty() && is(p.name, flag))
                return true;
            if (!is(p.name, "TYPE"))
                continue;
            for (std::size_t at = 0; at <= p.value.size();) {
                const std::size_t comma = std::min(p.value.find(',', at), p.value.size());
                if (is(p.value.substr(at, comma - at), flag))
                    return true;
                at = comma + 1;
            }
        }
        return false;
    }
    std::string_view param(std::string_view name) const
    {
        for (const Param &p : params)
            if (is(p.name, name))
                return p.value;
        return {};
    }
    bool preferred() const { return has("PREF") || !param("PREF").empty(); }
    bool quotedPrintable() const { return has("QUOTED-PRINTABLE") || is(param("ENCODING"), "QUOTED-PRINTABLE"); }
};

// [group.]NAME;PARAM=VALUE;...:VALUE (quoted parameter values may hold ';'
// and ':'). `unquoted` keeps the parameters written with quotes.
void parseProperty(std::string_view line, Property &p, std::string &unquoted)
{
    p.params.clear();
    p.value = {};
    unquoted.clear();
    unquoted.reserve(line.size()); // never more: the views into it stay valid
    std::size_t i = 0;
    while (i < line.size() && nameChar(line[i]))
        ++i;
    p.name = line.substr(0, i);
    if (const std::size_t dot = p.name.rfind('.'); dot != std::string_view::npos)
        p.name.remove_prefix(dot + 1);
    const auto withoutQuotes = [&](std::string_view s) {
        const std::size_t from = unquoted.size();
        for (char c : s)
            if (c != '"')
                unquoted.push_back(c);
        return std::string_view(unquoted).substr(from);
    };
    while (i < line.size() && line[i] == ';') {
        const std::size_t start = ++i;
        std::size_t equals = std::string_view::npos;
        bool quoted = false, quotes = false;
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '"') {
                quoted = !quoted;
                quotes = true;
            } else if (!quoted && (c == ';' || c == ':')) {
                break;
            } else if (c == '=' && equals == std::string_view::npos) {
                equals = i;
            }
        }
        // 2.1: a bare value such as HOME or QUOTED-PRINTABLE has no '='.
        std::string_view name = line.substr(start, std::min(equals, i) - start), value;
        if (equals != std::string_view::npos)
            value = line.substr(equals + 1, i - equals - 1);
        if (quotes) {
            name = withoutQuotes(name);
            value = withoutQuotes(value);
        }
        p.params.push_back({name, value});
    }
    if (i < line.size() && line[i] == ':')
        p.value = line.substr(i + 1);
}

void appendQuotedPrintable(std::string_view s, std::string &out)
{
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '=' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            out.push_back(char(hex(s[i + 1]) * 16 + hex(s[i + 2])));
            i += 2;
        } else if (s[i] == '=' && i + 1 >= s.size()) {
            // A soft line break left at the very end.
        } else {
            out.push_back(s[i]);
        }
    }
}

// The parts of a structured value at its unescaped ';', one by one to
// `part`; stops when it returns false.
template<typename Part>
void eachComponent(std::string_view value, Part part)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            ++i;
        } else if (value[i] == ';') {
            if (!part(value.substr(start, i - start)))
                return;
            start = i + 1;
        }
    }
    part(value.substr(start));
}

// The backslash escapes of s from `from` on, resolved in place.
void unescapeFrom(std::u16string &s, std::size_t from)
{
    std::size_t i = s.find(u'\\', from);
    if (i == std::u16string::npos)
        return;
    std::size_t o = i;
    for (; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const char16_t c = s[++i];
            s[o++] = c == u'n' || c == u'N' ? u'\n' : c;
        } else {
            s[o++] = s[i];
        }
    }
    s.resize(o);
}

// Where the line of s that starts at `at` ends.
std::size_t lineEnd(std::u16string_view s, std::size_t at)
{
    while (at < s.size() && s[at] != u'\r' && s[at] != u'\n')
        ++at;
    return at;
}

// A multi-line address label on one line, its lines joined by ", ".
void assignLines(std::u16string_view s, std::u16string &out)
{
    std::size_t end = lineEnd(s, 0);
    if (end == s.size()) {
        out.assign(s);
        return;
    }
    out.clear();
    for (std::size_t at = 0;; end = lineEnd(s, at)) {
        const std::u16string_view part = trimmed(s.substr(at, end - at));
        if (!part.empty()) {
            if (!out.empty())
                out += u", ";
            out += part;
        }
        if (end == s.size())
            break;
        at = end + 1;
    }
}

// Whether two names say the same once their runs of spaces (tabs, no-break
// spaces) are one space and none are at their ends.
bool sameCollapsed(std::u16string_view a, std::u16string_view b)
{
    const auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == 0xA0; };
    // The next character of t's collapsed form from `at` on; -1 at its end.
    const auto next = [&](std::u16string_view t, std::size_t &at) -> int {
        std::size_t j = at;
        while (j < t.size() && space(t[j]))
            ++j;
        if (j == t.size()) {
            at = j;
            return -1;
        }
        if (j > at && at > 0) {
            at = j;
            return u' ';
        }
        at = j + 1;
        return t[j];
    };
    std::size_t i = 0, k = 0;
    for (;;) {
        const int c = next(a, i);
        if (c != next(b, k))
            return false;
        if (c < 0)
            return true;
    }
}

struct Card {
    std::u16string fn, nameFromN, label, adr, tel, note;
    bool labelPreferred = false, adrPreferred = false;
    bool nHasFamily = false; // N names a family: the name is taken from N

    // Emptied for the next card; the texts keep their room.
    void clear()
    {
        for (std::u16string *s : {&fn, &nameFromN, &label, &adr, &tel, &note})
            s->clear();
        labelPreferred = adrPreferred = nHasFamily = false;
    }
};

// Reads the cards of a text line by line. The buffers it keeps are reused
// from property to property and card to card.
class VCardParser
{
public:
    explicit VCardParser(bool utf8Default)
        : m_utf8(utf8Default) {}

    // Splits the text into physical lines, joins them into properties and
    // reads the cards.
    void read(std::string_view text, SheetCells &cells)
    {
        static const char16_t *const titles[4] = {u"Ф.И.О.", u"Адрес", u"Телефон", u"Примечание"};
        for (std::uint32_t c = 0; c < 4; ++c)
            cells.cell(0, c, titles[c]);
        // The logical line so far: a view of its one physical line, or, once
        // a line continues it, joined in m_joined.
        std::string_view logical;
        bool joined = false;
        bool qp = false;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = at;
            while (end < text.size() && text[end] != '\r' && text[end] != '\n')
                ++end;
            const std::string_view line = text.substr(at, end - at);
            at = end;
            if (at < text.size() && text[at] == '\r')
                ++at;
            if (at < text.size() && text[at] == '\n')
                ++at;

            const bool folded = !line.empty() && (line[0] == ' ' || line[0] == '\t');
            const bool softBreak = qp && !logical.empty() && logical.back() == '=';
            if (!logical.empty() && (folded || softBreak || !startsProperty(line))) {
                if (!joined) {
                    m_joined.assign(logical);
                    joined = true;
                }
                if (softBreak) {
                    m_joined.pop_back(); // a soft line break
                    m_joined += line;
                } else if (folded) {
                    m_joined += m_version21 ? line : line.substr(1);
                } else if (!line.empty()) {
                    m_joined += qp ? "=0A" : "\\n";
                    m_joined += line;
                }
                logical = m_joined;
                continue;
            }
            property(logical, cells);
            logical = line;
            joined = false;
            qp = saysQuotedPrintable(logical);
        }
        property(logical, cells);
        if (m_depth > 0)
            endCard(cells);
    }

    int cards() const { return m_cards; }

private:
    // The value's bytes: QUOTED-PRINTABLE decoded first (into `buffer`), so
    // that the parts of a structured value split at the right places.
    std::string_view bytesOf(std::string_view raw, bool qp, std::string &buffer) const
    {
        if (!qp)
            return raw;
        buffer.clear();
        appendQuotedPrintable(raw, buffer);
        return buffer;
    }

    // The bytes in the property's CHARSET when it names a known one, else in
    // the file's encoding (UTF-8 where they are UTF-8, else Windows-1251),
    // appended to out.
    void appendDecoded(std::string_view charset, std::string_view bytes, std::u16string &out)
    {
        if (!charset.empty() && decodeCharset(charset, bytes, m_charsetText)) {
            out += m_charsetText;
            return;
        }
        if (m_utf8 && appendUtf8(bytes, out))
            return;
        const std::size_t from = out.size();
        out.resize(from + bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out[from + i] = cp1251ToUnicode(static_cast<unsigned char>(bytes[i]));
    }

    // A text value decoded and unescaped into out.
    void assignText(std::string_view raw, bool qp, std::u16string &out)
    {
        out.clear();
        appendDecoded(m_p.param("CHARSET"), bytesOf(raw, qp, m_bytes), out);
        unescapeFrom(out, 0);
    }

    // A structured value's parts (N, ADR), each decoded and unescaped, one
    // by one to `part` (k, text) while it returns true.
    template<typename Part>
    void eachPart(bool qp, Part part)
    {
        const std::string_view charset = m_p.param("CHARSET");
        std::size_t k = 0;
        eachComponent(bytesOf(m_p.value, qp, m_bytes), [&](std::string_view bytes) {
            m_part.clear();
            appendDecoded(charset, bytes, m_part);
            unescapeFrom(m_part, 0);
            return part(k++, std::u16string_view(m_part));
        });
    }

    void property(std::string_view logical, SheetCells &cells)
    {
        if (logical.empty())
            return;
        Property &p = m_p;
        parseProperty(logical, p, m_unquoted);
        if (is(p.name, "BEGIN") && startsWith(p.value, "VCARD")) {
            if (m_depth++ == 0) {
                m_card.clear();
                m_version21 = false;
            }
            return;
        }
        if (is(p.name, "END") && startsWith(p.value, "VCARD")) {
            if (m_depth > 0 && --m_depth == 0)
                endCard(cells);
            return;
        }
        if (is(p.name, "AGENT") && startsWith(p.value, "BEGIN:VCARD")) {
            ++m_depth; // a card inside the card
            return;
        }
        if (m_depth != 1)
            return;
        if (is(p.name, "VERSION")) {
            m_version21 = p.value.substr(0, 3) == "2.1";
            return;
        }
        const std::string_view encoding = p.param("ENCODING");
        if (p.has("BASE64") || is(encoding, "B") || is(encoding, "BASE64") || is(p.param("VALUE"), "BINARY"))
            return; // pictures, sounds, keys: nothing for the table
        if (is(p.name, "FN")) {
            if (m_card.fn.empty())
                assignText(p.value, p.quotedPrintable(), m_card.fn);
        } else if (is(p.name, "N")) {
            if (m_card.nameFromN.empty()) {
                std::u16string &name = m_card.nameFromN;
                eachPart(p.quotedPrintable(), [&](std::size_t k, std::u16string_view text) {
                    const std::u16string_view part = trimmed(text);
                    if (k == 0)
                        m_card.nHasFamily = !part.empty();
                    if (!part.empty()) {
                        if (!name.empty())
                            name.push_back(u' ');
                        name += part;
                    }
                    return k < 2; // family, given and additional names
                });
            }
        } else if (is(p.name, "ADR")) {
            const bool pref = p.preferred(), qp = p.quotedPrintable();
            const std::string_view labelParam = p.param("LABEL");
            if (!labelParam.empty() && (m_card.label.empty() || (pref && !m_card.labelPreferred))) {
                assignText(labelParam, qp, m_value);
                assignLines(m_value, m_card.label);
                m_card.labelPreferred = pref;
            }
            if (m_card.adr.empty() || (pref && !m_card.adrPreferred)) {
                m_value.clear();
                eachPart(qp, [&](std::size_t, std::u16string_view text) {
                    assignLines(text, m_line);
                    if (!blank(m_line)) {
                        if (!m_value.empty())
                            m_value += u", ";
                        m_value += m_line;
                    }
                    return true;
                });
                if (!m_value.empty()) {
                    m_card.adr = m_value;
                    m_card.adrPreferred = pref;
                }
            }
        } else if (is(p.name, "LABEL")) {
            const bool pref = p.preferred();
            if (m_card.label.empty() || (pref && !m_card.labelPreferred)) {
                assignText(p.value, p.quotedPrintable(), m_value);
                assignLines(m_value, m_card.label);
                m_card.labelPreferred = pref;
            }
        } else if (is(p.name, "TEL")) {
            assignText(p.value, p.quotedPrintable(), m_value);
            if (isTelUri(m_value))
                m_value = telephone(m_value);
            if (!blank(m_value)) {
                if (!m_card.tel.empty())
                    m_card.tel += u", ";
                m_card.tel += m_value;
            }
        } else if (is(p.name, "NOTE")) {
            assignText(p.value, p.quotedPrintable(), m_value);
            if (!blank(m_value)) {
                if (!m_card.note.empty())
                    m_card.note.push_back(u' ');
                m_card.note += m_value;
            }
        }
    }

    static bool isTelUri(std::u16string_view value)
    {
        return value.size() >= 4 && (value[0] == u't' || value[0] == u'T') && (value[1] == u'e' || value[1] == u'E')
            && (value[2] == u'l' || value[2] == u'L') && value[3] == u':';
    }

    // A tel: URI's number as the table shows it, its %-escapes decoded and
    // its extension as " доб. N"; its other parameters (the context of a
    // local number, a subaddress) are left out. (A plain text number stays
    // as written.)
    static std::u16string telephone(std::u16string_view value)
    {
        value.remove_prefix(4);
        const auto unescaped = [](std::u16string_view s) {
            std::string bytes;
            for (std::size_t i = 0; i < s.size(); ++i) {
                const auto hex = [](char16_t c) {
                    return c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                                             : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
                };
                if (s[i] == u'%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
                    bytes.push_back(char(hex(s[i + 1]) * 16 + hex(s[i + 2])));
                    i += 2;
                } else {
                    bytes += utf16ToUtf8(s.substr(i, 1));
                }
            }
            return isValidUtf8(bytes) ? utf8ToUtf16(bytes) : decodeCp1251(bytes);
        };
        const std::size_t semi = value.find(u';');
        std::u16string out = unescaped(value.substr(0, semi));
        for (std::size_t at = semi; at != std::u16string_view::npos && at < value.size();) {
            const std::size_t next = value.find(u';', at + 1);
            const std::u16string_view param =
                value.substr(at + 1, (next == std::u16string_view::npos ? value.size() : next) - at - 1);
            if (param.size() > 4 && (param[0] == u'e' || param[0] == u'E') && (param[1] == u'x' || param[1] == u'X')
                && (param[2] == u't' || param[2] == u'T') && param[3] == u'=')
                out += u" доб. " + unescaped(param.substr(4));
            at = next;
        }
        return out;
    }

    void endCard(SheetCells &cells)
    {
        m_depth = 0;
        const std::uint32_t row = std::uint32_t(++m_cards);
        // FN as written when it says what N says (its own spacing kept).
        const bool fromN = m_card.fn.empty() || (m_card.nHasFamily && !sameCollapsed(m_card.fn, m_card.nameFromN));
        const std::u16string_view fields[4] = {fromN ? m_card.nameFromN : m_card.fn,
                                               m_card.label.empty() ? m_card.adr : m_card.label, m_card.tel,
                                               m_card.note};
        for (std::uint32_t c = 0; c < 4; ++c)
            cells.cell(row, c, fields[c]);
    }

    bool m_utf8;
    int m_depth = 0;
    int m_cards = 0;
    bool m_version21 = false;
    Card m_card;
    Property m_p;
    std::string m_joined, m_unquoted, m_bytes;
    std::u16string m_value, m_part, m_line, m_charsetText;
};

// One unnamed table of the default kind, already parsed, so a read with number 1 cannot fail and
// may be repeated.
class VCardSource final : public TableSource
{
public:
    int count() const override { return 1; }
    TableInfo info(int) const override { return {}; }
    bool read(int number, CellSink &sink, std::string &error) override
    {
        if (number != 1) {
            error = "no such table";
            return false;
        }
        cells.replay(sink);
        return true;
    }
    // Filled by openVCard before the source is handed out; reads only replay it.
    SheetCells cells;
};

} // namespace

std::unique_ptr<TableSource> openVCard(Bytes file, std::string &error)
{
    std::size_t bom = 0;
    const TextEncoding encoding = detectEncoding(file, bom);
    // UTF-16 is read as UTF-8; other files as they are.
    std::string utf8;
    std::string_view text(reinterpret_cast<const char *>(file.data()) + bom, file.size() - bom);
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        utf8 = utf16ToUtf8(decodeText(file));
        text = utf8;
    }
    VCardParser parser(encoding != TextEncoding::Cp1251);
    auto source = std::make_unique<VCardSource>();
    parser.read(text, source->cells);
    if (parser.cards() == 0) {
        error = "В файле нет ни одной карточки vCard (строки BEGIN:VCARD)";
        return nullptr;
    }
    return source;
}

} // namespace docbridge
