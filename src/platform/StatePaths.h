#pragma once

#include <QString>

// The user's state folder of the program: what the program keeps between
// runs that is neither settings nor documents (the recovery copy of the
// table). "$XDG_STATE_HOME/Varnel", else "~/.local/state/Varnel"; a
// relative XDG_STATE_HOME is ignored, as the base-directory rules ask.
namespace StatePaths {

QString stateFolder();

} // namespace StatePaths
