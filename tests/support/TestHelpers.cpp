#include "support/TestHelpers.h"

#include "platform/ModuleLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

void LoggingProgress::Step()
{
    if (!m_log->isEmpty() && m_log->last().startsWith("step "))
        m_log->last() = QStringLiteral("step %1").arg(m_log->last().mid(5).toInt() + 1);
    else
        m_log->append("step 1");
}

namespace {

// The build folder may sit where only its owner can go (a clone in /root):
// the modules and their files are copied into a folder everyone can read.
bool CopyModulesWhereOthersReach(const QTemporaryDir &reach)
{
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther;
    if (!reach.isValid() || !QFile::setPermissions(reach.path(), open))
        return false;
    const QDir modules(Module::directory());
    for (const QString &name : modules.entryList({"*.so", "*.lst"}, QDir::Files)) {
        const QString copy = QDir(reach.path()).filePath(name);
        if (!QFile::copy(modules.filePath(name), copy) || !QFile::setPermissions(copy, open))
            return false;
    }
    return true;
}

} // namespace

bool AsPlainUser(const std::function<bool()> &work)
{
    if (geteuid() != 0)
        return work();
    const QTemporaryDir reach(QDir::tempPath() + "/varnel-plain-user-XXXXXX");
    if (!CopyModulesWhereOthersReach(reach))
        return false;
    const QString moduleDirectory = Module::directory();
    Module::setDirectory(reach.path());
    const pid_t child = fork();
    if (child == 0) {
        const bool ok = setgid(65534) == 0 && setuid(65534) == 0 && work();
        _exit(ok ? 0 : 1);
    }
    Module::setDirectory(moduleDirectory);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
