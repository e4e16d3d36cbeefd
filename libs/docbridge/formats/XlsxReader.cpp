#include "XlsxReader.h"

#include "Codepage.h"
#include "Messages.h"
#include "NumberFormat.h"
#include "Ooxml.h"
#include "SheetCache.h"
#include "Xml.h"

#include <charconv>
#include <map>

namespace docbridge {

namespace {

QLatin1StringView l1(const char *s) { return QLatin1StringView(s); }

// Nine digits at most, so the largest result, 999999999, cannot overflow 32 bits. On failure out
// keeps its value; callers rely on this by setting their default beforehand.
bool parseUint(QStringView s, std::uint32_t &out)
{
    if (s.isEmpty() || s.size() > 9)
        return false;
    std::uint32_t v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + std::uint32_t(c.unicode() - u'0');
    }
    out = v;
    return true;
}

// "AB12" to column 27 and row 11 (from 0).
bool parseRef(QStringView ref, std::uint32_t &row, std::uint32_t &col)
{
    qsizetype i = 0;
    std::uint32_t c = 0;
    while (i < ref.size() && i < 4) {
        const char16_t ch = ref[i].unicode();
        if (ch >= u'A' && ch <= u'Z')
            c = c * 26 + std::uint32_t(ch - u'A' + 1);
        else if (ch >= u'a' && ch <= u'z')
            c = c * 26 + std::uint32_t(ch - u'a' + 1);
        else
            break;
        ++i;
    }
    std::uint32_t r = 0;
    if (c == 0 || !parseUint(ref.mid(i), r) || r == 0)
        return false;
    row = r - 1;
    col = c - 1;
    return true;
}

// std::from_chars ignores the locale, so the decimal separator is a point on every system. The
// whole text must be consumed: "12abc" fails, as do a leading space and a text of 64 characters or
// more.
bool parseNumber(QStringView s, double &out)
{
    char buffer[64];
    if (s.isEmpty() || s.size() >= qsizetype(sizeof buffer))
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c > 0x7F)
            return false;
        buffer[i] = char(c);
    }
    const char *end = buffer + s.size();
    const auto [ptr, ec] = std::from_chars(buffer, end, out);
    return ec == std::errc() && ptr == end;
}

void appendCapped(std::u16string &out, QStringView text, std::size_t limit = kMaxCellText)
{
    appendUpTo(out, view(text), limit);
}

struct SheetEntry {
    TableInfo info;
    // Holds the relationship id after readWorkbook(), and the path of the sheet's part once open()
    // has resolved it. It ends up empty if the id matches no relationship.
    std::string part;
};

class XlsxSource final : public TableSource
{
public:
    explicit XlsxSource(std::unique_ptr<ZipPackage> zip)
        : m_zip(std::move(zip)) {}

    bool open(std::string &error);

    int count() const override { return int(m_sheets.size()); }
    // An out-of-range number gives a default TableInfo instead of an error.
    TableInfo info(int number) const override
    {
        if (number < 1 || number > count())
            return {};
        return m_sheets[std::size_t(number - 1)].info;
    }
    bool read(int number, CellSink &sink, std::string &error) override;

private:
    bool readWorkbook(const std::string &part, std::string &error);
    bool readStyles(const std::string &part, std::string &error);
    bool readSharedStrings(std::string &error);
    bool readSheet(const std::string &part, CellSink &sink, std::string &error);
    std::u16string numberText(double value, std::uint32_t xf) const;

    std::unique_ptr<ZipPackage> m_zip;
    std::vector<SheetEntry> m_sheets;
    bool m_date1904 = false;
    std::vector<std::u16string> m_xfFormat;
    std::string m_sstPart;
    bool m_sstRead = false;
    std::vector<std::u16string> m_sst;
    // The sheet read last, kept for the next read of it while it fits.
    int m_cached = 0;
    std::unique_ptr<SheetCells> m_cache;
};

