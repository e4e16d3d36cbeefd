// OpenDocument spreadsheets, .ods: content.xml of the zip package, read
// once at open through Qt's XML stream reader.
//
// Sheets in document order. A cell's text is what the suite that saved it
// showed (its paragraphs, joined by line breaks); dates come as
// dd.mm.yyyy, booleans as "ИСТИНА"/"ЛОЖЬ", a number without shown text as
// General. Repeated rows and cells cost nothing while empty; copies of a
// repeated cell that holds text are bounded (columns up to 16,384, rows up
// to 1,048,576, at most kMaxRepeatedCells copies a sheet).
#pragma once

#include "Tables.h"

#include <memory>
#include <string>

namespace docbridge {

inline constexpr std::uint32_t kMaxRepeatedCells = 250000;

std::unique_ptr<TableSource> openOds(Bytes file, std::string &error);

} // namespace docbridge
