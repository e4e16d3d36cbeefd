#include "Checks.h"

#include "Cp1251.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace fieldcheck {
namespace {

bool isBlank(unsigned char c) { return classOf(c) == ByteClass::Blank; }

std::vector<std::string_view> splitAtBlanks(std::string_view text)
{
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(static_cast<unsigned char>(text[i])))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !isBlank(static_cast<unsigned char>(text[i])))
            ++i;
        if (i > start)
            tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

std::string upperCopy(std::string_view text)
{
    std::string out(text);
    for (char &ch : out)
        ch = static_cast<char>(upperOf(static_cast<unsigned char>(ch)));
    return out;
}

// ---- telephone numbers -------------------------------------------------

// Words that introduce an extension, in capitals: "доб. 123", "ext. 12",
// "x12", "вн. 45". Cyrillic entries are Windows-1251 bytes.
const std::array<std::string_view, 10> kExtensionMarkers = {
    "\xC4\xCE\xC1",                         // ДОБ
    "\xC4\xCE\xC1\xC0\xC2",                 // ДОБАВ
    "\xC4\xCE\xC1\xC0\xC2\xCE\xD7\xCD\xDB\xC9", // ДОБАВОЧНЫЙ
    "\xC4\xCE\xCF",                         // ДОП
    "\xC2\xCD",                             // ВН
    "\xC2\xCD\xD3\xD2\xD0",                 // ВНУТР
    "EXT",
    "EXTENSION",
    "X",
    "\xD5",                                 // Х (the Cyrillic letter that looks like x)
};

bool isExtensionMarker(std::string_view letters)
{
    const std::string upper = upperCopy(letters);
    return std::find(kExtensionMarkers.begin(), kExtensionMarkers.end(), upper) != kExtensionMarkers.end();
}

// Words that say whose or what number it is, before or after it: "моб.
// 8-916-123-45-67", "8 495 123 45 67 (раб.)", "тел./факс: 123-45-67".
const std::array<std::string_view, 21> kPhoneLabels = {
    "\xD2\xC5\xCB",                             // ТЕЛ
    "\xD2\xC5\xCB\xC5\xD4\xCE\xCD",             // ТЕЛЕФОН
    "\xCC\xCE\xC1",                             // МОБ
    "\xCC\xCE\xC1\xC8\xCB",                     // МОБИЛ
    "\xCC\xCE\xC1\xC8\xCB\xDC\xCD\xDB\xC9",     // МОБИЛЬНЫЙ
    "\xD0\xC0\xC1",                             // РАБ
    "\xD0\xC0\xC1\xCE\xD7\xC8\xC9",             // РАБОЧИЙ
    "\xC4\xCE\xCC",                             // ДОМ
    "\xC4\xCE\xCC\xC0\xD8\xCD\xC8\xC9",         // ДОМАШНИЙ
    "\xD1\xCE\xD2",                             // СОТ
    "\xD1\xCE\xD2\xCE\xC2\xDB\xC9",             // СОТОВЫЙ
    "\xD4\xC0\xCA\xD1",                         // ФАКС
    "TEL",
    "PHONE",
    "MOB",
    "MOBILE",
    "CELL",
    "WORK",
    "OFFICE",
    "HOME",
    "FAX",
};

bool isPhoneLabel(std::string_view letters)
{
    const std::string upper = upperCopy(letters);
    return std::find(kPhoneLabels.begin(), kPhoneLabels.end(), upper) != kPhoneLabels.end();
}

// The dots, colons and blanks after a label or marker: "тел.: ", "доб. ".
std::size_t skipDotsColonsBlanks(std::string_view tel, std::size_t j)
{
    while (j < tel.size()) {
        const ByteClass next = classOf(static_cast<unsigned char>(tel[j]));
        if (next != ByteClass::Dot && next != ByteClass::Colon && next != ByteClass::Blank)
            break;
        ++j;
    }
    return j;
}

// ---- full names ----------------------------------------------------------

enum class TokenKind { Word, Connector, Framing, Bad };

TokenKind classifyNameToken(std::string_view token)
{
    bool letter = false, onlyDashes = true, onlyFraming = true;
    for (char ch : token) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (classOf(c)) {
        case ByteClass::Letter:
            letter = true;
            onlyDashes = onlyFraming = false;
            break;
        case ByteClass::Dash:
            onlyFraming = false;
            break;
        case ByteClass::Apostrophe:
        case ByteClass::Dot:
            onlyDashes = onlyFraming = false;
            break;
        case ByteClass::Comma:
        case ByteClass::Bracket:
            onlyDashes = false;
            break;
        default:
            return TokenKind::Bad;
        }
    }
    if (letter)
        return TokenKind::Word;
    if (onlyDashes)
        return TokenKind::Connector;
    if (onlyFraming)
        return TokenKind::Framing;
    return TokenKind::Bad;
}

