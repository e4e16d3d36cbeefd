/*
 * Hands a local file to the desktop, or in test mode only records its name and reports success.
 */
#include "platform/DesktopServices.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

struct State {
    bool testMode = false;
    QStringList log;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

bool DesktopServices::openFile(const QString &fileName)
{
    if (state().testMode) {
        state().log.append(fileName);
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

void DesktopServices::setTestMode(bool on)
{
    state().testMode = on;
    // Clears on both switches, so names logged in an earlier test do not leak into the next.
    state().log.clear();
}

QStringList DesktopServices::takeLog()
{
    QStringList taken;
    taken.swap(state().log);
    return taken;
}
