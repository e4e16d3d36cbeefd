// OLE2 compound files (the container of .xls and .doc) through libgsf.
//
// libgsf registers GLib types when first used. A module that is unloaded
// and loaded again would register them a second time and crash, so the
// first use pins libgsf in memory for the rest of the process
// (RTLD_NODELETE); the module itself still unloads.
#pragma once

#include "Tables.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace docbridge {

// Makes libgsf stay loaded once loaded. Called by every entry to libgsf.
void keepGsfResident();

class Ole2File
{
public:
    // nullptr with a message when the bytes are no readable compound file.
    static std::unique_ptr<Ole2File> open(Bytes file, std::string &error);
    ~Ole2File();
    Ole2File(const Ole2File &) = delete;
    Ole2File &operator=(const Ole2File &) = delete;

    // Names of the streams and storages at the top level.
    std::vector<std::string> names() const;
    bool has(const char *name) const;
    // Reads a whole top-level stream. A stream that claims more bytes than
    // the file holds, or whose sectors cannot be read, is an error.
    bool read(const char *name, std::vector<std::uint8_t> &out, std::string &error) const;

private:
    explicit Ole2File(void *infile, void *input, std::size_t fileSize)
        : m_infile(infile), m_input(input), m_fileSize(fileSize) {}
    void *m_infile;
    void *m_input;
    std::size_t m_fileSize;
};

// A compound file holding the given top-level streams, in memory.
bool writeOle2(const std::vector<std::pair<std::string, std::string_view>> &streams, std::string &out,
               std::string &error);

} // namespace docbridge
