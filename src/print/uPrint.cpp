/*
 * Takes a print command from the dialog to the finished copies. PrintCommand() settles the
 * printer, the confirmation, FileTitle and CopyCount; PrintOneRecord() or PrintAllRecords() then
 * rebuilds DataPrint, and PrintDataPrint() sends it out and reports a failure. The text styles
 * live in the fonts of hidden labels and are read anew for each printout. A shared busy flag turns
 * away a second command while a printout is being built or printed.
 */
#include "print/uPrint.h"

#include "look/FormLook.h"
#include "platform/BusyCursor.h"
#include "platform/FileNames.h"
#include "platform/MessageBoxes.h"
#include "platform/PrintDialogs.h"
#include "platform/PrintJobs.h"
#include "print/PrintDocument.h"
#include "store/RecordTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QStandardPaths>
#include <QTextDocument>

TPrintForm *PrintForm = nullptr;

namespace {

const QString Untitled = QStringLiteral("Безымянный");

// True while a printout is being built or printed: a print command that
// arrives meanwhile (an autosave question lets the loop run) is ignored.
bool &printing()
{
    static bool busy = false;
    return busy;
}

// Holds the busy flag for its lifetime, so every return path clears it. It does not nest: an inner
// guard would clear the flag on leaving, so callers test printing() before making one.
class PrintingGuard
{
public:
    PrintingGuard() { printing() = true; }
    ~PrintingGuard() { printing() = false; }
    PrintingGuard(const PrintingGuard &) = delete;
    PrintingGuard &operator=(const PrintingGuard &) = delete;
};

} // namespace

TPrintForm::TPrintForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    PrintForm = this;
    setObjectName(QStringLiteral("PrintForm"));
    ApplyFormLook(this);
    hide();

    DataPrint = new QTextDocument(this);
    DataPrint->setObjectName(QStringLiteral("DataPrint"));
    DataPrint->setUndoRedoEnabled(false);
    FileTitle = Untitled;

    const PrintStyles styles = DefaultPrintStyles();
    auto label = [this, &styles](const char *name, const QFont &font) {
        auto *l = new QLabel(QLatin1String(name), this);
        l->setObjectName(QLatin1String(name));
        l->setFont(font);
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, styles.colour);
        l->setPalette(palette);
        l->hide();
        return l;
    };
    title = label("title", styles.title);
    recNo = label("recNo", styles.recNo);
    recNo_Value = label("recNo_Value", styles.recNo_Value);
    FIO_Value = label("FIO_Value", styles.FIO_Value);
    Address_Value = label("Address_Value", styles.Address_Value);
    Tel_Value = label("Tel_Value", styles.Tel_Value);
    Note_Value = label("Note_Value", styles.Note_Value);
}

TPrintForm::~TPrintForm()
{
    // Only the form the pointer names clears it; destroying an older form leaves a newer one
    // registered.
    if (PrintForm == this)
        PrintForm = nullptr;
}

