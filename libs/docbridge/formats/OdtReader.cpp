#include "OdtReader.h"

#include "DocTables.h"
#include "Odf.h"

namespace docbridge {

namespace {

QLatin1StringView l1(const char *s) { return QLatin1StringView(s); }

// A missing, malformed or smaller count is 1, so taking 1 off a span can't go below zero. Larger
// ones stop at 16384, which bounds the cellEnd loops.
std::uint32_t number(const QXmlStreamAttributes &a, const char *name)
{
    bool ok = false;
    const qlonglong n = a.value(odf::kTable, l1(name)).toLongLong(&ok);
    return ok && n > 1 ? std::uint32_t(std::min<qlonglong>(n, 16384)) : 1;
}

} // namespace

std::unique_ptr<TableSource> openOdt(Bytes file, std::string &error)
{
    auto zip = ZipPackage::open(file, error);
    if (!zip)
        return nullptr;
    XmlPart part;
    if (!odf::openContent(*zip, part, error))
        return nullptr;
    QXmlStreamReader &xml = part.xml();
    TableBuilder builder;
    odf::ParagraphText paragraph;
    std::u16string text;
    int level = 0, inParagraph = 0;
    bool inBody = false;
    // Per table level: covered cells still to skip (spanned to the right),
    // and how often the open cell repeats.
    std::vector<std::uint32_t> spanLeft(1, 0), cellRepeat(1, 1);
    while (part.next()) {
        if (xml.isStartElement()) {
            if (!inBody) {
                inBody = odf::is(xml, odf::kOffice, "text");
                continue;
            }
            if (odf::skipped(xml)) {
                part.skipElement();
                continue;
            }
            if (odf::is(xml, odf::kTable, "table")) {
                ++level;
                spanLeft.resize(std::size_t(level) + 1, 0);
                cellRepeat.resize(std::size_t(level) + 1, 1);
                spanLeft[std::size_t(level)] = 0;
            } else if (odf::is(xml, odf::kTable, "table-cell")) {
                const QXmlStreamAttributes a = xml.attributes();
                spanLeft[std::size_t(level)] = number(a, "number-columns-spanned") - 1;
                cellRepeat[std::size_t(level)] = number(a, "number-columns-repeated");
            } else if (odf::is(xml, odf::kTable, "covered-table-cell")) {
                cellRepeat[std::size_t(level)] = number(xml.attributes(), "number-columns-repeated");
            } else if (odf::is(xml, odf::kText, "p") || odf::is(xml, odf::kText, "h")) {
                paragraph.start();
                ++inParagraph;
            } else if (inParagraph) {
                text.clear();
                if (paragraph.literal(xml, text, level > 0 ? builder.room() : 0))
                    builder.text(text, level);
            }
        } else if (xml.isEndElement()) {
            if (!inBody)
                continue;
            if (odf::is(xml, odf::kOffice, "text")) {
                inBody = false;
            } else if (odf::is(xml, odf::kText, "p") || odf::is(xml, odf::kText, "h")) {
                --inParagraph;
                if (level > 0)
                    builder.paragraphInCell(level);
                else
                    builder.paragraphOutside();
            } else if (odf::is(xml, odf::kTable, "table-cell")) {
                builder.cellEnd(level, cellRepeat[std::size_t(level)]);
            } else if (odf::is(xml, odf::kTable, "covered-table-cell")) {
                std::uint32_t n = cellRepeat[std::size_t(level)];
                std::uint32_t &left = spanLeft[std::size_t(level)];
                const std::uint32_t skip = std::min(left, n);
                left -= skip;
                if (skip < n)
                    builder.cellEnd(level, n - skip);
            } else if (odf::is(xml, odf::kTable, "table-row")) {
                builder.rowEnd(level);
            } else if (odf::is(xml, odf::kTable, "table") && level > 0) {
                // Text after a nested table comes with a paragraph of its own.
                if (--level == 0)
                    builder.paragraphOutside();
            }
        } else if (inParagraph && xml.isCharacters()) {
            text.clear();
            paragraph.characters(xml.text(), text, level > 0 ? builder.room() : 0);
            builder.text(text, level);
        }
    }
    if (part.failed()) {
        error = part.error();
        return nullptr;
    }
    builder.finish();
    return std::make_unique<DocTablesSource>(std::move(builder.tables));
}

} // namespace docbridge
