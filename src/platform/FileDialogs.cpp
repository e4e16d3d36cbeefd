#include "platform/FileDialogs.h"

#include <QFileDialog>
#include <deque>

namespace {

struct SeamState {
    bool testMode = false;
    std::deque<FileDialogResult> answers;
    QList<ShownFileDialog> log;
    std::function<void(const ShownFileDialog &)> unexpected;
};

SeamState &seam()
{
    static SeamState state;
    return state;
}

FileDialogResult run(bool save, QWidget *parent, const QString &title, const QString &filter, int filterIndex)
{
    SeamState &s = seam();
    if (s.testMode) {
        ShownFileDialog shown{save, title, filter, filterIndex};
        s.log.append(shown);
        if (s.answers.empty()) {
            if (s.unexpected)
                s.unexpected(shown);
            return {};
        }
        FileDialogResult answer = s.answers.front();
        s.answers.pop_front();
        return answer;
    }

    const QStringList filters = FileDialogs::qtFilters(filter);
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(filterIndex - 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    FileDialogResult result;
    result.accepted = true;
    result.fileName = dialog.selectedFiles().constFirst();
    result.filterIndex = qMax(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return result;
}

} // namespace

QStringList FileDialogs::qtFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString description = parts.at(i);
        // Qt reads the patterns from the brackets of the description.
        const int bracket = description.lastIndexOf(QLatin1Char('('));
        if (bracket >= 0)
            description = description.left(bracket).trimmed();
        filters.append(description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters;
}

FileDialogResult FileDialogs::open(QWidget *parent, const QString &title, const QString &filter, int filterIndex)
{
    return run(false, parent, title, filter, filterIndex);
}

FileDialogResult FileDialogs::save(QWidget *parent, const QString &title, const QString &filter, int filterIndex)
{
    return run(true, parent, title, filter, filterIndex);
}

void FileDialogs::setTestMode(bool on)
{
    SeamState &s = seam();
    s.testMode = on;
    s.answers.clear();
    s.log.clear();
}

void FileDialogs::setNextFileName(const QString &fileName, int filterIndex)
{
    seam().answers.push_back(FileDialogResult{true, fileName, filterIndex});
}

void FileDialogs::setNextCancel() { seam().answers.push_back(FileDialogResult{}); }

int FileDialogs::pendingAnswers() { return int(seam().answers.size()); }

QList<ShownFileDialog> FileDialogs::takeLog()
{
    QList<ShownFileDialog> taken;
    taken.swap(seam().log);
    return taken;
}

void FileDialogs::setUnexpectedHandler(std::function<void(const ShownFileDialog &)> handler)
{
    seam().unexpected = std::move(handler);
}
