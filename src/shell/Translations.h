#pragma once

class QTranslator;

// Loads Qt's own Russian texts (the file, print and font dialogs, the
// standard buttons) into the running application. Returns the installed
// translator (owned by the application), or nullptr when the translations
// are not on this machine.
QTranslator *LoadQtTranslations();
