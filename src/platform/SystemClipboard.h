#pragma once

#include <QString>
#include <QStringList>

// The system clipboard, for plain text. The text goes over exactly as given:
// CR LF line ends stay CR LF.
//
// Test seam: in test mode the system clipboard is left alone; texts put on
// it are logged and text() gives the last of them.
class SystemClipboard
{
public:
    static void setText(const QString &text);
    static QString text();

    // ---- test seam ----
    static void setTestMode(bool on);
    static QStringList takeLog();
};
