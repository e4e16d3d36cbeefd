#pragma once

#include <QFileDevice>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/FileNames.h"
#include "store/RecordTable.h"

class ProgressWindow;

// The record file and its in-memory image. Little-endian, no gaps.
#pragma pack(push, 1)
struct TField {
    uint8_t Length;          // 0 to 100
    char Text[FieldLength];  // Windows-1251; bytes beyond Length mean nothing
};

struct TEntry {
    TField FIO;
    TField Address;
    TField Tel;
    TField Note;

    TField &field(int column); // 1 FIO .. 4 Note
    const TField &field(int column) const;
};

struct TBookFile {
    uint8_t FileLabel;
    uint8_t Sorted;
    uint8_t Modified;
    uint8_t Reserved;
    uint8_t CountBytes[4]; // signed 32-bit, little-endian: the stored rows
    TEntry Entries[MaxEntries];

    int32_t count() const;
    void setCount(int32_t count);
};
#pragma pack(pop)

static_assert(sizeof(TField) == 101);
static_assert(sizeof(TEntry) == 404);
static_assert(sizeof(TBookFile) == 2020008);

constexpr qint64 BookFileSize = sizeof(TBookFile);

// A field's text: its length byte, read as 100 when above, and the text
// ending at its first NUL, so neither the bytes behind the text nor padding
// ever become part of it.
QString FieldText(const TField &field);
// Puts the text, cut to its first 100 characters, into the field: the length
// byte and the characters. The bytes behind the text are left as they were.
void SetFieldText(TField &field, const QString &text);

// The program-wide record block: all zeros at start; a read clears what the
// file does not hold.
TBookFile &BookBlock();
// The label byte every saved record file carries: 254 until the settings
// say otherwise.
extern uint8_t FileLabel;
constexpr uint8_t DefaultFileLabel = 254;

// What a load needs from the parts above the record store, plugged in once
// at start-up: the progress window of Docbridge.dll (nothing when the module
// is missing) and the check pass that follows every load.
struct BookLoadSteps {
    std::function<std::unique_ptr<ProgressWindow>()> openProgress;
    std::function<void()> checkTable;
};
void SetBookLoadSteps(BookLoadSteps steps);

// ---- the record file's bytes ----

// Reading a record file into BookBlock: whether it opened, and whether a
// whole block came in. A short file fills the front of the block and the
// rest of the block is cleared; bytes beyond the block are never looked at.
// A file that does not open leaves the block as it was.
struct BookReadResult {
    bool opened = false;
    bool whole = false;
};
BookReadResult ReadBookBlock(const QString &fileName);

// Writing BookBlock into a record file, atomically: the old file stays whole
// unless the new one was written completely. In a folder where no new file
// can be made beside the old one, the old file is written in place.
struct BookWriteResult {
    bool created = false;
    bool written = false;
    QFileDevice::FileError error = QFileDevice::NoError;
};
BookWriteResult WriteBookBlock(const QString &fileName);
// The same for a block of the caller's own.
BookWriteResult WriteBookBlock(const QString &fileName, const TBookFile &block);

// ---- the operations ----

// Reads a record file into the table (".vdb" added when the name lacks it),
// reporting every failure itself; true when the table now holds the file.
bool LoadBookFile(const QString &name);
// What a save came to: the file written, the replacement declined by the
// user, or a file that could not be created or written (after its messages).
enum class SaveOutcome { Saved, Declined, Failed };
// Writes the table into a record file, asking before an existing file is
// replaced. The old file stays whole when anything fails.
SaveOutcome SaveBookFile(const QString &name);

void TableToBlock();
// Copies the table into a block of the caller's own, as into BookBlock.
void TableToBlock(TBookFile &block);
// Copies BookBlock into the table under the progress window, then runs the
// check pass; false (after its message) when the progress window's module is
// missing, and the table stays as it was.
bool BlockToTable();
