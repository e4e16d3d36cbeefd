// Zip packages (.xlsx, .docx, .ods, .odt) through libzip, read and written
// in memory.
//
// Reading is bounded whatever the archive claims: one part may expand to
// at most kMaxPartBytes, all parts read from one package together to at
// most kMaxTotalBytes, and a part that has grown past its limits' free
// bytes may be at most their ratio times its compressed size. The sizes a part
// declares are judged before it is opened, what it really gives while it
// is read: a bomb is refused within its first few megabytes. Parts are looked up by
// their exact names only; nothing is ever written to disk, so odd entry
// names ("../x", "/etc/x", backslashes) are merely parts nobody asks for.
#pragma once

#include "Tables.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;
typedef struct zip_source zip_source_t;

namespace docbridge {

inline constexpr std::uint64_t kMaxPartBytes = std::uint64_t(256) << 20;
inline constexpr std::uint64_t kMaxTotalBytes = std::uint64_t(512) << 20;
inline constexpr std::int64_t kMaxZipEntries = 100000;

// How far a part may inflate: past freeBytes, at most maxRatio times its
// compressed size.
struct RatioLimits {
    std::uint64_t freeBytes;
    std::uint64_t maxRatio;
};

// Any part. Word processors' text compresses past a hundredfold when it
// repeats (a blank table of a few hundred rows, pages of empty paragraphs),
// so only what no document reaches is refused.
inline constexpr RatioLimits kAnyPart{std::uint64_t(4) << 20, 200};
// A workbook's sheets and shared strings: a sheet numbers its rows and
// cells and each shared string is stored once, so even a sheet of
// identical rows compresses about twentyfold; a hundredfold past 16 KB is
// a file made to cost the reader.
inline constexpr RatioLimits kCellPart{std::uint64_t(16) << 10, 100};

class ZipPackage;

// Whether a part of `size` bytes inflated from `compressed`, after `before`
// bytes of other parts of its package, stays within the limits above.
bool plausible(std::uint64_t size, std::uint64_t compressed, std::uint64_t before,
               const RatioLimits &limits = kAnyPart);

// One part opened for reading, read in pieces.
class ZipEntry
{
public:
    ~ZipEntry();
    ZipEntry(const ZipEntry &) = delete;
    ZipEntry &operator=(const ZipEntry &) = delete;

    // The next piece into buffer: the number of bytes, 0 at the end, -1 on
    // an error (message in error()).
    std::int64_t read(char *buffer, std::size_t capacity);
    const std::string &error() const { return m_error; }

private:
    friend class ZipPackage;
    ZipEntry(ZipPackage &package, zip_file_t *file, std::uint64_t compressed, std::uint64_t declared,
             const RatioLimits &limits)
        : m_package(package), m_file(file), m_compressed(compressed), m_declared(declared), m_limits(limits) {}
    ZipPackage &m_package;
    zip_file_t *m_file;
    std::uint64_t m_compressed;
    std::uint64_t m_declared; // the size the archive gives; UINT64_MAX when none
    RatioLimits m_limits;
    std::uint64_t m_produced = 0;
    std::string m_error;
};

class ZipPackage
{
public:
    // nullptr with a message when the bytes are no readable zip archive.
    // The bytes must outlive the package.
    static std::unique_ptr<ZipPackage> open(Bytes file, std::string &error);
    ~ZipPackage();
    ZipPackage(const ZipPackage &) = delete;
    ZipPackage &operator=(const ZipPackage &) = delete;

    bool has(std::string_view name) const;
    // nullptr with a message when the part is missing, encrypted, cannot
    // be read or claims to inflate past the limits.
    std::unique_ptr<ZipEntry> openEntry(std::string_view name, std::string &error,
                                        const RatioLimits &limits = kAnyPart);
    // A whole (small) part.
    bool read(std::string_view name, std::string &out, std::string &error);

private:
    friend class ZipEntry;
    ZipPackage(zip_t *zip)
        : m_zip(zip) {}
    std::int64_t locate(std::string_view name) const;
    zip_t *m_zip;
    std::uint64_t m_total = 0;
};

// A zip archive built in memory. The parts are kept until finish().
class ZipWriter
{
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // compress false: stored as is (an ODF package's "mimetype" part).
    bool add(std::string name, std::string data, bool compress, std::string &error);
    bool finish(std::string &out, std::string &error);

private:
    zip_source_t *m_buffer = nullptr;
    zip_t *m_zip = nullptr;
    std::deque<std::string> m_parts;
};

} // namespace docbridge
