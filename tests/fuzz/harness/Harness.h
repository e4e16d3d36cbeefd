// One input through one reader, as the import and the preview drive it:
// shared by the libFuzzer targets and the replay driver, so that a file
// found while fuzzing replays exactly as it was found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzharness {

enum class Target {
    Xls,   // the workbook stream of an .xls file
    Word,  // a .doc file's WordDocument and table streams (see packWordStreams)
    Rtf,
    Xlsx,  // one part of a workbook package (see the Xlsx* selectors)
    Docx,  // word/document.xml of a document package
    Ods,   // content.xml of a spreadsheet package
    Odt,   // content.xml of a text package
    Html,
    Csv,
    VCard,
    Open,  // a whole file through the content sniffer and every import
};

struct TargetName {
    Target target;
    const char *name;
};
std::span<const TargetName> targets();
const char *nameOf(Target target);
std::optional<Target> targetNamed(std::string_view name);

using Input = std::vector<std::uint8_t>;

// The Word target's input: the WordDocument stream's length (4 bytes,
// little-endian), the stream, then the table stream.
Input packWordStreams(std::span<const std::uint8_t> wordDocument, std::span<const std::uint8_t> table);

// The xlsx target's first byte picks the part its other bytes replace in a
// small valid workbook package (the byte modulo the number of parts).
enum XlsxPart : std::uint8_t { XlsxSheet, XlsxSharedStrings, XlsxStyles, XlsxWorkbook, XlsxPartCount };

// What one run read: tables read and cells received (a harness check and a
// hint in the replay log).
struct RunCount {
    int tables = 0;
    long long cells = 0;
};

// Opens the input with the target's reader and reads every table (at most
// 16) twice: once cell by cell as the preview does, once through the
// import. A reader's refusal is a normal outcome; std::bad_alloc is passed
// on (the caller decides what running out of memory means), any other
// exception is taken as the module's boundary takes it: a refusal.
RunCount run(Target target, const std::uint8_t *data, std::size_t size);

// The target's seeds made from one whole file: the file itself, its
// streams or its parts rewritten into the target's input; none when the
// file holds nothing for the target. `label` names each seed.
struct Seed {
    std::string label;
    Input bytes;
};
std::vector<Seed> seedsFrom(Target target, std::span<const std::uint8_t> file);

} // namespace fuzzharness
