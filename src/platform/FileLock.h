#pragma once

#include <QString>

// A lock that one process holds on a file of a fixed name: the system's
// lock on an open file (flock), exclusive and not waited for. It ends with
// the process however the process ends, so a copy that crashed leaves no
// lock behind, and taking it waits for no write to disk. The file names its
// holder as Qt's lock files do (process, program, machine), and Qt's lock
// files take the same system lock, so either sees the other. A file that
// names another machine (a folder shared over a network) is left to it.
class FileLock
{
public:
    explicit FileLock(QString path);
    ~FileLock(); // unlocks
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the lock when nobody holds it; true when this object holds it.
    bool tryLock();
    bool isLocked() const { return m_fd >= 0; }
    // Gives the lock up and removes the file.
    void unlock();

    QString path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};
