// The parts of a zip package a writer builds, and their packing: the
// package writers (.ods, .docx, .odt) make their XML first and zip it
// last, so that the XML can be measured and checked on its own.
#pragma once

#include <string>
#include <vector>

namespace docbridge {

struct PackagePart {
    std::string name;
    std::string data;
    bool compress = true;
};

// The parts zipped in their order; false with a message.
bool zipParts(std::vector<PackagePart> parts, std::string &out, std::string &error);

// Column widths for a table of Windows-1251 texts: each column's share of
// `total` by its longest text (cut at 60 characters), at least `least`.
struct ExportTable;
std::vector<unsigned> columnWidths(const ExportTable &table, unsigned total, unsigned least);

} // namespace docbridge
