#include "print/PrintDocument.h"

#include "messages/FileErrors.h"
#include "platform/PrintJobs.h"
#include "platform/StringGrid.h"
#include "store/RecordTable.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <memory>

namespace {

// Indexed by grid column in AppendRecord(), with entry 0 for the record number line, so the order
// must follow the grid's columns.
const QString Labels[5] = {QStringLiteral("№ записи: "), QStringLiteral("ФИО: "), QStringLiteral("Адрес: "),
                           QStringLiteral("Телефон: "), QStringLiteral("Примечание: ")};

QFont timesNewRoman(int points, bool bold)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

QTextBlockFormat titleBlock()
{
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    return block;
}

// Left aligned, the first line 15 points in, the following lines of a
// paragraph at the margin, and no indent on the right: the text stays
// inside the printable area.
QTextBlockFormat recordBlock(int dotsPerInch)
{
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignLeft);
    // Points become device pixels: at 600 dots per inch, 15 * 600 / 72 = 125.
    block.setTextIndent(RecordIndentPoints * dotsPerInch / 72.0);
    block.setLeftMargin(0);
    block.setRightMargin(0);
    return block;
}

std::unique_ptr<QPrinter> &printerStore()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

constexpr double DefaultMarginMm = 15.0;

QMarginsF &marginsStore()
{
    static QMarginsF margins(DefaultMarginMm, DefaultMarginMm, DefaultMarginMm, DefaultMarginMm);
    return margins;
}

} // namespace

PrintStyles DefaultPrintStyles()
{
    PrintStyles styles;
    styles.title = timesNewRoman(14, true);
    styles.recNo = timesNewRoman(12, false);
    styles.recNo_Value = timesNewRoman(12, true);
    styles.FIO_Value = styles.Address_Value = styles.Tel_Value = styles.Note_Value = styles.recNo_Value;
    styles.colour = Qt::black;
    return styles;
}

QTextCharFormat ApplyFont(const QFont &font, const QColor &colour)
{
    QTextCharFormat format;
    format.setFontFamilies({font.family()});
    // pointSizeF() is -1 for a font sized in pixels; the format then carries no size and the
    // document's default font decides it.
    if (font.pointSizeF() > 0)
        format.setFontPointSize(font.pointSizeF());
    format.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.italic());
    format.setFontUnderline(font.underline());
    format.setFontStrikeOut(font.strikeOut());
    format.setForeground(colour);
    return format;
}

QString TitleLine(const QString &fileTitle)
{
    return QStringLiteral("*** VARNEL : ПЕЧАТЬ ФАЙЛА \"") + fileTitle + QStringLiteral("\" ***");
}

QString JobName(const QString &fileTitle, int copy)
{
    return QStringLiteral("Печать файла Varnel ") + fileTitle + QStringLiteral(". Копия № ") + QString::number(copy);
}

// ---- the document --------------------------------------------------------------

PrintDocumentWriter::PrintDocumentWriter(QTextDocument &document, const PrintStyles &styles, int dotsPerInch)
    : m_document(document)
    , m_title(ApplyFont(styles.title, styles.colour))
    , m_recNo(ApplyFont(styles.recNo, styles.colour))
    , m_recNoValue(ApplyFont(styles.recNo_Value, styles.colour))
    , m_values{ApplyFont(styles.FIO_Value, styles.colour), ApplyFont(styles.Address_Value, styles.colour),
               ApplyFont(styles.Tel_Value, styles.colour), ApplyFont(styles.Note_Value, styles.colour)}
    , m_recordBlock(recordBlock(dotsPerInch))
{
}

void PrintDocumentWriter::StartDocument(const QString &fileTitle)
{
    // A document of no page size is not laid out while it changes: the
    // printout is laid out once, for the device it is printed on.
    m_document.setPageSize(QSizeF(0, 0));
    m_document.clear();
    // Otherwise each insertion of a long printout would also be kept as an undo step.
    m_document.setUndoRedoEnabled(false);
    m_document.setDocumentMargin(0);
    // A value without a break opportunity (a long number, a run of letters)
    // is broken anywhere rather than run off the paper.
    QTextOption option = m_document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document.setDefaultTextOption(option);

    QTextCursor cursor(&m_document);
    cursor.setBlockFormat(titleBlock());
    cursor.setBlockCharFormat(m_title);
    cursor.insertText(TitleLine(fileTitle), m_title);
    // This block stays empty, because AppendRecord() opens a block of its own before it writes.
    cursor.insertBlock(titleBlock(), m_title);
}

