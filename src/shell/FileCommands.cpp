#include "shell/FileCommands.h"

bool FileIsOpen = false;
QString CurrentFileName;
bool ExitAllowed = false;
