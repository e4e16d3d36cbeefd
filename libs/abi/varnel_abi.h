/*
 * The boundary between the Varnel program and its two run-time modules,
 * Fieldcheck and Docbridge.
 *
 * - C linkage; every export carries exactly the name the program looks up.
 * - Texts cross as Windows-1251 bytes with an explicit length (no NUL needed).
 * - Flags and results are one byte (0 false, anything else true);
 *   integers are int32_t.
 * - Text that a module returns is allocated by that module and handed back
 *   to the same module through its FreeText export.
 * - The program's table crosses as an opaque handle plus a table of C
 *   callbacks (VarnelGrid); no C++ object crosses.
 */
#ifndef VARNEL_ABI_H
#define VARNEL_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VARNEL_EXPORT __attribute__((visibility("default")))

/* A text owned by a module. data may be NULL when length is 0.
 * Texts passed to a module: a NULL pointer or a length of 0 or less is an
 * empty text. */
typedef struct VarnelText {
    char *data;
    int32_t length;
} VarnelText;

/* The program's string grid, seen from a module. Cells are addressed by
 * column and row from 0; row 0 is the title row, column 0 the row numbers. */
typedef struct VarnelGrid {
    void *handle;
    int32_t (*rowCount)(void *handle);
    void (*setRowCount)(void *handle, int32_t rows);
    /* Copies at most capacity bytes of the cell's text into buffer and
     * returns the cell's full length in bytes. */
    int32_t (*readCell)(void *handle, int32_t col, int32_t row, char *buffer, int32_t capacity);
    void (*writeCell)(void *handle, int32_t col, int32_t row, const char *text, int32_t length);
} VarnelGrid;

/* ---- Fieldcheck ------------------------------------------------------ */

/* true: the telephone number is acceptable. */
typedef uint8_t (*CorrectTelephoneNumberFn)(const char *tel, int32_t telLength);
/* true: the full name is acceptable. listName names the module's data file
 * ("Namestore.lst"); the module looks for it beside itself. */
typedef uint8_t (*CorrectFIOStringFn)(const char *fio, int32_t fioLength,
                                      const char *listName, int32_t listNameLength);
/* flag true: the text in upper case; false: the text unchanged.
 * The result is released with the module's FreeText. Fieldcheck returns a
 * NUL-terminated copy; its data is NULL only when memory ran out. */
typedef VarnelText (*UpStringFn)(const char *text, int32_t length, uint8_t flag);
/* true: text lies in the range from..to (both ends included, an empty end is
 * open, the upper end also matches as a prefix). */
typedef uint8_t (*CompareStringsFn)(const char *text, int32_t length,
                                    const char *from, int32_t fromLength,
                                    const char *to, int32_t toLength);
/* Releases a text returned by the same module. */
typedef void (*FreeTextFn)(VarnelText text);

/* ---- Docbridge: progress window ------------------------------------- */

/* Opens the progress window with the given title. owner is the program's
 * main window (a QWidget*), or NULL. */
typedef void (*SetNameProcessFn)(const char *title, int32_t titleLength, void *owner);
typedef void (*NextProcFn)(const char *stage, int32_t stageLength);
typedef void (*SetProcessValueFn)(int32_t steps);
typedef void (*StepFn)(void);
typedef void (*FinishFn)(void);

/* ---- Docbridge: converters ------------------------------------------ */

/* Every converter returns 1 on success. On failure it returns 0 and, when
 * error is not NULL, puts a message text (Windows-1251) there; the program
 * shows it and hands it back to Docbridge's FreeText. On success *error is
 * an empty text. File names are the file system's own bytes (on Linux the
 * UTF-8 of QFile::encodeName), not Windows-1251; record texts are
 * Windows-1251. */

/* What an import left out or changed so that the table can hold the file.
 * All counts are 0 when nothing was lost; the program shows one notice
 * when any is not. */
typedef struct VarnelImportReport {
    int32_t recordsImported;  /* records now in the table */
    int32_t rowsSkipped;      /* non-blank rows beyond the table's capacity */
    int32_t cellsCut;         /* cells longer than 100 characters, cut to 100 */
    int32_t cellsReplaced;    /* cells whose characters outside Windows-1251 became "?" */
    int32_t cellsControls;    /* cells whose line breaks, tabs and other control
                                 characters became spaces */
    int32_t columnsLeftOut;   /* columns named in the title row that hold
                                 something no field takes (an e-mail ...) */
    char columnsLeftOutTitles[256]; /* their titles, ", " between them, in
                                 Windows-1251, NUL-terminated; "..." ends a
                                 list cut short */
} VarnelImportReport;

/* ImportExcelTable, ImportWordTable: replace the grid's rows with one sheet
 * (table) of the file. number is the sheet or table, from 1, counted in the
 * file's own order (top-level tables only); the module reads it and leaves
 * it unchanged. maxEntries is the table's number of record slots (records
 * + the blank last row), fields the number of record fields (4). The grid
 * is left with the title row untouched, one record a row and an empty last
 * row. report may be NULL. The grid is not touched when the file cannot be
 * read. */
