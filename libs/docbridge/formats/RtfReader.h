// RTF documents (often saved under a .doc name): our own tokenizer.
//
// Groups, destinations (skipped unless they hold the text), \'hh bytes in
// the font's or the document's code page (\fcharset, \cpg, \ansicpg),
// \uN with its \uc fallback, \bin, and the table words \intbl, \itap,
// \cell, \row, \nestcell, \nestrow. Tables are numbered in document order,
// top-level only; nested ones are flattened into their cell.
#pragma once

#include "Tables.h"

#include <memory>
#include <string>

namespace docbridge {

std::unique_ptr<TableSource> openRtf(Bytes file, std::string &error);

} // namespace docbridge
