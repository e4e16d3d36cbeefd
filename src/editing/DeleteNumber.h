#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The record number typed into the delete dialog.

// The text read as an integer: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X";
// nothing may follow the digits. Only ASCII digits count. Nothing when the
// text is not such a number or does not fit 32 bits.
std::optional<int> ReadRecordNumber(QStringView text);

// The repair of a mistyped number: the characters "0" to "9" of the text,
// in their order.
QString KeepDigits(QStringView text);
// The value of such digits: 0 for none; beyond the 32-bit range, the
// largest value (never a record number).
int DigitsValue(QStringView digits);
