#include "Checks.h"

#include "Cp1251.h"

#include <algorithm>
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

bool isDigit(unsigned char c) { return classOf(c) == ByteClass::Digit; }

bool isLetter(unsigned char c) { return classOf(c) == ByteClass::Letter; }

bool isBlankText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char ch) { return isBlank(static_cast<unsigned char>(ch)); });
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
    // A number may stand among words and signs ("8-919-123-45-67 (дочь)",
    // "22-33-44 вечером", "Такси 777"): two digits in a row make it one.
    for (std::size_t i = 1; i < tel.size(); ++i) {
        if (isDigit(static_cast<unsigned char>(tel[i])) && isDigit(static_cast<unsigned char>(tel[i - 1])))
            return true;
    }
    // A blank field is a record without a telephone.
    return isBlankText(tel);
}

bool isAcceptedWithoutList(std::string_view fio)
{
    // A person, a firm or a service: any letter makes it a name, whatever
    // digits, signs or words stand with it ("Аптека 36,6").
    for (char ch : fio) {
        if (isLetter(static_cast<unsigned char>(ch)))
            return true;
    }
    // A blank field is a record without a name (a sort leaves one space).
    return isBlankText(fio);
}

bool isAcceptableName(std::string_view fio, const Namestore &store)
{
    return isAcceptedWithoutList(fio) || (!store.names.empty() && store.names.count(Namestore::normalize(fio)) > 0);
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
