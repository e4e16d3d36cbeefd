// Word 2007 and later documents (.docx): one table of the chosen columns
// under a bold title row that repeats on every page, bordered, column
// widths by content over an A4 page.
#pragma once

#include "ExportTable.h"
#include "PackageParts.h"

#include <string>
#include <vector>

namespace docbridge {

std::vector<PackagePart> docxParts(const ExportTable &table);
bool writeDocx(const ExportTable &table, std::string &file, std::string &error);

} // namespace docbridge
