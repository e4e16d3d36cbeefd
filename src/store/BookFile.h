#pragma once

#include <QString>
#include <cstdint>

#include "store/RecordTable.h"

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

// A field's text; a length above 100 is read as 100, so the text never runs
// into the following bytes.
QString FieldText(const TField &field);
// Puts the text, cut to its first 100 characters, into the field: the length
// byte and the characters. The bytes behind the text are left as they were.
void SetFieldText(TField &field, const QString &text);

// The program-wide record block: all zeros at start and never cleared.
TBookFile &BookBlock();
// The label byte every saved record file carries; 0 until the settings are read.
extern uint8_t FileLabel;

// name + ext unless the name already ends in ext (letters A to Z compared
// without regard to case). The extension of a name is the text from its last
// dot, provided no path separator or drive colon follows that dot.
QString EnsureExtension(const QString &name, const QString &ext);

// Reads a record file into the table; true when the file was opened and a
// whole block read.
bool LoadBookFile(const QString &name);
// Writes the table into a record file, asking before an existing file is
// replaced. The old file stays whole when anything fails.
void SaveBookFile(const QString &name);

void TableToBlock();
void BlockToTable();
