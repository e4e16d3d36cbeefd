#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <deque>

namespace {

struct SeamState {
    bool testMode = false;
    std::deque<MsgResult> answers;
    QList<ShownMessage> log;
    std::function<void(const ShownMessage &)> unexpected;
    std::function<void(const ShownMessage &)> hook;
    QPointer<QWidget> parent;
};

SeamState &seam()
{
    static SeamState state;
    return state;
}

QString screenText(const QString &text)
{
    QString shown = text;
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

MsgResult present(const ShownMessage &message)
{
    SeamState &s = seam();
    if (s.testMode) {
        s.log.append(message);
        if (s.hook)
            s.hook(message);
        if (message.buttons == MsgButtons::Ok)
            return MsgResult::Ok;
        if (s.answers.empty()) {
            if (s.unexpected)
                s.unexpected(message);
            return MsgResult::No;
        }
        const MsgResult answer = s.answers.front();
        s.answers.pop_front();
        return answer;
    }

    QWidget *parent = s.parent ? s.parent.data() : QApplication::activeWindow();
    QMessageBox box(qtIcon(message.icon), message.caption, screenText(message.text), QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    if (message.buttons == MsgButtons::YesNo) {
        QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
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
    return dialog(text, caption, icon, buttons,
                  buttons == MsgButtons::YesNo ? QStringLiteral("Да|Нет") : QStringLiteral("OK"));
}

bool MessageBoxes::ask(const QString &text, const QString &caption)
{
    return show(text, caption, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
}

void MessageBoxes::errorDialog(const QString &text)
{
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

QString MessageBoxes::applicationTitle() { return QStringLiteral("Varnel"); }

void MessageBoxes::setDialogParent(QWidget *parent) { seam().parent = parent; }

void MessageBoxes::setTestMode(bool on)
{
    SeamState &s = seam();
    s.testMode = on;
    s.answers.clear();
    s.log.clear();
}

bool MessageBoxes::testMode() { return seam().testMode; }

void MessageBoxes::setNextAnswer(MsgResult answer) { seam().answers.push_back(answer); }

int MessageBoxes::pendingAnswers() { return int(seam().answers.size()); }

QList<ShownMessage> MessageBoxes::takeLog()
{
    QList<ShownMessage> taken;
    taken.swap(seam().log);
    return taken;
}

void MessageBoxes::setUnexpectedHandler(std::function<void(const ShownMessage &)> handler)
{
    seam().unexpected = std::move(handler);
}

void MessageBoxes::setShowHook(std::function<void(const ShownMessage &)> hook) { seam().hook = std::move(hook); }
