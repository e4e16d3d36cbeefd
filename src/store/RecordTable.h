#pragma once

#include "platform/StringGrid.h"

#include <QString>
#include <array>

// The record table: the one model of the program. Row 0 holds the column
// titles, column 0 the row numbers, rows 1 to RowCount-2 one record each
// (FIO, Address, Tel, Note in columns 1 to 4), and row RowCount-1 is the
// blank last row, always present and empty. An empty table has RowCount 2.

// Record slots of a record file: the records and the blank last row, so the
// table holds at most MaxEntries - 1 records.
constexpr int MaxEntries = 5000;
constexpr int FieldCount = 4;
constexpr int TableColumns = FieldCount + 1;
// The most characters (of the code page) one field keeps.
constexpr int FieldLength = 100;

enum Column { NumberColumn = 0, FIOColumn = 1, AddressColumn = 2, TelColumn = 3, NoteColumn = 4 };

// "№ п/п", "Ф.И.О.", "Адрес", "Телефон", "Примечание"; empty until start-up fills them.
extern std::array<QString, TableColumns> ColumnTitles;
void FillColumnTitles();

// The main window's grid.
StringGrid &Table();

// True for a row that holds a record: 1 .. RowCount - 2. Callers check a
// number with it before they select or change that row.
bool IsRecordRow(int row);

// True when the records are known to be in the order of the last sort.
extern bool IsSorted;

// Writes 1, 2, ... into column 0 of every row below the titles, the blank
// last row included, then fits the columns.
void RenumberRows();
// Sets each column to its widest cell (title included) + 5 pixels.
void FitColumns();
// Width in pixels of text in font, measured character by character.
int TextWidth(const QString &text, const QFont &font);
// Width in pixels of the widest text of a column of grid, title included,
// in the grid's font, measured as TextWidth measures.
int WidestText(const StringGrid &grid, int column);

// Swap the current record with the one above / below, through a TEntry; the
// selection follows the moved record.
void MoveRecordUp();
void MoveRecordDown();

// Empties every row from 1 to RowCount-1 (numbers included) and leaves the
// empty table (RowCount 2).
void ClearTableRows();
