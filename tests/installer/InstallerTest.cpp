// The installer stub: starts, runs its set-up and ends with exit code 0.
#include <QProcess>
#include <gtest/gtest.h>

TEST(Installer, EndsWithExitCodeZero)
{
    QProcess installer;
    installer.start(QStringLiteral(VARNEL_MODULE_DIR "/Varnel.Installer"), {QStringLiteral("any"), QStringLiteral("?")});
    ASSERT_TRUE(installer.waitForFinished(10000));
    EXPECT_EQ(installer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(installer.exitCode(), 0);
    EXPECT_TRUE(installer.readAll().isEmpty());
}
