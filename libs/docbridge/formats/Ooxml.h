// What .xlsx and .docx packages share: relationships between parts, and
// the main part the package's own relationships point to.
#pragma once

#include "Zip.h"

#include <string>
#include <string_view>
#include <vector>

namespace docbridge {

struct Relationship {
    std::u16string id;
    std::string type;   // the last segment of the type URI ("worksheet", "styles" ...)
    std::string target; // the part's name inside the package
};

// The part that `package`'s relationships call the office document, or
// `fallback` when they say nothing usable.
std::string mainPart(ZipPackage &package, const std::string &fallback, std::string &error);

// The relationships of part `source` (from its "_rels/<name>.rels" part;
// none when that part is missing). False with a message when the part is
// damaged or refused.
bool readRelationships(ZipPackage &package, const std::string &source, std::vector<Relationship> &out,
                       std::string &error);

// A relationship's target as a part name, relative to the part `source`.
std::string resolveTarget(const std::string &source, std::string_view target);

} // namespace docbridge
