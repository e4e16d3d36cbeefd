#include "OdsStyles.h"

#include "Odf.h"

#include <charconv>

namespace docbridge {

namespace {

constexpr QLatin1StringView kStyle("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
constexpr QLatin1StringView kNumber("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");
constexpr std::size_t kMaxStyles = 65536;
constexpr std::size_t kMaxLiteral = 256;

QLatin1StringView l1(const char *s) { return QLatin1StringView(s); }

int intAttribute(const QXmlStreamAttributes &a, const char *name, int fallback)
{
    bool ok = false;
    const int n = a.value(kNumber, l1(name)).toInt(&ok);
    return ok && n >= 0 ? std::min(n, 30) : fallback;
}

// A literal of a format code: quoted, a quote in it escaped.
void appendLiteral(std::u16string &code, std::u16string_view text)
{
    std::u16string quoted;
    for (char16_t c : text.substr(0, kMaxLiteral)) {
        if (c == u'"') {
            if (!quoted.empty())
                code += u'"' + quoted + u'"';
            quoted.clear();
            code += u"\\\"";
        } else {
            quoted.push_back(c);
        }
    }
    if (!quoted.empty())
        code += u'"' + quoted + u'"';
}

// The digits of <number:number> or <number:scientific-number>: "0",
// "#,##0", "0.00", "0.00E+00" ...
std::u16string digits(const QXmlStreamAttributes &a, bool scientific)
{
    const int decimals = intAttribute(a, "decimal-places", 0);
    const int minDecimals = std::min(intAttribute(a, "min-decimal-places", decimals), decimals);
    const int minInteger = intAttribute(a, "min-integer-digits", 1);
    const bool grouping = a.value(kNumber, l1("grouping")) == l1("true");
    std::u16string code;
    if (grouping && minInteger < 4)
        code = u"#," + std::u16string(std::size_t(3 - minInteger), u'#') + std::u16string(std::size_t(minInteger), u'0');
    else if (grouping)
        code = std::u16string(std::size_t(minInteger - 3), u'0') + u",000";
    else
        code = minInteger > 0 ? std::u16string(std::size_t(minInteger), u'0') : u"#";
    if (decimals > 0)
        code += u'.' + std::u16string(std::size_t(minDecimals), u'0') + std::u16string(std::size_t(decimals - minDecimals), u'#');
    if (scientific)
        code += u"E+" + std::u16string(std::size_t(std::max(intAttribute(a, "min-exponent-digits", 2), 1)), u'0');
    return code;
}

bool parseNumber(std::u16string_view s, double &out)
{
    std::string ascii;
    for (char16_t c : s)
        if (c != u' ')
            ascii.push_back(c < 0x80 ? char(c) : '?');
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), out);
    return ec == std::errc() && ptr == ascii.data() + ascii.size();
}

} // namespace

void OdsStyles::readDataStyle(XmlPart &part, const std::u16string &name, bool percentage)
{
    QXmlStreamReader &xml = part.xml();
    DataStyle style;
    bool number = false, generalDigits = false;
    int depth = 1;
    while (depth > 0 && part.next()) {
        if (xml.isEndElement()) {
            --depth;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.namespaceUri() == kNumber && (xml.name() == l1("number") || xml.name() == l1("scientific-number"))) {
            const bool scientific = xml.name() == l1("scientific-number");
            // Without a count of decimals the number shows as many as it
            // has: General, when nothing else is shown with it.
            if (!scientific && !a.hasAttribute(kNumber, l1("decimal-places")))
                generalDigits = true;
            else
                style.code += digits(a, scientific);
            number = true;
            // Texts embedded among the digits have no code here.
            int innerDepth = 1;
            while (innerDepth > 0 && part.next()) {
                if (xml.isStartElement()) {
                    ++innerDepth;
                    if (xml.name() == l1("embedded-text"))
                        style.known = false;
                } else if (xml.isEndElement()) {
                    --innerDepth;
                }
            }
        } else if (xml.namespaceUri() == kNumber && (xml.name() == l1("text") || xml.name() == l1("currency-symbol"))) {
            std::u16string text;
            part.elementText(text);
            // A percentage style's "%" is the code's percent sign.
            if (percentage && text == u"%")
                style.code += u'%';
            else
                appendLiteral(style.code, text);
        } else if (xml.namespaceUri() == kStyle && xml.name() == l1("map")) {
            DataStyle::Map map;
            map.style = view(a.value(kStyle, l1("apply-style-name")));
            const std::u16string condition(view(a.value(kStyle, l1("condition"))));
            // value()>=0 and the like.
            const std::size_t at = condition.find(u"value()");
            if (at != std::u16string::npos && !map.style.empty() && style.maps.size() < 8) {
                std::size_t k = at + 7;
                if (k < condition.size() && (condition[k] == u'<' || condition[k] == u'>' || condition[k] == u'='
                                             || condition[k] == u'!'))
                    map.op1 = condition[k++];
                if (k < condition.size() && condition[k] == u'=')
                    map.op2 = condition[k++];
                if (map.op1 && parseNumber(std::u16string_view(condition).substr(k), map.operand))
                    style.maps.push_back(std::move(map));
                else
                    style.known = false;
            }
            part.skipElement();
            continue;
        } else if (xml.namespaceUri() == kNumber) {
            // Fractions, dates and times, booleans, text: no number code.
            style.known = false;
            part.skipElement();
            continue;
        } else {
            part.skipElement(); // text properties and the like
            continue;
        }
    }
    if (!number && style.maps.empty())
        style.known = false;
    if (generalDigits) {
        // General alone; with texts or grouping around it there is no code.
        style.known = style.known && style.code.empty();
        style.general = true;
    }
    if (m_dataStyles.size() < kMaxStyles)
        m_dataStyles.insert_or_assign(name, std::move(style));
}