bool XlsxSource::open(std::string &error)
{
    const std::string workbook = mainPart(*m_zip, "xl/workbook.xml", error);
    if (!m_zip->has(workbook)) {
        error = msg::kNotWorkbook;
        return false;
    }
    std::vector<Relationship> rels;
    if (!readRelationships(*m_zip, workbook, rels, error))
        return false;
    // The map points into rels, so rels must not be changed while the map is in use.
    std::map<std::u16string, const Relationship *> byId;
    std::string styles;
    for (const auto &rel : rels) {
        byId[rel.id] = &rel;
        if (rel.type == "styles")
            styles = rel.target;
        else if (rel.type == "sharedStrings")
            m_sstPart = rel.target;
    }
    if (!readWorkbook(workbook, error))
        return false;
    for (auto &sheet : m_sheets) {
        // The part and kind were parked in the entry as the relationship's id.
        const std::u16string id = utf8ToUtf16(sheet.part);
        sheet.part.clear();
        const auto it = byId.find(id);
        // An unresolved sheet does not fail the opening: it stays in the list, and read() reports
        // it when it is asked for.
        if (it == byId.end())
            continue;
        const std::string &type = it->second->type;
        sheet.part = it->second->target;
        if (type == "chartsheet")
            sheet.info.kind = TableKind::Chart;
        else if (type == "dialogsheet")
            sheet.info.kind = TableKind::Dialog;
        else if (type == "xlMacrosheet" || type == "xlIntlMacrosheet")
            sheet.info.kind = TableKind::Macro;
    }
    // A workbook without a styles part still opens; m_xfFormat is then empty and numberText()
    // shows numbers in the general format.
    if (!styles.empty() && m_zip->has(styles) && !readStyles(styles, error))
        return false;
    return true;
}

bool XlsxSource::readWorkbook(const std::string &part, std::string &error)
{
    XmlPart xmlPart;
    if (!xmlPart.open(*m_zip, part, error))
        return false;
    QXmlStreamReader &xml = xmlPart.xml();
    while (xmlPart.next()) {
        if (!xml.isStartElement())
            continue;
        if (named(xml, "workbookPr")) {
            const QStringView v = xml.attributes().value(l1("date1904"));
            m_date1904 = v == l1("1") || v == l1("true");
        } else if (named(xml, "sheet")) {
            SheetEntry sheet;
            const QXmlStreamAttributes a = xml.attributes();
            sheet.info.name = std::u16string(view(a.value(l1("name"))));
            // The id is matched by the ending of its namespace, because the transitional and
            // strict variants of the standard use different namespaces that both end this way.
            for (const QXmlStreamAttribute &attr : a)
                if (attr.name() == l1("id") && attr.namespaceUri().endsWith(l1("relationships")))
                    sheet.part = utf16ToUtf8(view(attr.value()));
            m_sheets.push_back(std::move(sheet));
        }
    }
    if (xmlPart.failed()) {
        error = xmlPart.error();
        return false;
    }
    return true;
}

bool XlsxSource::readStyles(const std::string &part, std::string &error)
{
    XmlPart xmlPart;
    if (!xmlPart.open(*m_zip, part, error))
        return false;
    QXmlStreamReader &xml = xmlPart.xml();
    // The schema puts number formats before cellXfs, so the custom codes are already collected
    // when the first xf looks its own up.
    std::map<std::uint32_t, std::u16string> custom;
    bool inCellXfs = false;
    while (xmlPart.next()) {
        if (xml.isStartElement()) {
            if (named(xml, "numFmt")) {
                const QXmlStreamAttributes a = xml.attributes();
                std::uint32_t id = 0;
                if (parseUint(a.value(l1("numFmtId")), id))
                    custom[id] = std::u16string(view(a.value(l1("formatCode"))));
            } else if (named(xml, "cellXfs")) {
                // Elements named xf also occur in cellStyleXfs. Taking those in as well would
                // shift the indexes that cells use.
                inCellXfs = true;
            } else if (inCellXfs && named(xml, "xf")) {
                std::uint32_t id = 0;
                parseUint(xml.attributes().value(l1("numFmtId")), id);
                const auto it = custom.find(id);
                // One entry is added per xf even when numFmtId is absent or unreadable; id then
                // stays 0 and the built-in format 0 is looked up, unless the file defines its own.
                m_xfFormat.push_back(it != custom.end() ? it->second : std::u16string(builtinFormat(int(id))));
                xmlPart.skipElement();
            }
        } else if (xml.isEndElement() && named(xml, "cellXfs")) {
            inCellXfs = false;
        }
    }
    if (xmlPart.failed()) {
        error = xmlPart.error();
        return false;
    }
    return true;
}

