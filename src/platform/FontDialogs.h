#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <optional>

class QWidget;

// One font dialog as it was shown.
struct ShownFontDialog {
    QString title;
    QFont initial;
};

// The font dialog.
//
// Test seam (DialogSeam): in test mode nothing is shown; each dialog takes
// the next queued answer (a font, or a cancel) and is logged. A dialog
// without a queued answer is reported as unexpected and cancelled.
class FontDialogs
{
public:
    // The font the user chose; nothing when the dialog was cancelled.
    static std::optional<QFont> getFont(const QFont &initial, const QString &title = QString());

    static void setDialogParent(QWidget *parent);

    // ---- test seam ----
    static void setTestMode(bool on);
    static void setNextFont(const QFont &font);
    static void setNextCancel();
    static int pendingAnswers();
    static QList<ShownFontDialog> takeLog();
};
