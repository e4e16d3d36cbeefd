/*
 * Checks the lock that tells a second copy of the program that a first one runs. The fixture
 * points the lock at a temporary folder, so the tests neither see nor disturb a copy in real use.
 */
#include "platform/SingleInstance.h"

#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override { SingleInstance::setLockDirectory(dir.path()); }
    void TearDown() override { SingleInstance::setLockDirectory({}); }
    QTemporaryDir dir;
};

TEST_F(SingleInstanceTest, LockNameIsSeventeenLettersAndDigits)
{
    const QString name = SingleInstance::lockName();
    EXPECT_EQ(name.size(), 17);
    for (QChar ch : name)
        EXPECT_TRUE(ch.isLetterOrNumber());
}

TEST_F(SingleInstanceTest, SecondCopyFindsTheFirstUntilItEnds)
{
    // Held by pointer so that it can end before the others. The second and third are still alive
    // when the fourth starts, so a copy that found the lock taken must not hold it itself.
    auto first = std::make_unique<SingleInstance>();
    EXPECT_FALSE(first->isAlreadyRunning());
    SingleInstance second;
    EXPECT_TRUE(second.isAlreadyRunning());
    SingleInstance third;
    EXPECT_TRUE(third.isAlreadyRunning());
    first.reset();
    SingleInstance fourth;
    EXPECT_FALSE(fourth.isAlreadyRunning());
}

TEST_F(SingleInstanceTest, LockOfACopyThatDiedIsTakenOver)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(SingleInstance::lockPath());
        // _exit runs no destructors, so QLockFile cannot remove its file.
        _exit(lock.tryLock(0) ? 0 : 1); // dies holding the lock: the file stays
    }
    int status = 0;
    // Until it is waited for, the dead child keeps its process id, and the lock's owner would
    // still seem to exist.
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(SingleInstance::lockPath()));
    SingleInstance next;
    EXPECT_FALSE(next.isAlreadyRunning());
}

} // namespace
