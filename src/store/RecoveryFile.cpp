#include "store/RecoveryFile.h"

#include "platform/BusyCursor.h"
#include "platform/FileLock.h"
#include "platform/StatePaths.h"
#include "platform/StringGrid.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>
#include <cstring>

namespace {

constexpr int InfoFormat = 1;
// A description is a few hundred bytes; anything far larger is not one.
constexpr qint64 MaxInfoSize = 64 * 1024;

QString statePath(const QString &name) { return StatePaths::stateFolder() + QLatin1Char('/') + name; }

// The folder holds the user's contacts: only its owner may look inside.
bool makeStateFolder()
{
    const QString folder = StatePaths::stateFolder();
    if (QFileInfo::exists(folder))
        return true;
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

// The copy's own block, so that writing it never disturbs BookBlock, which
// the next save writes and whose bytes of no meaning must stay as they were.
TBookFile &copyBlock()
{
    static TBookFile *block = [] {
        auto *b = new TBookFile;
        std::memset(b, 0, sizeof(TBookFile));
        return b;
    }();
    return *block;
}

// The description on disk, as this program last wrote it: it is written
// again only when the owner changes, so that a copy costs little more than
// its table.
std::optional<RecoveryOwner> &describedOwner()
{
    static std::optional<RecoveryOwner> owner;
    return owner;
}

bool writeInfo(const RecoveryOwner &owner)
{
    QJsonObject info;
    info.insert(QStringLiteral("format"), InfoFormat);
    info.insert(QStringLiteral("file"), owner.fileName);
    info.insert(QStringLiteral("open"), owner.fileIsOpen);
    QSaveFile file(RecoveryInfoPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = QJsonDocument(info).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

QString RecoveryBlockPath() { return statePath(QStringLiteral("recovery.vdb")); }

QString RecoveryInfoPath() { return statePath(QStringLiteral("recovery.json")); }

bool WriteRecoveryCopy(const RecoveryOwner &owner)
{
    if (!makeStateFolder())
        return false;
    // The owner first: the owner changes without the table only where the
    // table stays as it was (a load or a save removes the copy), so a table
    // on disk is never described as another file's.
    std::optional<RecoveryOwner> &described = describedOwner();
    if (!described || described->fileName != owner.fileName || described->fileIsOpen != owner.fileIsOpen
        || !QFileInfo::exists(RecoveryInfoPath())) {
        described.reset();
        if (!writeInfo(owner))
            return false;
        described = owner;
    }
    TableToBlock(copyBlock());
    return WriteBookBlock(RecoveryBlockPath(), copyBlock()).written;
}

std::optional<RecoveryCopy> ReadRecoveryCopy()
{
    QFile infoFile(RecoveryInfoPath());
    if (!infoFile.open(QIODevice::ReadOnly) || infoFile.size() > MaxInfoSize)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(infoFile.read(MaxInfoSize), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject info = document.object();
    const QJsonValue format = info.value(QStringLiteral("format"));
    const QJsonValue file = info.value(QStringLiteral("file"));
    const QJsonValue open = info.value(QStringLiteral("open"));
    if (format.toInt(-1) != InfoFormat || !file.isString() || !open.isBool())
        return std::nullopt;
    const QFileInfo block(RecoveryBlockPath());
    if (!block.isFile() || block.size() != BookFileSize)
        return std::nullopt;
    RecoveryCopy copy;
    copy.owner.fileName = file.toString();
    copy.owner.fileIsOpen = open.toBool();
    copy.written = block.lastModified().toUTC();
    return copy;
}

bool IsNewerThanItsFile(const RecoveryCopy &copy)
{
    if (copy.owner.fileName.isEmpty())
        return true;
    const QFileInfo file(EnsureExtension(copy.owner.fileName, QStringLiteral(".vdb")));
    if (!file.exists())
        return true;
    return copy.written > file.lastModified().toUTC();
}

bool RestoreRecoveryCopy()
{
    if (QFileInfo(RecoveryBlockPath()).size() != BookFileSize)
        return false;
    const BookReadResult read = ReadBookBlock(RecoveryBlockPath());
    if (!read.whole)
        return false;
    BusyCursor busy;
    const TBookFile &block = BookBlock();
    // Counts from a file are never trusted: the table keeps its blank last
    // row and never reads beyond the slots.
    const int count = qBound(1, block.count(), MaxEntries);
    StringGrid &grid = Table();
    grid.beginUpdate();
    grid.setRowCount(count + 1);
    for (int r = 1; r <= count; ++r) {
        const TEntry &entry = block.Entries[r - 1];
        for (int c = FIOColumn; c <= NoteColumn; ++c)
            grid.setCell(c, r, r < count ? FieldText(entry.field(c)) : QString());
    }
    grid.endUpdate();
    IsSorted = block.Sorted != 0;
    RenumberRows();
    // The table stands as the killed run left it: what was done to the one
    // it replaces cannot be undone into it.
    ClearTableHistory();
    return true;
}

void RemoveRecoveryCopy()
{
    // The description first: without it, what is left is no copy.
    describedOwner().reset();
    QFile::remove(RecoveryInfoPath());
    QFile::remove(RecoveryBlockPath());
}

// ---- the watch ----

namespace {
RecoveryWatch *activeWatch = nullptr;
} // namespace

RecoveryWatch::RecoveryWatch(StringGrid &grid, OwnerSource owner, int delayMs)
    : m_grid(grid)
    , m_owner(std::move(owner))
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(delayMs);
    connect(m_timer, &QTimer::timeout, this, &RecoveryWatch::writeNow);
    activeWatch = this;
}

RecoveryWatch::~RecoveryWatch()
{
    if (activeWatch == this)
        activeWatch = nullptr;
}

RecoveryWatch *RecoveryWatch::active() { return activeWatch; }

bool RecoveryWatch::claim()
{
    if (claimed())
        return true;
    if (!makeStateFolder())
        return false;
    // Held until the program ends; a copy that crashed no longer holds it.
    auto lock = std::make_unique<FileLock>(statePath(QStringLiteral("recovery.lock")));
    if (!lock->tryLock())
        return false;
    m_lock = std::move(lock);
    return true;
}

bool RecoveryWatch::claimed() const { return m_lock && m_lock->isLocked(); }

void RecoveryWatch::start()
{
    if (m_watching || !claimed())
        return;
    m_watching = true;
    connect(&m_grid, &StringGrid::cellChanged, this, &RecoveryWatch::changed);
    connect(&m_grid, &StringGrid::rowCountChanged, this, &RecoveryWatch::changed);
    connect(&m_grid, &StringGrid::reset, this, &RecoveryWatch::changed);
}

void RecoveryWatch::changed() { m_timer->start(); }

bool RecoveryWatch::pending() const { return m_timer->isActive(); }

void RecoveryWatch::writeNow()
{
    if (!claimed())
        return;
    // A load, sort or import still at work lets events through for its
    // progress window: its table is not finished yet.
    if (m_grid.updating() || BusyCursor::depth() > 0) {
        m_timer->start();
        return;
    }
    const RecoveryOwner owner = m_owner ? m_owner() : RecoveryOwner{};
    // An empty unnamed table holds nothing to lose.
    if (owner.fileName.isEmpty() && m_grid.rowCount() <= 2) {
        RemoveRecoveryCopy();
        return;
    }
    if (WriteRecoveryCopy(owner))
        emit written();
}

void RecoveryWatch::nothingToRecover()
{
    m_timer->stop();
    // Until the watch starts, the copy on disk is the last run's, waiting
    // for the start-up's question.
    if (m_watching && claimed())
        RemoveRecoveryCopy();
}

void RecoveryWatch::finish()
{
    m_timer->stop();
    if (m_watching) {
        disconnect(&m_grid, nullptr, this, nullptr);
        m_watching = false;
    }
    if (claimed())
        RemoveRecoveryCopy();
    m_lock.reset();
}

void NothingToRecover()
{
    if (RecoveryWatch *watch = RecoveryWatch::active())
        watch->nothingToRecover();
}
