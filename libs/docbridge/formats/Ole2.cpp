/*
 * Turns OLE2 compound files into plain vectors and strings and back, with libgsf doing the format
 * work. Opening pins the library, puts an in-memory input over the caller's bytes and a
 * compound-file reader over that input; the resulting object owns both until its destructor.
 * Listing, presence checks and reads go through that one reader. Writing stacks the same way in
 * reverse: a memory sink, a compound-file writer over it and one child per stream, closed from the
 * inside out before the bytes are taken.
 */
#include "Ole2.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>

#include <dlfcn.h>

#include <cstring>
#include <mutex>

namespace docbridge {

void keepGsfResident()
{
    // Threads that arrive during the first call wait in call_once, so none goes on to use libgsf
    // before the pinning attempt has ended.
    static std::once_flag once;
    std::call_once(once, [] {
        Dl_info info{};
        // The library is found through the address of one of its own functions, so no file name is
        // fixed here. RTLD_NOLOAD makes dlopen touch only the copy already in the process.
        if (dladdr(reinterpret_cast<void *>(&gsf_input_memory_new), &info) && info.dli_fname) {
            // The handle is never closed: together with RTLD_NODELETE this
            // keeps libgsf (and the GLib types it registered) for good.
            dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
    });
}

namespace {

std::string takeMessage(GError *err, const char *fallback)
{
    // The message belongs to the GError, so it is copied before the error is freed.
    std::string text = err && err->message ? err->message : fallback;
    if (err)
        g_error_free(err);
    return text;
}

} // namespace

std::unique_ptr<Ole2File> Ole2File::open(Bytes file, std::string &error)
{
    keepGsfResident();
    // FALSE leaves the buffer with the caller: libgsf neither copies nor frees it, so the bytes
    // behind `file` must outlive the returned object.
    GsfInput *input = gsf_input_memory_new(file.data(), gsf_off_t(file.size()), FALSE);
    if (!input) {
        error = "the file cannot be read";
        return nullptr;
    }
    GError *err = nullptr;
    GsfInfile *infile = gsf_infile_msole_new(input, &err);
    if (!infile) {
        error = takeMessage(err, "not a compound file");
        g_object_unref(input);
        return nullptr;
    }
    if (err)
        g_error_free(err);
    return std::unique_ptr<Ole2File>(new Ole2File(infile, input, file.size()));
}

Ole2File::~Ole2File()
{
    // Both references came from open(). The reader goes first, then the input it was built on.
    g_object_unref(static_cast<GsfInfile *>(m_infile));
    g_object_unref(static_cast<GsfInput *>(m_input));
}

std::vector<std::string> Ole2File::names() const
{
    std::vector<std::string> out;
    auto *infile = static_cast<GsfInfile *>(m_infile);
    const int n = gsf_infile_num_children(infile);
    for (int i = 0; i < n; ++i) {
        const char *name = gsf_infile_name_by_index(infile, i);
        out.emplace_back(name ? name : "");
    }
    return out;
}

bool Ole2File::has(const char *name) const
{
    auto *infile = static_cast<GsfInfile *>(m_infile);
    const int n = gsf_infile_num_children(infile);
    for (int i = 0; i < n; ++i) {
        const char *child = gsf_infile_name_by_index(infile, i);
        if (child && std::strcmp(child, name) == 0)
            return true;
    }
    return false;
}

bool Ole2File::read(const char *name, std::vector<std::uint8_t> &out, std::string &error) const
{
    out.clear();
    // Checked first so that a missing stream and one that cannot be opened give different
    // messages.
    if (!has(name)) {
        error = std::string("no stream ") + name;
        return false;
    }
    GsfInput *stream = gsf_infile_child_by_name(static_cast<GsfInfile *>(m_infile), name);
    if (!stream) {
        error = std::string("the stream ") + name + " cannot be opened";
        return false;
    }
    const gsf_off_t size = gsf_input_size(stream);
    // A stream cannot be longer than the file around it. In a 10,000-byte file, one that claims 4
    // GB is refused here, before resize() asks for the memory.
    bool ok = size >= 0 && std::uint64_t(size) <= m_fileSize;
    if (ok) {
        out.resize(std::size_t(size));
        // An empty stream succeeds without a read and leaves `out` empty.
        ok = size == 0 || gsf_input_read(stream, std::size_t(size), out.data()) != nullptr;
    }
    g_object_unref(stream);
    if (!ok) {
        out.clear();
        out.shrink_to_fit();
        error = std::string("the stream ") + name + " is damaged";
    }
    return ok;
}

bool writeOle2(const std::vector<std::pair<std::string, std::string_view>> &streams, std::string &out,
               std::string &error)
{
    keepGsfResident();
    GsfOutput *sink = gsf_output_memory_new();
    GsfOutfile *outfile = gsf_outfile_msole_new(sink);
    bool ok = outfile != nullptr;
    for (const auto &[name, data] : streams) {
        if (!ok)
            break;
        GsfOutput *child = gsf_outfile_new_child(outfile, name.c_str(), FALSE);
        ok = child && gsf_output_write(child, data.size(), reinterpret_cast<const guint8 *>(data.data()));
        if (child) {
            // The close stands left of && so that it runs even when the write failed.
            ok = gsf_output_close(child) && ok;
            g_object_unref(child);
        }
    }
    if (outfile) {
        // Closing the container completes it in the sink, so this must come before the bytes are
        // fetched below.
        ok = gsf_output_close(GSF_OUTPUT(outfile)) && ok;
        g_object_unref(outfile);
    }
    if (ok) {
        if (!gsf_output_is_closed(sink))
            gsf_output_close(sink);
        const guint8 *bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
        const gsf_off_t size = gsf_output_size(sink);
        // The bytes belong to the sink and are copied out before it is released.
        out.assign(reinterpret_cast<const char *>(bytes), std::size_t(size));
    } else {
        error = "the compound file could not be built";
    }
    g_object_unref(sink);
    return ok;
}

} // namespace docbridge
