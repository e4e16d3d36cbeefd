#pragma once

#include <QString>

// The current record file and the exit permission.
extern bool FileIsOpen;          // the table belongs to CurrentFileName
extern QString CurrentFileName;  // as the user chose it (without an added ".vdb")
extern bool ExitAllowed;         // the exit dialog has chosen to end the program
