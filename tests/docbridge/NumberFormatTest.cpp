// Numbers as a person sees them in a Russian-locale spreadsheet.
#include "NumberFormat.h"

#include "OfficeTestSupport.h"

#include <gtest/gtest.h>

using docbridge::formatNumber;
using docbridge::utf16ToUtf8;
using docbridge::utf8ToUtf16;

namespace {

struct Case {
    double value;
    const char *format;
    const char *shown;
};

TEST(NumberFormat, ShowsWhatTheCellShows)
{
    const Case cases[] = {
        // General: integers without ".0" or exponent, others to 15 digits.
        {2345678, "General", "2345678"},
        {1e20, "General", "100000000000000000000"},
        {-0.0, "General", "0"},
        {0.1 + 0.2, "General", "0,3"},
        {3.14159265358979, "General", "3,14159265358979"},
        {1.5e-7, "General", "1,5E-07"},
        {42, "@", "42"},
        // Digit masks: leading digits stay, missing ones show as the mask says.
        {2345678, "#-##-##", "234-56-78"},
        {1234567, "000-00-00", "123-45-67"},
        {12345, "000-00-00", "001-23-45"},
        {4951234567.0, "(###) ###-##-##", "(495) 123-45-67"},
        {7, "00000", "00007"},
        // Decimals, groups, percent, scientific, literals, sections.
        {2.5, "0.00", "2,50"},
        {1234567, "#,##0", "1 234 567"},
        {1234.5, "#,##0.00\" р.\"", "1 234,50 р."},
        {0.256, "0.0%", "25,6%"},
        {123456.789, "0.00E+00", "1,23E+05"},
        {0.5, "#.##", ",5"},
        {-5, "0;(0)", "(5)"},
        {-5, "0", "-5"},
        {0, "0;-0;\"ноль\"", "ноль"},
        {1500, "[$€-2] #,##0", "€ 1 500"},
        // Dates and times in both date systems.
        {45351, "dd/mm/yyyy", "29.02.2024"},
        {36525, "yyyy-mm-dd", "31.12.1999"},
        {60, "dd.mm.yyyy", "29.02.1900"},
        {61, "d mmmm yyyy", "01.03.1900"},
        {45351.75, "dd.mm.yyyy hh:mm", "29.02.2024 18:00"},
        {0.5, "hh:mm:ss", "12:00:00"},
        {1.25, "[h]:mm", "30:00"},
        {-1, "dd.mm.yyyy", "-1"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(utf16ToUtf8(formatNumber(c.value, utf8ToUtf16(c.format), false)), c.shown)
            << c.value << " as " << c.format;
    }
}

TEST(NumberFormat, The1904SystemCountsFromItsOwnStart)
{
    // 2024-02-29 is day 43889 after 1904-01-01.
    EXPECT_EQ(utf16ToUtf8(formatNumber(43889, u"dd.mm.yyyy", true)), "29.02.2024");
    EXPECT_EQ(utf16ToUtf8(formatNumber(0, u"dd.mm.yyyy", true)), "01.01.1904");
}

} // namespace
