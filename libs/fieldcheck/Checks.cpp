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
        case ByteClass::Hash: {
            // An extension: a marker after a number, then its digits.
            std::size_t j = i + 1;
            if (cls == ByteClass::Letter) {
                while (j < tel.size() && classOf(static_cast<unsigned char>(tel[j])) == ByteClass::Letter)
                    ++j;
                if (!isExtensionMarker(tel.substr(i, j - i)))
                    return false;
            }
            if (digits == 0)
                return false;
            while (j < tel.size()) {
                const ByteClass next = classOf(static_cast<unsigned char>(tel[j]));
                if (next != ByteClass::Dot && next != ByteClass::Colon && next != ByteClass::Blank)
                    break;
                ++j;
            }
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
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        switch (classifyNameToken(tokens[k])) {
        case TokenKind::Word:
            ++words;
            break;
        case TokenKind::Connector:
            // "Иванов - Петров": a dash between two parts of a name.
            if (k == 0 || k + 1 == tokens.size())
                return false;
            break;
        case TokenKind::Framing:
            break;
        case TokenKind::Bad:
            if (!store.words.count(upperCopy(tokens[k])))
                return false;
            break;
        }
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
