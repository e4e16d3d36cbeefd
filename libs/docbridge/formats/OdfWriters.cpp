/*
 * Builds the parts of an .ods or .odt package in memory and zips them. odsParts and odtParts each
 * write content.xml as one string: the automatic styles first, then a table whose columns and
 * cells refer to those styles by name. Both share rows() and pass it a lambda that writes the
 * start of a body cell. Cell text is cp1251 and gets its escaping and white-space elements in
 * appendParagraph.
 */
#include "OdfWriters.h"

#include "Codepage.h"
#include "Xml.h"
#include "XlsWriter.h"

#include <cstdio>

namespace docbridge {

namespace {

// Appended straight after the root element's name in both content.xml and styles.xml, hence the
// space it starts with.
constexpr const char *kNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " office:version=\"1.2\"";

// A cell's text as the content of a <text:p>: a run of spaces keeps all
// but its first space as <text:s>, a leading space too.
void appendParagraph(std::string &out, std::string_view cp1251)
{
    // Each pass takes one run of spaces, one tab, one line break or one run of other characters,
    // so i moves on every time.
    std::size_t i = 0;
    while (i < cp1251.size()) {
        const char c = cp1251[i];
        if (c == ' ') {
            std::size_t n = 0;
            while (i + n < cp1251.size() && cp1251[i + n] == ' ')
                ++n;
            // A plain space at a paragraph's start would be dropped on reading, so there the whole
            // run goes into text:s. Three spaces inside a text become one plain space and a text:s
            // with count 2; three at the start become a text:s with count 3.
            std::size_t literal = i == 0 ? 0 : 1;
            if (literal)
                out.push_back(' ');
            if (n > literal) {
                out += "<text:s";
                // The count defaults to 1 in ODF, so it is written from 2 up.
                if (n - literal > 1)
                    out += " text:c=\"" + std::to_string(n - literal) + "\"";
                out += "/>";
            }
            i += n;
        } else if (c == '\t') {
            out += "<text:tab/>";
            ++i;
        } else if (c == '\n' || c == '\r') {
            // CR LF is one break: the CR is stepped over here and the LF below. A lone CR or a
            // lone LF is a break as well.
            if (c == '\r' && i + 1 < cp1251.size() && cp1251[i + 1] == '\n')
                ++i;
            out += "<text:line-break/>";
            ++i;
        } else {
            std::size_t n = 0;
            while (i + n < cp1251.size() && cp1251[i + n] != ' ' && cp1251[i + n] != '\t' && cp1251[i + n] != '\n'
                   && cp1251[i + n] != '\r')
                ++n;
            // Cutting at these bytes can't split a character, since cp1251 uses one byte for each.
            appendXmlEscapedCp1251(out, cp1251.substr(i, n));
            i += n;
        }
    }
}

// mediaType must equal the text of the package's mimetype part, so callers give the same string to
// both. A part added to a package needs its own entry here too.
std::string manifest(const char *mediaType)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                       "manifest:version=\"1.2\">\n <manifest:file-entry manifest:full-path=\"/\" "
                       "manifest:version=\"1.2\" manifest:media-type=\"")
         + mediaType
         + "\"/>\n <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
           " <manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>\n"
           "</manifest:manifest>\n";
}

// An A4 page with 2 cm margins leaves 210 - 20 - 20 = 170 mm for text, the width odtParts asks
// columnWidths for. Change one and the other has to follow.
std::string styles()
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles") + kNamespaces
         + "><office:automatic-styles><style:page-layout style:name=\"pm1\"><style:page-layout-properties "
           "fo:page-width=\"21cm\" fo:page-height=\"29.7cm\" fo:margin-top=\"2cm\" fo:margin-bottom=\"2cm\" "
           "fo:margin-left=\"2cm\" fo:margin-right=\"2cm\"/></style:page-layout></office:automatic-styles>"
           "<office:master-styles><style:master-page style:name=\"Default\" style:page-layout-name=\"pm1\"/>"
           "</office:master-styles></office:document-styles>\n";
}

// Column styles co1..coN, widths in millimetres.
void columnStyles(std::string &out, const std::vector<unsigned> &widthsMm)
{
    // The fixed text is under 130 characters; with at most 20 digits for the number and 10 for the
    // width it fits, so snprintf doesn't cut the XML short.
    char buffer[200];
    for (std::size_t c = 0; c < widthsMm.size(); ++c) {
        std::snprintf(buffer, sizeof buffer,
                      "<style:style style:name=\"co%zu\" style:family=\"table-column\">"
                      "<style:table-column-properties style:column-width=\"%umm\"/></style:style>",
                      c + 1, widthsMm[c]);
        out += buffer;
    }
}

// Refers to the styles by the names columnStyles gave them, counted from 1, so n must not exceed
// the number of widths written there.
void columns(std::string &out, std::size_t n)
{
    for (std::size_t c = 0; c < n; ++c)
        out += "<table:table-column table:style-name=\"co" + std::to_string(c + 1) + "\"/>";
}

