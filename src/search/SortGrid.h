#pragma once

class ProgressWindow;
class StringGrid;

// Puts the data rows of a grid shaped like the record table (row 0 the
// titles, rows 1 .. RowCount - 2 the data, RowCount - 1 the blank last row)
// into the order of one column's text. Keys are compared first, by the
// program's collation (case-insensitive); rows with equal keys are ordered
// by the rest of the row, cell by cell from column 0 (so among equal keys
// the row numbered 10 comes before the row numbered 2), and rows equal in
// every cell keep their order. Descending is the exact reverse of
// ascending. Every row moves whole, column 0 with it; the blank last row
// stays where it is. Afterwards every empty cell of a data row holds one
// space.
//
// With a progress window, Step is called exactly twice per data row. No
// renumbering, no IsSorted: that is SortTable's.
void SortGrid(StringGrid &grid, int column, bool ascending, ProgressWindow *progress = nullptr);

// Sorts the main table under the progress window of Docbridge.dll, then
// numbers the rows and sets IsSorted. Without the module it shows the
// module's refusal and sorts nothing. Column is 1 .. 4.
void SortTable(int column, bool descending);
