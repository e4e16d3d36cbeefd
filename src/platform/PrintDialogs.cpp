/*
 * Runs the print and page set-up dialogs, either for real or from queued test answers. Both entry
 * points ask the shared seam first: in test mode an answer decides the result and no Qt dialog is
 * built, otherwise a modal dialog works directly on the caller's printer. The seam and the parent
 * window are function-local statics, so a setting holds for later dialogs of either kind.
 */
#include "platform/PrintDialogs.h"

#include "platform/DialogSeam.h"

#include <QApplication>
#include <QEvent>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace {

QString describe(const ShownPrintDialog &shown)
{
    return shown.kind == ShownPrintDialog::Print ? QStringLiteral("print dialog") : QStringLiteral("page set-up dialog");
}

DialogSeam<ShownPrintDialog, PrintDialogAnswer> &seam()
{
    static DialogSeam<ShownPrintDialog, PrintDialogAnswer> s(&describe);
    return s;
}

// The QPointer turns null when the widget is destroyed, and parentWindow then falls back to the
// active window.
QPointer<QWidget> &dialogParent()
{
    static QPointer<QWidget> parent;
    return parent;
}

// Qt's own print dialog shows its page-range group again when the user
// expands its options, although no range can be chosen; this keeps it hidden.
class KeepHidden : public QObject
{
public:
    using QObject::QObject;

protected:
    // ShowToParent arrives when the group itself is shown again; returning false lets the event go
    // on to the widget.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShowToParent)
            static_cast<QWidget *>(watched)->hide();
        return false;
    }
};

QWidget *parentWindow() { return dialogParent() ? dialogParent().data() : QApplication::activeWindow(); }

ShownPrintDialog shownFor(ShownPrintDialog::Kind kind, const QPrinter *printer)
{
    return ShownPrintDialog{kind, printer->printerName(), printer->outputFileName()};
}

} // namespace

bool PrintDialogs::print(QPrinter *printer)
{
    if (seam().testMode()) {
        // With an empty queue the default answer stands in; its accepted is false, so the printer
        // stays unchanged.
        const PrintDialogAnswer answer = seam().take(shownFor(ShownPrintDialog::Print, printer)).value_or(PrintDialogAnswer{});
        if (!answer.accepted)
            return false;
        printer->setCopyCount(qMax(1, answer.copies));
        if (!answer.outputFileName.isEmpty()) {
            // The explicit format gives PDF output even when the file name does not end in .pdf.
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(answer.outputFileName);
        }
        return true;
    }
    QPrintDialog dialog(printer, parentWindow());
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // The name belongs to Qt's own dialog; if no such widget exists, the step is skipped. The
    // filter is a child of the dialog and goes with it.
    if (QWidget *pageRange = dialog.findChild<QWidget *>(QStringLiteral("gbPrintRange")))
        pageRange->installEventFilter(new KeepHidden(&dialog));
    return dialog.exec() == QDialog::Accepted;
}

bool PrintDialogs::pageSetup(QPrinter *printer)
{
    if (seam().testMode())
        return seam().take(shownFor(ShownPrintDialog::PageSetup, printer)).value_or(PrintDialogAnswer{}).accepted;
    QPageSetupDialog dialog(printer, parentWindow());
    return dialog.exec() == QDialog::Accepted;
}

void PrintDialogs::setDialogParent(QWidget *parent) { dialogParent() = parent; }

void PrintDialogs::setTestMode(bool on) { seam().setTestMode(on); }

void PrintDialogs::setNextAnswer(const PrintDialogAnswer &answer) { seam().enqueue(answer); }

// A default answer has accepted false, so this is a planned cancel, unlike a dialog that finds the
// queue empty.
void PrintDialogs::setNextCancel() { seam().enqueue(PrintDialogAnswer{}); }

int PrintDialogs::pendingAnswers() { return seam().pending(); }

QList<ShownPrintDialog> PrintDialogs::takeLog() { return seam().takeLog(); }
