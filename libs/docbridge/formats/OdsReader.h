// OpenDocument spreadsheets, .ods: content.xml of the zip package, read
// once at open through Qt's XML stream reader.
//
// Sheets in document order. A cell's text is what the suite that saved it
// showed (its paragraphs, joined by line breaks), except numbers: their
// value in their style's format as OdsStyles.h says; dates come as
// dd.mm.yyyy, booleans as "ИСТИНА"/"ЛОЖЬ", a number without shown text as
// General. Repeated rows and cells (columns up to 16,384, rows up to
// 1,048,576) are given as one block, never copy by copy. The sheets are
// kept after the first reading as far as the cache allows; a sheet past it
// is read again from the package.
#pragma once

#include "Tables.h"

#include <memory>
#include <string>

namespace docbridge {

std::unique_ptr<TableSource> openOds(Bytes file, std::string &error);

} // namespace docbridge
