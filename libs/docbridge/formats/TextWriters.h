// The plain writers: text (.txt), HTML (.html) and RTF (.doc).
//
// All three write Windows-1251 bytes, a title row first, one line or table
// row per record.
#pragma once

#include "ExportTable.h"

#include <string>
#include <string_view>

namespace docbridge {

// Cells joined by the separator, every line ended by CR LF.
std::string writeText(const ExportTable &table, std::string_view separator);

// A complete HTML document with its charset declared; every cell text
// escaped.
std::string writeHtml(const ExportTable &table);

// An RTF document (\ansicpg1251, \fcharset204) holding one table; '\', '{',
// '}' and every byte above 0x7F escaped. Word and LibreOffice open it as a
// document also when it is named .doc.
std::string writeRtf(const ExportTable &table);

} // namespace docbridge