bool XlsxSource::readSharedStrings(std::string &error)
{
    m_sstRead = true;
    if (m_sstPart.empty() || !m_zip->has(m_sstPart))
        return true;
    XmlPart xmlPart;
    if (!xmlPart.open(*m_zip, m_sstPart, error, kCellPart))
        return false;
    QXmlStreamReader &xml = xmlPart.xml();
    // <si> holds <t>, or runs <r><t>; phonetic runs <rPh> are not shown.
    std::u16string text;
    int depth = 0, phonetic = 0;
    bool inText = false;
    while (xmlPart.next()) {
        if (xml.isStartElement()) {
            if (named(xml, "si")) {
                depth = 1;
                text.clear();
            } else if (depth) {
                if (named(xml, "rPh"))
                    ++phonetic;
                else if (named(xml, "t") && !phonetic)
                    inText = true;
            }
        } else if (xml.isEndElement()) {
            if (named(xml, "si") && depth) {
                depth = 0;
                decodeOoxmlEscapes(text);
                m_sst.push_back(text);
            } else if (named(xml, "rPh") && phonetic) {
                --phonetic;
            } else if (named(xml, "t")) {
                inText = false;
            }
        } else if (inText && xml.isCharacters()) {
            appendCapped(text, xml.text());
        }
    }
    if (xmlPart.failed()) {
        error = xmlPart.error();
        return false;
    }
    return true;
}

std::u16string XlsxSource::numberText(double value, std::uint32_t xf) const
{
    if (xf >= m_xfFormat.size())
        return formatGeneral(value);
    return formatNumber(value, m_xfFormat[xf], m_date1904);
}

