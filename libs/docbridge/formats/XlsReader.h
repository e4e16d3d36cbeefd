// Excel workbooks, .xls: BIFF8 (Excel 97-2003) and BIFF5/7 (Excel 5/95).
//
// The workbook globals are read when the file is opened (sheet list, code
// page, date system, number formats, cell formats); the shared strings on
// the first read; a read then walks only the chosen sheet's records.
// Cells come as the text a person sees: numbers through their number
// format, formulas by their cached value, booleans and errors as a
// Russian-locale spreadsheet shows them.
#pragma once

#include "Tables.h"

#include <memory>
#include <string>
#include <vector>

namespace docbridge {

class Ole2File;

// The workbook stream of an OLE2 file ("Workbook" or "Book"); nullptr with
// a message when there is none or it cannot be read. An encrypted workbook
// fails with kEncryptedMessage.
std::unique_ptr<TableSource> openXls(const Ole2File &file, std::string &error);
// The same from the workbook stream's bytes (tests, fuzzing).
std::unique_ptr<TableSource> openXlsStream(std::vector<std::uint8_t> stream, std::string &error);

} // namespace docbridge
