#pragma once

// Loads Qt's own Russian texts (the file, print and font dialogs, the
// standard buttons) into the running application; true when they were found.
bool LoadQtTranslations();