bool XlsxSource::readSheet(const std::string &part, CellSink &sink, std::string &error)
{
    XmlPart xmlPart;
    if (!xmlPart.open(*m_zip, part, error, kCellPart))
        return false;
    QXmlStreamReader &xml = xmlPart.xml();
    bool inData = false;
    std::uint32_t row = 0, nextRow = 0, nextCol = 0;
    std::u16string value, text;
    // A cell's own text is read as far as the sink can use it; a value (a
    // number, an index) never needs more than a few characters.
    const std::size_t limit = std::min(sink.textLimit(), kMaxCellText);
    const std::size_t valueLimit = std::max<std::size_t>(limit, 64);
    while (xmlPart.next()) {
        if (xml.isEndElement()) {
            if (named(xml, "sheetData"))
                inData = false;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        if (!inData) {
            inData = named(xml, "sheetData");
            continue;
        }
        if (named(xml, "row")) {
            std::uint32_t r = 0;
            row = parseUint(xml.attributes().value(l1("r")), r) && r > 0 ? r - 1 : nextRow;
            nextRow = row + 1;
            nextCol = 0;
            continue;
        }
        if (!named(xml, "c")) {
            xmlPart.skipElement();
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        std::uint32_t r = row, col = nextCol;
        if (!parseRef(a.value(l1("r")), r, col))
            r = row, col = nextCol;
        nextCol = col + 1;
        const QStringView type = a.value(l1("t"));
        std::uint32_t xf = 0;
        parseUint(a.value(l1("s")), xf);
        // The cell's value <v> and its inline string <is>.
        value.clear();
        text.clear();
        bool hasValue = false, hasInline = false;
        int depth = 1, phonetic = 0;
        enum { None, V, T } in = None;
        while (depth > 0 && xmlPart.next()) {
            if (xml.isStartElement()) {
                ++depth;
                if (depth == 2 && named(xml, "v")) {
                    in = V;
                    hasValue = true;
                } else if (depth == 2 && named(xml, "is")) {
                    hasInline = true;
                } else if (hasInline && named(xml, "rPh")) {
                    ++phonetic;
                } else if (hasInline && !phonetic && named(xml, "t")) {
                    in = T;
                }
            } else if (xml.isEndElement()) {
                --depth;
                if (named(xml, "rPh") && phonetic)
                    --phonetic;
                in = None;
            } else if (xml.isCharacters()) {
                if (in == V)
                    appendCapped(value, xml.text(), valueLimit);
                else if (in == T)
                    appendCapped(text, xml.text(), limit);
            }
        }
        if (type == l1("inlineStr") || (hasInline && !hasValue)) {
            decodeOoxmlEscapes(text);
            sink.cell(r, col, text);
            continue;
        }
        if (!hasValue || value.empty())
            continue;
        const QStringView v(value.data(), qsizetype(value.size()));
        if (type == l1("s")) {
            std::uint32_t index = 0;
            if (parseUint(v, index) && index < m_sst.size())
                sink.cell(r, col, m_sst[index]);
        } else if (type == l1("str")) {
            decodeOoxmlEscapes(value);
            sink.cell(r, col, value);
        } else if (type == l1("b")) {
            sink.cell(r, col, v == l1("0") || v == l1("false") ? u"ЛОЖЬ" : u"ИСТИНА");
        } else if (type == l1("e")) {
            const char16_t *ru = russianError(view(v));
            sink.cell(r, col, ru ? std::u16string_view(ru) : std::u16string_view(value));
        } else if (type == l1("d")) {
            sink.cell(r, col, isoDateText(view(v)));
        } else {
            double number = 0;
            if (parseNumber(v, number))
                sink.cell(r, col, numberText(number, xf));
            else
                sink.cell(r, col, value);
        }
    }
    if (xmlPart.failed()) {
        error = xmlPart.error();
        return false;
    }
    return true;
}

bool XlsxSource::read(int number, CellSink &sink, std::string &error)
{
    if (number < 1 || number > count()) {
        error = "no such sheet";
        return false;
    }
    const SheetEntry &sheet = m_sheets[std::size_t(number - 1)];
    if (sheet.info.kind == TableKind::Chart || sheet.info.kind == TableKind::Dialog)
        return true;
    if (number == m_cached && m_cache && m_cache->replay(sink))
        return true;
    if (sheet.part.empty()) {
        error = std::string(msg::kDamaged) + ": нет листа «" + utf16ToUtf8(sheet.info.name) + "»";
        return false;
    }
    if (!m_sstRead && !readSharedStrings(error))
        return false;
    m_cached = 0;
    m_cache = std::make_unique<SheetCells>(std::min(sink.textLimit(), kMaxCellText));
    TeeSink tee(sink, *m_cache);
    const bool ok = readSheet(sheet.part, tee, error);
    if (ok && !m_cache->overflowed())
        m_cached = number;
    else
        m_cache.reset();
    return ok;
}

} // namespace

std::unique_ptr<TableSource> openXlsx(Bytes file, std::string &error)
{
    auto zip = ZipPackage::open(file, error);
    if (!zip)
        return nullptr;
    auto source = std::make_unique<XlsxSource>(std::move(zip));
    if (!source->open(error))
        return nullptr;
    return source;
}

} // namespace docbridge
