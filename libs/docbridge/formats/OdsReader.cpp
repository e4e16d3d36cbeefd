#include "OdsReader.h"

#include "Messages.h"
#include "NumberFormat.h"
#include "Odf.h"
#include "OdsStyles.h"
#include "SheetCache.h"

#include <charconv>
#include <deque>
#include <map>

namespace docbridge {

namespace {

constexpr std::uint32_t kMaxCols = 16384;
constexpr std::uint32_t kMaxRows = 1048576;

QLatin1StringView l1(const char *s) { return QLatin1StringView(s); }

// A missing, malformed, zero or negative count is 1. The cap comes before the cast to 32 bits:
// 4294967297 gives 1048576, where a bare cast would wrap to 1. It also keeps row + rowRepeat and
// col + colRepeat far from overflow.
std::uint32_t repeat(const QXmlStreamAttributes &a, const char *name)
{
    bool ok = false;
    const qlonglong n = a.value(odf::kTable, l1(name)).toLongLong(&ok);
    return ok && n > 1 ? std::uint32_t(std::min<qlonglong>(n, kMaxRows)) : 1;
}

struct Sheet {
    explicit Sheet(CacheBudget &budget)
        : cells(kMaxCellText, &budget) {}
    TableInfo info;
    SheetCells cells;
};

class OdsSource final : public TableSource
{
public:
    explicit OdsSource(std::unique_ptr<ZipPackage> zip)
        : m_zip(std::move(zip)) {}
    bool open(std::string &error);
    int count() const override { return int(m_sheets.size()); }
    TableInfo info(int number) const override
    {
        return number >= 1 && number <= count() ? m_sheets[std::size_t(number - 1)].info : TableInfo{};
    }
    bool read(int number, CellSink &sink, std::string &error) override
    {
        if (number < 1 || number > count()) {
            error = "no such sheet";
            return false;
        }
        // A sheet too large for the cache is read again from the package.
        return m_sheets[std::size_t(number - 1)].cells.replay(sink) || parse(number, &sink, error);
    }

private:
    // number 0: every sheet into its cache (at open); else only that
    // sheet, into sink.
    bool parse(int number, CellSink *sink, std::string &error);
    bool readTable(XmlPart &part, CellSink &sink);
    bool readCell(XmlPart &part, std::u16string &text, std::size_t limit);

    bool readStyles(std::string &error);
    std::u16string numberText(const QXmlStreamAttributes &a, std::u16string_view value, std::u16string_view columnStyle,
                              bool general, std::u16string shown) const;

    std::unique_ptr<ZipPackage> m_zip;
    OdsStyles m_styles;
    bool m_contentStyles = false; // content.xml's own styles read
    CacheBudget m_budget;
    std::deque<Sheet> m_sheets;
};

// The paragraphs of the cell whose start was just read, up to its end.
bool OdsSource::readCell(XmlPart &part, std::u16string &text, std::size_t limit)
{
    QXmlStreamReader &xml = part.xml();
    odf::ParagraphText paragraph;
    bool firstParagraph = true;
    int depth = 1, inParagraph = 0;
    while (depth > 0 && part.next()) {
        if (xml.isStartElement()) {
            if (odf::skipped(xml)) {
                part.skipElement();
                continue;
            }
            ++depth;
            if (odf::is(xml, odf::kText, "p") || odf::is(xml, odf::kText, "h")) {
                if (!firstParagraph)
                    appendRunUpTo(text, 1, u'\n', limit);
                firstParagraph = false;
                paragraph.start();
                ++inParagraph;
            } else if (inParagraph) {
                paragraph.literal(xml, text, limit);
            }
        } else if (xml.isEndElement()) {
            --depth;
            if (odf::is(xml, odf::kText, "p") || odf::is(xml, odf::kText, "h"))
                --inParagraph;
        } else if (inParagraph && xml.isCharacters()) {
            paragraph.characters(xml.text(), text, limit);
        }
    }
    return !part.failed();
}

// A number cell's text from its value and its style's format, as the other
// readers show numbers; the text the suite showed when the format has no
// code here.
std::u16string OdsSource::numberText(const QXmlStreamAttributes &a, std::u16string_view value,
                                     std::u16string_view columnStyle, bool general, std::u16string shown) const
{
    double number = 0;
    std::string ascii;
    for (char16_t c : value)
        ascii.push_back(c < 0x80 ? char(c) : '?');
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), number);
    if (ec != std::errc())
        return shown;
    std::u16string_view style = view(a.value(odf::kTable, l1("style-name")));
    if (style.empty())
        style = columnStyle;
    const std::optional<std::u16string> code = m_styles.format(style, number);
    if (code && (!code->empty() || general))
        return code->empty() ? formatGeneral(number) : formatNumber(number, *code, false);
    return shown.empty() ? formatGeneral(number) : shown;
}

