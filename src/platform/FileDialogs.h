#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// What a file dialog gave back. filterIndex counts the filter's types from 1.
struct FileDialogResult {
    bool accepted = false;
    QString fileName;
    int filterIndex = 1;
};

// One file dialog as it was shown.
struct ShownFileDialog {
    bool save = false;
    QString title;
    QString filter; // "Описание (*.ext)|*.ext|..." as the program gives it
    int filterIndex = 1;
};

// The file-open and file-save dialogs. Filters come in the program's form,
// pairs of description and pattern separated by "|". Neither dialog adds an
// extension of its own nor asks about existing files.
//
// Test seam: in test mode nothing is shown; each dialog takes the next queued
// answer (a name with a type, or a cancel) and is logged. A dialog without a
// queued answer is reported to the unexpected-dialog handler and cancelled.
class FileDialogs
{
public:
    static FileDialogResult open(QWidget *parent, const QString &title, const QString &filter, int filterIndex = 1);
    static FileDialogResult save(QWidget *parent, const QString &title, const QString &filter, int filterIndex = 1);

    // "A (*.a)|*.a|B (*.b)|*.b" -> "A (*.a);;B (*.b)"; also gives the patterns.
    static QStringList qtFilters(const QString &filter);

    // ---- test seam ----
    static void setTestMode(bool on);
    static void setNextFileName(const QString &fileName, int filterIndex = 1);
    static void setNextCancel();
    static int pendingAnswers();
    static QList<ShownFileDialog> takeLog();
    static void setUnexpectedHandler(std::function<void(const ShownFileDialog &)> handler);
};
