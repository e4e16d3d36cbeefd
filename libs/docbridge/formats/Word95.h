// Word 6/95 documents (.doc, nFib 101-105): 8-bit text read through the
// piece table of a fast-saved file, each run decoded in the code page of
// its font's character set (a Windows-1251 font keeps Cyrillic text
// Cyrillic in a document whose language says English); runs in an ANSI or
// unknown font take the code page of the document's language, or of its
// standard font when the language is a Western one.
//
// Tables come from the paragraph properties as in Word 97: a paragraph in
// a table ending with a cell mark closes a cell, one that also carries the
// row-end flag closes the row. Cells the row's definition marks as merged
// into the cell before them are no columns of their own: their text joins
// that cell's. A file without paragraph properties has its tables found by
// the cell marks alone (a second cell mark right after a cell's ends the
// row).
#pragma once

#include "DocTables.h"

#include <string>
#include <vector>

namespace docbridge {

// The top-level tables of a Word 6/95 WordDocument stream; false with a
// message when the stream is damaged.
bool readWord95Tables(Bytes wordDocument, std::vector<DocTable> &tables, std::string &error);

} // namespace docbridge
