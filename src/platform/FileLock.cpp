#include "platform/FileLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a lock file says of its holder, as Qt's lock files write it: the
// process, the program and the machine, a line each.
QByteArray HolderText()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + QCoreApplication::applicationName().toUtf8()
           + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

// The machine a lock file names, or nothing.
QByteArray HolderMachine(int fd)
{
    char text[1024];
    const ssize_t size = ::pread(fd, text, sizeof text, 0);
    if (size <= 0)
        return QByteArray();
    const QList<QByteArray> lines = QByteArray(text, int(size)).split('\n');
    return lines.size() > 2 ? lines[2] : QByteArray();
}

} // namespace

FileLock::FileLock(QString path)
    : m_path(std::move(path))
{
}

FileLock::~FileLock() { unlock(); }

bool FileLock::tryLock()
{
    if (isLocked())
        return true;
    const QByteArray name = QFile::encodeName(m_path);
    // The holder removes the file as it unlocks: a lock taken on a file that
    // has just been removed (or replaced) is no lock, and the name is tried
    // again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        int locked;
        do {
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            ::close(fd);
            return false;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) != 0 || ::stat(name.constData(), &named) != 0 || held.st_dev != named.st_dev
            || held.st_ino != named.st_ino) {
            ::close(fd);
            continue;
        }
        // The system's lock tells of this machine only: a folder shared
        // with another machine (a home folder on a network) may hold the
        // file of a copy running there, which is left to it, as Qt's own
        // lock files leave it.
        const QByteArray machine = HolderMachine(fd);
        if (!machine.isEmpty() && machine != QSysInfo::machineHostName().toUtf8()) {
            ::close(fd);
            return false;
        }
        // Who holds it, for the copies that read lock files as Qt does; not
        // synced to disk: the system's lock is what holds.
        const QByteArray holder = HolderText();
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, holder.constData(), size_t(holder.size()), 0) != holder.size()) {
            ::close(fd);
            return false;
        }
        m_fd = fd;
        return true;
    }
    return false;
}

void FileLock::unlock()
{
    if (!isLocked())
        return;
    // Removed while still held, so that whoever opens the name next makes a
    // new file rather than one that is being let go.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}
