/*
 * Counts live guards and pairs each override cursor with one restore, so nested guards unwind in
 * step.
 */
#include "platform/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
int activeGuards = 0;
}

BusyCursor::BusyCursor()
{
    ++activeGuards;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor() { restore(); }

void BusyCursor::restore()
{
    // The destructor calls this too; the flag makes a second call harmless.
    if (!m_active)
        return;
    m_active = false;
    --activeGuards;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

int BusyCursor::depth() { return activeGuards; }
