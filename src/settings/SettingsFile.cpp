/*
 * Turns the settings into a record of fixed layout and back, and moves that record between memory
 * and disk. ReadSettingsFile and WriteSettingsFile handle the file and leave the bytes to
 * SettingsFromBytes and SettingsToBytes. Reading is lenient and reports a status beside usable
 * settings, while writing refuses what does not fit.
 */
#include "settings/SettingsFile.h"

#include "platform/Cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>

namespace {

constexpr int AutoLoadOffset = 0;
// The length byte sits at 1 and the text begins at 2. With 255 characters the field ends at 256,
// just before AutoSaveOnOffset.
constexpr int NameOffset = 1;
constexpr int AutoSaveOnOffset = 257;
constexpr int MinutesOffset = 260;
constexpr int LabelOffset = 264;

} // namespace

QString SettingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Varnel/Varnel.set");
}

TSettings SettingsFromBytes(const QByteArray &bytes)
{
    TSettings settings;
    // Too few bytes give the defaults as a whole, never a half-read record.
    if (bytes.size() < SettingsFileSize)
        return settings;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    settings.AutoLoad = data[AutoLoadOffset] != 0;
    // The length byte can say at most 255, so the text ends at offset 256 at the latest, inside
    // the size checked above.
    settings.AutoLoadName = Cp1251::decode(bytes.constData() + NameOffset + 1, data[NameOffset]);
    settings.AutoSaveOn = data[AutoSaveOnOffset] != 0;
    // The timer and the dialog's spin edit both take 0 .. 60.
    settings.AutoSaveMinutes = qBound(0, int(qFromLittleEndian<qint32>(data + MinutesOffset)), MaxAutoSaveMinutes);
    settings.FileLabel = data[LabelOffset];
    return settings;
}

bool IsStorableAutoLoadName(const QString &name)
{
    // Windows-1251 uses one byte per character, so the length in characters is also the length in
    // bytes.
    return name.size() <= AutoLoadNameCapacity && Cp1251::canEncode(name);
}

SettingsBytesResult SettingsToBytes(const TSettings &settings)
{
    SettingsBytesResult result;
    if (!IsStorableAutoLoadName(settings.AutoLoadName)) {
        result.error = QStringLiteral("Имя файла для автоматического открытия не помещается в файл настроек");
        return result;
    }
    // Reading clamps, writing refuses: 90 minutes in a file are read as 60, but 90 in the settings
    // give an error.
    if (settings.AutoSaveMinutes < 0 || settings.AutoSaveMinutes > MaxAutoSaveMinutes) {
        result.error = QStringLiteral("Период автоматического сохранения должен быть от 0 до 60 минут");
        return result;
    }
    // Starting from zeros also fills the reserved bytes and the unused end of the name field. A
    // name of 5 characters sets offset 1 to 5 and fills offsets 2 to 6.
    QByteArray bytes(SettingsFileSize, '\0');
    auto *data = reinterpret_cast<uchar *>(bytes.data());
    data[AutoLoadOffset] = settings.AutoLoad ? 1 : 0;
    const QByteArray name = Cp1251::encode(settings.AutoLoadName);
    data[NameOffset] = uchar(name.size());
    std::copy(name.begin(), name.end(), bytes.begin() + NameOffset + 1);
    data[AutoSaveOnOffset] = settings.AutoSaveOn ? 1 : 0;
    qToLittleEndian<qint32>(settings.AutoSaveMinutes, data + MinutesOffset);
    data[LabelOffset] = settings.FileLabel;
    result.ok = true;
    result.bytes = bytes;
    return result;
}

bool ParseFileLabel(const QString &text, uint8_t &label)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // "$FE" is read in base 16 as 254; "FE" without the sign fails in base 10, and "256" fails the
    // range check. On failure label keeps its value.
    const int value = trimmed.startsWith(QLatin1Char('$')) ? trimmed.mid(1).toInt(&ok, 16) : trimmed.toInt(&ok, 10);
    if (!ok || value < 0 || value > 255)
        return false;
    label = uint8_t(value);
    return true;
}

SettingsReadResult ReadSettingsFile(const QString &path)
{
    SettingsReadResult result;
    const QFileInfo info(path);
    // exists() follows a link, so a link to a missing target would look like no file. It is let
    // through to fail at opening and count as Unreadable.
    if (!info.exists() && !info.isSymLink()) {
        result.status = SettingsReadStatus::Missing;
        return result;
    }
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        result.status = SettingsReadStatus::Unreadable;
        return result;
    }
    // One record and one byte more tell a longer file; nothing beyond is read.
    const QByteArray bytes = file.read(SettingsFileSize + 1);
    // A failed read may also return too few bytes. Without this check it would pass as WrongSize,
    // which makes LoadSettings write over the file.
    if (file.error() != QFileDevice::NoError) {
        result.status = SettingsReadStatus::Unreadable;
        return result;
    }
    result.settings = SettingsFromBytes(bytes);
    result.status = bytes.size() == SettingsFileSize ? SettingsReadStatus::Ok : SettingsReadStatus::WrongSize;
    return result;
}

SettingsWriteResult WriteSettingsFile(const QString &path, const TSettings &settings)
{
    SettingsWriteResult result;
    const SettingsBytesResult record = SettingsToBytes(settings);
    if (!record.ok) {
        result.errorText = record.error;
        return result;
    }
    // The result is not looked at, since a folder that could not be made shows up when the file is
    // opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.error();
        return result;
    }
    // QSaveFile writes to a temporary file and replaces the old one only in commit(), which a
    // short write never reaches.
    if (file.write(record.bytes) != record.bytes.size() || !file.commit()) {
        // A failure without a code of its own is reported as WriteError, so the caller does not
        // get NoError with a failed write.
        result.error = file.error() != QFileDevice::NoError ? file.error() : QFileDevice::WriteError;
        file.cancelWriting();
        return result;
    }
    result.ok = true;
    return result;
}
