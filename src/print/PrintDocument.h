#pragma once

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QString>
#include <QTextCharFormat>
#include <QTextBlockFormat>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QTextDocument;
class StringGrid;

// The printout of records: a centred title line naming the file, then one
// block per record (the record number and the four fields, each line a label
// and its value), each block closed by a line of "=". Record texts go into
// the document as text, never as markup.

// The seven text styles of a printout.
struct PrintStyles {
    QFont title;        // the title line
    QFont recNo;        // the labels and the "=" line
    QFont recNo_Value;  // the record number
    QFont FIO_Value, Address_Value, Tel_Value, Note_Value;
    QColor colour;
};
// Times New Roman: the title 14 points bold, the labels 12 points, the
// values 12 points bold, all in the window text colour.
PrintStyles DefaultPrintStyles();

// The insertion format of a style: its font's name, size and colour, and
// exactly its bold, italic, underline and strike-out marks.
QTextCharFormat ApplyFont(const QFont &font, const QColor &colour);

// The first-line indent of the record lines, in points.
constexpr qreal RecordIndentPoints = 15.0;
// The "=" line is at most this long.
constexpr int MaxRuleLength = 100;

// Builds a printout into a document that will be laid out for a device of
// the given resolution (the document's indents are in its pixels; the fonts
// take their point sizes).
class PrintDocumentWriter
{
public:
    PrintDocumentWriter(QTextDocument &document, const PrintStyles &styles, int dotsPerInch);

    // Empties the document and writes the title line for the file, then an
    // empty line.
    void StartDocument(const QString &fileTitle);
    // The block of one row of the grid (any row: the blank last row gives
    // empty values).
    void AppendRecord(const StringGrid &grid, int row);

private:
    QTextDocument &m_document;
    QTextCharFormat m_title, m_recNo, m_recNoValue, m_values[4];
    QTextBlockFormat m_recordBlock;
};

// The text of the title line.
QString TitleLine(const QString &fileTitle);
// The job name of copy number copy.
QString JobName(const QString &fileTitle, int copy);

// The result of printing: how many copies went out, and why the next did not.
struct PrintResult {
    bool ok = false;
    int copiesPrinted = 0;
    QString error; // the system's message for the copy that failed
};

// Prints the document copies times. On a printer every copy is its own job
// with a copy count of 1, named JobName(fileTitle, i); the first failure
// ends the copies. When the printer prints into a file, all copies go into
// one PDF file, written beside the target and put in its place only when
// complete. The text is laid out over the printable area of the page, with
// no margins or page numbers of its own; the page's margins are first set to
// PrintMargins on the printer. keepAlive runs after every page.
PrintResult PrintCopies(QTextDocument &document, QPrinter &printer, const QString &fileTitle, int copies,
                        const std::function<void()> &keepAlive = {});

// Lays a document out over the printable area of a paged device (pages of
// that area's size, no margin of the document's own) for the scope's
// lifetime; afterwards the document is no longer tied to the device.
class PageLayoutScope
{
public:
    PageLayoutScope(QTextDocument &document, QPagedPaintDevice &device);
    ~PageLayoutScope();
    PageLayoutScope(const PageLayoutScope &) = delete;
    PageLayoutScope &operator=(const PageLayoutScope &) = delete;

private:
    QTextDocument &m_document;
};

// Paints every page of a document laid out for the painter's device (by a
// PageLayoutScope); starts with a new page when newPageFirst. False when the
// device would not take a new page.
bool PaintPages(QTextDocument &document, QPagedPaintDevice &device, QPainter &painter, bool newPageFirst,
                const std::function<void()> &keepAlive = {});

// The printer of the run: made on first use (high resolution), kept until
// the application ends; the print commands and the printer set-up share it.
QPrinter &ProgramPrinter();
// Forgets the printer and its choices, the margins too (tests).
void ResetProgramPrinter();

// The page margins of every printout, in millimetres, whatever the device:
// 15 mm on each side, where most printers can print, until page set-up
// chooses others (RememberPrintMargins).
QMarginsF PrintMargins();
// Takes the margins the printer now has (after page set-up) as the margins
// of every printout.
void RememberPrintMargins(const QPrinter &printer);
// Gives the printer PrintMargins, or the device's own minimum on a side
// where it cannot print that close to the edge.
void ApplyPrintMargins(QPrinter &printer);
