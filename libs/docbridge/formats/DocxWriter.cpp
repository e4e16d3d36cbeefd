/*
 * Builds the parts of a minimal Word package in memory and zips them into one file. The document
 * part is written as plain string pieces: table properties, the column grid, a title row, the data
 * rows, then the page settings. One list of widths serves both the grid and the cells, and the
 * other two parts only declare the type of the document part and point to it.
 */
#include "DocxWriter.h"

#include "Xml.h"

namespace docbridge {

namespace {

// A cell's paragraph: its text in runs, tabs and line breaks as their
// elements.
void appendParagraph(std::string &out, std::string_view cp1251, const std::string &width, bool bold)
{
    // Writes the whole table cell, not just its paragraph. The paragraph is there even for empty
    // text, because a Word cell must contain at least one.
    out += "<w:tc><w:tcPr><w:tcW w:w=\"";
    out += width;
    out += "\" w:type=\"dxa\"/></w:tcPr><w:p>";
    if (!cp1251.empty()) {
        out += bold ? "<w:r><w:rPr><w:b/></w:rPr>" : "<w:r>";
        std::size_t i = 0;
        while (i < cp1251.size()) {
            const char c = cp1251[i];
            if (c == '\t') {
                out += "<w:tab/>";
                ++i;
            } else if (c == '\n' || c == '\r') {
                // A carriage return followed by a line feed is one break: "a\r\nb" gives a, one
                // break, b, while "a\n\nb" gives two breaks.
                if (c == '\r' && i + 1 < cp1251.size() && cp1251[i + 1] == '\n')
                    ++i;
                out += "<w:br/>";
                ++i;
            } else {
                // The current character is no tab or break here, so n ends up at least 1 and the
                // outer loop moves on.
                std::size_t n = 0;
                while (i + n < cp1251.size() && cp1251[i + n] != '\t' && cp1251[i + n] != '\n' && cp1251[i + n] != '\r')
                    ++n;
                // Without the preserve attribute Word would drop spaces at the start and end of
                // the text.
                out += "<w:t xml:space=\"preserve\">";
                appendXmlEscapedCp1251(out, cp1251.substr(i, n));
                out += "</w:t>";
                i += n;
            }
        }
        out += "</w:r>";
    }
    out += "</w:p></w:tc>";
}

} // namespace

std::vector<PackagePart> docxParts(const ExportTable &table)
{
    const std::size_t cols = table.columns();
    // 9,638 twips between the margins of an A4 page.
    const std::vector<unsigned> widths = columnWidths(table, 9638, 700);
    // Needs one width per column, as the rows below index it by column.
    std::vector<std::string> w;
    for (unsigned width : widths)
        w.push_back(std::to_string(width));

    std::string doc;
    // An estimate that only saves reallocations: a Cyrillic letter is one byte in Windows-1251 but
    // two in UTF-8, and each cell is given 120 bytes for its markup.
    doc.reserve(table.textSize() * 2 + table.rows() * (20 + 120 * cols) + 4096);
    doc += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
           "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>";
    // The format's schema fixes the order of these sides, so keep it when changing the list.
    for (const char *side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
        doc += "<w:";
        doc += side;
        doc += " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>";
    }
    doc += "</w:tblBorders><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>";
    for (const auto &width : w)
        doc += "<w:gridCol w:w=\"" + width + "\"/>";
    doc += "</w:tblGrid>\n<w:tr><w:trPr><w:tblHeader/></w:trPr>";
    // Titles are kept apart from the data, so table.rows() does not count this row.
    for (std::size_t c = 0; c < cols; ++c)
        appendParagraph(doc, table.titles[c], w[c], true);
    doc += "</w:tr>\n";
    for (std::size_t r = 0; r < table.rows(); ++r) {
        doc += "<w:tr>";
        for (std::size_t c = 0; c < cols; ++c)
            appendParagraph(doc, table.cell(r, c), w[c], false);
        doc += "</w:tr>\n";
    }
    // The margins give the width used above: 11906 - 2 * 1134 = 9638. The empty paragraph gives
    // the document a paragraph after the table, as Word expects.
    doc += "</w:tbl><w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" w:right=\"1134\" "
           "w:bottom=\"1134\" w:left=\"1134\" w:header=\"709\" w:footer=\"709\" w:gutter=\"0\"/></w:sectPr>"
           "</w:body></w:document>\n";

    std::vector<PackagePart> parts;
    // The default for "xml" is only the generic type; the override marks the one part that is the
    // Word document. Its name must match the part added below and, without the leading slash, the
    // relationship's target.
    parts.push_back({"[Content_Types].xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                     "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                     "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>\n",
                     true});
    parts.push_back({"_rels/.rels",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>\n",
                     true});
    parts.push_back({"word/document.xml", std::move(doc), true});
    return parts;
}

bool writeDocx(const ExportTable &table, std::string &file, std::string &error)
{
    return zipParts(docxParts(table), file, error);
}

} // namespace docbridge
