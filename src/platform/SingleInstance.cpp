#include "platform/SingleInstance.h"

#include "platform/FileLock.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString &lockDirectoryOverride()
{
    static QString folder;
    return folder;
}
} // namespace

// Defined here, where QLockFile is a complete type, because the unique_ptr must be able to delete
// it.
SingleInstance::SingleInstance() = default;
SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockName() { return QStringLiteral("VarnelMutex52Lock"); }

QString SingleInstance::lockPath()
{
    QString folder = lockDirectoryOverride();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + lockName() + QLatin1String(".lock");
}

void SingleInstance::setLockDirectory(const QString &folder) { lockDirectoryOverride() = folder; }

bool SingleInstance::isAlreadyRunning()
{
    if (m_lock && m_lock->isLocked())
        return false;
    m_lock = std::make_unique<FileLock>(lockPath());
    return !m_lock->tryLock();
}