bool OdsStyles::read(XmlPart &part)
{
    QXmlStreamReader &xml = part.xml();
    int depth = 1;
    while (depth > 0 && part.next()) {
        if (xml.isEndElement()) {
            --depth;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const std::u16string name(view(a.value(kStyle, l1("name"))));
        if (xml.namespaceUri() == kNumber
            && (xml.name() == l1("number-style") || xml.name() == l1("percentage-style")
                || xml.name() == l1("currency-style"))) {
            readDataStyle(part, name, xml.name() == l1("percentage-style"));
        } else if (xml.namespaceUri() == kNumber && xml.name().endsWith(l1("-style"))) {
            // Date, time, boolean and text styles: no number code.
            DataStyle unknown;
            unknown.known = false;
            if (m_dataStyles.size() < kMaxStyles)
                m_dataStyles.insert_or_assign(name, std::move(unknown));
            part.skipElement();
        } else if (xml.namespaceUri() == kStyle && xml.name() == l1("style")
                   && a.value(kStyle, l1("family")) == l1("table-cell")) {
            CellStyle style;
            style.parent = view(a.value(kStyle, l1("parent-style-name")));
            style.hasDataStyle = a.hasAttribute(kStyle, l1("data-style-name"));
            style.dataStyle = view(a.value(kStyle, l1("data-style-name")));
            if (m_cellStyles.size() < kMaxStyles)
                m_cellStyles.insert_or_assign(name, std::move(style));
            part.skipElement();
        } else {
            part.skipElement();
        }
    }
    return !part.failed();
}

const OdsStyles::DataStyle *OdsStyles::dataStyleOf(std::u16string_view cellStyle) const
{
    // The style, then its parents, as far as one names a data style.
    std::u16string_view name = cellStyle;
    for (int k = 0; k < 16 && !name.empty(); ++k) {
        const auto it = m_cellStyles.find(name);
        if (it == m_cellStyles.end())
            return nullptr;
        if (it->second.hasDataStyle) {
            const auto data = m_dataStyles.find(it->second.dataStyle);
            return data == m_dataStyles.end() ? nullptr : &data->second;
        }
        name = it->second.parent;
    }
    return nullptr;
}

std::optional<std::u16string> OdsStyles::format(std::u16string_view cellStyle, double value) const
{
    const DataStyle *style = dataStyleOf(cellStyle);
    if (!style)
        return std::u16string(); // no data style: General
    if (!style->known)
        return std::nullopt;
    if (style->general && style->maps.empty())
        return std::u16string();
    // A map whose condition holds picks another style for the value; the
    // style's own code then follows as the section for the rest (Excel's
    // negative section shows the number without its sign).
    for (const DataStyle::Map &map : style->maps) {
        const double x = map.operand;
        bool holds = false;
        if (map.op1 == u'>')
            holds = map.op2 ? value >= x : value > x;
        else if (map.op1 == u'<')
            holds = map.op2 ? value <= x : value < x;
        else if (map.op1 == u'=')
            holds = value == x;
        else if (map.op1 == u'!')
            holds = value != x;
        const auto other = m_dataStyles.find(map.style);
        if (other == m_dataStyles.end() || !other->second.known || !other->second.maps.empty())
            return std::nullopt;
        if (holds)
            return other->second.general ? std::u16string() : other->second.code;
        if (map.op1 == u'>' && x == 0 && value < 0) {
            // "value()>=0" else this style: the negative section.
            if (style->code.empty())
                return std::nullopt;
            return other->second.code + u";" + style->code;
        }
    }
    if (style->code.empty())
        return std::nullopt;
    return style->code;
}

} // namespace docbridge
