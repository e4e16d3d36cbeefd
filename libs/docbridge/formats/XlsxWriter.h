// Excel 2007 and later workbooks (.xlsx) through libxlsxwriter in its
// constant-memory mode (rows streamed to a temporary file, strings
// inline): one sheet, a bold title row that stays in view and repeats on
// every printed page, every cell text under the text format "@" (a
// telephone's leading 0 survives), column widths by content.
#pragma once

#include "ExportTable.h"

#include <string>
#include <string_view>

namespace docbridge {

bool writeXlsx(const ExportTable &table, std::u16string_view sheetName, std::string &file, std::string &error);

} // namespace docbridge
