// From the cells of one sheet or table to records the program's table can
// hold.
//
// - A record's fields come from the columns whose titles in the first
//   non-blank row are "Ф.И.О." (or "ФИО"), "Адрес", "Телефон" and
//   "Примечание" (any case; that row is then skipped); when that row holds
//   none of them, from the four columns starting at the leftmost column
//   that holds anything. A contact list's title row (ContactColumns.h)
//   gives the fields as that unit says. Titled columns no field takes
//   that hold something are counted in the report.
// - Wholly blank rows are skipped; the rest keep their order.
// - Control characters (line breaks, tabs) become spaces, characters
//   outside Windows-1251 become '?', and each field is cut to 100
//   characters; rows beyond the table's capacity are left out. The report
//   counts each kind of change.
#pragma once

#include "Tables.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace docbridge {

inline constexpr int kFieldLength = 100;
inline constexpr int kMaxFields = 4;

struct ImportReport {
    std::int32_t rowsSkipped = 0;
    std::int32_t cellsCut = 0;
    std::int32_t cellsReplaced = 0;
    std::int32_t cellsControls = 0;
    std::int32_t columnsLeftOut = 0; // titled columns no field takes that hold something
    std::vector<std::string> titlesLeftOut; // their titles in column order (Windows-1251)
};

// One field: at most 100 Windows-1251 characters, kept in place. A new
// field is empty; the bytes past its length are left as they are.
struct Field {
    Field() noexcept {}
    std::uint8_t length = 0;
    char text[kFieldLength];
    std::string_view view() const { return {text, length}; }
};
// One record's fields, all empty when the record is made.
struct Record {
    Record() noexcept {}
    Field &operator[](std::size_t i) { return fields[i]; }
    const Field &operator[](std::size_t i) const { return fields[i]; }
    static constexpr std::size_t size() { return kMaxFields; }
    Field *begin() { return fields; }
    Field *end() { return fields + kMaxFields; }
    const Field *begin() const { return fields; }
    const Field *end() const { return fields + kMaxFields; }
    Field fields[kMaxFields];
};

struct ImportResult {
    std::vector<Record> records; // the first `fields` fields of each are used
    int fields = 0;
    ImportReport report;
};

enum class SourceKind { Spreadsheet, Document };

// Reads table `number` (from 1) of the source. maxRecords: how many records
// the table takes; fields: how many fields a record has (at most 4).
bool importTable(TableSource &source, SourceKind kind, int number, int maxRecords, int fields, ImportResult &result,
                 std::string &error);

// One cell's text as a field: the flags say what had to change.
struct FieldFlags {
    bool cut = false;
    bool replaced = false;
    bool controls = false;
};
void toField(std::u16string_view text, Field &field, FieldFlags &flags);
std::string toField(std::u16string_view text, FieldFlags &flags);

} // namespace docbridge
