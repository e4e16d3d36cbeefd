#pragma once

#include <QString>
#include <functional>

class QDialog;

// ShowModal for the program's own dialogs.
//
// Test seam (DialogSeam): in test mode no modal loop runs. The next queued handler gets
// the dialog (already shown, so its controls are live), drives it as a user
// would and leaves it closed; its result is the dialog's result. A dialog
// without a queued handler is reported as unexpected and
// closed with Rejected.
class Modal
{
public:
    using Handler = std::function<void(QDialog *dialog)>;

    static int showModal(QDialog *dialog);

    // ---- test seam ----
    static void setTestMode(bool on);
    static void enqueue(Handler handler);
    static int pendingHandlers();
    static QStringList takeLog(); // object names of the dialogs shown, in order
    static void setUnexpectedHandler(std::function<void(const QString &objectName)> handler);
};
