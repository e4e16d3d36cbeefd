#pragma once

#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// Puts every dialog seam into test mode for one test. A dialog the test did
// not expect fails the test at once; at the end, answers the test queued but
// nothing asked for, and messages it never looked at, fail it too.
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

std::ostream &operator<<(std::ostream &out, const QString &text);
