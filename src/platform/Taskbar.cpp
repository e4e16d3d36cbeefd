/*
 * Appends each call's name to one shared list, which takeLog() hands over by swapping, leaving it
 * empty.
 */
#include "platform/Taskbar.h"

namespace {
QStringList &calls()
{
    static QStringList log;
    return log;
}
} // namespace

namespace Taskbar {

void hide() { calls().append(QStringLiteral("hide")); }
void show() { calls().append(QStringLiteral("show")); }

QStringList takeLog()
{
    QStringList taken;
    taken.swap(calls());
    return taken;
}

} // namespace Taskbar
