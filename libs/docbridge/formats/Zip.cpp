#include "Zip.h"

#include "Messages.h"
#include "Work.h"

#include <zip.h>

namespace docbridge {

bool plausible(std::uint64_t size, std::uint64_t compressed, std::uint64_t before, const RatioLimits &limits)
{
    if (size > kMaxPartBytes || before > kMaxTotalBytes || size > kMaxTotalBytes - before)
        return false;
    return size <= limits.freeBytes || size / std::max<std::uint64_t>(compressed, 1) <= limits.maxRatio;
}

ZipEntry::~ZipEntry()
{
    if (m_file)
        zip_fclose(m_file);
}

std::int64_t ZipEntry::read(char *buffer, std::size_t capacity)
{
    if (!m_error.empty())
        return -1;
    const zip_int64_t n = zip_fread(m_file, buffer, capacity);
    if (n < 0) {
        m_error = msg::kDamaged;
        return -1;
    }
    m_produced += std::uint64_t(n);
    m_package.m_total += std::uint64_t(n);
    work::done(std::uint32_t(n / 256));
    // A part that gives more than it declared hides its size: it is judged
    // by the size it declared, at once, not after the ratio has grown.
    if (m_produced > m_declared || !plausible(m_produced, m_compressed, m_package.m_total - m_produced, m_limits)) {
        m_error = msg::kTooLarge;
        return -1;
    }
    return n;
}

std::unique_ptr<ZipPackage> ZipPackage::open(Bytes file, std::string &error)
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *source = zip_source_buffer_create(file.data(), file.size(), 0, &ze);
    if (!source) {
        zip_error_fini(&ze);
        error = msg::kDamaged;
        return nullptr;
    }
    zip_t *zip = zip_open_from_source(source, ZIP_RDONLY, &ze);
    zip_error_fini(&ze);
    if (!zip) {
        // libzip takes over the source only when opening succeeds; after a failure it is still
        // ours to free.
        zip_source_free(source);
        error = msg::kDamaged;
        return nullptr;
    }
    const zip_int64_t entries = zip_get_num_entries(zip, 0);
    if (entries < 0 || entries > kMaxZipEntries) {
        zip_discard(zip);
        error = entries < 0 ? msg::kDamaged : msg::kTooLarge;
        return nullptr;
    }
    return std::unique_ptr<ZipPackage>(new ZipPackage(zip));
}

ZipPackage::~ZipPackage() { zip_discard(m_zip); }

std::int64_t ZipPackage::locate(std::string_view name) const
{
    // libzip needs a terminating zero, which a string_view does not promise.
    const std::string n(name);
    return zip_name_locate(m_zip, n.c_str(), 0);
}

bool ZipPackage::has(std::string_view name) const { return locate(name) >= 0; }

std::unique_ptr<ZipEntry> ZipPackage::openEntry(std::string_view name, std::string &error,
                                                const RatioLimits &limits)
{
    const std::int64_t index = locate(name);
    if (index < 0) {
        error = std::string(msg::kDamaged) + ": в нём нет части «" + std::string(name) + "»";
        return nullptr;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0) {
        error = msg::kDamaged;
        return nullptr;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
        error = msg::kEncrypted;
        return nullptr;
    }
    // What the archive declares is judged before anything is inflated: a
    // part that claims to grow past the limits, or by more than the ratio
    // allows, is refused at once. A part that lies about its size is caught
    // while it is read.
    const std::uint64_t compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    if ((st.valid & ZIP_STAT_SIZE) && !plausible(st.size, compressed, m_total, limits)) {
        error = msg::kTooLarge;
        return nullptr;
    }
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file) {
        error = msg::kDamaged;
        return nullptr;
    }
    const std::uint64_t declared = (st.valid & ZIP_STAT_SIZE) ? st.size : UINT64_MAX;
    return std::unique_ptr<ZipEntry>(new ZipEntry(*this, file, compressed, declared, limits));
}

// If the part cannot be opened, out is left untouched; if reading fails later, out holds the
// pieces read so far.
bool ZipPackage::read(std::string_view name, std::string &out, std::string &error)
{
    auto entry = openEntry(name, error);
    if (!entry)
        return false;
    out.clear();
    char buffer[65536];
    for (;;) {
        const std::int64_t n = entry->read(buffer, sizeof buffer);
        if (n < 0) {
            error = entry->error();
            return false;
        }
        if (n == 0)
            return true;
        out.append(buffer, std::size_t(n));
    }
}

ZipWriter::ZipWriter()
{
    zip_error_t ze;
    zip_error_init(&ze);
    m_buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (m_buffer) {
        // The archive handle gives up one reference when closed or discarded; this extra one keeps
        // the buffer alive for finish() to read.
        zip_source_keep(m_buffer);
        m_zip = zip_open_from_source(m_buffer, ZIP_TRUNCATE, &ze);
    }
    zip_error_fini(&ze);
}

ZipWriter::~ZipWriter()
{
    if (m_zip)
        zip_discard(m_zip);
    if (m_buffer)
        zip_source_free(m_buffer);
}

bool ZipWriter::add(std::string name, std::string data, bool compress, std::string &error)
{
    if (!m_zip) {
        error = "Не удаётся создать архив: недостаточно памяти";
        return false;
    }
    // libzip keeps a pointer to these bytes and reads them only in zip_close(). A deque does not
    // move its elements when it grows at the end, so earlier pointers stay valid.
    const std::string &part = m_parts.emplace_back(std::move(data));
    zip_source_t *source = zip_source_buffer(m_zip, part.data(), part.size(), 0);
    // Adding a name again replaces the earlier part.
    const zip_int64_t index =
        source ? zip_file_add(m_zip, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
        if (source)
            zip_source_free(source);
        error = std::string("Не удаётся создать архив: ") + zip_strerror(m_zip);
        return false;
    }
    zip_set_file_compression(m_zip, zip_uint64_t(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    return true;
}

bool ZipWriter::finish(std::string &out, std::string &error)
{
    if (!m_zip) {
        error = "Не удаётся создать архив: недостаточно памяти";
        return false;
    }
    if (zip_close(m_zip) != 0) {
        error = std::string("Не удаётся создать архив: ") + zip_strerror(m_zip);
        return false;
    }
    // A successful zip_close() has freed the handle, so the destructor must not discard it. After
    // a failed one the handle remains, for the message and the destructor.
    m_zip = nullptr;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(m_buffer, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(m_buffer) != 0) {
        error = "Не удаётся создать архив";
        return false;
    }
    out.resize(std::size_t(st.size));
    const zip_int64_t n = zip_source_read(m_buffer, out.data(), st.size);
    zip_source_close(m_buffer);
    if (n < 0 || zip_uint64_t(n) != st.size) {
        error = "Не удаётся создать архив";
        return false;
    }
    m_parts.clear();
    return true;
}

} // namespace docbridge
