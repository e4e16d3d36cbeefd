// The rules behind the module's exports; they work on Windows-1251 bytes.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace fieldcheck {

// The texts without a letter that the user's list accepts as full names.
struct Namestore {
    std::unordered_set<std::string> names; // normalised

    // Capitals, blanks folded to one space, no blanks at either end.
    static std::string normalize(std::string_view text);
    // Reads a list; a missing or unreadable file gives an empty list.
    static Namestore read(const std::string &path);
    // Reads a list held in memory.
    static Namestore parse(std::string_view content);
};

// Blank, or two digits in a row anywhere in the text.
bool isAcceptablePhone(std::string_view tel);
// Blank, or a letter anywhere in the text: the list is not needed then.
bool isAcceptedWithoutList(std::string_view fio);
// What isAcceptedWithoutList accepts, and the texts the list holds.
bool isAcceptableName(std::string_view fio, const Namestore &store);

// -1, 0, 1 as a comes before, equals or follows b in the module's order.
int compareAlphabetically(std::string_view a, std::string_view b);
// from <= text and (text <= to or text begins with to); an empty end is open.
bool inRange(std::string_view text, std::string_view from, std::string_view to);

} // namespace fieldcheck
