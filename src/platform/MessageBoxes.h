#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, YesNo };
enum class MsgResult { Ok, Yes, No };

// One message box or message dialog as it was shown.
struct ShownMessage {
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    QString buttonText; // "ОК" for message dialogs, "OK" for plain boxes, "Да|Нет" for questions
};

// Modal message boxes and message dialogs. Texts keep their "\n\r" line
// breaks; only the box on screen shows them as plain line feeds.
//
// A question ignores auto-repeated Enter and Space, so a key held down from
// an earlier dialog never answers it.
//
// Test seam (DialogSeam): in test mode nothing is shown. Every box is logged;
// a box with one button answers OK by itself, a question takes the next
// queued answer. A question without a queued answer is reported as
// unexpected (which fails the running test) and answered No.
class MessageBoxes
{
public:
    // A message box with its own caption and icon (Yes/No for questions).
    static MsgResult show(const QString &text, const QString &caption, MsgIcon icon,
                          MsgButtons buttons = MsgButtons::Ok);
    static bool ask(const QString &text, const QString &caption); // question icon, Yes/No

    // The platform's message dialogs: caption by kind, one button "ОК".
    static void errorDialog(const QString &text);       // "Ошибка"
    static void warningDialog(const QString &text);     // "Предупреждение"
    static void informationDialog(const QString &text); // "Информация"
    // A plain message: the application title as caption, no icon.
    static void plainMessage(const QString &text);
    // The general error box: the application title as caption, error icon.
    static void generalError(const QString &text);

    static QString applicationTitle(); // "Varnel"
    static void setDialogParent(QWidget *parent);

    // ---- test seam ----
    static void setTestMode(bool on);
    static bool testMode();
    static void setNextAnswer(MsgResult answer);
    static int pendingAnswers();
    static QList<ShownMessage> takeLog();
    static void setUnexpectedHandler(std::function<void(const ShownMessage &)> handler);
    // Called with every box just before it is answered (tests may look at the
    // program's state at that moment).
    static void setShowHook(std::function<void(const ShownMessage &)> hook);
};
