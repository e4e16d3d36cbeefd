#pragma once

class QTranslator;

// Russian for everything Qt writes for the user, whatever the environment
// says: the default locale, and the system locale, by which Qt's file
// dialogs write sizes and dates. Qt reads the system locale from the
// environment once, so this runs before the application object exists; the
// C library's own locale stays as the environment sets it.
void UseRussianLocale();

// Loads Qt's own Russian texts (the file, print and font dialogs, the
// standard buttons) into the running application. Returns the installed
// translator (owned by the application), or nullptr when the translations
// are not on this machine.
QTranslator *LoadQtTranslations();
