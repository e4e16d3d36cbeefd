// The letters of code page 1251 as this module sees them: which bytes are
// letters, their capitals, their place in the alphabet and the Unicode
// character each byte stands for. Everything is computed at compile time
// from the lists in Cp1251.cpp; the module never asks the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fieldcheck {

enum class ByteClass : std::uint8_t {
    Other,      // symbols the checks do not accept
    Blank,      // space, tab, CR, LF, no-break space
    Digit,
    Letter,
    Dash,       // hyphen, en dash, em dash, soft hyphen
    Apostrophe, // ' ` and the typographic single quotes
    Dot,
    Comma,
    Bracket,    // ( ) and the quotation marks a name may carry
    Plus,
    Slash,
    Semicolon,
    Hash,
    Asterisk,
    NumberSign, // the numero sign
    Colon,
    Control,    // the other control bytes below 0x20
};

struct Tables {
    std::uint8_t upper[256];
    ByteClass cls[256];
    // Position in the collating order: blanks, punctuation and symbols,
    // digits, Latin capitals, Latin small letters, Cyrillic capitals,
    // Cyrillic small letters. Every byte has its own weight.
    std::uint8_t weight[256];
    char16_t unicode[256];
};

const Tables &tables();

inline std::uint8_t upperOf(unsigned char c) { return tables().upper[c]; }
inline ByteClass classOf(unsigned char c) { return tables().cls[c]; }

// The bytes as UTF-8 (used for file names only).
std::string toUtf8(std::string_view cp1251);

} // namespace fieldcheck
