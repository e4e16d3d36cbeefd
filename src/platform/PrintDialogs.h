#pragma once

#include <QList>
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

// One print or page set-up dialog as it was shown.
struct ShownPrintDialog {
    enum Kind { Print, PageSetup };
    Kind kind = Print;
    QString printerName;    // the printer the dialog opened on
    QString outputFileName; // the file proposed for printing to a file
};

// What the user chose. copies and outputFileName apply to a print dialog:
// an empty outputFileName keeps the printer the dialog opened on.
struct PrintDialogAnswer {
    bool accepted = false;
    int copies = 1;
    QString outputFileName;
};

// The print dialog and the page set-up dialog, both on a printer the caller
// keeps; an accepted dialog leaves the user's choices in that printer.
//
// Test seam (DialogSeam): in test mode nothing is shown; each dialog takes
// the next queued answer, which is applied to the printer as the dialog
// would (copies, PDF output into a file), and is logged. A dialog without a
// queued answer is reported as unexpected and cancelled.
class PrintDialogs
{
public:
    // Print to file allowed, page size shown; no page range, selection or
    // current page. True when the user chose to print.
    static bool print(QPrinter *printer);
    // True when the user accepted the page set-up.
    static bool pageSetup(QPrinter *printer);

    static void setDialogParent(QWidget *parent);

    // ---- test seam ----
    static void setTestMode(bool on);
    static void setNextAnswer(const PrintDialogAnswer &answer);
    static void setNextCancel();
    static int pendingAnswers();
    static QList<ShownPrintDialog> takeLog();
};
