#pragma once

// The check pass over a table that was just loaded or imported: every full
// name and telephone number that Fieldcheck.dll rejects is cleared after a
// message, in row order.
void CheckTable();
