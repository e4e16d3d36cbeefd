#pragma once

#include <QList>
#include <QString>

class QPainter;
class QPrinter;

// Print jobs on the system's printers (through CUPS). A job is started on a
// printer whose document name and copy count are set, painted with a
// painter, and handed to the print system when it ends; both ends say
// whether the printer took it.
//
// Test seam: with a test folder set, the system is taken to have a printer,
// and every job goes into a PDF file of its own in that folder instead; each
// job is logged with its name and copy count. A test can make the next job
// fail with a reason of its choosing.
class PrintJobs
{
public:
    // Whether the system has any printer to offer.
    static bool havePrinters();

    // Starts a job; false (with the reason) when it could not start.
    static bool begin(QPrinter &printer, QPainter &painter, QString *error);
    // Ends the job and hands it to the print system: an empty text when the
    // printer took it, otherwise why not (the print system's own words
    // where it gives them).
    static QString end(QPrinter &printer, QPainter &painter);

    // ---- test seam ----
    struct Job {
        QString name;
        int copies = 0;
        QString fileName; // the PDF file the job went into
    };
    // An empty folder switches the seam off.
    static void setTestFolder(const QString &folder);
    static void setNextFailure(const QString &reason);
    static QList<Job> takeLog();
};
