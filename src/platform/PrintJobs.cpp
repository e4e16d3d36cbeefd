#include "platform/PrintJobs.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>
#include <dlfcn.h>

namespace {

struct TestState {
    QString folder;
    QString nextFailure;
    QList<PrintJobs::Job> log;
    int jobs = 0;
};

TestState &test()
{
    static TestState state;
    return state;
}

// What CUPS said about the last request of this thread, through the copy of
// libcups that Qt's print plugin brought into the process; without it no
// job went to CUPS. The program does not link libcups itself: loading it
// and what it needs costs every start a few milliseconds.
QString cupsError()
{
    void *cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!cups)
        return QString();
    using LastError = ipp_status_t (*)();
    using LastErrorString = const char *(*)();
    const auto lastError = reinterpret_cast<LastError>(dlsym(cups, "cupsLastError"));
    const auto lastErrorString = reinterpret_cast<LastErrorString>(dlsym(cups, "cupsLastErrorString"));
    QString error;
    if (lastError && lastError() >= IPP_STATUS_ERROR_BAD_REQUEST) {
        error = lastErrorString ? QString::fromUtf8(lastErrorString()) : QString();
        if (error.isEmpty())
            error = QStringLiteral("Ошибка системы печати");
    }
    dlclose(cups);
    return error;
}

QString printerStateError(const QPrinter &printer)
{
    switch (printer.printerState()) {
    case QPrinter::Error: return QStringLiteral("Принтер сообщил об ошибке");
    case QPrinter::Aborted: return QStringLiteral("Печать прервана");
    default: return QString();
    }
}

} // namespace

bool PrintJobs::havePrinters()
{
    if (!test().folder.isEmpty())
        return true;
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool PrintJobs::begin(QPrinter &printer, QPainter &painter, QString *error)
{
    if (!test().folder.isEmpty()) {
        // The job goes into a file of its own; the printer is given back its
        // empty output name when the job ends.
        ++test().jobs;
        const QString fileName = QDir(test().folder).filePath(QStringLiteral("job-%1.pdf").arg(test().jobs));
        // Logged before the painter starts, so a job that fails to start is in the log too.
        test().log.append(Job{printer.docName(), printer.copyCount(), fileName});
        printer.setOutputFileName(fileName);
    }
    if (painter.begin(&printer))
        return true;
    if (!test().folder.isEmpty())
        printer.setOutputFileName(QString());
    if (error) {
        *error = printerStateError(printer);
        // The printer may report no error state although the start failed; the text then names the
        // printer.
        if (error->isEmpty())
            *error = QStringLiteral("Не удалось начать печать на принтере ") + printer.printerName();
    }
    return false;
}

QString PrintJobs::end(QPrinter &printer, QPainter &painter)
{
    const bool native = printer.outputFormat() == QPrinter::NativeFormat;
    const bool ended = painter.end();
    if (!test().folder.isEmpty()) {
        printer.setOutputFileName(QString());
        if (!test().nextFailure.isEmpty()) {
            const QString reason = test().nextFailure;
            test().nextFailure.clear();
            return reason;
        }
    }
    QString error = printerStateError(printer);
    if (error.isEmpty() && native) {
        // The job went to CUPS as the painter ended; what CUPS said about it
        // is its last error.
        error = cupsError();
    }
    if (error.isEmpty() && !ended)
        error = QStringLiteral("Принтер не принял задание");
    return error;
}

void PrintJobs::setTestFolder(const QString &folder)
{
    // Replaces the whole state, so numbering restarts at job-1.pdf and a failure set earlier is
    // forgotten: call setNextFailure after this.
    test() = TestState{};
    test().folder = folder;
}

void PrintJobs::setNextFailure(const QString &reason) { test().nextFailure = reason; }

QList<PrintJobs::Job> PrintJobs::takeLog()
{
    QList<Job> taken;
    taken.swap(test().log);
    return taken;
}
