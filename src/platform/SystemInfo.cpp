/*
 * Answers screen and version queries from an injected value when one is set, otherwise from Qt's
 * primary screen or a fixed default. The two injected values are independent and stay in force
 * until reset.
 */
#include "platform/SystemInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <optional>

namespace {
std::optional<QSize> injectedScreen;
std::optional<OsVersion> injectedVersion;
} // namespace

namespace SystemInfo {

QSize screenSize()
{
    if (injectedScreen)
        return *injectedScreen;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->geometry().size();
    // Reached when Qt reports no primary screen; workArea() falls back to the same 1024 by 768.
    return {1024, 768};
}

QRect workArea()
{
    if (injectedScreen)
        return QRect(QPoint(0, 0), *injectedScreen);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

void setScreenSizeForTesting(const QSize &size)
{
    // isEmpty() also holds when just one side is zero or negative, so 800 by 0 resets too.
    if (size.isEmpty())
        injectedScreen.reset();
    else
        injectedScreen = size;
}

OsVersion osVersion()
{
    if (injectedVersion)
        return *injectedVersion;
    return OsVersion{}; // not of the NT family
}

void setOsVersionForTesting(const OsVersion &version) { injectedVersion = version; }
void resetOsVersion() { injectedVersion.reset(); }

} // namespace SystemInfo

bool IsXPVersion(const OsVersion &version)
{
    return version.ntFamily && version.major >= 5 && version.minor >= 1;
}

bool IsXPSystem() { return IsXPVersion(SystemInfo::osVersion()); }
