#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class FileLock;
class QTimer;
class StringGrid;

// The recovery copy: the table as it stood a few seconds after its last
// change, kept in the user's state folder until the table is saved, loaded
// from a file or the program ends cleanly, so that a program that was killed
// or crashed can offer it at the next start.
//
// It is two files in StatePaths::stateFolder(): "recovery.vdb", the table in
// the record file's own layout (its time is the copy's time), and
// "recovery.json", which names the file the table belongs to. A copy counts
// only when both are there and whole.

// The file the table belongs to: its full name as the current file (without
// an added ".vdb"), empty for an unnamed table, and whether it counts as open.
struct RecoveryOwner {
    QString fileName;
    bool fileIsOpen = false;
};

struct RecoveryCopy {
    RecoveryOwner owner;
    QDateTime written; // UTC: when the table was written
};

QString RecoveryBlockPath();
QString RecoveryInfoPath();

// Writes the table and its owner as the recovery copy, each file atomically;
// false when either could not be written (an older copy may then remain).
bool WriteRecoveryCopy(const RecoveryOwner &owner);
// The copy on disk, when both files are there, the description is sound and
// the table's file has the record file's size; nothing otherwise.
std::optional<RecoveryCopy> ReadRecoveryCopy();
// True when the copy is worth offering: it belongs to no file, its file is
// gone, or it was made after its file was last written.
bool IsNewerThanItsFile(const RecoveryCopy &copy);
// Puts the copy's table into the table exactly as it was (records, row
// numbers, IsSorted), without the check pass of a load; false, with the table
// untouched, when the copy cannot be read whole.
bool RestoreRecoveryCopy();
void RemoveRecoveryCopy();

// Keeps the recovery copy of one run. It watches the grid's changes and
// writes the copy once the grid has been quiet for the delay (every change
// restarts the wait, so nothing is written while the user works); never
// while the grid is in a bulk update or a busy operation runs.
//
// Only one running program may keep the copy: claim() takes a lock in the
// state folder, which a killed program leaves stale and the next start takes
// over. A watch that did not claim the copy writes and removes nothing.
class RecoveryWatch : public QObject
{
    Q_OBJECT
public:
    using OwnerSource = std::function<RecoveryOwner()>;
    static constexpr int DefaultDelayMs = 3000;

    RecoveryWatch(StringGrid &grid, OwnerSource owner, int delayMs = DefaultDelayMs);
    ~RecoveryWatch() override;

    // Takes the state folder's lock; false when another running copy of
    // the program holds it.
    bool claim();
    bool claimed() const;
    // Starts watching the grid (after the start-up's offer).
    void start();
    // The table now matches a file: no write pending, no copy on disk.
    void nothingToRecover();
    // A clean end of the run: the copy is removed and the lock given back.
    void finish();
    bool pending() const;

    // The watch of this run, if any.
    static RecoveryWatch *active();

signals:
    void written();

private:
    void changed();
    void writeNow();

    StringGrid &m_grid;
    OwnerSource m_owner;
    QTimer *m_timer;
    std::unique_ptr<FileLock> m_lock;
    bool m_watching = false;
};

// Called by the record file's load and save: the table now matches a file,
// so the running program's watch forgets what it would have written.
void NothingToRecover();
