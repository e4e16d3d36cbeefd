// The converters behind the module's exports: a file name and the
// program's grid in, a file or the grid's rows out. The formats themselves
// live in formats/; this layer reads and writes files, talks to the grid
// through its callbacks and turns every failure into a message text.
#pragma once

#include "varnel_abi.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace docbridge {

enum class ImportKind { Excel, Word, VCard };
enum class ExportKind { Excel, Word, Text, Html, VCard };

struct ExportOptions {
    bool columns[4] = {true, true, true, true};
    std::string sheetName; // Windows-1251 (Excel)
    int separatorKind = 2; // Text
    std::string separator; // Windows-1251 (Text)
};

// Both return false with a message (UTF-8) on failure. The format an
// export writes follows the target name's extension (any case): Excel
// writes .xlsx or .ods for those and .xls otherwise, Word .docx or .odt
// and RTF otherwise, Text CSV for .csv and plain text otherwise.
bool importFile(ImportKind kind, const std::string &fileName, int number, int maxEntries, int fields,
                const VarnelGrid &grid, VarnelImportReport &report, std::string &error);
bool exportFile(ExportKind kind, const std::string &fileName, const ExportOptions &options, const VarnelGrid &grid,
                std::string &error);

// A read that lasts shows the progress window while the object lives: it
// opens once the read has run for kShowAfter milliseconds, owned by the
// window the user works in, and moves with the work the readers report
// (about one unit for every 16 bytes of the file); painting it lets the
// program's windows repaint too. A quick read shows nothing.
class ReadProgress
{
public:
    static constexpr long long kShowAfter = 300;
    ReadProgress(std::u16string_view title, std::size_t fileBytes);
    ~ReadProgress();
    ReadProgress(const ReadProgress &) = delete;
    ReadProgress &operator=(const ReadProgress &) = delete;
};

// A message as the module hands it over: Windows-1251, allocated here and
// released by FreeText.
VarnelText messageText(const std::string &utf8);
void freeText(VarnelText text);

// Reads a whole input file (a file-system name, not empty) into bytes;
// false with a message naming the file when it is missing, unreadable or
// larger than 1 GB.
bool readInputFile(const std::string &fileName, std::vector<std::uint8_t> &bytes, std::string &error);

} // namespace docbridge
