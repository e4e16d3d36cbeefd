/*
 * Asks the user for a font through Qt's font dialog, or takes the answer from the test seam in
 * test mode. The seam and the parent window are function-local statics shared by the calls.
 */
#include "platform/FontDialogs.h"

#include "platform/DialogSeam.h"

#include <QApplication>
#include <QFontDialog>
#include <QPointer>

namespace {

QString describe(const ShownFontDialog &shown) { return QStringLiteral("font dialog ") + shown.title; }

DialogSeam<ShownFontDialog, std::optional<QFont>> &seam()
{
    static DialogSeam<ShownFontDialog, std::optional<QFont>> s(&describe);
    return s;
}

QPointer<QWidget> &dialogParent()
{
    static QPointer<QWidget> parent;
    return parent;
}

} // namespace

std::optional<QFont> FontDialogs::getFont(const QFont &initial, const QString &title)
{
    // The queued answer is itself optional, so two levels meet here: an empty outer one means
    // nothing was queued, an empty inner one a queued cancel. Both come back as no font.
    if (seam().testMode())
        return seam().take(ShownFontDialog{title, initial}).value_or(std::nullopt);
    QWidget *parent = dialogParent() ? dialogParent().data() : QApplication::activeWindow();
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent, title);
    // On cancel Qt still returns a font, so only this flag tells the two apart.
    if (!ok)
        return std::nullopt;
    return chosen;
}

void FontDialogs::setDialogParent(QWidget *parent) { dialogParent() = parent; }

void FontDialogs::setTestMode(bool on) { seam().setTestMode(on); }

void FontDialogs::setNextFont(const QFont &font) { seam().enqueue(font); }

void FontDialogs::setNextCancel() { seam().enqueue(std::nullopt); }

int FontDialogs::pendingAnswers() { return seam().pending(); }

QList<ShownFontDialog> FontDialogs::takeLog() { return seam().takeLog(); }
