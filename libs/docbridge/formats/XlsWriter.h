// Excel 97-2003 workbooks (.xls): one BIFF8 worksheet in an OLE2 file.
//
// Every cell is written as text under the text number format, so a
// telephone's leading 0 survives; the title row is bold; the shared string
// table is split over CONTINUE records and indexed by EXTSST; the workbook
// stream is padded to the 4096 bytes Excel expects of it.
#pragma once

#include "ExportTable.h"

#include <string>
#include <string_view>

namespace docbridge {

// A sheet name Excel accepts: ':' '\' '/' '?' '*' '[' ']' (and control
// characters) become '_', an apostrophe may neither start nor end it, at
// most 31 characters, "Лист1" when nothing is left.
std::u16string validSheetName(std::u16string_view name);

// The workbook stream alone.
std::string buildWorkbookStream(const ExportTable &table, std::u16string_view sheetName);
// The whole .xls file.
bool writeXls(const ExportTable &table, std::u16string_view sheetName, std::string &file, std::string &error);

} // namespace docbridge