// Brackets, quotation marks and commas around a token: "(1980", "г.р.)", "№2,".
std::string_view stripFraming(std::string_view token)
{
    auto framing = [](char ch) {
        const ByteClass cls = classOf(static_cast<unsigned char>(ch));
        return cls == ByteClass::Bracket || cls == ByteClass::Comma;
    };
    while (!token.empty() && framing(token.front()))
        token.remove_prefix(1);
    while (!token.empty() && framing(token.back()))
        token.remove_suffix(1);
    return token;
}

bool isDigit(char ch) { return classOf(static_cast<unsigned char>(ch)) == ByteClass::Digit; }

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// A number that tells namesakes apart: "№2", "№ 12", "(№3)". Gives the
// count of tokens it takes, 0 when tokens[k] does not start one.
std::size_t matchNumberSign(const std::vector<std::string_view> &tokens, std::size_t k)
{
    auto numberPart = [](std::string_view token) {
        token = stripFraming(token);
        while (!token.empty() && token.back() == '.')
            token.remove_suffix(1);
        return stripFraming(token);
    };
    std::string_view core = numberPart(tokens[k]);
    if (core.empty() || classOf(static_cast<unsigned char>(core.front())) != ByteClass::NumberSign)
        return 0;
    core.remove_prefix(1);
    if (!core.empty())
        return allDigits(core) ? 1 : 0;
    return k + 1 < tokens.size() && allDigits(numberPart(tokens[k + 1])) ? 2 : 0;
}

// Appends the capitals of a token made of letters and dots only ("г.р."
// adds "ГР"); false when the token holds anything else.
bool appendMarkerLetters(std::string_view token, std::string &letters)
{
    for (char ch : token) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const ByteClass cls = classOf(c);
        if (cls == ByteClass::Letter)
            letters += static_cast<char>(upperOf(c));
        else if (cls != ByteClass::Dot)
            return false;
    }
    return true;
}

// What may follow a year of birth, without its dots and blanks, in capitals.
const std::array<std::string_view, 4> kBirthMarkers = {
    "\xC3\xD0",                                             // ГР (г.р., г. р.)
    "\xC3\xD0\xCE\xC6\xC4",                                 // ГРОЖД (г. рожд.)
    "\xC3\xD0\xCE\xC6\xC4\xC5\xCD\xC8\xDF",                 // ГРОЖДЕНИЯ (г. рождения)
    "\xC3\xCE\xC4\xC0\xD0\xCE\xC6\xC4\xC5\xCD\xC8\xDF",     // ГОДАРОЖДЕНИЯ (года рождения)
};

bool isBirthMarker(std::string_view letters)
{
    return std::find(kBirthMarkers.begin(), kBirthMarkers.end(), letters) != kBirthMarkers.end();
}

// A year of birth with its marker: "1980 г.р.", "1980г.р.", "(1980 г. р.)",
// "1980 года рождения". The year has four digits and begins with 18, 19 or
// 20. Gives the count of tokens it takes, 0 when tokens[k] does not start one.
std::size_t matchBirthYear(const std::vector<std::string_view> &tokens, std::size_t k)
{
    const std::string_view core = stripFraming(tokens[k]);
    const std::size_t digits = static_cast<std::size_t>(
        std::find_if_not(core.begin(), core.end(), isDigit) - core.begin());
    if (digits != 4 || !(core.substr(0, 2) == "18" || core.substr(0, 2) == "19" || core.substr(0, 2) == "20"))
        return 0;
    std::string letters;
    if (!appendMarkerLetters(core.substr(4), letters))
        return 0;
    if (isBirthMarker(letters))
        return 1;
    // The marker may be spread over the next two tokens: "г. р.".
    for (std::size_t used = 1; used <= 2 && k + used < tokens.size(); ++used) {
        if (!appendMarkerLetters(stripFraming(tokens[k + used]), letters))
            return 0;
        if (isBirthMarker(letters))
            return used + 1;
    }
    return 0;
}

} // namespace

std::string Namestore::normalize(std::string_view text)
{
    std::string out;
    for (std::string_view token : splitAtBlanks(text)) {
        if (!out.empty())
            out += ' ';
        out += upperCopy(token);
    }
    return out;
}

