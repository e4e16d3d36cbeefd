#pragma once

#include <QString>
#include <QStringList>

// The desktop's own handling of a file: opening it in the application the
// user's desktop associates with its type (xdg-open on Linux).
//
// Test seam: in test mode nothing is started; every file asked for is
// logged.
class DesktopServices
{
public:
    // True when the desktop took the request (whether an application then
    // opened the file is the desktop's business).
    static bool openFile(const QString &fileName);

    // ---- test seam ----
    static void setTestMode(bool on);
    static QStringList takeLog();
};
