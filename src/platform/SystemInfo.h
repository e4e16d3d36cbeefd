#pragma once

#include <QRect>
#include <QSize>
#include <QString>

// What the program asks about the machine it runs on: the screen size and the
// operating-system version. Both can be replaced for tests.
struct OsVersion {
    bool ntFamily = false;
    int major = 0;
    int minor = 0;
};

namespace SystemInfo {

// The primary screen's full size in pixels (or the injected one).
QSize screenSize();
void setScreenSizeForTesting(const QSize &size); // an empty size restores the real one

// The primary screen's work area: the screen without the panels and docks
// of the desktop. With an injected screen size, that whole screen.
QRect workArea();

// The running system's version. Linux is not of the NT family.
OsVersion osVersion();
void setOsVersionForTesting(const OsVersion &version);
void resetOsVersion();

} // namespace SystemInfo

// True for an NT-family system whose major version is 5 or more and whose
// minor version is 1 or more, the two compared separately: 5.1 passes,
// 5.0, 6.0 and 10.0 do not.
bool IsXPVersion(const OsVersion &version);
bool IsXPSystem();
