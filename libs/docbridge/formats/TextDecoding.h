// The encodings of plain-text files people exchange (CSV, vCard, HTML):
// a byte order mark decides (UTF-8, UTF-16 LE or BE); without one, bytes
// that are valid UTF-8 are UTF-8 and anything else is Windows-1251, the
// code page of Russian Windows programs. Named charsets go through iconv.
#pragma once

#include "Tables.h"

#include <string>
#include <string_view>

namespace docbridge {

enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Cp1251 };

// The encoding and the length of the byte order mark (0 when none).
TextEncoding detectEncoding(Bytes bytes, std::size_t &bomLength);
bool isValidUtf8(std::string_view bytes);
// UTF-8 bytes appended to out as UTF-16; false, and out as it was, when they
// are not UTF-8 (as isValidUtf8 judges them).
bool appendUtf8(std::string_view bytes, std::u16string &out);

// The whole text, its byte order mark left out.
std::u16string decodeText(Bytes bytes);

// Bytes in a named charset ("windows-1251", "KOI8-R", "utf-8" ...); false
// when the charset is unknown. Bytes the charset cannot decode become
// U+FFFD.
bool decodeCharset(std::string_view charset, std::string_view bytes, std::u16string &out);

} // namespace docbridge