typedef uint8_t (*ImportTableFn)(const char *fileName, int32_t fileNameLength, int32_t *number,
                                 int32_t maxEntries, int32_t fields, const VarnelGrid *grid,
                                 VarnelImportReport *report, VarnelText *error);
typedef ImportTableFn ImportExcelTableFn;
typedef ImportTableFn ImportWordTableFn;

/* The exports write the data rows (1 to RowCount-2) of the chosen columns,
 * under a title row, to a temporary file beside the target that then
 * replaces it: a failed export leaves no half-written target. A choice of
 * no column at all is refused with a message. */
typedef uint8_t (*ExportExcelTableFn)(const char *fileName, int32_t fileNameLength,
                                      const char *sheetName, int32_t sheetNameLength,
                                      uint8_t fio, uint8_t address, uint8_t tel, uint8_t note,
                                      const VarnelGrid *grid, VarnelText *error);
typedef uint8_t (*ExportWordTableFn)(const char *fileName, int32_t fileNameLength,
                                     uint8_t fio, uint8_t address, uint8_t tel, uint8_t note,
                                     const VarnelGrid *grid, VarnelText *error);
/* separatorKind: 1 a space, 2 a tab, 3 the separator text (any other
 * value: a tab). The separator text is passed with every kind. */
typedef uint8_t (*ExportTextTableFn)(const char *fileName, int32_t fileNameLength,
                                     int32_t separatorKind, const char *separator,
                                     int32_t separatorLength,
                                     uint8_t fio, uint8_t address, uint8_t tel, uint8_t note,
                                     const VarnelGrid *grid, VarnelText *error);
typedef ExportWordTableFn ExportHTMLTableFn;

/* The Excel, Word and text exports choose the format by the target name's
 * extension (any case): ExportExcelTable writes .xlsx or .ods for those
 * and an Excel 97-2003 workbook otherwise; ExportWordTable .docx or .odt,
 * RTF otherwise; ExportTextTable CSV (RFC 4180, UTF-8 with a byte order
 * mark, ";" between fields; the separator arguments are not used) for
 * .csv, the plain text otherwise. The imports choose the reader by
 * content: ImportExcelTable reads .xls, .xlsx, .ods and CSV,
 * ImportWordTable .doc, .docx, .odt, RTF and HTML. */

/* ImportVCardTable: replaces the grid's rows with the cards of a vCard
 * file (2.1, 3.0, 4.0), one record a card, as the other imports do; a
 * vCard file is one list, so number is not used (and left unchanged).
 * ExportVCardTable: the data rows as vCard 3.0 in UTF-8, one card a
 * record, with the chosen fields. */
typedef ImportTableFn ImportVCardTableFn;
typedef ExportWordTableFn ExportVCardTableFn;
/* ---- Docbridge: what the preview window shows ----------------------- */

/* The kinds of file PreviewTables reads, as the two imports read them. */
#define VARNEL_PREVIEW_SPREADSHEET 1 /* sheets, as ImportExcelTable counts them */
#define VARNEL_PREVIEW_DOCUMENT 2    /* tables, as ImportWordTable counts them */

/* The kinds of a sheet: only cells and macro sheets hold cells. */
#define VARNEL_SHEET_CELLS 0
#define VARNEL_SHEET_CHART 1
#define VARNEL_SHEET_MACRO 2
#define VARNEL_SHEET_DIALOG 3

/* Receives the preview, one sheet (table) after another in the file's
 * order. For each: first `table` with its number (from 1, exactly as the
 * import numbers it), its name (Windows-1251; empty for a document's
 * table), its kind, how many non-blank rows it has, the first column that
 * holds anything and how many columns span from there to the last one;
 * then `cell` for the non-blank cells of its first maxRows non-blank rows
 * and first maxColumns columns, row by row from the top, left to right.
 * Rows and columns are the file's own, from 0. Texts are Windows-1251
 * (characters the code page lacks become "?"). */
typedef struct VarnelPreviewSink {
    void *handle;
    void (*table)(void *handle, int32_t number, const char *name, int32_t nameLength, int32_t kind,
                  int32_t rows, int32_t firstColumn, int32_t columns);
    void (*cell)(void *handle, int32_t row, int32_t col, const char *text, int32_t length);
} VarnelPreviewSink;

/* PreviewTables: every sheet (table) of the file with its first rows, for
 * the user to choose the number to import. kind is VARNEL_PREVIEW_*; the
 * file is read as that import reads it, and refused with the same message.
 * A file without sheets (tables) succeeds with no call of sink->table. */
typedef uint8_t (*PreviewTablesFn)(const char *fileName, int32_t fileNameLength, int32_t kind, int32_t maxRows,
                                   int32_t maxColumns, const VarnelPreviewSink *sink, VarnelText *error);

/* Docbridge's FreeText releases the message texts of its converters
 * (FreeTextFn above). */

#ifdef __cplusplus
}
#endif

#endif /* VARNEL_ABI_H */
