#pragma once

#include <QString>

// A run-time module ("outside library"), loaded by the program's name for it
// ("Fieldcheck.dll") from the folder of the varnel executable only, as
// <folder>/Fieldcheck.so. Never from the current folder or a search path, so
// a stray file in the working folder cannot run code inside the program.
// The module is released when the object goes, on every path.
class Module
{
public:
    Module() = default;
    explicit Module(const QString &libraryName);
    ~Module();
    Module(Module &&other) noexcept;
    Module &operator=(Module &&other) noexcept;
    Module(const Module &) = delete;
    Module &operator=(const Module &) = delete;

    bool isLoaded() const { return m_handle != nullptr; }
    QString libraryName() const { return m_name; }

    // Looks an export up by name; nullptr when the module lacks it.
    void *symbol(const char *exportName) const;
    template<typename Fn>
    Fn resolve(const char *exportName) const
    {
        return reinterpret_cast<Fn>(symbol(exportName));
    }

    void release();
    // Leaves the module loaded beyond this object's life (an import does so
    // until shutdown); returns the handle for releaseHandle.
    void *keepLoaded();
    static void releaseHandle(void *handle);

    // The folder modules are loaded from: the executable's own, unless a test
    // pointed it elsewhere (an empty text restores the executable's folder).
    static QString directory();
    static void setDirectory(const QString &folder);
    static QString pathFor(const QString &libraryName);

    // True while the system reports the module loaded.
    static bool isLoadedByName(const QString &libraryName);
    // Releases the module once at a time until the system no longer reports
    // it loaded. Returns how many releases it took.
    static int freeByName(const QString &libraryName);

private:
    QString m_name;
    void *m_handle = nullptr;
};

// FreeLibraryByName of the shutdown.
inline void FreeLibraryByName(const QString &libraryName) { Module::freeByName(libraryName); }
