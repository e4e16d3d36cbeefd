#pragma once

#include <QStringList>

// The system taskbar. A Linux desktop has no taskbar window that a program
// may hide, so both calls only take note; tests read the notes.
namespace Taskbar {

void hide();
void show(); // show it again in its normal state

QStringList takeLog(); // "hide" / "show", in order

} // namespace Taskbar
