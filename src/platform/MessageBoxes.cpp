/*
 * Shows modal message boxes and turns the button pressed into a result. The public calls choose
 * caption, icon and button text, and all boxes end in one function that either answers from the
 * test seam or runs a QMessageBox. The log and the show hook receive the text exactly as the
 * caller gave it; line breaks are converted only for the screen. The seam, the hook and the parent
 * window are function-local statics, so they stay set from one box to the next.
 */
#include "platform/MessageBoxes.h"

#include "platform/DialogSeam.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

QString describe(const ShownMessage &message)
{
    return QStringLiteral("message box ") + message.caption + QStringLiteral(": ") + message.text;
}

DialogSeam<ShownMessage, MsgResult> &seam()
{
    static DialogSeam<ShownMessage, MsgResult> s(&describe);
    return s;
}

// Empty until a test sets it, so it is checked before each call; calling an empty std::function
// throws.
std::function<void(const ShownMessage &)> &showHook()
{
    static std::function<void(const ShownMessage &)> hook;
    return hook;
}

QPointer<QWidget> &dialogParent()
{
    static QPointer<QWidget> parent;
    return parent;
}

QString screenText(const QString &text)
{
    QString shown = text;
    // Both "a\n\rb" and "a\r\nb" end up as "a\nb". A carriage return standing alone disappears
    // without leaving a line break.
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    shown.remove(QLatin1Char('\r'));
    return shown;
}

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Keeps a key held down since an earlier window from answering a question:
// auto-repeated Enter, Return and Space are swallowed.
class RepeatedKeyGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Qt sends ShortcutOverride ahead of the key press itself, so both are filtered.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // A fresh press passes, so the user can still answer with the same keys after letting go.
        if (!key->isAutoRepeat())
            return false;
        const int k = key->key();
        return k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space;
    }
};

MsgResult present(const ShownMessage &message)
{
    DialogSeam<ShownMessage, MsgResult> &s = seam();
    if (s.testMode()) {
        // Uses record() and not take(), because take() would consume an answer meant for a later
        // question, or report this box as unexpected.
        if (message.buttons == MsgButtons::Ok) {
            s.record(message);
            if (showHook())
                showHook()(message);
            return MsgResult::Ok;
        }
        // The answer leaves the queue before the hook runs, so pendingAnswers() called from the
        // hook no longer counts it, and an answer queued by the hook goes to a later question.
        const std::optional<MsgResult> answer = s.take(message);
        if (showHook())
            showHook()(message);
        return answer.value_or(MsgResult::No);
    }

    QWidget *parent = dialogParent() ? dialogParent().data() : QApplication::activeWindow();
    QMessageBox box(qtIcon(message.icon), message.caption, screenText(message.text), QMessageBox::NoButton, parent);
    // Without this Qt guesses the format, and a text containing something like "<b>" could be
    // shown as markup.
    box.setTextFormat(Qt::PlainText);
    if (message.buttons == MsgButtons::YesNo) {
        QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        // Escape and closing the window count as "Нет".
        box.setEscapeButton(no);
        RepeatedKeyGuard guard;
        // A key goes to the focused widget first, usually a button, so the guard is installed on
        // the children as well as on the box. The search has to follow addButton(), or the two
        // buttons would be missed.
        for (QWidget *w : box.findChildren<QWidget *>())
            w->installEventFilter(&guard);
        box.installEventFilter(&guard);
        box.exec();
        // Anything other than a click on "Да" is a No.
        return box.clickedButton() == yes ? MsgResult::Yes : MsgResult::No;
    }
    QPushButton *ok = box.addButton(message.buttonText, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return MsgResult::Ok;
}

MsgResult dialog(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons, const QString &buttonText)
{
    ShownMessage message;
    message.text = text;
    message.caption = caption;
    message.icon = icon;
    message.buttons = buttons;
    message.buttonText = buttonText;
    return present(message);
}

} // namespace

MsgResult MessageBoxes::show(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons)
{
    // For a question this text serves the log only; the box on screen gets its two buttons in
    // present().
    return dialog(text, caption, icon, buttons,
                  buttons == MsgButtons::YesNo ? QStringLiteral("Да|Нет") : QStringLiteral("OK"));
}

bool MessageBoxes::ask(const QString &text, const QString &caption)
{
    return show(text, caption, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
}

void MessageBoxes::errorDialog(const QString &text)
{
    // This label is in Cyrillic letters, unlike the Latin "OK" in show(), so the two compare
    // unequal in a log.
    dialog(text, QStringLiteral("Ошибка"), MsgIcon::Error, MsgButtons::Ok, QStringLiteral("ОК"));
}

void MessageBoxes::warningDialog(const QString &text)
{
    dialog(text, QStringLiteral("Предупреждение"), MsgIcon::Warning, MsgButtons::Ok, QStringLiteral("ОК"));
}

void MessageBoxes::informationDialog(const QString &text)
{
    dialog(text, QStringLiteral("Информация"), MsgIcon::Information, MsgButtons::Ok, QStringLiteral("ОК"));
}

void MessageBoxes::plainMessage(const QString &text)
{
    dialog(text, applicationTitle(), MsgIcon::None, MsgButtons::Ok, QStringLiteral("ОК"));
}

void MessageBoxes::generalError(const QString &text) { show(text, applicationTitle(), MsgIcon::Error); }

QString MessageBoxes::applicationTitle() { return QStringLiteral("Varnel"); }

void MessageBoxes::setDialogParent(QWidget *parent) { dialogParent() = parent; }

void MessageBoxes::setTestMode(bool on) { seam().setTestMode(on); }

bool MessageBoxes::testMode() { return seam().testMode(); }

void MessageBoxes::setNextAnswer(MsgResult answer) { seam().enqueue(answer); }

int MessageBoxes::pendingAnswers() { return seam().pending(); }

QList<ShownMessage> MessageBoxes::takeLog() { return seam().takeLog(); }

void MessageBoxes::setUnexpectedHandler(std::function<void(const ShownMessage &)> handler)
{
    seam().setUnexpectedHandler(std::move(handler));
}

void MessageBoxes::setShowHook(std::function<void(const ShownMessage &)> hook) { showHook() = std::move(hook); }
