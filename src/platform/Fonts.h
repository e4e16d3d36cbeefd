#pragma once

#include <QString>

namespace Fonts {

// Registers Tahoma and MS Sans Serif from Debian's fonts-wine when fontconfig
// does not know them already. Safe to call more than once, also for each new
// application object; best called before the first font is used, while Qt
// has not read the font list yet.
void registerProgramFonts();

// The folder searched for those fonts (Debian's fonts-wine).
QString wineFontDirectory();

} // namespace Fonts
