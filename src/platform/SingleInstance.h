#pragma once

#include <QString>
#include <memory>

class FileLock;

// The single-instance lock: a lock file of a fixed name in the user's runtime
// folder, held for the whole run. A copy that crashed leaves no stale lock:
// the system ends a lock with its process.
class SingleInstance
{
public:
    SingleInstance();
    ~SingleInstance();

    // Takes the lock; true when another copy already holds it.
    bool isAlreadyRunning();

    static QString lockName(); // 17 letters and digits
    static QString lockPath();
    static void setLockDirectory(const QString &folder); // tests; empty restores the default

private:
    std::unique_ptr<FileLock> m_lock;
};
