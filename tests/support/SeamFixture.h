#pragma once

#include "platform/FileDialogs.h"
#include "platform/FontDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "platform/PrintDialogs.h"
#include "platform/SystemClipboard.h"
#include "support/ProgramState.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// Puts every seam (message boxes, file, modal, print, page set-up and font
// dialogs, the system clipboard) into test mode for one test. A dialog the
// test did not expect fails the test at once; at the end, answers the test
// queued but nothing asked for, and messages it never looked at, fail it too.
class SeamFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The messages shown since the last call, as "caption: text" lines.
    QStringList takeMessages();
    // The texts only.
    QStringList takeMessageTexts();
};

// The base of every test that touches program-wide state: the seams of
// SeamFixture, and the state of a freshly started program before the test
// and again after it (ResetProgramState).
class ProgramFixture : public SeamFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
};

std::ostream &operator<<(std::ostream &out, const QString &text);
