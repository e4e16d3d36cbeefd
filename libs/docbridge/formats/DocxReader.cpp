/*
 * Reads the main document part as a stream of XML events and feeds them to a TableBuilder, which
 * does the flattening and joining. The depth of open tables is passed along with each text and
 * each end of a paragraph, cell or row, so the builder can tell a top-level cell from a nested
 * one. Subtrees that hold no body text are skipped whole before any other test. The finished
 * tables are handed over only if the part was read to its end without an error.
 */
#include "DocxReader.h"

#include "DocTables.h"
#include "Messages.h"
#include "Ooxml.h"
#include "Xml.h"

namespace docbridge {

namespace {

// Matches by suffix because the transitional and the strict variant of the format use different
// namespace addresses for the same elements.
bool wordNs(const QXmlStreamReader &xml)
{
    const QStringView ns = xml.namespaceUri();
    return ns.endsWith(QLatin1StringView("wordprocessingml/2006/main"))
        || ns.endsWith(QLatin1StringView("wordprocessingml/main"));
}

bool w(const QXmlStreamReader &xml, const char *local) { return named(xml, local) && wordNs(xml); }

// Elements whose text is not the document's body text.
bool skipped(const QXmlStreamReader &xml)
{
    // A fallback repeats the content of the choice beside it in another form, so reading both
    // would double the text.
    if (named(xml, "Fallback"))
        return xml.namespaceUri().endsWith(QLatin1StringView("markup-compatibility/2006"));
    if (!wordNs(xml))
        return false;
    // The property elements matter here too: tab stops in pPr are also elements named "tab" and
    // would otherwise come out as tab characters.
    static const char *const names[] = {"txbxContent", "drawing", "pict", "object", "del", "moveFrom",
                                        "instrText", "delText", "rPr", "pPr", "tblPr", "trPr", "tcPr", "sdtPr",
                                        "tblGrid", "footnoteReference", "endnoteReference", "commentReference"};
    for (const char *n : names)
        if (named(xml, n))
            return true;
    return false;
}

} // namespace

std::unique_ptr<TableSource> openDocx(Bytes file, std::string &error)
{
    auto zip = ZipPackage::open(file, error);
    if (!zip)
        return nullptr;
    const std::string document = mainPart(*zip, "word/document.xml", error);
    if (!zip->has(document)) {
        error = msg::kNotDocument;
        return nullptr;
    }
    XmlPart part;
    if (!part.open(*zip, document, error))
        return nullptr;
    QXmlStreamReader &xml = part.xml();
    TableBuilder builder;
    int level = 0;
    bool inText = false;
    while (part.next()) {
        if (xml.isStartElement()) {
            if (skipped(xml)) {
                part.skipElement();
                continue;
            }
            if (!wordNs(xml))
                continue;
            if (named(xml, "tbl")) {
                ++level;
            } else if (named(xml, "t")) {
                // Characters count only between the start and end of this element, so the
                // whitespace that indents the XML stays out of the cells.
                inText = true;
            } else if (named(xml, "tab")) {
                builder.text(u"\t", level);
            } else if (named(xml, "br") || named(xml, "cr")) {
                builder.text(u"\n", level);
            } else if (named(xml, "noBreakHyphen")) {
                builder.text(u"-", level);
            }
        } else if (xml.isEndElement()) {
            if (!wordNs(xml))
                continue;
            if (named(xml, "t")) {
                inText = false;
            } else if (named(xml, "p")) {
                // The last paragraph of a cell also adds a break; the cell end that follows trims
                // it.
                if (level > 0)
                    builder.paragraphInCell(level);
                else
                    builder.paragraphOutside();
            } else if (named(xml, "tc")) {
                builder.cellEnd(level);
            } else if (named(xml, "tr")) {
                builder.rowEnd(level);
            } else if (named(xml, "tbl")) {
                // Text after a nested table comes with a paragraph of its own.
                if (--level == 0)
                    builder.paragraphOutside();
            }
        } else if (inText && xml.isCharacters()) {
            builder.text(view(xml.text()), level);
        }
    }
    // The loop also stops on a read error, and then the tables built so far are dropped.
    if (part.failed()) {
        error = part.error();
        return nullptr;
    }
    builder.finish();
    return std::make_unique<DocTablesSource>(std::move(builder.tables));
}

} // namespace docbridge
