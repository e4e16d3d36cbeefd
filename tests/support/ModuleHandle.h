#pragma once

#include <QString>

// A module opened for a test the way the program opens one: dlopen by its
// absolute path, exports looked up by name; closed when the object goes.
// Module tests call the exports through it directly, without the program.
class ModuleHandle
{
public:
    // fileName inside the build's module folder ("Fieldcheck.so").
    static QString pathOf(const QString &fileName);

    explicit ModuleHandle(const QString &path);
    ~ModuleHandle();
    ModuleHandle(const ModuleHandle &) = delete;
    ModuleHandle &operator=(const ModuleHandle &) = delete;

    bool isOpen() const { return m_handle != nullptr; }
    void *symbol(const char *exportName) const;
    template<typename Fn>
    Fn resolve(const char *exportName) const
    {
        return reinterpret_cast<Fn>(symbol(exportName));
    }
    void close();

    // Why the last open or look-up failed, as the system says it.
    static QString lastError();

    // True while the system has the module at path loaded.
    static bool isLoaded(const QString &path);

private:
    void *m_handle = nullptr;
};
