// OpenDocument writers: a spreadsheet (.ods) of one sheet, and a text
// document (.odt) holding one table. Both put the title row in the
// table's header rows (bold, repeated on every printed page) and write
// every cell as text, spaces kept (<text:s>), tabs and line breaks as
// their elements.
#pragma once

#include "ExportTable.h"
#include "PackageParts.h"

#include <string>
#include <string_view>
#include <vector>

namespace docbridge {

std::vector<PackagePart> odsParts(const ExportTable &table, std::u16string_view sheetName);
std::vector<PackagePart> odtParts(const ExportTable &table);
bool writeOds(const ExportTable &table, std::u16string_view sheetName, std::string &file, std::string &error);
bool writeOdt(const ExportTable &table, std::string &file, std::string &error);

} // namespace docbridge
