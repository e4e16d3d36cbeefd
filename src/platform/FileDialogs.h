#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// What a file dialog gave back. filterIndex counts the filter's types from 1.
struct FileDialogResult {
    bool accepted = false;
    QString fileName;
    int filterIndex = 1;
};

// Whether an open dialog insists on a file that is there already.
enum class OpenFor {
    ExistingFile, // only names of existing files are accepted
    AnyName,      // any name: output files, and names the caller completes itself
};

// One file dialog as it was shown.
struct ShownFileDialog {
    bool save = false;
    QString title;
    QString filter; // "Описание (*.ext)|*.ext|..." as the program gives it
    int filterIndex = 1;
    OpenFor openFor = OpenFor::ExistingFile;
};

// The file-open and file-save dialogs, owned by the window set with
// setDialogParent (the active window when none is set). Filters come in the
// program's form, pairs of description and pattern separated by "|"; the
// pattern "*.*" means every file, names without a dot included. Neither
// dialog adds an extension of its own nor asks about existing files.
//
// Test seam (DialogSeam): in test mode nothing is shown; each dialog takes
// the next queued answer (a name with a type, or a cancel) and is logged. A
// dialog without a queued answer is reported as unexpected and cancelled.
class FileDialogs
{
public:
    static FileDialogResult open(const QString &title, const QString &filter, int filterIndex = 1,
                                 OpenFor openFor = OpenFor::ExistingFile);
    static FileDialogResult save(const QString &title, const QString &filter, int filterIndex = 1);

    static void setDialogParent(QWidget *parent);

    // "A (*.a)|*.a|B (*.*)|*.*" -> "A (*.a)", "B (*)": Qt's filters, whose
    // patterns Qt reads from the brackets.
    static QStringList qtFilters(const QString &filter);

    // ---- test seam ----
    static void setTestMode(bool on);
    static void setNextFileName(const QString &fileName, int filterIndex = 1);
    static void setNextCancel();
    static int pendingAnswers();
    static QList<ShownFileDialog> takeLog();
    static void setUnexpectedHandler(std::function<void(const ShownFileDialog &)> handler);
};
