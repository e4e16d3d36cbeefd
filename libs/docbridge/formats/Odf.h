// What .ods and .odt packages share: their content part, and the text of
// ODF paragraphs under ODF's white-space rules (a run of spaces, tabs and
// line ends in the XML is one space, none at a paragraph's start; <text:s>,
// <text:tab> and <text:line-break> are literal).
#pragma once

#include "Xml.h"

#include <string>

namespace docbridge::odf {

inline constexpr QLatin1StringView kTable("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
inline constexpr QLatin1StringView kText("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
inline constexpr QLatin1StringView kOffice("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
inline constexpr QLatin1StringView kDraw("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");

inline bool is(const QXmlStreamReader &xml, QLatin1StringView ns, const char *local)
{
    return xml.name() == QLatin1StringView(local) && xml.namespaceUri() == ns;
}

// Elements whose text is not part of the body: notes, comments, drawn
// objects and text boxes, the record of tracked changes.
bool skipped(const QXmlStreamReader &xml);

// Whether the package's manifest says its content.xml is encrypted: a
// document saved with a password.
bool contentEncrypted(ZipPackage &package);

// Opens content.xml of an ODF package; a password-protected one is refused
// as such.
bool openContent(ZipPackage &package, XmlPart &part, std::string &error);

class ParagraphText
{
public:
    void start() { m_collapse = true; }
    // Characters appended to out as far as out stays within limit.
    void characters(QStringView s, std::u16string &out, std::size_t limit = kMaxCellText);
    // A <text:s>, <text:tab> or <text:line-break> just started: its
    // characters appended (within limit); false for any other element.
    bool literal(const QXmlStreamReader &xml, std::u16string &out, std::size_t limit = kMaxCellText);

private:
    bool m_collapse = true; // a space here would be dropped
};

} // namespace docbridge::odf