void PrintDocumentWriter::AppendRecord(const StringGrid &grid, int row)
{
    QTextCursor cursor(&m_document);
    // A new cursor stands at the start of the document; without this move the record would land
    // before the title.
    cursor.movePosition(QTextCursor::End);
    const QTextBlockFormat &block = m_recordBlock;

    cursor.insertBlock(block, m_recNo);
    cursor.insertText(Labels[0], m_recNo);
    // The number printed is the grid row itself, not the content of a cell.
    cursor.insertText(QString::number(row), m_recNoValue);

    qsizetype rule = 0;
    for (int c = FIOColumn; c <= NoteColumn; ++c) {
        const QString &value = grid.cell(c, row);
        cursor.insertBlock(block, m_recNo);
        cursor.insertText(Labels[c], m_recNo);
        // Inserted as plain text: "<b>" or "&" print as they stand.
        if (!value.isEmpty())
            cursor.insertText(value, m_values[c - 1]);
        // The rule follows the longest field line, label included, counted in characters and not
        // in printed width. A 20-character name after the 5 characters of its label gives 25; four
        // empty values still give 12, from the last label; a 300-character note is cut to
        // MaxRuleLength.
        rule = qMax(rule, Labels[c].size() + value.size());
    }
    cursor.insertBlock(block, m_recNo);
    cursor.insertText(QString(qMin<qsizetype>(rule, MaxRuleLength), QLatin1Char('=')), m_recNo);
}

// ---- pages -----------------------------------------------------------------------

PageLayoutScope::PageLayoutScope(QTextDocument &document, QPagedPaintDevice &device)
    : m_document(document)
{
    // Only the size of the printable rectangle is needed: by default a painter on a paged device
    // has its origin at that rectangle's corner, not at the paper's.
    const QRect area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    m_document.setDocumentMargin(0);
    // The device is set before the page size, so that the layout started by setPageSize() already
    // measures fonts at the device's resolution.
    m_document.documentLayout()->setPaintDevice(&device);
    m_document.setPageSize(QSizeF(area.size()));
}

PageLayoutScope::~PageLayoutScope()
{
    // Untied from the device, which may not outlive the printing; with no
    // page size, later edits are not laid out as they happen.
    m_document.documentLayout()->setPaintDevice(nullptr);
    m_document.setPageSize(QSizeF(0, 0));
}

bool PaintPages(QTextDocument &document, QPagedPaintDevice &device, QPainter &painter, bool newPageFirst,
                const std::function<void()> &keepAlive)
{
    const QSizeF page = document.pageSize();
    const int pages = document.pageCount();
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (int p = 0; p < pages; ++p) {
        // An active painter already has its first page, so page 0 asks for a new one only when
        // something precedes it, such as the earlier copy in a PDF file.
        if ((p > 0 || newPageFirst) && !device.newPage())
            return false;
        const QRectF clip(0, p * page.height(), page.width(), page.height());
        painter.save();
        // The layout is one tall column of pages, of which each pass shows one slice. With pages
        // 1000 high, p = 2 moves the column up by 2000 and clips it to 2000..3000; the clip is set
        // after the translation and so is in document coordinates.
        painter.translate(0, -clip.top());
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        // Used for text without a foreground of its own; the default palette is the application's,
        // whose text may be light.
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);
        painter.restore();
        if (keepAlive)
            keepAlive();
    }
    return true;
}

