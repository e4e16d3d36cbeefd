/*
 * Runs a dialog modally and returns its result; in test mode a queued handler drives the dialog in
 * place of the event loop, with no waiting for a user.
 */
#include "platform/Modal.h"

#include "platform/DialogSeam.h"

#include <QDialog>
#include <QStringList>

namespace {

QString describe(const QString &objectName) { return QStringLiteral("modal dialog ") + objectName; }

DialogSeam<QString, Modal::Handler> &seam()
{
    static DialogSeam<QString, Modal::Handler> s(&describe);
    return s;
}

} // namespace

int Modal::showModal(QDialog *dialog)
{
    if (!seam().testMode())
        return dialog->exec();

    // Clears a result left from an earlier showing, so a handler that sets none yields Rejected
    // and not an old Accepted.
    dialog->setResult(QDialog::Rejected);
    // A window-modal dialog stays window-modal, as exec() keeps it.
    if (dialog->windowModality() == Qt::NonModal)
        dialog->setModal(true);
    dialog->show();
    if (std::optional<Handler> handler = seam().take(dialog->objectName()))
        (*handler)(dialog);
    // Covers both a missing handler and one that left the dialog open.
    if (dialog->isVisible())
        dialog->hide();
    return dialog->result();
}

void Modal::setTestMode(bool on) { seam().setTestMode(on); }

void Modal::enqueue(Handler handler) { seam().enqueue(std::move(handler)); }

int Modal::pendingHandlers() { return seam().pending(); }

QStringList Modal::takeLog() { return seam().takeLog(); }

void Modal::setUnexpectedHandler(std::function<void(const QString &)> handler)
{
    seam().setUnexpectedHandler(std::move(handler));
}
