#include "VCardReader.h"

#include "Codepage.h"
#include "SheetCache.h"
#include "TextDecoding.h"

#include <algorithm>
#include <vector>

namespace docbridge {

namespace {

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    return out;
}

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
    return i > 0 && i < line.size() && (line[i] == ':' || line[i] == ';');
}

struct Property {
    std::string name;                                     // upper case, without its group
    std::vector<std::pair<std::string, std::string>> params; // names upper case
    std::string value;                                    // raw bytes
    // A bare 2.1 parameter (HOME, QUOTED-PRINTABLE) or one of the TYPE= values
    // (TYPE=home,pref and TYPE=HOME;TYPE=PREF alike).
    bool has(std::string_view flag) const
    {
        for (const auto &[n, v] : params) {
            if (v.empty() && n == flag)
                return true;
            if (n != "TYPE")
                continue;
            const std::string u = upper(v);
            for (std::size_t at = 0; at <= u.size();) {
                const std::size_t comma = std::min(u.find(',', at), u.size());
                if (std::string_view(u).substr(at, comma - at) == flag)
                    return true;
                at = comma + 1;
            }
        }
        return false;
    }
    std::string param(std::string_view name) const
    {
        for (const auto &[n, v] : params)
            if (n == name)
                return v;
        return {};
    }
    bool preferred() const { return has("PREF") || !param("PREF").empty(); }
};

// [group.]NAME;PARAM=VALUE;...:VALUE (quoted parameter values may hold ';' and ':').
Property parseProperty(std::string_view line)
{
    Property p;
    std::size_t i = 0;
    while (i < line.size() && nameChar(line[i]))
        ++i;
    std::string_view name = line.substr(0, i);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
        name = name.substr(dot + 1);
    p.name = upper(name);
    while (i < line.size() && line[i] == ';') {
        ++i;
        std::string param, value;
        bool hasValue = false, quoted = false;
        while (i < line.size()) {
            const char c = line[i];
            if (c == '"') {
                quoted = !quoted;
                ++i;
                continue;
            }
            if (!quoted && (c == ';' || c == ':'))
                break;
            if (!hasValue && c == '=') {
                hasValue = true;
            } else {
                (hasValue ? value : param).push_back(c);
            }
            ++i;
        }
        if (hasValue)
            p.params.emplace_back(upper(param), value);
        else
            p.params.emplace_back(upper(param), std::string()); // 2.1: a bare value such as HOME or QUOTED-PRINTABLE
    }
    if (i < line.size() && line[i] == ':')
        p.value = std::string(line.substr(i + 1));
    return p;
}

std::string decodeQuotedPrintable(std::string_view s)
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
    std::string out;
    out.reserve(s.size());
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
    return out;
}

// Splits a structured value at its unescaped ';'.
std::vector<std::string> components(std::string_view value)
{
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            out.back().push_back(value[i]);
            out.back().push_back(value[++i]);
        } else if (value[i] == ';') {
            out.emplace_back();
        } else {
            out.back().push_back(value[i]);
        }
    }
    return out;
}

std::u16string unescape(std::u16string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const char16_t c = s[++i];
            out.push_back(c == u'n' || c == u'N' ? u'\n' : c);
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

std::u16string trimmed(std::u16string s)
{
    const auto ws = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!s.empty() && ws(s.back()))
        s.pop_back();
    std::size_t b = 0;
    while (b < s.size() && ws(s[b]))
        ++b;
    return s.substr(b);
}

struct Card {
    std::u16string fn, nameFromN, label, adr, tel, note;
    bool labelPreferred = false, adrPreferred = false;
    bool nHasFamily = false; // N names a family: the name is taken from N
};

class VCardParser
{
public:
    explicit VCardParser(bool utf8Default)
        : m_utf8(utf8Default) {}

    void line(std::string_view raw)
    {
        m_lines.emplace_back(raw);
    }

    // Joins the physical lines into properties and reads the cards.
    void finish(SheetCells &cells)
    {
        static const char16_t *const titles[4] = {u"Ф.И.О.", u"Адрес", u"Телефон", u"Примечание"};
        for (std::uint32_t c = 0; c < 4; ++c)
            cells.cell(0, c, titles[c]);
        std::string logical;
        bool qp = false;
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const std::string &line = m_lines[i];
            const bool continuation = !logical.empty()
                                   && ((!line.empty() && (line[0] == ' ' || line[0] == '\t'))
                                       || (qp && logical.back() == '=') || !startsProperty(line));
            if (continuation) {
                if (qp && logical.back() == '=') {
                    logical.pop_back(); // a soft line break
                    logical += line;
                } else if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
                    logical += m_version21 ? std::string_view(line) : std::string_view(line).substr(1);
                } else if (!line.empty()) {
                    logical += qp ? "=0A" : "\\n";
                    logical += line;
                }
                continue;
            }
            property(logical, cells);
            logical = line;
            qp = isQuotedPrintable(logical);
        }
        property(logical, cells);
        if (m_depth > 0)
            endCard(cells);
    }

    int cards() const { return m_cards; }

