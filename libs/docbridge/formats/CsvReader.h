// Comma-separated values (.csv) and other delimited text, read as one
// sheet.
//
// The encoding as TextDecoding.h tells it. The separator: the one an
// Excel "sep=" first line names, else whichever of ";", "," and tab splits
// the first lines most consistently. Quotes as RFC 4180 has them ("" is a
// quote, a quoted field may hold separators and line breaks); lines may
// end in CR LF, LF or CR, mixed. A quote that is never closed is taken as
// a plain character up to the end of its line, so one stray quote cannot
// swallow the rest of the file.
#pragma once

#include "Tables.h"

#include <memory>
#include <string>

namespace docbridge {

char16_t detectSeparator(std::u16string_view text);

std::unique_ptr<TableSource> openCsv(Bytes file, std::string &error);

} // namespace docbridge
