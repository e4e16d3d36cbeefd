// What the preview window shows of a spreadsheet or a document: every
// sheet or table, numbered as the imports number them, with its first rows.
#pragma once

#include "varnel_abi.h"

#include <string>

namespace docbridge {

// Reads the file as the import of that kind does and hands each sheet
// (table) to the sink. False with a message (UTF-8) when the file cannot
// be read; the sink may have had some sheets by then.
bool previewFile(int kind, const std::string &fileName, int maxRows, int maxColumns, const VarnelPreviewSink &sink,
                 std::string &error);

} // namespace docbridge