private:
    static bool isQuotedPrintable(std::string_view line)
    {
        const std::size_t colon = line.find(':');
        const std::string head = upper(line.substr(0, colon));
        return head.find("QUOTED-PRINTABLE") != std::string::npos;
    }

    static bool quotedPrintable(const Property &p)
    {
        return p.has("QUOTED-PRINTABLE") || upper(p.param("ENCODING")) == "QUOTED-PRINTABLE";
    }

    // The value's bytes: QUOTED-PRINTABLE decoded first, so that the parts of
    // a structured value split at the right places.
    static std::string bytesOf(const Property &p, std::string_view raw)
    {
        return quotedPrintable(p) ? decodeQuotedPrintable(raw) : std::string(raw);
    }

    std::u16string decoded(const Property &p, const std::string &bytes) const
    {
        const std::string charset = p.param("CHARSET");
        std::u16string out;
        if (!charset.empty() && decodeCharset(charset, bytes, out))
            return out;
        return m_utf8 && isValidUtf8(bytes) ? utf8ToUtf16(bytes) : decodeCp1251(bytes);
    }

    std::u16string textValue(const Property &p, std::string_view raw) const
    {
        return unescape(decoded(p, bytesOf(p, raw)));
    }

    // A structured value's parts (N, ADR), each decoded and unescaped.
    std::vector<std::u16string> parts(const Property &p) const
    {
        std::vector<std::u16string> out;
        for (const std::string &part : components(bytesOf(p, p.value)))
            out.push_back(unescape(decoded(p, part)));
        return out;
    }

    void property(const std::string &logical, SheetCells &cells)
    {
        if (logical.empty())
            return;
        const Property p = parseProperty(logical);
        const std::string value = upper(p.value);
        if (p.name == "BEGIN" && value.rfind("VCARD", 0) == 0) {
            if (m_depth++ == 0) {
                m_card = Card{};
                m_version21 = false;
            }
            return;
        }
        if (p.name == "END" && value.rfind("VCARD", 0) == 0) {
            if (m_depth > 0 && --m_depth == 0)
                endCard(cells);
            return;
        }
        if (p.name == "AGENT" && value.rfind("BEGIN:VCARD", 0) == 0) {
            ++m_depth; // a card inside the card
            return;
        }
        if (m_depth != 1)
            return;
        if (p.name == "VERSION") {
            m_version21 = p.value.rfind("2.1", 0) == 0;
        } else if (p.has("BASE64") || upper(p.param("ENCODING")) == "B" || upper(p.param("ENCODING")) == "BASE64"
                   || !p.param("VALUE").empty() && upper(p.param("VALUE")) == "BINARY") {
            // Pictures, sounds, keys: nothing for the table.
        } else if (p.name == "FN") {
            if (m_card.fn.empty())
                m_card.fn = textValue(p, p.value);
        } else if (p.name == "N") {
            if (m_card.nameFromN.empty()) {
                const auto names = parts(p);
                std::u16string name;
                for (std::size_t k : {std::size_t(0), std::size_t(1), std::size_t(2)}) {
                    if (k >= names.size())
                        break;
                    const std::u16string part = trimmed(names[k]);
                    if (part.empty())
                        continue;
                    if (!name.empty())
                        name.push_back(u' ');
                    name += part;
                }
                m_card.nameFromN = name;
                m_card.nHasFamily = !names.empty() && !trimmed(names[0]).empty();
            }
        } else if (p.name == "ADR") {
            const bool pref = p.preferred();
            const std::string labelParam = p.param("LABEL");
            if (!labelParam.empty() && (m_card.label.empty() || (pref && !m_card.labelPreferred))) {
                m_card.label = lines(textValue(p, labelParam));
                m_card.labelPreferred = pref;
            }
            if (m_card.adr.empty() || (pref && !m_card.adrPreferred)) {
                std::u16string joined;
                for (const std::u16string &part : parts(p)) {
                    const std::u16string t = lines(part);
                    if (trimmed(t).empty())
                        continue;
                    if (!joined.empty())
                        joined += u", ";
                    joined += t;
                }
                if (!joined.empty()) {
                    m_card.adr = joined;
                    m_card.adrPreferred = pref;
                }
            }
        } else if (p.name == "LABEL") {
            const bool pref = p.preferred();
            if (m_card.label.empty() || (pref && !m_card.labelPreferred)) {
                m_card.label = lines(textValue(p, p.value));
                m_card.labelPreferred = pref;
            }
        } else if (p.name == "TEL") {
            const std::u16string tel = telephone(textValue(p, p.value));
            if (!trimmed(tel).empty()) {
                if (!m_card.tel.empty())
                    m_card.tel += u", ";
                m_card.tel += tel;
            }
        } else if (p.name == "NOTE") {
            const std::u16string note = textValue(p, p.value);
            if (!trimmed(note).empty()) {
                if (!m_card.note.empty())
                    m_card.note.push_back(u' ');
                m_card.note += note;
            }
        }
    }

    // A telephone as the table shows it: a tel: URI's number with its
    // %-escapes decoded and its extension as " доб. N"; its other
    // parameters (the context of a local number, a subaddress) are left
    // out. A plain text number stays as written.
    static std::u16string telephone(std::u16string value)
    {
        const bool uri = value.size() >= 4 && (value[0] == u't' || value[0] == u'T') && (value[1] == u'e' || value[1] == u'E')
                      && (value[2] == u'l' || value[2] == u'L') && value[3] == u':';
        if (!uri)
            return value;
        value.erase(0, 4);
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
        std::u16string out = unescaped(std::u16string_view(value).substr(0, semi));
        for (std::size_t at = semi; at != std::u16string::npos && at < value.size();) {
            const std::size_t next = value.find(u';', at + 1);
            const std::u16string_view param =
                std::u16string_view(value).substr(at + 1, (next == std::u16string::npos ? value.size() : next) - at - 1);
            if (param.size() > 4 && (param[0] == u'e' || param[0] == u'E') && (param[1] == u'x' || param[1] == u'X')
                && (param[2] == u't' || param[2] == u'T') && param[3] == u'=')
                out += u" доб. " + unescaped(param.substr(4));
            at = next;
        }
        return out;
    }

    // A multi-line address label on one line, its lines joined by ", ".
    static std::u16string lines(std::u16string s)
    {
        if (s.find_first_of(u"\r\n") == std::u16string::npos)
            return s;
        std::u16string out;
        std::size_t at = 0;
        while (at <= s.size()) {
            std::size_t end = s.find_first_of(u"\r\n", at);
            if (end == std::u16string::npos)
                end = s.size();
            const std::u16string part = trimmed(s.substr(at, end - at));
            if (!part.empty()) {
                if (!out.empty())
                    out += u", ";
                out += part;
            }
            at = end + 1;
        }
        return out;
    }

    void endCard(SheetCells &cells)
    {
        m_depth = 0;
        const std::uint32_t row = std::uint32_t(++m_cards);
        // FN as written when it says what N says (its own spacing kept).
        const auto collapsed = [](const std::u16string &t) {
            std::u16string out;
            for (char16_t c : t) {
                const bool space = c == u' ' || c == u'\t' || c == 0xA0;
                if (space && (out.empty() || out.back() == u' '))
                    continue;
                out.push_back(space ? u' ' : c);
            }
            if (!out.empty() && out.back() == u' ')
                out.pop_back();
            return out;
        };
        const bool fromN = m_card.fn.empty() || (m_card.nHasFamily && collapsed(m_card.fn) != collapsed(m_card.nameFromN));
        const std::u16string &name = fromN ? m_card.nameFromN : m_card.fn;
        const std::u16string fields[4] = {name,
                                          m_card.label.empty() ? m_card.adr : m_card.label, m_card.tel, m_card.note};
        for (std::uint32_t c = 0; c < 4; ++c)
            cells.cell(row, c, fields[c]);
    }

    bool m_utf8;
    std::vector<std::string> m_lines;
    int m_depth = 0;
    int m_cards = 0;
    bool m_version21 = false;
    Card m_card;
};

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
    SheetCells cells;
};

} // namespace

std::unique_ptr<TableSource> openVCard(Bytes file, std::string &error)
{
    std::size_t bom = 0;
    const TextEncoding encoding = detectEncoding(file, bom);
    std::string bytes;
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE)
        bytes = utf16ToUtf8(decodeText(file));
    else
        bytes.assign(reinterpret_cast<const char *>(file.data()) + bom, file.size() - bom);
    VCardParser parser(encoding != TextEncoding::Cp1251);
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = bytes.size();
        parser.line(std::string_view(bytes).substr(at, end - at));
        at = end;
        if (at < bytes.size() && bytes[at] == '\r')
            ++at;
        if (at < bytes.size() && bytes[at] == '\n')
            ++at;
    }
    auto source = std::make_unique<VCardSource>();
    parser.finish(source->cells);
    if (parser.cards() == 0) {
        error = "В файле нет ни одной карточки vCard (строки BEGIN:VCARD)";
        return nullptr;
    }
    return source;
}

} // namespace docbridge
