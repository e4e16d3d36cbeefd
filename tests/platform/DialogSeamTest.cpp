#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"

#include <gtest/gtest.h>

TEST(FileDialogs, ProgramFiltersBecomeQtFilters)
{
    EXPECT_EQ(FileDialogs::qtFilters("Файл Varnel (*.vdb)|*.vdb|Все файлы (*.*)|*.*"),
              (QStringList{"Файл Varnel (*.vdb)", "Все файлы (*.*)"}));
}

TEST(MessageSeam, AQuestionNobodyExpectedIsReportedAndAnsweredNo)
{
    MessageBoxes::setTestMode(true);
    QStringList unexpected;
    MessageBoxes::setUnexpectedHandler([&](const ShownMessage &m) { unexpected.append(m.text); });
    EXPECT_FALSE(MessageBoxes::ask("Заменить?", "Вопрос"));
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    EXPECT_TRUE(MessageBoxes::ask("Ещё раз?", "Вопрос"));
    MessageBoxes::plainMessage("Текст");
    const QList<ShownMessage> log = MessageBoxes::takeLog();
    EXPECT_EQ(unexpected, QStringList{"Заменить?"});
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[2].caption, "Varnel");
    EXPECT_EQ(log[2].icon, MsgIcon::None);
    MessageBoxes::setUnexpectedHandler({});
    MessageBoxes::setTestMode(false);
}
