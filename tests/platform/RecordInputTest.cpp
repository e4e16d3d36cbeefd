// The rule for edits that take record text.
#include "platform/RecordInput.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(RecordInput, TheValidatorFlattensBreaksAndRefusesWhatTheFileCannotHold)
{
    // The limit of 100 is inclusive: 100 letters pass and 101 are refused. Refused text comes back
    // unchanged, not cut.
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
        {"Müller", QValidator::Invalid, "Müller"},
        {"漢字", QValidator::Invalid, "漢字"},
        {"\U0001F600", QValidator::Invalid, "\U0001F600"},
        {QString(100, QChar(u'Я')), QValidator::Acceptable, QString(100, QChar(u'Я'))},
        {QString(101, QChar(u'Я')), QValidator::Invalid, QString(101, QChar(u'Я'))},
    };
    for (const auto &c : cases) {
        QString text = c.input;
        // validate may rewrite both arguments. With "\r\n" turned into one blank, 13 characters
        // become 12, so a cursor that started at 13 has to move back into the text.
        int pos = int(text.size());
        EXPECT_EQ(validator.validate(text, pos), c.state) << c.input.toStdString();
        EXPECT_EQ(text, c.result) << c.input.toStdString();
        EXPECT_LE(pos, text.size());
    }
}

TEST(RecordInput, AnEditRefusesTypedOrPastedTextItCannotStore)
{
    QLineEdit edit;
    SetRecordTextInput(&edit);
    edit.insert("Иванов");
    // The tab becomes the blank between the names, and the final line break becomes one trailing
    // blank.
    edit.insert("\tИван\r\n");
    EXPECT_EQ(edit.text(), "Иванов Иван ");
    edit.insert("ü"); // refused whole
    EXPECT_EQ(edit.text(), "Иванов Иван ");
    edit.setText(QString());
    edit.insert(QString(150, QChar(u'a'))); // cut to the limit
    EXPECT_EQ(edit.text().size(), 100);
    // The edit is full, so one more letter changes nothing.
    edit.insert("b");
    EXPECT_EQ(edit.text().size(), 100);
}
