// The tables of web pages (.html, .htm), through libxml2's HTML parser
// (forgiving, as browsers are; no network, no script).
//
// The encoding: a byte order mark, else the charset the page declares,
// else UTF-8 when the bytes are UTF-8, else Windows-1251. Tables are
// numbered in document order, top-level only, a nested table flattened
// into its cell as for Word documents. A cell spanning columns is one
// cell; cells covered by a cell spanning rows from above count as empty
// cells, as a word processor shows them. White space collapses as a
// browser shows it; paragraphs and <br> inside a cell become line breaks.
// Scripts, styles and the page's title are not read.
#pragma once

#include "Tables.h"

#include <memory>
#include <string>

namespace docbridge {

std::unique_ptr<TableSource> openHtml(Bytes file, std::string &error);

} // namespace docbridge
