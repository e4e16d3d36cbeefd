// A spreadsheet number as the text a person sees in the cell: the cell's
// number format applied the way a Russian-locale spreadsheet shows it.
//
// - General (and text "@"): integers without ".0" or exponent, other numbers
//   to 15 significant digits, decimal comma;
// - date and time formats: dd.mm.yyyy, with hh:mm or hh:mm:ss when the format
//   shows a time, in the 1900 or 1904 date system;
// - digit masks ("#-##-##", "000-00-00", "(###) ###-##-##"), fixed decimals,
//   thousands groups (a space), percent, scientific, literal text, and
//   sections for negative numbers and zero.
#pragma once

#include <string>
#include <string_view>

namespace docbridge {

std::u16string formatGeneral(double value);

// format: the format code ("0.00", "dd/mm/yyyy", "General" ...).
std::u16string formatNumber(double value, std::u16string_view format, bool date1904);

// The format code of a built-in format number, or empty when unknown.
std::u16string_view builtinFormat(int id);

// An ISO 8601 date ("2024-02-29", "2024-02-29T10:30:00") as dd.mm.yyyy,
// with hh:mm[:ss] when it holds a time; other texts unchanged.
std::u16string isoDateText(std::u16string_view iso);

// A spreadsheet error's English code ("#DIV/0!") as a Russian-locale
// spreadsheet shows it ("#ДЕЛ/0!"); nullptr for other texts.
const char16_t *russianError(std::u16string_view code);

} // namespace docbridge