Namestore Namestore::parse(std::string_view content)
{
    Namestore store;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        const std::string entry = normalize(line);
        if (entry.empty() || entry.front() == '#')
            continue;
        if (entry.find(' ') == std::string::npos)
            store.words.insert(entry);
        else
            store.names.insert(entry);
    }
    return store;
}

Namestore Namestore::read(const std::string &path)
{
    // A list is a few lines; a larger file is read up to this size only.
    constexpr std::size_t kMaxListBytes = 1 << 20;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {};
    std::string content(kMaxListBytes, '\0');
    const std::size_t got = std::fread(content.data(), 1, content.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return {};
    content.resize(got);
    if (got == kMaxListBytes) {
        // Drop the line that the limit cut.
        const std::size_t lastBreak = content.rfind('\n');
        content.resize(lastBreak == std::string::npos ? 0 : lastBreak);
    }
    return parse(content);
}

bool isAcceptablePhone(std::string_view tel)
{
    int digits = 0;
    bool anything = false;
    std::size_t i = 0;
    while (i < tel.size()) {
        const unsigned char c = static_cast<unsigned char>(tel[i]);
        const ByteClass cls = classOf(c);
        if (cls != ByteClass::Blank)
            anything = true;
        switch (cls) {
        case ByteClass::Digit:
            ++digits;
            ++i;
            continue;
        case ByteClass::Blank:
        case ByteClass::Dash:
        case ByteClass::Dot:
        case ByteClass::Plus:
        case ByteClass::Slash:
        case ByteClass::Comma:
        case ByteClass::Semicolon:
            ++i;
            continue;
        case ByteClass::Bracket:
            if (c != '(' && c != ')')
                return false;
            ++i;
            continue;
        case ByteClass::Letter:
        case ByteClass::Hash:
        case ByteClass::Asterisk: {
            std::size_t j = i + 1;
            if (cls == ByteClass::Letter) {
                while (j < tel.size() && classOf(static_cast<unsigned char>(tel[j])) == ByteClass::Letter)
                    ++j;
                const std::string_view word = tel.substr(i, j - i);
                if (isPhoneLabel(word)) {
                    // A label, with its dot and colon: "тел.: ", "(раб.)".
                    i = skipDotsColonsBlanks(tel, j);
                    continue;
                }
                if (!isExtensionMarker(word))
                    return false;
            }
            // An extension: a marker after a number, then its digits.
            if (digits == 0)
                return false;
            j = skipDotsColonsBlanks(tel, j);
            if (j >= tel.size() || classOf(static_cast<unsigned char>(tel[j])) != ByteClass::Digit)
                return false;
            i = j;
            continue;
        }
        default:
            return false;
        }
    }
    // A blank field is a record without a telephone.
    return !anything || digits >= 2;
}

bool isAcceptableName(std::string_view fio, const Namestore &store)
{
    const std::vector<std::string_view> tokens = splitAtBlanks(fio);
    if (tokens.empty())
        return true;
    if (!store.names.empty() && store.names.count(Namestore::normalize(fio)))
        return true;

    int words = 0;
    std::size_t k = 0;
    while (k < tokens.size()) {
        switch (classifyNameToken(tokens[k])) {
        case TokenKind::Word:
            ++words;
            ++k;
            continue;
        case TokenKind::Connector:
            // "Иванов - Петров": a dash between two parts of a name.
            if (k == 0 || k + 1 == tokens.size())
                return false;
            ++k;
            continue;
        case TokenKind::Framing:
            ++k;
            continue;
        case TokenKind::Bad:
            break;
        }
        // After a name: a number among namesakes or a year of birth
        // ("Иванов №2", "Иванов Иван Иванович, 1980 г.р.").
        if (words > 0) {
            std::size_t used = matchNumberSign(tokens, k);
            if (used == 0)
                used = matchBirthYear(tokens, k);
            if (used > 0) {
                k += used;
                continue;
            }
        }
        if (!store.words.count(upperCopy(tokens[k])))
            return false;
        ++k;
    }
    return words > 0;
}

int compareAlphabetically(std::string_view a, std::string_view b)
{
    const Tables &t = tables();
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int wa = t.weight[static_cast<unsigned char>(a[i])];
        const int wb = t.weight[static_cast<unsigned char>(b[i])];
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool inRange(std::string_view text, std::string_view from, std::string_view to)
{
    if (!from.empty() && compareAlphabetically(text, from) < 0)
        return false;
    // Comparing only as much of text as the upper end is long lets the
    // upper end match as a prefix: "В" takes in "Васильев".
    if (!to.empty() && compareAlphabetically(text.substr(0, std::min(text.size(), to.size())), to) > 0)
        return false;
    return true;
}

} // namespace fieldcheck
