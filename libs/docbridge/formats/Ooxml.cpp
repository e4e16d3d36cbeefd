/*
 * Finds the parts of an Office package by following its relationships. mainPart() asks
 * readRelationships() for those of the package itself, named by an empty source, and picks the
 * office document; for other parts, callers pass the part's name. Targets go through
 * resolveTarget(), so what comes out are full part names that can be looked up in the zip.
 */
#include "Ooxml.h"

#include "Xml.h"

namespace docbridge {

// Builds the name segment by segment. From "xl/workbook.xml", the target "worksheets/sheet1.xml"
// gives "xl/worksheets/sheet1.xml" and "../docProps/app.xml" gives "docProps/app.xml"; a leading
// '/' drops the source's folder.
std::string resolveTarget(const std::string &source, std::string_view target)
{
    std::vector<std::string> parts;
    if (target.empty() || target.front() != '/') {
        const std::size_t slash = source.rfind('/');
        std::string_view dir = slash == std::string::npos ? std::string_view() : std::string_view(source).substr(0, slash);
        while (!dir.empty()) {
            const std::size_t s = dir.find('/');
            parts.emplace_back(dir.substr(0, s));
            dir = s == std::string_view::npos ? std::string_view() : dir.substr(s + 1);
        }
    }
    while (!target.empty()) {
        const std::size_t s = target.find('/');
        const std::string_view seg = target.substr(0, s);
        if (seg == "..") {
            // A ".." above the package root is ignored.
            if (!parts.empty())
                parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.emplace_back(seg);
        }
        target = s == std::string_view::npos ? std::string_view() : target.substr(s + 1);
    }
    std::string out;
    for (const auto &p : parts) {
        if (!out.empty())
            out += '/';
        out += p;
    }
    return out;
}

bool readRelationships(ZipPackage &package, const std::string &source, std::vector<Relationship> &out,
                       std::string &error)
{
    out.clear();
    // "xl/workbook.xml" leads to "xl/_rels/workbook.xml.rels", and the empty source to
    // "_rels/.rels".
    const std::size_t slash = source.rfind('/');
    const std::string relsName = (slash == std::string::npos ? std::string() : source.substr(0, slash + 1)) + "_rels/"
                               + (slash == std::string::npos ? source : source.substr(slash + 1)) + ".rels";
    if (!package.has(relsName))
        return true;
    XmlPart part;
    if (!part.open(package, relsName, error))
        return false;
    QXmlStreamReader &xml = part.xml();
    while (part.next()) {
        if (!xml.isStartElement() || !named(xml, "Relationship"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        // An external target is an address outside the package, not a part name.
        if (a.value(QLatin1StringView("TargetMode")) == QLatin1StringView("External"))
            continue;
        Relationship rel;
        rel.id = std::u16string(view(a.value(QLatin1StringView("Id"))));
        const QStringView type = a.value(QLatin1StringView("Type"));
        // Without a slash lastIndexOf() gives -1, so mid(0) keeps the whole type.
        rel.type = type.mid(type.lastIndexOf(u'/') + 1).toString().toStdString();
        rel.target = resolveTarget(source, a.value(QLatin1StringView("Target")).toString().toStdString());
        out.push_back(std::move(rel));
    }
    // The loop ends the same way on damage as at the end of the part; only this check tells them
    // apart. On failure `out` may hold the entries read so far.
    if (part.failed()) {
        error = part.error();
        return false;
    }
    return true;
}

std::string mainPart(ZipPackage &package, const std::string &fallback, std::string &error)
{
    std::vector<Relationship> rels;
    if (readRelationships(package, "", rels, error))
        for (const auto &rel : rels)
            if (rel.type == "officeDocument" && package.has(rel.target))
                return rel.target;
    // Damaged package relationships are not fatal here: the message is dropped and the caller
    // tries the fallback name.
    error.clear();
    return fallback;
}

} // namespace docbridge
