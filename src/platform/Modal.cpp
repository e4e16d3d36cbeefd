#include "platform/Modal.h"

#include <QDialog>
#include <QStringList>
#include <deque>

namespace {

struct SeamState {
    bool testMode = false;
    std::deque<Modal::Handler> handlers;
    QStringList log;
    std::function<void(const QString &)> unexpected;
};

SeamState &seam()
{
    static SeamState state;
    return state;
}

} // namespace

int Modal::showModal(QDialog *dialog)
{
    SeamState &s = seam();
    if (!s.testMode)
        return dialog->exec();

    s.log.append(dialog->objectName());
    dialog->setResult(QDialog::Rejected);
    dialog->setModal(true);
    dialog->show();
    if (s.handlers.empty()) {
        if (s.unexpected)
            s.unexpected(dialog->objectName());
    } else {
        Handler handler = std::move(s.handlers.front());
        s.handlers.pop_front();
        handler(dialog);
    }
    if (dialog->isVisible())
        dialog->hide();
    return dialog->result();
}

void Modal::setTestMode(bool on)
{
    SeamState &s = seam();
    s.testMode = on;
    s.handlers.clear();
    s.log.clear();
}

void Modal::enqueue(Handler handler) { seam().handlers.push_back(std::move(handler)); }

int Modal::pendingHandlers() { return int(seam().handlers.size()); }

QStringList Modal::takeLog()
{
    QStringList taken;
    taken.swap(seam().log);
    return taken;
}

void Modal::setUnexpectedHandler(std::function<void(const QString &)> handler)
{
    seam().unexpected = std::move(handler);
}
