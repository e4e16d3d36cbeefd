#pragma once

#include "varnel_abi.h"

#include <QList>
#include <QString>
#include <QStringList>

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
// What the preview window shows of one sheet (table) of a file.
struct PreviewTable {
    int number = 0;         // from 1, as the import counts it
    QString name;           // a sheet's name; empty for a document's table
    int kind = VARNEL_SHEET_CELLS;
    int rows = 0;           // non-blank rows in all
    int firstColumn = 0;    // the file's first column that holds anything, from 0
    int columns = 0;        // columns from there to the last one that holds anything
    // The first non-blank rows: the file's row (from 0) and its cells from
    // firstColumn on (at most the columns asked for).
    QList<int> rowNumbers;
    QList<QStringList> cells;
};

struct PreviewResult : Result {
    QList<PreviewTable> tables;
};

enum class PreviewKind { Spreadsheet = VARNEL_PREVIEW_SPREADSHEET, Document = VARNEL_PREVIEW_DOCUMENT };

// Every sheet (table) of the file with its first maxRows non-blank rows and
// maxColumns columns, read as the import of that kind reads it.
PreviewResult PreviewTables(DocbridgeLibrary &library, const QString &fileName, PreviewKind kind, int maxRows,
                            int maxColumns);

// The one notice after an import that had to leave something out or change
// it; empty when nothing was lost.
QString importNotice(const VarnelImportReport &report, int maxEntries);

} // namespace DocbridgeConverters
