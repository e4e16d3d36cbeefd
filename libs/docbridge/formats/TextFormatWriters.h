// Text formats for other programs: CSV for spreadsheets and vCard for
// address books and phones.
#pragma once

#include "ExportTable.h"

#include <string>
#include <vector>

namespace docbridge {

// RFC 4180 with ";" between fields (a Russian-locale spreadsheet opens it
// in columns), UTF-8 with a byte order mark, CR LF lines, the title row
// first. A field holding ";", a quote or a line break is quoted, its
// quotes doubled.
std::string writeCsv(const ExportTable &table);

// vCard 3.0 in UTF-8, one card a record. fields: the record field (0 FIO,
// 1 address, 2 telephone, 3 note) of each of the table's columns. FN is the
// full name, N its parts where it reads as "Фамилия Имя Отчество" (or
// "Фамилия Имя"), otherwise the whole name as the family name; the address
// as an ADR whose street holds it and as its LABEL; TEL and NOTE. Texts
// escaped (\\ \, \; \n), lines folded at 75 bytes, never inside a character.
std::string writeVCard(const ExportTable &table, const std::vector<int> &fields);

// The parts of a full name in "Фамилия Имя Отчество" form; empty when it
// has another form.
std::vector<std::u16string> nameParts(std::u16string_view name);

} // namespace docbridge
