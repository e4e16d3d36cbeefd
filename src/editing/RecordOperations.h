#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QWidget;

// The three operations that change one record of the main table. Each
// reports its own refusals in a message box and returns whether the table
// changed; callers go on with their next steps either way.

// The checks of a record before it is stored: Fieldcheck.dll judges the
// telephone number, then the full name, and is released; then the full-name
// message, then the telephone message, for what it rejected. True when both
// passed. Without the module its refusal is shown and the result is false.
bool CheckRecordFields(const QString &FIO, const QString &Tel);

// Appends a record above the blank last row after Fieldcheck.dll accepted
// the telephone number and the full name. Refused when the table already
// holds MaxEntries - 1 records (before the module is loaded).
bool AddEntry(const QString &FIO, const QString &Address, const QString &Tel, const QString &Note);
// Overwrites record Row (1 .. RowCount - 2) after the same checks.
bool ChangeEntry(const QString &FIO, const QString &Address, const QString &Tel, const QString &Note, int Row);
// Removes record Row (1 .. RowCount - 2); the rows below move up.
bool DeleteEntry(int Row);

// The automatic sort of the add, change and delete dialogs, run after their
// operation whether or not it changed the table: SortTable by item
// SortList + 1, descending for item 1 of DirectionList, but only when
// Sorting is checked and Panel1 is shown (not hidden by the user; the
// dialog itself may be hidden at that moment).
void ApplyAutoSort(const QCheckBox *Sorting, const QWidget *Panel1, const QComboBox *SortList,
                   const QComboBox *DirectionList);
