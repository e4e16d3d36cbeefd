// The number formats of an OpenDocument spreadsheet's cell styles, so that
// a number cell shows as the .xls and .xlsx readers show theirs: from its
// value and its style's format, in the Russian locale (decimal comma).
//
// A cell style (style:style of the table-cell family, with its parents)
// names a data style; number, percentage and currency styles become the
// format code NumberFormat.h applies: the number's integer digits,
// grouping and decimals, a scientific number, literal texts and currency
// symbols, and a map for negative numbers as a second section. A data
// style with parts that have no such code (fractions, texts embedded among
// the digits, dates for a number) is not known: the cell keeps the text
// the suite showed.
#pragma once

#include "Xml.h"

#include <map>
#include <optional>
#include <string>

namespace docbridge {

class OdsStyles
{
public:
    // Reads the styles inside the element whose start was just read
    // (office:styles or office:automatic-styles), up to its end.
    bool read(XmlPart &part);

    // The format code for a value in a cell of that style: an empty code is
    // General; no code: the style's format is not known.
    std::optional<std::u16string> format(std::u16string_view cellStyle, double value) const;

private:
    struct DataStyle {
        std::u16string code;
        bool known = true;
        bool general = false; // a number without a count of decimals: General
        // style:map: the style applied when the condition holds.
        struct Map {
            char16_t op1 = 0, op2 = 0; // ">", ">=", "<", "<=", "=", "!="
            double operand = 0;
            std::u16string style;
        };
        std::vector<Map> maps;
    };
    struct CellStyle {
        std::u16string parent;
        std::u16string dataStyle;
        bool hasDataStyle = false;
    };

    void readDataStyle(XmlPart &part, const std::u16string &name, bool percentage);
    const DataStyle *dataStyleOf(std::u16string_view cellStyle) const;

    std::map<std::u16string, CellStyle, std::less<>> m_cellStyles;
    std::map<std::u16string, DataStyle, std::less<>> m_dataStyles;
};

} // namespace docbridge
