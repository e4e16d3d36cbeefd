#pragma once

#include <QString>
#include <memory>

class QLockFile;

// The single-instance lock: a lock file of a fixed name in the user's runtime
// folder, held for the whole run. A copy that crashed leaves no stale lock:
// a lock whose process is gone is taken over.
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
    std::unique_ptr<QLockFile> m_lock;
};
