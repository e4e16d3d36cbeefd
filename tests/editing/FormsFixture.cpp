/*
 * Surrounds each test with the program's windows and gives it helpers for records and typing. The
 * windows are created after the base set-up and destroyed before the base tear-down, so they live
 * wholly inside the base fixture's state. Focus ends on the table, ready for keys.
 */
#include "FormsFixture.h"

#include "platform/StringGridView.h"
#include "shell/FileCommands.h"
#include "shell/Forms.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"

#include <QApplication>
#include <QKeyEvent>

void FormsFixture::SetUp()
{
    ProgramFixture::SetUp();
    CreateForms();
    ASSERT_NE(MainForm, nullptr);
    MainForm->show();
    QApplication::setActiveWindow(MainForm);
    MainForm->TableView()->setFocus();
}

void FormsFixture::TearDown()
{
    ExitAllowed = true;
    DestroyForms();
    ProgramFixture::TearDown();
}

void FormsFixture::PutNumberedRecords(int n)
{
    QList<QStringList> records;
    for (int i = 1; i <= n; ++i)
        records.append({QStringLiteral("Запись %1").arg(i)});
    SetRecords(records);
}

QStringList FormsFixture::Names()
{
    QStringList names;
    for (const QStringList &record : Records())
        names.append(record[0]);
    return names;
}

void TypeKeys(QWidget *widget, const QString &text)
{
    for (QChar ch : text) {
        // The key code is 0 and the character travels only as the event's text, so handlers that
        // look at key codes do not recognise it.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}
