// The lock on a file of a fixed name: one holder at a time, in this process
// or another, whoever holds it (a Qt lock file included); it ends with its
// process however the process ends.
#include "platform/FileLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child process that runs hold() (true: it holds the lock), reports
// through a pipe and waits to be killed.
class Holder
{
public:
    explicit Holder(const std::function<bool()> &hold)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const char held = hold() ? 1 : 0;
            if (::write(fds[1], &held, 1) != 1)
                _exit(2);
            for (;;)
                pause();
        }
        ::close(fds[1]);
        char held = 0;
        m_holds = m_pid > 0 && ::read(fds[0], &held, 1) == 1 && held == 1;
        ::close(fds[0]);
    }
    ~Holder() { kill(); }
    bool holds() const { return m_holds; }
    // Ends it as a crash would: no destructor, no unlock.
    void kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_holds = false;
};

class FileLockTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("test.lock")); }
    QTemporaryDir dir;
};

TEST_F(FileLockTest, OneHolderAtATimeInThisProcess)
{
    FileLock first(path());
    ASSERT_TRUE(first.tryLock());
    EXPECT_TRUE(first.tryLock()); // held already
    FileLock second(path());
    EXPECT_FALSE(second.tryLock());
    EXPECT_FALSE(second.isLocked());
    first.unlock();
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(second.tryLock());
    FileLock third(path());
    EXPECT_FALSE(third.tryLock());
}

TEST_F(FileLockTest, AnotherProcessHoldsItUntilItIsKilled)
{
    const QString name = path();
    Holder holder([name] {
        static FileLock lock(name);
        return lock.tryLock();
    });
    ASSERT_TRUE(holder.holds());
    FileLock lock(path());
    EXPECT_FALSE(lock.tryLock());
    holder.kill();
    // The file stays behind; the lock on it does not.
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_TRUE(lock.tryLock());
}

TEST_F(FileLockTest, AQtLockFileOfALiveProcessHoldsIt)
{
    const QString name = path();
    Holder holder([name] {
        static QLockFile lock(name);
        return lock.tryLock(0);
    });
    ASSERT_TRUE(holder.holds());
    FileLock lock(path());
    EXPECT_FALSE(lock.tryLock());
    holder.kill();
    EXPECT_TRUE(lock.tryLock());
}

TEST_F(FileLockTest, TheFileNamesItsHolderAsQtLockFilesDo)
{
    FileLock lock(path());
    ASSERT_TRUE(lock.tryLock());
    QLockFile qtLock(path());
    qint64 pid = 0;
    QString application, machine;
    ASSERT_TRUE(qtLock.getLockInfo(&pid, &machine, &application));
    EXPECT_EQ(pid, QCoreApplication::applicationPid());
    EXPECT_EQ(machine, QSysInfo::machineHostName());
    EXPECT_EQ(application, QCoreApplication::applicationName());
    EXPECT_FALSE(qtLock.tryLock(0));
}

TEST_F(FileLockTest, AFileOfACopyOnAnotherMachineIsLeftToIt)
{
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("4242\nVarnel\nsome-other-machine-" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    FileLock lock(path());
    EXPECT_FALSE(lock.tryLock());
    EXPECT_TRUE(QFile::exists(path()));
}

TEST_F(FileLockTest, AFolderThatCannotHoldTheFileRefuses)
{
    FileLock lock(dir.filePath(QStringLiteral("missing/test.lock")));
    EXPECT_FALSE(lock.tryLock());
    EXPECT_FALSE(lock.isLocked());
}

} // namespace