QString TPrintForm::ProposedPdfName(const QString &currentFile)
{
    if (!currentFile.isEmpty()) {
        const QFileInfo book(EnsureExtension(currentFile, QStringLiteral(".vdb")));
        // completeBaseName() cuts only the last suffix, so "a.b.vdb" becomes "a.b.pdf".
        return QDir(book.absolutePath()).filePath(book.completeBaseName() + QStringLiteral(".pdf"));
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation() may return an empty string or a folder that does not exist, hence both
    // tests.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(Untitled + QStringLiteral(".pdf"));
}

PrintStyles TPrintForm::Styles() const
{
    PrintStyles styles;
    styles.title = title->font();
    styles.recNo = recNo->font();
    styles.recNo_Value = recNo_Value->font();
    styles.FIO_Value = FIO_Value->font();
    styles.Address_Value = Address_Value->font();
    styles.Tel_Value = Tel_Value->font();
    styles.Note_Value = Note_Value->font();
    // Every label was given the colour, but the title's alone is read back and applies to the
    // whole printout.
    styles.colour = title->palette().color(QPalette::WindowText);
    return styles;
}

bool TPrintForm::PrintOneRecord(int row)
{
    if (printing())
        return false;
    PrintingGuard guard;
    BusyCursor busy;
    // The resolution comes from the same printer that PrintDataPrint() uses, so the indents fit
    // the pages.
    PrintDocumentWriter writer(*DataPrint, Styles(), ProgramPrinter().resolution());
    writer.StartDocument(FileTitle);
    writer.AppendRecord(Table(), row);
    busy.restore();
    return PrintDataPrint();
}

bool TPrintForm::PrintAllRecords()
{
    if (printing())
        return false;
    PrintingGuard guard;
    BusyCursor busy;
    PrintDocumentWriter writer(*DataPrint, Styles(), ProgramPrinter().resolution());
    writer.StartDocument(FileTitle);
    // The document has no limit of its own on its length.
    const StringGrid &grid = Table();
    // Skips the header row 0 and the blank last row: with 5 grid rows, records 1, 2 and 3 are
    // printed. With 2 rows or fewer only the title is.
    for (int row = 1; row <= grid.rowCount() - 2; ++row)
        writer.AppendRecord(grid, row);
    busy.restore();
    return PrintDataPrint();
}

bool TPrintForm::PrintDataPrint()
{
    PrintResult result;
    {
        // This block ends the busy cursor before a failure message is shown.
        BusyCursor busy;
        // The window goes on repainting while the pages are made.
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        const auto keepAlive = [&sinceEvents] {
            // Called after each page, but runs events only when 100 ms have passed. User input
            // stays queued while timers may still fire, so the busy flag must remain set
            // throughout.
            if (sinceEvents.elapsed() >= 100) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                sinceEvents.restart();
            }
        };
        QPrinter &printer = ProgramPrinter();
        // On the printer path this leaves the printer's own copy count at 1, which is why the
        // count is set again below.
        result = PrintCopies(*DataPrint, printer, FileTitle, CopyCount, keepAlive);
        // The next print dialog shows the copies chosen this time.
        printer.setCopyCount(qMax(1, CopyCount));
    }
    if (!result.ok) {
        MessageBoxes::show(QStringLiteral("Ошибка при печати. Сообщение системы: \n\r") + result.error,
                           QStringLiteral("Ошибка при печати"), MsgIcon::Error);
        return false;
    }
    return true;
}

bool TPrintForm::PrintCommand(const QString &currentFile, const QString &question, const QString &caption)
{
    // Tested before the printer is touched, so a command arriving during a printout cannot change
    // its settings or open a dialog.
    if (printing())
        return false;
    QPrinter &printer = ProgramPrinter();
    // Without a printer the dialog offers a PDF file; its name is proposed
    // afresh unless the user chose one of their own.
    if (!PrintJobs::havePrinters()) {
        const QString current = printer.outputFileName();
        // A name equal to the last proposal counts as not chosen by the user: "a.pdf" gives way to
        // "b.pdf" once b is the open file, while a name entered in the dialog stays.
        if (current.isEmpty() || current == m_proposedPdf) {
            m_proposedPdf = ProposedPdfName(currentFile);
            printer.setOutputFileName(m_proposedPdf);
        }
    }
    if (!PrintDialogs::print(&printer))
        return false;
    if (!MessageBoxes::ask(question, caption)) {
        MessageBoxes::show(QStringLiteral("Печать отменена"), QStringLiteral("Печать"), MsgIcon::Information);
        return false;
    }
    // Reached only after both the dialog and the question are accepted; a refusal keeps the former
    // title and count.
    FileTitle = currentFile.isEmpty() ? Untitled : currentFile;
    CopyCount = qMax(1, printer.copyCount());
    return true;
}

void TPrintForm::PrintRecordClick(const QString &currentFile)
{
    // Read before the dialogs open, so the record printed is the one the question names.
    const int row = Table().row();
    if (PrintCommand(currentFile, QStringLiteral("Вывести на принтер запись с номером ") + QString::number(row) + QLatin1Char('?'),
                     QStringLiteral("Печать записи")))
        PrintOneRecord(row);
}

void TPrintForm::PrintTableClick(const QString &currentFile)
{
    if (PrintCommand(currentFile, QStringLiteral("Вывести на принтер ВСЮ таблицу?"), QStringLiteral("Печать таблицы")))
        PrintAllRecords();
}
