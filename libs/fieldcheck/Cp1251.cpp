#include "Cp1251.h"

#include <array>

namespace fieldcheck {
namespace {

struct CasePair {
    unsigned char small;
    unsigned char capital;
};

// Letters of 0x80..0xBF with a case pair (Serbian, Macedonian, Ukrainian,
// Belarusian letters and Ё); а..я / А..Я and Latin follow from ranges.
constexpr CasePair kExtraPairs[] = {
    {0x90, 0x80}, // ђ Ђ
    {0x83, 0x81}, // ѓ Ѓ
    {0x9A, 0x8A}, // љ Љ
    {0x9C, 0x8C}, // њ Њ
    {0x9D, 0x8D}, // ќ Ќ
    {0x9E, 0x8E}, // ћ Ћ
    {0x9F, 0x8F}, // џ Џ
    {0xA2, 0xA1}, // ў Ў
    {0xBC, 0xA3}, // ј Ј
    {0xB4, 0xA5}, // ґ Ґ
    {0xB8, 0xA8}, // ё Ё
    {0xBA, 0xAA}, // є Є
    {0xBF, 0xAF}, // ї Ї
    {0xB3, 0xB2}, // і І
    {0xBE, 0xBD}, // ѕ Ѕ
};

// The Cyrillic capitals in alphabetical order: the Russian alphabet with
// every other letter of the code page right after the letter it grew from.
constexpr unsigned char kCyrillicOrder[] = {
    0xC0,       // А
    0xC1,       // Б
    0xC2,       // В
    0xC3, 0xA5, // Г Ґ
    0xC4, 0x80, 0x81, // Д Ђ Ѓ
    0xC5, 0xA8, 0xAA, // Е Ё Є
    0xC6,       // Ж
    0xC7, 0xBD, // З Ѕ
    0xC8, 0xB2, 0xAF, // И І Ї
    0xC9, 0xA3, // Й Ј
    0xCA, 0x8D, // К Ќ
    0xCB, 0x8A, // Л Љ
    0xCC,       // М
    0xCD, 0x8C, // Н Њ
    0xCE,       // О
    0xCF,       // П
    0xD0,       // Р
    0xD1,       // С
    0xD2, 0x8E, // Т Ћ
    0xD3, 0xA1, // У Ў
    0xD4,       // Ф
    0xD5,       // Х
    0xD6,       // Ц
    0xD7, 0x8F, // Ч Џ
    0xD8,       // Ш
    0xD9,       // Щ
    0xDA,       // Ъ
    0xDB,       // Ы
    0xDC,       // Ь
    0xDD,       // Э
    0xDE,       // Ю
    0xDF,       // Я
};

constexpr char16_t kHighHalf[64] = {
    // 0x80
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    // 0x90 (0x98 is unassigned and kept as U+0098)
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    // 0xA0
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    // 0xB0
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

constexpr Tables build()
{
    Tables t{};
    for (int c = 0; c < 256; ++c) {
        t.upper[c] = static_cast<std::uint8_t>(c);
        t.cls[c] = ByteClass::Other;
        if (c < 0x80)
            t.unicode[c] = static_cast<char16_t>(c);
        else if (c < 0xC0)
            t.unicode[c] = kHighHalf[c - 0x80];
        else
            t.unicode[c] = static_cast<char16_t>(0x0410 + (c - 0xC0));
    }

    for (int c = 0; c < 0x20; ++c)
        t.cls[c] = ByteClass::Control;
    t.cls[0x7F] = ByteClass::Control;
    for (int c : {0x20, 0x09, 0x0A, 0x0D, 0xA0})
        t.cls[c] = ByteClass::Blank;
    for (int c = '0'; c <= '9'; ++c)
        t.cls[c] = ByteClass::Digit;
    for (int c : {int('-'), 0x96, 0x97, 0xAD})
        t.cls[c] = ByteClass::Dash;
    for (int c : {int('\''), int('`'), 0x91, 0x92})
        t.cls[c] = ByteClass::Apostrophe;
    for (int c : {int('('), int(')'), int('"'), 0xAB, 0xBB, 0x84, 0x93, 0x94})
        t.cls[c] = ByteClass::Bracket;
    t.cls[static_cast<unsigned char>('.')] = ByteClass::Dot;
    t.cls[static_cast<unsigned char>(',')] = ByteClass::Comma;
    t.cls[static_cast<unsigned char>('+')] = ByteClass::Plus;
    t.cls[static_cast<unsigned char>('/')] = ByteClass::Slash;
    t.cls[static_cast<unsigned char>(';')] = ByteClass::Semicolon;
    t.cls[static_cast<unsigned char>('#')] = ByteClass::Hash;
    t.cls[static_cast<unsigned char>('*')] = ByteClass::Asterisk;
    t.cls[0xB9] = ByteClass::NumberSign;
    t.cls[static_cast<unsigned char>(':')] = ByteClass::Colon;

    for (int c = 'a'; c <= 'z'; ++c) {
        t.upper[c] = static_cast<std::uint8_t>(c - 0x20);
        t.cls[c] = t.cls[c - 0x20] = ByteClass::Letter;
    }
    for (int c = 0xE0; c <= 0xFF; ++c) {
        t.upper[c] = static_cast<std::uint8_t>(c - 0x20);
        t.cls[c] = t.cls[c - 0x20] = ByteClass::Letter;
    }
    for (const CasePair &p : kExtraPairs) {
        t.upper[p.small] = p.capital;
        t.cls[p.small] = t.cls[p.capital] = ByteClass::Letter;
    }

    // Collating weights, group by group.
    int next = 0;
    bool given[256] = {};
    auto give = [&](int c) {
        if (!given[c]) {
            given[c] = true;
            t.weight[c] = static_cast<std::uint8_t>(next++);
        }
    };
    for (int c = 0; c < 256; ++c)
        if (t.cls[c] == ByteClass::Control || t.cls[c] == ByteClass::Blank)
            give(c);
    for (int c = 0; c < 256; ++c)
        if (t.cls[c] != ByteClass::Letter && t.cls[c] != ByteClass::Digit)
            give(c);
    for (int c = '0'; c <= '9'; ++c)
        give(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        give(c);
    for (int c = 'a'; c <= 'z'; ++c)
        give(c);
    unsigned char lowerOf[256] = {};
    for (int c = 0; c < 256; ++c)
        if (t.upper[c] != c)
            lowerOf[t.upper[c]] = static_cast<unsigned char>(c);
    for (unsigned char c : kCyrillicOrder)
        give(c);
    for (unsigned char c : kCyrillicOrder)
        give(lowerOf[c]);
    for (int c = 0; c < 256; ++c) // nothing should be left; keep the table total anyway
        give(c);
    return t;
}

constexpr Tables kTables = build();

// Every letter has its place in the alphabet and the weights are a
// permutation of 0..255.
constexpr bool weightsArePermutation()
{
    bool seen[256] = {};
    for (int c = 0; c < 256; ++c) {
        if (seen[kTables.weight[c]])
            return false;
        seen[kTables.weight[c]] = true;
    }
    return true;
}
static_assert(weightsArePermutation());

// Each capital appears once in the alphabet, and so does its small letter.
constexpr bool alphabetIsComplete()
{
    int letters = 0;
    for (int c = 0; c < 256; ++c)
        letters += kTables.cls[c] == ByteClass::Letter;
    bool seen[256] = {};
    for (unsigned char c : kCyrillicOrder) {
        if (seen[c] || kTables.cls[c] != ByteClass::Letter || kTables.upper[c] != c)
            return false;
        seen[c] = true;
    }
    return letters == 2 * 26 + 2 * static_cast<int>(sizeof(kCyrillicOrder));
}
static_assert(sizeof(kCyrillicOrder) == 33 + 14);
static_assert(alphabetIsComplete());

} // namespace

const Tables &tables()
{
    return kTables;
}

std::string toUtf8(std::string_view cp1251)
{
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (char ch : cp1251) {
        const char16_t u = kTables.unicode[static_cast<unsigned char>(ch)];
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

} // namespace fieldcheck
