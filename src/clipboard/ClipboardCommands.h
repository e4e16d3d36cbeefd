#pragma once

// The main window's record clipboard commands, on the table's current row:
// Cut ("Вырезать", Shift+Del), Copy ("Копировать", Ctrl+Ins) and Paste
// ("Вставить", Shift+Ins). Each shows its own refusals.

// Stores the current record in the next free cell, then deletes it from the
// table. Refused for a row that holds no record, and when all 32 cells are
// in use (the record stays in the table).
void mnuCutClick();
// Stores the current row in the next free cell (the blank last row gives
// four empty texts); nothing when all 32 cells are in use.
void mnuCopyClick();
// Appends the latest cell (the highest one in use) as the last record,
// through AddEntry's checks. Refused when the table is full; nothing when no
// cell is in use. The cell stays in the store.
void mnuPasteClick();
