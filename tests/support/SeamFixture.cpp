#include "support/SeamFixture.h"

#include <ostream>

void SeamFixture::SetUp()
{
    MessageBoxes::setTestMode(true);
    MessageBoxes::setShowHook({});
    MessageBoxes::setUnexpectedHandler([](const ShownMessage &m) {
        ADD_FAILURE() << "unexpected question: " << m.caption.toStdString() << ": " << m.text.toStdString();
    });
    FileDialogs::setTestMode(true);
    FileDialogs::setUnexpectedHandler([](const ShownFileDialog &d) {
        ADD_FAILURE() << "unexpected file dialog: " << d.title.toStdString();
    });
    Modal::setTestMode(true);
    Modal::setUnexpectedHandler([](const QString &name) {
        ADD_FAILURE() << "unexpected modal dialog: " << name.toStdString();
    });
}

void SeamFixture::TearDown()
{
    EXPECT_EQ(MessageBoxes::pendingAnswers(), 0) << "queued message answers left unused";
    EXPECT_EQ(FileDialogs::pendingAnswers(), 0) << "queued file-dialog answers left unused";
    EXPECT_EQ(Modal::pendingHandlers(), 0) << "queued modal handlers left unused";
    for (const ShownMessage &m : MessageBoxes::takeLog())
        ADD_FAILURE() << "message nobody checked: " << m.caption.toStdString() << ": " << m.text.toStdString();
    MessageBoxes::setShowHook({});
    MessageBoxes::setTestMode(false);
    FileDialogs::takeLog();
    FileDialogs::setTestMode(false);
    Modal::takeLog();
    Modal::setTestMode(false);
}

QStringList SeamFixture::takeMessages()
{
    QStringList lines;
    for (const ShownMessage &m : MessageBoxes::takeLog())
        lines.append(m.caption + QStringLiteral(": ") + m.text);
    return lines;
}

QStringList SeamFixture::takeMessageTexts()
{
    QStringList lines;
    for (const ShownMessage &m : MessageBoxes::takeLog())
        lines.append(m.text);
    return lines;
}

std::ostream &operator<<(std::ostream &out, const QString &text) { return out << text.toStdString(); }
