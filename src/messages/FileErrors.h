#pragma once

#include <QFileDevice>
#include <QString>

// Why a file could not be written, in Russian, judged from the device's
// error and from the target itself (a folder, a missing folder, no right to
// write, a full disk).
QString FileErrorReason(const QString &fileName, QFileDevice::FileError error);

// The one message for a file that could not be written: the general error
// box (caption "Varnel", error icon) with the file's name and the reason.
QString WriteErrorText(const QString &fileName, QFileDevice::FileError error);
void ShowWriteError(const QString &fileName, QFileDevice::FileError error);
