#pragma once

#include <QString>
#include <QStringList>

// Puts the program-wide state back to what a freshly started program has:
// titles in row 0, an empty table, IsSorted true, no current file, the
// default file label, no command line, autosave stopped, no Save As export,
// the load's services connected, the modules taken from the build folder,
// record texts collated in Russian, and a settings file with the defaults
// in a configuration folder of the test program's own.
void ResetProgramState();

// Fills the table with these records (four fields each, missing ones empty)
// above the blank last row, and numbers the rows.
void SetRecords(const QList<QStringList> &records);
// The records of the table, four fields each.
QList<QStringList> Records();
