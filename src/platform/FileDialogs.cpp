/*
 * Runs the file-open and file-save dialogs and returns the chosen name with the number of its file
 * type. Both kinds pack their arguments into one record and go through the same function, which
 * answers from the test seam in test mode and otherwise builds a Qt dialog. The seam and the
 * parent window live in function-local statics, so a setting made once holds for later dialogs.
 */
#include "platform/FileDialogs.h"

#include "platform/DialogSeam.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

namespace {

QString describe(const ShownFileDialog &shown)
{
    return QStringLiteral("file dialog ") + shown.title;
}

DialogSeam<ShownFileDialog, FileDialogResult> &seam()
{
    static DialogSeam<ShownFileDialog, FileDialogResult> s(&describe);
    return s;
}

// The QPointer turns null when the window is destroyed, after which dialogs fall back to the
// active window instead of using a dangling parent.
QPointer<QWidget> &dialogParent()
{
    static QPointer<QWidget> parent;
    return parent;
}

FileDialogResult run(const ShownFileDialog &shown)
{
    // With no queued answer the default result is returned; its accepted flag is false, so the
    // caller sees a cancel.
    if (seam().testMode())
        return seam().take(shown).value_or(FileDialogResult{});

    const QStringList filters = FileDialogs::qtFilters(shown.filter);
    QWidget *parent = dialogParent() ? dialogParent().data() : QApplication::activeWindow();
    QFileDialog dialog(parent, shown.title);
    dialog.setAcceptMode(shown.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving takes a new name whatever openFor says; opening does so only on request.
    const bool anyName = shown.save || shown.openFor == OpenFor::AnyName;
    dialog.setFileMode(anyName ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Qt's own dialog everywhere: it keeps the filter chosen, takes a name
    // with no file behind it where asked, and speaks the program's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters(filters);
    // The program counts types from 1 and the list from 0, so index 2 selects filters.at(1). An
    // index out of range selects nothing and leaves the dialog's own initial choice.
    if (shown.filterIndex >= 1 && shown.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(shown.filterIndex - 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    FileDialogResult result;
    result.accepted = true;
    result.fileName = dialog.selectedFiles().constFirst();
    // Back to counting from 1: the second filter has position 1 and gives 2. A filter not found
    // gives -1 + 1 = 0, which is raised to 1.
    result.filterIndex = qMax(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return result;
}

} // namespace

QStringList FileDialogs::qtFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Steps over whole pairs; a last description without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            // Every file, also one without an extension.
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        QString description = parts.at(i);
        // The description's own bracket is cut off, since the patterns are appended in a new one:
        // "Text (*.txt;*.log)|*.txt;*.log" becomes "Text (*.txt *.log)". Only the last bracket
        // goes, so "Text (old) (*.txt)" keeps "(old)".
        const int bracket = description.lastIndexOf(QLatin1Char('('));
        if (bracket >= 0)
            description = description.left(bracket).trimmed();
        filters.append(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters;
}

FileDialogResult FileDialogs::open(const QString &title, const QString &filter, int filterIndex, OpenFor openFor)
{
    return run(ShownFileDialog{false, title, filter, filterIndex, openFor});
}

FileDialogResult FileDialogs::save(const QString &title, const QString &filter, int filterIndex)
{
    return run(ShownFileDialog{true, title, filter, filterIndex, OpenFor::AnyName});
}

void FileDialogs::setDialogParent(QWidget *parent) { dialogParent() = parent; }

void FileDialogs::setTestMode(bool on) { seam().setTestMode(on); }

void FileDialogs::setNextFileName(const QString &fileName, int filterIndex)
{
    seam().enqueue(FileDialogResult{true, fileName, filterIndex});
}

void FileDialogs::setNextCancel() { seam().enqueue(FileDialogResult{}); }

int FileDialogs::pendingAnswers() { return seam().pending(); }

QList<ShownFileDialog> FileDialogs::takeLog() { return seam().takeLog(); }

void FileDialogs::setUnexpectedHandler(std::function<void(const ShownFileDialog &)> handler)
{
    seam().setUnexpectedHandler(std::move(handler));
}
