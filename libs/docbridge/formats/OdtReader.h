// OpenDocument text documents, .odt: the tables of content.xml, read once
// at open.
//
// Numbered and flattened as for .docx. Merged cells: the cells a cell
// spans to its right are not counted, cells covered from above stay as
// empty cells. Notes, comments, text boxes and drawn objects are not read.
#pragma once

#include "Tables.h"

#include <memory>
#include <string>

namespace docbridge {

std::unique_ptr<TableSource> openOdt(Bytes file, std::string &error);

} // namespace docbridge
