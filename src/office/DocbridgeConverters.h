#pragma once

#include "varnel_abi.h"

#include <QString>

#include <array>

class DocbridgeLibrary;
class StringGrid;

// The program's string grid as Docbridge's converters see it: an opaque
// handle and C callbacks. Whatever a module asks, the grid keeps its shape:
// its row count stays between 2 (titles and the blank last row) and
// maxRows, writes to the title row, the number column or cells outside the
// grid are ignored, and nothing is thrown back through a callback.
class VarnelGridAdapter
{
public:
    VarnelGridAdapter(StringGrid &grid, int maxRows);
    const VarnelGrid *grid() const { return &m_grid; }

private:
    static int32_t rowCount(void *handle);
    static void setRowCount(void *handle, int32_t rows);
    static int32_t readCell(void *handle, int32_t col, int32_t row, char *buffer, int32_t capacity);
    static void writeCell(void *handle, int32_t col, int32_t row, const char *text, int32_t length);

    StringGrid &m_target;
    int m_maxRows;
    VarnelGrid m_grid;
};

// Calls of the converters of Docbridge.dll, each through the library object
// of the command that runs it. A converter's failure comes back as its
// message text (already released in the module); a module that lacks the
// export fails with a message naming it.
namespace DocbridgeConverters {

struct Result {
    bool ok = false;
    QString error;
};

struct ImportResult : Result {
    VarnelImportReport report{};
};

// The four record columns in the order FIO, Address, Tel, Note.
using Columns = std::array<bool, 4>;

// Replace the grid's rows with sheet (table) `number` of the file; the grid
// keeps its titles, gets its rows numbered and an empty last row.
ImportResult ImportExcelTable(DocbridgeLibrary &library, const QString &fileName, int &number, StringGrid &grid,
                              int maxEntries, int fields);
ImportResult ImportWordTable(DocbridgeLibrary &library, const QString &fileName, int &number, StringGrid &grid,
                             int maxEntries, int fields);

Result ExportExcelTable(DocbridgeLibrary &library, const QString &fileName, const QString &sheetName,
                        const Columns &columns, StringGrid &grid);
Result ExportWordTable(DocbridgeLibrary &library, const QString &fileName, const Columns &columns, StringGrid &grid);
Result ExportTextTable(DocbridgeLibrary &library, const QString &fileName, int separatorKind,
                       const QString &separator, const Columns &columns, StringGrid &grid);
Result ExportHTMLTable(DocbridgeLibrary &library, const QString &fileName, const Columns &columns, StringGrid &grid);

// vCard: the cards of a file replace the grid's rows as the other imports
// do (a vCard file is one list: no number); the export writes one card a
// record.
ImportResult ImportVCardTable(DocbridgeLibrary &library, const QString &fileName, StringGrid &grid, int maxEntries,
                              int fields);
Result ExportVCardTable(DocbridgeLibrary &library, const QString &fileName, const Columns &columns, StringGrid &grid);

// The one notice after an import that had to leave something out or change
// it; empty when nothing was lost.
QString importNotice(const VarnelImportReport &report, int maxEntries);

} // namespace DocbridgeConverters