bool OdsSource::readTable(XmlPart &part, CellSink &sink)
{
    QXmlStreamReader &xml = part.xml();
    const std::size_t limit = std::min(sink.textLimit(), kMaxCellText);
    // Each column's default cell style, where the columns' runs start.
    std::map<std::uint32_t, std::u16string> columnStyles;
    std::uint32_t columnsSeen = 0;
    std::uint32_t row = 0, col = 0, rowRepeat = 1;
    std::u16string text;
    int depth = 1;
    while (depth > 0 && part.next()) {
        if (xml.isEndElement()) {
            --depth;
            if (odf::is(xml, odf::kTable, "table-row"))
                row = std::uint32_t(std::min<std::uint64_t>(std::uint64_t(row) + rowRepeat, kMaxRows));
            continue;
        }
        if (!xml.isStartElement())
            continue;
        if (odf::skipped(xml) || odf::is(xml, odf::kTable, "table")) {
            part.skipElement();
            continue;
        }
        ++depth;
        if (odf::is(xml, odf::kTable, "table-row")) {
            rowRepeat = repeat(xml.attributes(), "number-rows-repeated");
            col = 0;
            continue;
        }
        if (odf::is(xml, odf::kTable, "table-column")) {
            const QXmlStreamAttributes a = xml.attributes();
            if (columnsSeen < kMaxCols)
                columnStyles[columnsSeen] = view(a.value(odf::kTable, l1("default-cell-style-name")));
            const std::uint32_t n = std::uint32_t(std::min<qlonglong>(
                std::max<qlonglong>(a.value(odf::kTable, l1("number-columns-repeated")).toLongLong(), 1), kMaxCols));
            columnsSeen = std::uint32_t(std::min<std::uint64_t>(std::uint64_t(columnsSeen) + n, kMaxCols));
            continue;
        }
        const bool covered = odf::is(xml, odf::kTable, "covered-table-cell");
        if (!covered && !odf::is(xml, odf::kTable, "table-cell"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const std::uint32_t colRepeat = repeat(a, "number-columns-repeated");
        const QStringView type = a.value(odf::kOffice, l1("value-type"));
        const bool formula = a.hasAttribute(odf::kTable, l1("formula"));
        std::u16string dateValue, booleanValue, value;
        if (type == l1("date"))
            dateValue = view(a.value(odf::kOffice, l1("date-value")));
        else if (type == l1("boolean"))
            booleanValue = view(a.value(odf::kOffice, l1("boolean-value")));
        else if (type == l1("float") || type == l1("percentage") || type == l1("currency"))
            value = view(a.value(odf::kOffice, l1("value")));
        text.clear();
        --depth; // readCell reads up to the cell's end
        if (!readCell(part, text, limit))
            return false;
        if (!dateValue.empty()) {
            text = isoDateText(dateValue);
        } else if (!booleanValue.empty()) {
            text = booleanValue == u"true" || booleanValue == u"1" ? u"ИСТИНА" : u"ЛОЖЬ";
        } else if (!value.empty()) {
            std::u16string_view columnStyle;
            if (auto it = columnStyles.upper_bound(col); it != columnStyles.begin())
                columnStyle = std::prev(it)->second;
            text = numberText(a, value, columnStyle, type == l1("float"), std::move(text));
        } else if (const char16_t *ru = formula ? russianError(text) : nullptr) {
            text = ru;
        }
        // A repeated cell in a repeated row is one block, whatever it claims.
        if (!text.empty() && row < kMaxRows && col < kMaxCols)
            sink.block(row, col, std::min(rowRepeat, kMaxRows - row), std::min(colRepeat, kMaxCols - col),
                       std::u16string_view(text).substr(0, limit));
        col = std::uint32_t(std::min<std::uint64_t>(std::uint64_t(col) + colRepeat, kMaxCols));
    }
    return !part.failed();
}

// The styles of styles.xml, where the named cell styles and their number
// formats live.
bool OdsSource::readStyles(std::string &error)
{
    if (!m_zip->has("styles.xml"))
        return true;
    XmlPart part;
    if (!part.open(*m_zip, "styles.xml", error))
        return false;
    QXmlStreamReader &xml = part.xml();
    while (part.next()) {
        if (!xml.isStartElement())
            continue;
        if (odf::is(xml, odf::kOffice, "styles") || odf::is(xml, odf::kOffice, "automatic-styles")) {
            if (!m_styles.read(part))
                break;
        } else if (!odf::is(xml, odf::kOffice, "document-styles")) {
            part.skipElement();
        }
    }
    if (part.failed()) {
        error = part.error();
        return false;
    }
    return true;
}

bool OdsSource::open(std::string &error) { return readStyles(error) && parse(0, nullptr, error); }

bool OdsSource::parse(int number, CellSink *sink, std::string &error)
{
    XmlPart part;
    if (!odf::openContent(*m_zip, part, error))
        return false;
    QXmlStreamReader &xml = part.xml();
    bool inSpreadsheet = false;
    int seen = 0;
    while (part.next()) {
        if (xml.isStartElement()) {
            if (odf::is(xml, odf::kOffice, "spreadsheet")) {
                inSpreadsheet = true;
            } else if (!inSpreadsheet && odf::is(xml, odf::kOffice, "automatic-styles")) {
                if (m_contentStyles)
                    part.skipElement();
                else if (!m_styles.read(part))
                    break;
                m_contentStyles = true;
            } else if (inSpreadsheet && odf::is(xml, odf::kTable, "table")) {
                ++seen;
                if (number == 0) {
                    Sheet &sheet = m_sheets.emplace_back(m_budget);
                    sheet.info.name = view(xml.attributes().value(odf::kTable, l1("name")));
                    if (!readTable(part, sheet.cells))
                        break;
                } else if (seen == number) {
                    if (!readTable(part, *sink))
                        break;
                    return true;
                } else {
                    part.skipElement();
                }
            } else if (inSpreadsheet) {
                part.skipElement();
            }
        } else if (xml.isEndElement() && odf::is(xml, odf::kOffice, "spreadsheet")) {
            inSpreadsheet = false;
        }
    }
    if (part.failed()) {
        error = part.error();
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<TableSource> openOds(Bytes file, std::string &error)
{
    auto zip = ZipPackage::open(file, error);
    if (!zip)
        return nullptr;
    auto source = std::make_unique<OdsSource>(std::move(zip));
    if (!source->open(error))
        return nullptr;
    return source;
}

} // namespace docbridge
