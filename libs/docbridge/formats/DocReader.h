// Word documents, .doc: Word 97-2003 binary files read through their piece
// table and paragraph properties, and Word 6/95 files read as 8-bit text in
// their language's code page, tables found by their cell marks.
//
// Word 97-2003: text pieces may be 8-bit (Windows-1252) or UTF-16; a
// paragraph's table properties (in a table, row end, nesting level, inner
// cell and row ends) come from its PAPX; a row ends only at a row mark;
// nested tables are flattened into the cell that holds them; fields show
// their result; only the main text is read.
#pragma once

#include "Tables.h"

#include <memory>
#include <string>
#include <vector>

namespace docbridge {

class Ole2File;

std::unique_ptr<TableSource> openWordDocument(const Ole2File &file, std::string &error);
// The same from the streams' bytes (tests, fuzzing); table may be empty for
// Word 6/95.
std::unique_ptr<TableSource> openWordStreams(const std::vector<std::uint8_t> &wordDocument,
                                             const std::vector<std::uint8_t> &table, std::string &error);

} // namespace docbridge
