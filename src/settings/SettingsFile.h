#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <cstdint>

// The settings file "Varnel.set": one fixed record of 268 bytes,
// little-endian, kept in the user's configuration folder.
//
//   offset   0, 1 byte    AutoLoad: 0 no, anything else yes
//   offset   1, 256 bytes AutoLoadName: a length byte, then that many
//                         Windows-1251 characters
//   offset 257, 1 byte    AutoSaveOn
//   offset 258, 2 bytes   reserved (written 0)
//   offset 260, 4 bytes   AutoSaveMinutes, signed 32-bit
//   offset 264, 1 byte    FileLabel
//   offset 265, 3 bytes   reserved (written 0)

constexpr qint64 SettingsFileSize = 268;
constexpr int AutoLoadNameCapacity = 255;
constexpr int MaxAutoSaveMinutes = 60;

struct TSettings {
    bool AutoLoad = false;
    QString AutoLoadName;
    bool AutoSaveOn = false;
    int AutoSaveMinutes = 0;   // 0 .. 60
    uint8_t FileLabel = 254;

    bool operator==(const TSettings &) const = default;
};

// GenericConfigLocation + "/Varnel/Varnel.set".
QString SettingsFilePath();

// The record read from its bytes: a record's worth of bytes is needed (a
// longer buffer is read as far as its first record); the minutes are clamped
// to 0 .. 60.
TSettings SettingsFromBytes(const QByteArray &bytes);

// The 268 bytes of a record, or nothing (with the reason) when the record
// cannot be stored: a name longer than 255 characters or with characters
// that Windows-1251 lacks, or minutes outside 0 .. 60.
struct SettingsBytesResult {
    bool ok = false;
    QByteArray bytes;
    QString error;
};
SettingsBytesResult SettingsToBytes(const TSettings &settings);

// Whether a name fits the AutoLoadName field.
bool IsStorableAutoLoadName(const QString &name);

// The file label as the settings dialog shows it: a number, "$" in front
// for hexadecimal ("$FE" is 254). False unless it is a number from 0 to 255.
bool ParseFileLabel(const QString &text, uint8_t &label);

// Reading the file.
enum class SettingsReadStatus {
    Ok,         // a whole record of exactly 268 bytes
    Missing,    // no file of that name
    Unreadable, // there, but it cannot be read (a folder, no rights, an I/O error)
    WrongSize,  // read, but shorter or longer than one record
};
struct SettingsReadResult {
    SettingsReadStatus status = SettingsReadStatus::Missing;
    // Ok: the record; WrongSize: the first record of a longer file, the
    // defaults for a shorter one; otherwise the defaults.
    TSettings settings;
};
SettingsReadResult ReadSettingsFile(const QString &path);

// Writes the record whole or not at all (the folder is made when missing);
// the old file stays as it was when anything fails.
struct SettingsWriteResult {
    bool ok = false;
    QFileDevice::FileError error = QFileDevice::NoError;
    QString errorText; // why the record could not even be built
};
SettingsWriteResult WriteSettingsFile(const QString &path, const TSettings &settings);
