/*
 * Wraps dlopen, dlsym and dlclose so that a module stays loaded as long as its handle object, or
 * until close(), which may be called repeatedly because it clears the handle.
 */
#include "support/ModuleHandle.h"

#include <QFile>
#include <dlfcn.h>

QString ModuleHandle::pathOf(const QString &fileName)
{
    return QStringLiteral(VARNEL_MODULE_DIR) + QLatin1Char('/') + fileName;
}

ModuleHandle::ModuleHandle(const QString &path)
    : m_handle(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL))
{
}

ModuleHandle::~ModuleHandle() { close(); }

void *ModuleHandle::symbol(const char *exportName) const
{
    return m_handle ? dlsym(m_handle, exportName) : nullptr;
}

void ModuleHandle::close()
{
    if (m_handle) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
}

bool ModuleHandle::isLoaded(const QString &path)
{
    // RTLD_NOLOAD loads nothing but still adds a reference to a module that is present, so the
    // dlclose below must give it back.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

QString ModuleHandle::lastError()
{
    // dlerror clears the error as it returns it, so a second call in a row gives an empty string.
    const char *error = dlerror();
    return error ? QString::fromLocal8Bit(error) : QString();
}