namespace {

PrintResult failed(int copiesPrinted, const QString &error)
{
    PrintResult result;
    result.copiesPrinted = copiesPrinted;
    result.error = error;
    return result;
}

// Every copy into one PDF file, put in place of the target when complete.
PrintResult printToFile(QTextDocument &document, QPrinter &printer, const QString &fileTitle, int copies,
                        const std::function<void()> &keepAlive)
{
    const QString target = printer.outputFileName();
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return failed(0, WriteErrorText(target, file.error()));
    QPdfWriter writer(&file);
    // Resolution and page layout are copied from the printer because the document's indents were
    // computed for that resolution.
    writer.setResolution(printer.resolution());
    writer.setPageLayout(printer.pageLayout());
    // One file holds all the copies, so its title gives their range: for 3 copies it ends in
    // "1-3".
    writer.setTitle(copies == 1 ? JobName(fileTitle, 1) : JobName(fileTitle, 1) + QLatin1Char('-') + QString::number(copies));
    writer.setCreator(QStringLiteral("Varnel"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        file.cancelWriting();
        return failed(0, WriteErrorText(target, QFileDevice::WriteError));
    }
    {
        PageLayoutScope scope(document, writer);
        for (int copy = 1; copy <= copies; ++copy) {
            // A failure in a later copy still reports 0 copies, since cancelWriting() discards the
            // whole file, finished copies included.
            if (!PaintPages(document, writer, painter, copy > 1, keepAlive)) {
                painter.end();
                file.cancelWriting();
                return failed(0, WriteErrorText(target, QFileDevice::WriteError));
            }
        }
    }
    // Ending the painter makes the writer finish the PDF, which has to be in the file before
    // commit().
    painter.end();
    // If commit() fails with no error code set, WriteError stands in, so the message is never
    // built from NoError.
    if (!file.commit())
        return failed(0, WriteErrorText(target, file.error() != QFileDevice::NoError ? file.error() : QFileDevice::WriteError));
    PrintResult result;
    result.ok = true;
    result.copiesPrinted = copies;
    return result;
}

// One job of one copy each.
PrintResult printToPrinter(QTextDocument &document, QPrinter &printer, const QString &fileTitle, int copies,
                           const std::function<void()> &keepAlive)
{
    // One layout serves all the jobs, as they go to the same device.
    PageLayoutScope scope(document, printer);
    for (int copy = 1; copy <= copies; ++copy) {
        printer.setDocName(JobName(fileTitle, copy));
        // The loop makes the copies itself. If a chosen count of 3 stayed on the printer, 3 jobs
        // of 3 copies would be requested.
        printer.setCopyCount(1);
        QPainter painter;
        QString error;
        // Earlier copies have already gone out as jobs of their own, so a failure in copy 3
        // reports 2.
        if (!PrintJobs::begin(printer, painter, &error))
            return failed(copy - 1, error);
        if (!PaintPages(document, printer, painter, false, keepAlive)) {
            // The job is ended even though a page failed; what end() returns is dropped in favour
            // of the page error.
            PrintJobs::end(printer, painter);
            return failed(copy - 1, QStringLiteral("Принтер не принял новую страницу"));
        }
        error = PrintJobs::end(printer, painter);
        if (!error.isEmpty())
            return failed(copy - 1, error);
    }
    PrintResult result;
    result.ok = true;
    result.copiesPrinted = copies;
    return result;
}

} // namespace

PrintResult PrintCopies(QTextDocument &document, QPrinter &printer, const QString &fileTitle, int copies,
                        const std::function<void()> &keepAlive)
{
    if (copies < 1) {
        PrintResult nothing;
        nothing.ok = true;
        return nothing;
    }
    // Choosing a printer or a file in the print dialog gives the page that
    // device's own margins (a few millimetres for a PDF file): the program's
    // come back.
    ApplyPrintMargins(printer);
    if (!printer.outputFileName().isEmpty())
        return printToFile(document, printer, fileTitle, copies, keepAlive);
    return printToPrinter(document, printer, fileTitle, copies, keepAlive);
}

// ---- the printer ---------------------------------------------------------------

QPrinter &ProgramPrinter()
{
    std::unique_ptr<QPrinter> &printer = printerStore();
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Page set-up opens on the program's margins.
        ApplyPrintMargins(*printer);
        // Gone with the application, before the print support it uses.
        static bool cleanupAdded = false;
        if (!cleanupAdded) {
            cleanupAdded = true;
            qAddPostRoutine(&ResetProgramPrinter);
        }
    }
    return *printer;
}

void ResetProgramPrinter()
{
    printerStore().reset();
    marginsStore() = QMarginsF(DefaultMarginMm, DefaultMarginMm, DefaultMarginMm, DefaultMarginMm);
}

QMarginsF PrintMargins() { return marginsStore(); }

void RememberPrintMargins(const QPrinter &printer) { marginsStore() = printer.pageLayout().margins(QPageLayout::Millimeter); }

void ApplyPrintMargins(QPrinter &printer)
{
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF leastMm = layout.minimumMargins();
    const QMarginsF wanted = PrintMargins();
    const QMarginsF margins(qMax(wanted.left(), leastMm.left()), qMax(wanted.top(), leastMm.top()),
                            qMax(wanted.right(), leastMm.right()), qMax(wanted.bottom(), leastMm.bottom()));
    printer.setPageMargins(margins, QPageLayout::Millimeter);
}
