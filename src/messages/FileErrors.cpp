/*
 * Turns a failed write into Russian text and shows it in one error box. The target's own state on
 * disk is examined first, and the device's error code settles what that state does not explain.
 */
#include "messages/FileErrors.h"

#include "platform/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>

QString FileErrorReason(const QString &fileName, QFileDevice::FileError error)
{
    const QFileInfo target(fileName);
    const QFileInfo folder(target.absolutePath());
    if (target.isDir())
        return QStringLiteral("Под этим именем на диске уже есть папка.");
    // Tested before isDir, which is false for a missing folder too and would give the wrong
    // reason.
    if (!folder.exists())
        return QStringLiteral("Папка ") + QDir::toNativeSeparators(folder.absoluteFilePath()) + QStringLiteral(" не существует.");
    if (!folder.isDir())
        return QStringLiteral("Путь к файлу проходит через файл, а не через папку.");
    if (error == QFileDevice::ResourceError)
        return QStringLiteral("Недостаточно места на диске.");
    // An existing file needs its own write right, a new one needs a writable folder. This goes
    // before the switch, so OpenError on a read-only file is explained by the missing right.
    if (error == QFileDevice::PermissionsError || (target.exists() && !target.isWritable())
        || (!target.exists() && !folder.isWritable()))
        return QStringLiteral("Нет прав на запись в этот файл или в его папку.");
    switch (error) {
    case QFileDevice::OpenError: return QStringLiteral("Файл не удалось открыть для записи.");
    case QFileDevice::WriteError: return QStringLiteral("Ошибка записи на диск.");
    case QFileDevice::RenameError: return QStringLiteral("Не удалось заменить старый файл новым.");
    default: break;
    }
    return QStringLiteral("Неизвестная ошибка записи.");
}

QString WriteErrorText(const QString &fileName, QFileDevice::FileError error)
{
    return QStringLiteral("Не удалось записать файл ") + fileName + QStringLiteral("\n\r") + FileErrorReason(fileName, error);
}

void ShowWriteError(const QString &fileName, QFileDevice::FileError error)
{
    MessageBoxes::generalError(WriteErrorText(fileName, error));
}
