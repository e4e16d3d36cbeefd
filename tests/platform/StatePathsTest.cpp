// Where the program keeps its state between runs.
#include "platform/StatePaths.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(StatePaths, FollowTheBaseDirectoryRules)
{
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const struct {
        const char *value;
        QString folder;
    } cases[] = {
        {"/srv/state", "/srv/state/Varnel"},
        {"/srv/state/", "/srv/state/Varnel"},
        {"", QDir::homePath() + "/.local/state/Varnel"},
        {"relative/state", QDir::homePath() + "/.local/state/Varnel"},
    };
    for (const auto &c : cases) {
        qputenv("XDG_STATE_HOME", c.value);
        EXPECT_EQ(StatePaths::stateFolder(), c.folder) << c.value;
    }
    qputenv("XDG_STATE_HOME", saved);
}

} // namespace
