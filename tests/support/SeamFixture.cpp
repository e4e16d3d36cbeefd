/*
 * Runs each test with message boxes logged and answered from a queue, and turns whatever the test
 * did not expect or check into a failure. A test takes the log to show that it has checked it;
 * TearDown reports what is left, then switches test mode off.
 */
#include "support/SeamFixture.h"

#include "platform/Seams.h"

#include <ostream>

void SeamFixture::SetUp()
{
    Seams::setTestMode(true);
    MessageBoxes::setShowHook({});
    Seams::setUnexpectedReporter([](const QString &description) {
        ADD_FAILURE() << "unexpected " << description.toStdString();
    });
}

void SeamFixture::TearDown()
{
    for (const QString &line : Seams::unusedAnswers())
        ADD_FAILURE() << line.toStdString();
    for (const ShownMessage &m : MessageBoxes::takeLog())
        ADD_FAILURE() << "message nobody checked: " << m.caption.toStdString() << ": " << m.text.toStdString();
    MessageBoxes::setShowHook({});
    Seams::setUnexpectedReporter({});
    Seams::setTestMode(false);
}

// Taking the messages also empties the log, so a second call returns just what was shown since.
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

void ProgramFixture::SetUp()
{
    SeamFixture::SetUp();
    ResetProgramState();
}

void ProgramFixture::TearDown()
{
    // The reset comes first, while test mode is still on, so a message it shows is reported too.
    ResetProgramState();
    SeamFixture::TearDown();
}

// Lets googletest print a QString as readable text when a comparison fails.
std::ostream &operator<<(std::ostream &out, const QString &text) { return out << text.toStdString(); }
