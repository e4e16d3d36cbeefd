/*
 * Serves clipboard text either from Qt's clipboard or, in test mode, from one state object shared
 * by the static calls. Outside test mode a QGuiApplication must exist, since its clipboard is
 * used.
 */
#include "platform/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

struct SeamState {
    bool testMode = false;
    QString text;
    QStringList log;
};

SeamState &seam()
{
    static SeamState state;
    return state;
}

} // namespace

void SystemClipboard::setText(const QString &text)
{
    SeamState &s = seam();
    if (s.testMode) {
        s.text = text;
        s.log.append(text);
        return;
    }
    // Plain text as given; the clipboard rewrites no line ends.
    QGuiApplication::clipboard()->setText(text);
}

QString SystemClipboard::text()
{
    if (seam().testMode)
        return seam().text;
    return QGuiApplication::clipboard()->text();
}

// Switching in either direction empties both text and log, so nothing carries over between tests.
void SystemClipboard::setTestMode(bool on)
{
    SeamState &s = seam();
    s.testMode = on;
    s.text.clear();
    s.log.clear();
}

QStringList SystemClipboard::takeLog()
{
    QStringList taken;
    taken.swap(seam().log);
    return taken;
}
