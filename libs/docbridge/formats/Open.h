// The one place that looks at a file's content and picks its reader.
//
// Content decides, never the name: an OLE2 compound file (its streams tell
// an Excel workbook from a Word document), RTF, a pre-97 Word file; zip
// packages (.xlsx, .docx, .ods, .odt), HTML, PDF and plain text are named
// in a refusal that says what to save them as.
#pragma once

#include "Tables.h"

#include <memory>
#include <string>

namespace docbridge {

enum class FileKind {
    Empty,
    Ole2,
    Rtf,
    Xlsx,
    Docx,
    Ods,
    Odt,
    Zip,
    Html,
    Xml,
    Pdf,
    OldExcel, // BIFF2-4 without a container
    OldWord,  // Word for Windows 1.x/2.x, Word for DOS
    Text,
    Unknown,
};

FileKind sniff(Bytes file);

// The reader for a spreadsheet (.xls) or a word-processor document (.doc);
// nullptr with a message (UTF-8) when the content is something else, is
// damaged or is encrypted.
std::unique_ptr<TableSource> openSpreadsheet(Bytes file, std::string &error);
std::unique_ptr<TableSource> openDocument(Bytes file, std::string &error);

} // namespace docbridge
