#include "platform/ModuleLoader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <utility>
#include <dlfcn.h>
#include <link.h>
#include <set>
#include <string>

namespace {

QString &directoryOverride()
{
    static QString folder;
    return folder;
}

// A module that will not unload must not hang the shutdown.
constexpr int maxReleases = 10000;

// The system libraries a module pulls in stay loaded once they are in:
// loading and unloading them for every command (an XML parser, a crypto
// library, GLib's type system) costs more than the command itself, and
// several of them cannot be unloaded safely at all. The module itself still
// comes and goes with each command.
std::set<std::string> loadedObjects()
{
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::set<std::string> *>(data)->insert(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

void keepDependenciesResident(void *handle, const std::set<std::string> &before)
{
    link_map *self = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &self) != 0 || !self)
        return;
    for (const std::string &name : loadedObjects()) {
        if (!before.count(name) && name != self->l_name)
            dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

} // namespace

Module::Module(const QString &libraryName)
    : m_name(libraryName)
{
    const QString path = pathFor(libraryName);
    if (QFileInfo(path).isAbsolute() && QFileInfo::exists(path)) {
        const std::set<std::string> before = loadedObjects();
        m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle)
            keepDependenciesResident(m_handle, before);
    }
}

Module::~Module() { release(); }

Module::Module(Module &&other) noexcept
    : m_name(std::move(other.m_name))
    , m_handle(std::exchange(other.m_handle, nullptr))
{
}

Module &Module::operator=(Module &&other) noexcept
{
    // Self-assignment must be skipped, since release() would close the very handle about to be
    // taken over.
    if (this != &other) {
        release();
        m_name = std::move(other.m_name);
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

void *Module::symbol(const char *exportName) const
{
    return m_handle ? dlsym(m_handle, exportName) : nullptr;
}

void Module::release()
{
    if (m_handle) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
}

// Gives the reference to the caller: the destructor no longer closes it, and releaseHandle() is
// the way to do so later.
void *Module::keepLoaded() { return std::exchange(m_handle, nullptr); }

void Module::releaseHandle(void *handle)
{
    if (handle)
        dlclose(handle);
}

QString Module::directory()
{
    const QString &folder = directoryOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void Module::setDirectory(const QString &folder) { directoryOverride() = folder; }

QString Module::pathFor(const QString &libraryName)
{
    QString base = libraryName;
    // "sub/Core.DLL" loses its ending, then its folder, and becomes "Core.so" in the module
    // folder.
    if (base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    // Only a bare name is taken: no folder part can steer the load elsewhere.
    base = QFileInfo(base).fileName();
    return QFileInfo(directory() + QLatin1Char('/') + base + QLatin1String(".so")).absoluteFilePath();
}

bool Module::isLoadedByName(const QString &libraryName)
{
    // RTLD_NOLOAD finds only a library already in memory, but success still adds a reference,
    // which is closed again below.
    void *handle = dlopen(QFile::encodeName(pathFor(libraryName)).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

int Module::freeByName(const QString &libraryName)
{
    const QByteArray path = QFile::encodeName(pathFor(libraryName));
    int releases = 0;
    // With two references held, the first look-up makes three and the closes leave one; the second
    // leaves none, the third finds nothing, and the result is 2.
    while (releases < maxReleases) {
        void *handle = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle)
            break;
        dlclose(handle); // the reference this look-up took
        dlclose(handle); // one the program held
        ++releases;
    }
    return releases;
}
