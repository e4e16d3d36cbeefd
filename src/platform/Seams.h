#pragma once

#include "platform/DialogSeam.h"

#include <QStringList>

// Every test seam of the platform layer at once: the message boxes, file,
// modal, print, page set-up and font dialogs, the system clipboard and the
// desktop's opening of files.
namespace Seams {

// Switches every seam into (or out of) test mode; queued answers and logs
// are forgotten either way.
void setTestMode(bool on);

// One line for each service that still holds queued answers nobody asked
// for ("2 queued file-dialog answers left unused").
QStringList unusedAnswers();

} // namespace Seams
