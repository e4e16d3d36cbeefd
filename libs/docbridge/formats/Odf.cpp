#include "Odf.h"

#include "Messages.h"

namespace docbridge::odf {

bool skipped(const QXmlStreamReader &xml)
{
    if (xml.namespaceUri() == kDraw)
        return true;
    return is(xml, kText, "note") || is(xml, kOffice, "annotation") || is(xml, kText, "tracked-changes");
}

bool contentEncrypted(ZipPackage &package)
{
    if (!package.has("META-INF/manifest.xml"))
        return false;
    static constexpr QLatin1StringView kManifest("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
    XmlPart part;
    std::string error;
    if (!part.open(package, "META-INF/manifest.xml", error))
        return false;
    bool inContent = false;
    while (part.next()) {
        QXmlStreamReader &xml = part.xml();
        if (xml.isStartElement() && is(xml, kManifest, "file-entry"))
            inContent = xml.attributes().value(kManifest, QLatin1StringView("full-path")) == QLatin1StringView("content.xml");
        else if (xml.isStartElement() && inContent && is(xml, kManifest, "encryption-data"))
            return true;
        else if (xml.isEndElement() && is(xml, kManifest, "file-entry"))
            inContent = false;
    }
    return false;
}

bool openContent(ZipPackage &package, XmlPart &part, std::string &error)
{
    if (contentEncrypted(package)) {
        error = msg::kEncrypted;
        return false;
    }
    if (!package.has("content.xml")) {
        error = std::string(msg::kDamaged) + ": в нём нет части «content.xml»";
        return false;
    }
    return part.open(package, "content.xml", error);
}

void ParagraphText::characters(QStringView s, std::u16string &out, std::size_t limit)
{
    for (QChar qc : s) {
        if (out.size() >= limit)
            return;
        const char16_t c = qc.unicode();
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
            if (!m_collapse)
                out.push_back(u' ');
            m_collapse = true;
        } else {
            out.push_back(c);
            m_collapse = false;
        }
    }
}

bool ParagraphText::literal(const QXmlStreamReader &xml, std::u16string &out, std::size_t limit)
{
    if (xml.namespaceUri() != kText)
        return false;
    if (xml.name() == QLatin1StringView("s")) {
        bool ok = false;
        int n = xml.attributes().value(kText, QLatin1StringView("c")).toInt(&ok);
        if (!ok || n < 1)
            n = 1;
        appendRunUpTo(out, std::size_t(std::min(n, 1000)), u' ', limit);
    } else if (xml.name() == QLatin1StringView("tab")) {
        appendRunUpTo(out, 1, u'\t', limit);
    } else if (xml.name() == QLatin1StringView("line-break")) {
        appendRunUpTo(out, 1, u'\n', limit);
    } else {
        return false;
    }
    m_collapse = false;
    return true;
}

} // namespace docbridge::odf
