// The rule for edits that take record text.
#include "platform/RecordInput.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(RecordInput, TheValidatorFlattensBreaksAndReplacesWhatTheFileCannotHold)
{
    RecordTextValidator validator(100);
    const struct {
        QString input;
        QValidator::State state;
        QString result;
    } cases[] = {
        {"Иванов Иван", QValidator::Acceptable, "Иванов Иван"},
        {"ул.\r\nЛенина\t5", QValidator::Acceptable, "ул. Ленина 5"},
        {"a\rb\nc", QValidator::Acceptable, "a b c"},
        {"Ёлка № 5 — «да» €", QValidator::Acceptable, "Ёлка № 5 — «да» €"},
        // characters the file cannot hold: replaced, one "?" for each
        {"Café Müller", QValidator::Acceptable, "Caf? M?ller"},
        {"Cafe\u0301", QValidator::Acceptable, "Caf?"},                 // e and its accent apart
        {"漢字", QValidator::Acceptable, "??"},
        {"smile \U0001F600!", QValidator::Acceptable, "smile ?!"},       // one character, two UTF-16 units
        // the common ones by their usual stand-ins; the code page's own stay
        {"долг 500 ₽", QValidator::Acceptable, "долг 500 руб."},
        {"8\u2009916\u2002123\u200345\u202F67", QValidator::Acceptable, "8 916 123 45 67"},
        {"8\u2011916\u2212123", QValidator::Acceptable, "8-916-123"},
        {"ИП\u200B Иванов\uFEFF", QValidator::Acceptable, "ИП Иванов"},
        {"№ 5 «да» “да” „да“ ‘да’ – — …\u00A0€", QValidator::Acceptable, "№ 5 «да» “да” „да“ ‘да’ – — …\u00A0€"},
        // the limit: 100 characters of the code page
        {QString(100, QChar(u'Я')), QValidator::Acceptable, QString(100, QChar(u'Я'))},
        {QString(101, QChar(u'Я')), QValidator::Acceptable, QString(100, QChar(u'Я'))},
        {QString(98, QChar(u'Я')) + "₽", QValidator::Acceptable, QString(98, QChar(u'Я')) + "ру"},
    };
    for (const auto &c : cases) {
        QString text = c.input;
        int pos = int(text.size());
        EXPECT_EQ(validator.validate(text, pos), c.state) << c.input.toStdString();
        EXPECT_EQ(text, c.result) << c.input.toStdString();
        EXPECT_LE(pos, text.size());
    }
}

TEST(RecordInput, AnEditReplacesTypedOrPastedTextItCannotStoreAndKeepsTheRest)
{
    QLineEdit edit;
    SetRecordTextInput(&edit);
    edit.insert("Иванов");
    edit.insert("\tИван\r\n");
    EXPECT_EQ(edit.text(), "Иванов Иван ");
    edit.insert("ü"); // typed or pasted alike
    EXPECT_EQ(edit.text(), "Иванов Иван ?");
    EXPECT_EQ(edit.cursorPosition(), 13);

    // Typed in the middle: the cursor stays behind the typed characters.
    edit.setText("долг  до пятницы");
    edit.setCursorPosition(5);
    for (QChar ch : QStringLiteral("500 ₽")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&edit, &press);
    }
    EXPECT_EQ(edit.text(), "долг 500 руб. до пятницы");
    EXPECT_EQ(edit.cursorPosition(), 13);

    // Pasted through the clipboard: nothing of it is lost but what the
    // limit cuts, and the text already there stays.
    edit.setText(QString(90, QChar(u'a')));
    QApplication::clipboard()->setText("Café Müller ₽");
    edit.paste();
    EXPECT_EQ(edit.text(), QString(90, QChar(u'a')) + "Caf? M?lle");
    edit.setText(QString());
    edit.insert(QString(150, QChar(u'a'))); // cut to the limit
    EXPECT_EQ(edit.text().size(), 100);
    edit.insert("b");
    EXPECT_EQ(edit.text().size(), 100);
}
