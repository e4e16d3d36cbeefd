#include "Xml.h"

#include "Codepage.h"
#include "Messages.h"

namespace docbridge {

bool XmlPart::open(ZipPackage &package, std::string_view name, std::string &error, const RatioLimits &limits)
{
    m_entry = package.openEntry(name, error, limits);
    if (!m_entry)
        return false;
    m_xml.clear();
    m_eof = false;
    m_error.clear();
    return true;
}

// False means either the end of the document or an error, so callers check failed() after their
// loop. Once an error is set, later calls keep returning false. Comments and processing
// instructions count as tokens too, so callers must test the token type.
bool XmlPart::next()
{
    if (!m_error.empty() || !m_entry)
        return false;
    for (;;) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        switch (token) {
        case QXmlStreamReader::StartDocument:
            continue;
        case QXmlStreamReader::EndDocument:
            return false;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            m_error = msg::kDtd;
            return false;
        case QXmlStreamReader::Invalid:
            // Running out of input is an error the Qt reader recovers from once addData() supplies
            // more, so the first read happens here as well. The same error after the entry's end
            // means the document is truncated and falls through to kDamaged.
            if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_eof) {
                char buffer[65536];
                const std::int64_t n = m_entry->read(buffer, sizeof buffer);
                if (n < 0) {
                    m_error = m_entry->error();
                    return false;
                }
                if (n == 0)
                    m_eof = true;
                else
                    m_xml.addData(QByteArray(buffer, qsizetype(n)));
                continue;
            }
            m_error = msg::kDamaged;
            return false;
        default:
            return true;
        }
    }
}

// Call it on a start element. It stops on the matching end element, so the caller's loop does not
// see that end tag itself.
void XmlPart::skipElement()
{
    int depth = 1;
    while (depth > 0 && next()) {
        if (m_xml.isStartElement())
            ++depth;
        else if (m_xml.isEndElement())
            --depth;
    }
}

// Appends without clearing out, and includes the text of nested elements. Like skipElement(), it
// starts on a start element and ends on its end tag.
void XmlPart::elementText(std::u16string &out)
{
    int depth = 1;
    while (depth > 0 && next()) {
        if (m_xml.isStartElement())
            ++depth;
        else if (m_xml.isEndElement())
            --depth;
        else if (m_xml.isCharacters())
            out += view(m_xml.text());
    }
}

namespace {

// Both quote characters are escaped too, so the result also fits in attribute values. Control
// characters that XML 1.0 forbids become spaces, and bytes from 0x80 up pass unchanged, which
// keeps UTF-8 sequences whole.
template<typename Get>
void escapeInto(std::string &out, std::size_t n, Get get)
{
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = get(i);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                out.push_back(' ');
            else
                out.push_back(char(c));
        }
    }
}

} // namespace

void appendXmlEscaped(std::string &out, std::string_view utf8)
{
    escapeInto(out, utf8.size(), [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); });
}

// Escapes and converts to UTF-8 in one pass. Markup characters are all ASCII, so bytes from 0x80
// up only need converting.
void appendXmlEscapedCp1251(std::string &out, std::string_view cp1251)
{
    for (char ch : cp1251) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out.push_back(c < 0x20 && c != '\t' && c != '\n' && c != '\r' ? ' ' : char(c));
            }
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

// Replaces _xHHHH_ with the UTF-16 unit it names, so "_x000D_" becomes a carriage return. A
// sequence with a non-hex digit is left as it stands.
void decodeOoxmlEscapes(std::u16string &text)
{
    if (text.find(u"_x") == std::u16string::npos)
        return;
    auto hex = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    };
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            int v = 0;
            bool ok = true;
            for (std::size_t k = 2; k < 6 && ok; ++k) {
                const int h = hex(text[i + k]);
                ok = h >= 0;
                v = v * 16 + h;
            }
            if (ok) {
                out.push_back(char16_t(v));
                // With the loop's own increment this passes all seven characters, so a closing
                // underscore cannot open another escape: "_x005F_x0041_" gives "_x0041_", not
                // "_A".
                i += 6;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    text = std::move(out);
}

} // namespace docbridge
