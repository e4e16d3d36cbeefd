// The rules behind the module's exports; they work on Windows-1251 bytes.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace fieldcheck {

// Words and whole names that the user's list adds to what the rules accept.
struct Namestore {
    std::unordered_set<std::string> words; // normalised, without blanks
    std::unordered_set<std::string> names; // normalised, with blanks

    // Capitals, blanks folded to one space, no blanks at either end.
    static std::string normalize(std::string_view text);
    // Reads a list; a missing or unreadable file gives an empty list.
    static Namestore read(const std::string &path);
    // Reads a list held in memory.
    static Namestore parse(std::string_view content);
};

bool isAcceptablePhone(std::string_view tel);
bool isAcceptableName(std::string_view fio, const Namestore &store);

// -1, 0, 1 as a comes before, equals or follows b in the module's order.
int compareAlphabetically(std::string_view a, std::string_view b);
// from <= text and (text <= to or text begins with to); an empty end is open.
bool inRange(std::string_view text, std::string_view from, std::string_view to);

} // namespace fieldcheck
