// Word 2007 and later documents, .docx (Office Open XML): the tables of the
// main document part, read once at open.
//
// Top-level tables in document order; a nested table's cells are flattened,
// separated by spaces, into the cell that holds it; a cell's paragraphs are
// joined by line breaks. A horizontally merged cell is one cell, a
// vertically merged one leaves its continuation cells empty. Deleted and
// moved-away text, field codes, drawings and text boxes are not read, nor
// are headers, footers and notes (other parts).
#pragma once

#include "Tables.h"

#include <memory>
#include <string>

namespace docbridge {

std::unique_ptr<TableSource> openDocx(Bytes file, std::string &error);

} // namespace docbridge
