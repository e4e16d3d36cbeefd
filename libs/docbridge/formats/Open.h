// The one place that looks at a file's content and picks its reader.
//
// Content decides, never the name: an OLE2 compound file (its streams tell
// an Excel workbook from a Word document, or hold an encrypted Office 2007
// package), RTF, zip packages told apart by their parts (.xlsx, .docx,
// .ods, .odt), HTML, vCard, and any other text as CSV. A file the chosen
// import cannot read is refused with what it is and the import that reads
// it, or what to save it as.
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
    VCard,
    Text,
    Unknown,
};

FileKind sniff(Bytes file);

// The reader for a spreadsheet (.xls, .xlsx, .ods, CSV), a word-processor
// document (.doc, .docx, .odt, RTF, HTML) or a vCard file; nullptr with a
// message (UTF-8) when the content is something else, is damaged or is
// encrypted.
std::unique_ptr<TableSource> openSpreadsheet(Bytes file, std::string &error);
std::unique_ptr<TableSource> openDocument(Bytes file, std::string &error);
std::unique_ptr<TableSource> openCards(Bytes file, std::string &error);

} // namespace docbridge