// Writes the title row, then the body rows. cellStart gets the output and whether the cell is
// empty. For an empty cell it must write a complete, self-closed element, because nothing follows
// it here; for any other it must leave the element open for the paragraph and the end tag.
// paragraphStyle may be null, headStyle may not.
template<typename Cell>
void rows(std::string &out, const ExportTable &table, const char *cellStyle, const char *headStyle,
          const char *paragraphStyle, Cell cellStart)
{
    const std::size_t cols = table.columns();
    out += "<table:table-header-rows><table:table-row>";
    for (std::size_t c = 0; c < cols; ++c) {
        // A title cell gets its paragraph even when the title is empty, unlike a body cell.
        out += "<table:table-cell table:style-name=\"";
        out += headStyle;
        out += "\" office:value-type=\"string\"><text:p";
        if (paragraphStyle) {
            out += " text:style-name=\"";
            out += paragraphStyle;
            out += "\"";
        }
        out += ">";
        appendParagraph(out, table.titles[c]);
        out += "</text:p></table:table-cell>";
    }
    out += "</table:table-row></table:table-header-rows>\n";
    for (std::size_t r = 0; r < table.rows(); ++r) {
        out += "<table:table-row>";
        for (std::size_t c = 0; c < cols; ++c) {
            const std::string_view text = table.cell(r, c);
            cellStart(out, text.empty());
            if (!text.empty()) {
                out += "<text:p>";
                appendParagraph(out, text);
                out += "</text:p></table:table-cell>";
            }
        }
        out += "</table:table-row>\n";
        (void)cellStyle;
    }
}

} // namespace

std::vector<PackagePart> odsParts(const ExportTable &table, std::u16string_view sheetName)
{
    std::string content;
    // Only an estimate to save reallocations: the text twice over, as a Cyrillic letter is one
    // byte in cp1251 and two in UTF-8, plus markup for each row and cell. 1000 rows of 5 columns
    // reserve 1000 * (40 + 350) = 390,000 bytes for markup. A low guess costs time, not
    // correctness.
    content.reserve(table.textSize() * 2 + table.rows() * (40 + 70 * table.columns()) + 4096);
    content += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content";
    content += kNamespaces;
    content += "><office:automatic-styles>";
    std::vector<unsigned> widths = columnWidths(table, 250, 20);
    // One long text must not make a column wider than 100 mm; narrower columns keep their width.
    for (unsigned &w : widths)
        w = std::min(w, 100u);
    columnStyles(content, widths);
    content += "<style:style style:name=\"ce1\" style:family=\"table-cell\"><style:text-properties "
               "fo:font-weight=\"bold\"/></style:style></office:automatic-styles>\n<office:body><office:spreadsheet>"
               "<table:table table:name=\"";
    appendXmlEscaped(content, utf16ToUtf8(validSheetName(sheetName)));
    content += "\">";
    columns(content, table.columns());
    // Body cells carry no style of their own; ce1 is the bold style and goes to the titles alone.
    rows(content, table, nullptr, "ce1", nullptr, [](std::string &out, bool empty) {
        out += empty ? "<table:table-cell/>" : "<table:table-cell office:value-type=\"string\">";
    });
    content += "</table:table></office:spreadsheet></office:body></office:document-content>\n";
    std::vector<PackagePart> parts;
    // ODF wants mimetype as the first entry of the zip and uncompressed, so that the file type can
    // be told from its first bytes. Keep it at the front and keep its flag different from the
    // others.
    parts.push_back({"mimetype", "application/vnd.oasis.opendocument.spreadsheet", false});
    parts.push_back({"content.xml", std::move(content), true});
    parts.push_back({"styles.xml", styles(), true});
    parts.push_back({"META-INF/manifest.xml", manifest("application/vnd.oasis.opendocument.spreadsheet"), true});
    return parts;
}

std::vector<PackagePart> odtParts(const ExportTable &table)
{
    std::string content;
    content.reserve(table.textSize() * 2 + table.rows() * (40 + 90 * table.columns()) + 4096);
    content += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content";
    content += kNamespaces;
    content += "><office:automatic-styles>";
    // 170 mm between the page's margins.
    std::vector<unsigned> widths = columnWidths(table, 170, 12);
    // The table is as wide as its columns together: 60, 50 and 40 mm give 150mm. Left alignment
    // makes that width count, instead of stretching the table to the margins.
    unsigned total = 0;
    for (unsigned w : widths)
        total += w;
    columnStyles(content, widths);
    content += "<style:style style:name=\"Table1\" style:family=\"table\"><style:table-properties style:width=\""
             + std::to_string(total) + "mm\" table:align=\"left\"/></style:style>"
               "<style:style style:name=\"ce1\" style:family=\"table-cell\"><style:table-cell-properties "
               "fo:padding=\"0.5mm\" fo:border=\"0.5pt solid #000000\"/></style:style>"
               "<style:style style:name=\"P1\" style:family=\"paragraph\"><style:text-properties "
               "fo:font-weight=\"bold\"/></style:style></office:automatic-styles>\n<office:body><office:text>"
               "<table:table table:name=\"Table1\" table:style-name=\"Table1\">";
    columns(content, table.columns());
    // Here ce1 is the border and padding of every cell, titles included, and the titles get their
    // bold from paragraph style P1. In odsParts the same name means the bold style.
    rows(content, table, "ce1", "ce1", "P1", [](std::string &out, bool empty) {
        out += empty ? "<table:table-cell table:style-name=\"ce1\"/>"
                     : "<table:table-cell table:style-name=\"ce1\" office:value-type=\"string\">";
    });
    // The empty paragraph after the table leaves a place for text below it.
    content += "</table:table><text:p/></office:text></office:body></office:document-content>\n";
    std::vector<PackagePart> parts;
    parts.push_back({"mimetype", "application/vnd.oasis.opendocument.text", false});
    parts.push_back({"content.xml", std::move(content), true});
    parts.push_back({"styles.xml", styles(), true});
    parts.push_back({"META-INF/manifest.xml", manifest("application/vnd.oasis.opendocument.text"), true});
    return parts;
}

bool writeOds(const ExportTable &table, std::u16string_view sheetName, std::string &file, std::string &error)
{
    return zipParts(odsParts(table, sheetName), file, error);
}

bool writeOdt(const ExportTable &table, std::string &file, std::string &error)
{
    return zipParts(odtParts(table), file, error);
}

} // namespace docbridge
