// The title rows of the contact lists mail programs export as CSV: the
// web mail service's ("Name", "Given Name", "Additional Name", "Family
// Name", ..., "Notes", ..., "Phone 1 - Value", "Address 1 - Formatted",
// ...) and the desktop mail programs' ("First Name", "Middle Name", "Last
// Name", ..., "Home Street", ..., "Mobile Phone", ..., "Notes"), in English
// or with the Russian titles of a localised program, and plainer title rows
// of the same kind ("Name", "Address", "Phone"; "Фамилия", "Имя", "Адрес")
// that lack the program's own "Ф.И.О.".
//
// A record's fields from such a row's columns:
// - Ф.И.О.: family, given and additional (middle) names joined as
//   "Фамилия Имя Отчество" when there is a family name, else the full-name
//   column ("Name", "Display Name"), else the given and additional names;
// - Адрес: the first address that has anything, its formatted column or
//   else its street, city, region, postal code and country joined by ", ";
// - Телефон: every telephone column that has a number, joined by ", "
//   (numbers the web service keeps in one cell, " ::: " apart, too);
// - Примечание: the notes column.
// The title row itself is no record.
#pragma once

#include "Tables.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace docbridge {

struct ContactPlan {
    // Columns joined by a separator; `needsFirst`: only when the first of
    // them has text.
    struct Source {
        std::vector<std::uint32_t> columns;
        std::u16string separator;
        bool needsFirst = false;
        bool lines = false; // a formatted address: its lines joined by ", "
    };
    // Per field, the alternatives in order: the first that gives text wins;
    // the telephone field joins all of its one source's numbers.
    std::array<std::vector<Source>, 4> fields;
    std::set<std::uint32_t> used;     // every column some field reads
    std::map<std::uint32_t, std::string> leftOut; // titled columns no field reads, and their titles
};

// Whether a title row (column -> its text in Windows-1251, as the import's
// first pass has it) is a contact list's, and the plan for its columns.
bool contactPlan(const std::map<std::uint32_t, std::string> &titles, ContactPlan &plan);

// One sheet of a contact list seen as a table with the program's own title
// row ("Ф.И.О.", "Адрес", "Телефон", "Примечание") at the title row's place
// and one row of four fields for each row below it.
class ContactSheet final : public TableSource
{
public:
    // maxRows: how many rows below the title are kept; the rest are counted.
    ContactSheet(TableSource &source, int number, std::uint32_t titleRow, ContactPlan plan, std::size_t maxRows)
        : m_source(source), m_number(number), m_titleRow(titleRow), m_plan(std::move(plan)), m_maxRows(maxRows) {}

    int count() const override { return 1; }
    TableInfo info(int) const override { return m_source.info(m_number); }
    bool read(int number, CellSink &sink, std::string &error) override;

    // Titled columns no field reads that hold something below the title.
    int columnsLeftOut() const { return int(m_leftOutWithData.size()); }
    // Their titles in column order (Windows-1251).
    std::vector<std::string> titlesLeftOut() const;
    // Rows past maxRows that hold something for a field.
    int rowsLeftOut() const { return int(m_rowsLeftOut); }

private:
    bool gather(std::string &error);

    TableSource &m_source;
    int m_number;
    std::uint32_t m_titleRow;
    ContactPlan m_plan;
    std::size_t m_maxRows;
    std::int64_t m_rowsLeftOut = 0;
    bool m_gathered = false;
    std::map<std::uint32_t, std::array<std::u16string, 4>> m_rows;
    std::set<std::uint32_t> m_leftOutWithData;
};

} // namespace docbridge
