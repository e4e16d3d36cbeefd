#pragma once

#include <QString>
#include <QStringList>

// Puts the program-wide state back to what a freshly created main window
// has: titles in row 0, an empty table, IsSorted true, no current file, the
// modules taken from the build folder.
void ResetProgramState();

// Fills the table with these records (four fields each, missing ones empty)
// above the blank last row, and numbers the rows.
void SetRecords(const QList<QStringList> &records);
// The records of the table, four fields each.
QList<QStringList> Records();
