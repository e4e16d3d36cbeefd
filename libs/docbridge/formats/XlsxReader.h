// Excel 2007 and later workbooks, .xlsx (Office Open XML): a zip package
// read through libzip and Qt's XML stream reader.
//
// At open: the workbook part (found through the package's relationships),
// its sheets in workbook order (hidden ones included, chart and dialog
// sheets named as such), the date system and the cell formats. Shared
// strings on the first read. A read parses one sheet part once and keeps
// its cells for the next read of the same sheet. Cells come as the text a
// person sees, as from the .xls reader: shared and inline strings, numbers
// through their number format, dates as dd.mm.yyyy, formulas by their
// cached value, booleans and errors as a Russian-locale spreadsheet shows
// them; a merged area's value stays in its top-left cell.
#pragma once

#include "Tables.h"

#include <memory>
#include <string>

namespace docbridge {

std::unique_ptr<TableSource> openXlsx(Bytes file, std::string &error);

} // namespace docbridge
