// Texts between the code pages office files use and UTF-16.
//
// Windows-1251 is the table's own code page and has its own fixed table;
// any other single-byte code page (an Excel 5 workbook's CODEPAGE, a Word 6
// document's, an RTF file's \ansicpg) is decoded through the system's iconv,
// once per code page into a 256-entry table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace docbridge {

// The whole encoding table: the byte of every UTF-16 unit, 0 where the code
// page lacks it.
const unsigned char *cp1251EncodeTable();

// The Unicode character of a Windows-1251 byte.
char16_t cp1251ToUnicode(unsigned char byte);
// The Windows-1251 byte of a character, or 0 when the code page lacks it
// (NUL itself maps to 0 as well).
unsigned char unicodeToCp1251(char16_t ch);

std::u16string decodeCp1251(std::string_view bytes);
// The plain stand-in of a character that has one, in characters Windows-1251
// has: every space of typographic width and the no-break space are a space,
// dashes and quotes the code page lacks are its own dash, hyphen or quote,
// primes are quotes, "₽" is "руб.", and the invisible marks of direction and
// joining (and zero-width spaces) are nothing. False when there is none.
bool cp1251StandIn(char16_t ch, std::u16string_view &standIn);
// UTF-16 to Windows-1251; a character the code page lacks becomes its
// stand-in, else '?' (a surrogate pair counts as one).
std::string encodeCp1251(std::u16string_view text);

// A single-byte code page's decoding table. Code pages that iconv does not
// know, or that are not single-byte, decode as Windows-1252.
class SingleByteCodepage
{
public:
    explicit SingleByteCodepage(int codepage);
    char16_t operator[](unsigned char byte) const { return m_table[byte]; }
    std::u16string decode(std::string_view bytes) const;
    void appendTo(std::u16string &out, const unsigned char *bytes, std::size_t length) const;
    int codepage() const { return m_codepage; }

private:
    int m_codepage;
    char16_t m_table[256];
};

// Shared tables, built on first use.
const SingleByteCodepage &codepage(int codepage);

// The code page of a Windows language id (Word's lid), for 8-bit text.
int codepageForLanguage(int lid);
// The code page of a font's Windows character set other than ANSI (0),
// Mac (77) and the default and symbol sets; 0 for those and for the sets
// that have no single-byte code page here (OEM, East Asian).
int codepageOfCharset(int charset);

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view text);

} // namespace docbridge
