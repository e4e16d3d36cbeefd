// XML inside zip packages: a pull reader fed piece by piece from one part
// (Qt's QXmlStreamReader), and the escaping the writers use.
//
// A part that declares a document type (DTD), and so possibly entities, is
// refused as soon as the declaration is met; nothing in it is expanded.
#pragma once

#include "Zip.h"

#include <QXmlStreamReader>

#include <memory>
#include <string>
#include <string_view>

namespace docbridge {

class XmlPart
{
public:
    // Opens the part; false with a message when it is missing or unreadable.
    bool open(ZipPackage &package, std::string_view name, std::string &error,
              const RatioLimits &limits = kAnyPart);
    // The next token other than the document's start; false at the end of
    // the document or on an error (then failed() is true and error() says
    // why).
    bool next();
    QXmlStreamReader &xml() { return m_xml; }
    bool failed() const { return !m_error.empty(); }
    const std::string &error() const { return m_error; }
    // Skips the rest of the element whose start was just read.
    void skipElement();
    // The text of the element whose start was just read (its character
    // data and that of its children), appended to out.
    void elementText(std::u16string &out);

private:
    QXmlStreamReader m_xml;
    std::unique_ptr<ZipEntry> m_entry;
    bool m_eof = false;
    std::string m_error;
};

inline std::u16string_view view(QStringView s) { return std::u16string_view(s.utf16(), std::size_t(s.size())); }

inline bool named(const QXmlStreamReader &xml, const char *local)
{
    return xml.name() == QLatin1StringView(local);
}

// Characters that XML 1.0 cannot hold (control characters other than tab,
// line feed and carriage return) appended as a space.
void appendXmlEscaped(std::string &out, std::string_view utf8);
// Windows-1251 text appended as escaped UTF-8.
void appendXmlEscapedCp1251(std::string &out, std::string_view cp1251);

// OOXML's escaped characters in strings ("_x000D_" is a carriage return,
// "_x005F_" an underscore).
void decodeOoxmlEscapes(std::u16string &text);

} // namespace docbridge
