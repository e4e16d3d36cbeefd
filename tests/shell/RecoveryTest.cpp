// Recovery after a crash: a run killed after edits, the next start's offer
// with either answer, what the command line and a second copy do to it, and
// the copy's end at a save or a clean exit.
#include "editing/RecordOperations.h"
#include "platform/FileDialogs.h"
#include "platform/SingleInstance.h"
#include "platform/StatePaths.h"
#include "platform/SystemInfo.h"
#include "shell/FileCommands.h"
#include "shell/Startup.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "store/RecoveryFile.h"
#include "store/TableHistory.h"
#include "support/ProgramState.h"
#include "support/SeamFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <csignal>
#include <optional>

namespace {

const QString QuestionCaption = "Восстановление таблицы";

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool copyOnDisk() { return QFile::exists(RecoveryInfoPath()) || QFile::exists(RecoveryBlockPath()); }

class RecoveryStartTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath("run");
        QDir(root.path()).mkpath("state");
        qputenv("XDG_STATE_HOME", QFile::encodeName(path("state")));
        SingleInstance::setLockDirectory(path("run"));
        SystemInfo::setScreenSizeForTesting({1024, 768});
    }
    void TearDown() override
    {
        RemoveRecoveryCopy();
        SystemInfo::setScreenSizeForTesting({});
        SetMessageLoopForTesting({});
        ReleaseInstanceLock();
        SingleInstance::setLockDirectory({});
        ProgramFixture::TearDown();
    }

    QString path(const QString &name) const { return root.filePath(name); }

    // A record file with these records; the table is emptied again.
    QString book(const QString &name, const QList<QStringList> &records)
    {
        SetRecords(records);
        SaveBookFile(path(name));
        ClearTableRows();
        return path(name);
    }

    // A recovery copy of these records, as a killed run of a file left it.
    void leaveCopy(const QList<QStringList> &records, const RecoveryOwner &owner)
    {
        SetRecords(records);
        IsSorted = false;
        ASSERT_TRUE(WriteRecoveryCopy(owner));
        ClearTableRows();
        IsSorted = true;
    }

    // One start of the program; what its message loop found, and the
    // questions it asked (the beta warning aside).
    struct Run {
        QList<QStringList> records;
        QString currentFile;
        bool fileIsOpen = false;
        bool isSorted = true;
        bool copyWhileRunning = false;
        QList<ShownMessage> questions;
        QStringList otherMessages; // the beta warning aside
    };
    Run start(std::optional<MsgResult> answer, std::function<void()> inLoop = {})
    {
        if (answer)
            MessageBoxes::setNextAnswer(*answer);
        Run run;
        SetMessageLoopForTesting([&] {
            run.records = Records();
            run.currentFile = CurrentFileName;
            run.fileIsOpen = FileIsOpen;
            run.isSorted = IsSorted;
            run.copyWhileRunning = copyOnDisk();
            if (inLoop)
                inLoop();
        });
        EXPECT_EQ(RunVarnel(), 0);
        ReleaseInstanceLock();
        for (const ShownMessage &m : MessageBoxes::takeLog()) {
            if (m.buttons == MsgButtons::YesNo)
                run.questions.append(m);
            else if (!m.text.startsWith("ВНИМАНИЕ!"))
                run.otherMessages.append(m.text);
        }
        return run;
    }

    QTemporaryDir root;
};

const QList<QStringList> Original = {
    {"Андреев Андрей", "ул. Садовая, 1", "11-22-33", ""},
    {"Борисов Борис", "ул. Лесная, 2", "22-33-44", "сосед"},
    {"Васильев Василий", "", "33-44-55", ""},
};
// What the killed run did to Original: an add, a change, a delete.
const QList<QStringList> EditedByTheKilledRun = {
    {"Борисова Вера", "пр. Мира, 2", "44-55-66", "изменено"},
    {"Васильев Василий", "", "33-44-55", ""},
    {"Григорьев Григорий", "ул. Новая, 7", "55-66-77", "новый"},
};

void expectQuestionAbout(const ShownMessage &question, const QString &named)
{
    EXPECT_EQ(question.caption, QuestionCaption);
    EXPECT_EQ(question.icon, MsgIcon::Question);
    EXPECT_TRUE(question.text.startsWith("Varnel была закрыта аварийно.")) << question.text;
    EXPECT_TRUE(question.text.endsWith("Восстановить несохранённые изменения?")) << question.text;
    EXPECT_TRUE(question.text.contains(named)) << question.text;
    EXPECT_TRUE(question.text.contains(QDateTime::currentDateTime().toString("dd.MM.yyyy"))) << question.text;
}

// The run that is killed: the child process of the test below starts the
// whole program, opens the book through the file dialog, edits it through
// the record operations and waits in the real message loop, where the
// program's own watch writes the recovery copy, until it is killed.
TEST_F(RecoveryStartTest, DISABLED_KilledRun)
{
    const QString bookName = qEnvironmentVariable("VARNEL_KILLED_RUN_BOOK");
    if (bookName.isEmpty())
        GTEST_SKIP() << "run only by the test that kills it";
    qputenv("XDG_STATE_HOME", qgetenv("VARNEL_KILLED_RUN_STATE"));
    SingleInstance::setLockDirectory(qEnvironmentVariable("VARNEL_KILLED_RUN_LOCKS"));
    SetMessageLoopForTesting([&] {
        FileDialogs::setNextFileName(bookName);
        OpenFile();
        AddEntry("Григорьев Григорий", "ул. Новая, 7", "55-66-77", "новый");
        ChangeEntry("Борисова Вера", "пр. Мира, 2", "44-55-66", "изменено", 2);
        DeleteEntry(1);
        // Never outlive a test that lost track of this process.
        QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(1); });
        QApplication::exec();
    });
    RunVarnel();
}

TEST_F(RecoveryStartTest, AKilledRunsEditsAreOfferedAndRestoredExactly)
{
    const QString bookName = book("book", Original);
    const QString childState = path("child-state");
    const QString childLocks = path("child-run");
    QDir().mkpath(childLocks);
    QFile::setPermissions(childLocks, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(path("home"));
    QDir().mkpath(path("tmp"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", path("home"));
    env.insert("TMPDIR", path("tmp"));
    env.insert("XDG_CONFIG_HOME", path("home/config"));
    env.insert("XDG_RUNTIME_DIR", childLocks);
    env.insert("VARNEL_KILLED_RUN_BOOK", bookName);
    env.insert("VARNEL_KILLED_RUN_STATE", childState);
    env.insert("VARNEL_KILLED_RUN_LOCKS", childLocks);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=RecoveryStartTest.DISABLED_KilledRun"});
    ASSERT_TRUE(child.waitForStarted());

    // The copy of the running child, once its watch wrote it.
    qputenv("XDG_STATE_HOME", QFile::encodeName(childState));
    QDeadlineTimer deadline(30000);
    // The description is written before the table: the copy is whole once both are there.
    auto copyWritten = [] { return QFile::exists(RecoveryInfoPath()) && QFile::exists(RecoveryBlockPath()); };
    while (!copyWritten() && child.state() == QProcess::Running && !deadline.hasExpired())
        child.waitForFinished(50);
    ASSERT_EQ(child.state(), QProcess::Running) << "the edited run ended before it wrote its copy";
    ASSERT_TRUE(copyWritten()) << "no copy within 30 s";

    // While it runs, a second start is refused and leaves its copy alone.
    SingleInstance::setLockDirectory(childLocks);
    const QByteArray copyOfTheRunning = readAll(RecoveryBlockPath());
    const Run second = start(std::nullopt);
    EXPECT_TRUE(second.questions.isEmpty());
    EXPECT_EQ(second.otherMessages, QStringList{"Varnel уже запущена!\n\rВторая копия запущена не будет!"});
    EXPECT_EQ(readAll(RecoveryBlockPath()), copyOfTheRunning);
    RecoveryWatch other(Table(), {}, 50);
    EXPECT_FALSE(other.claim());

    ASSERT_EQ(::kill(pid_t(child.processId()), SIGKILL), 0);
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    // The killed run's copy, kept aside for the second start below.
    ASSERT_TRUE(QFile::copy(RecoveryInfoPath(), path("info.saved")));
    ASSERT_TRUE(QFile::copy(RecoveryBlockPath(), path("block.saved")));

    // The next start (the killed run's instance lock is stale): Yes.
    const Run yes = start(MsgResult::Yes);
    ASSERT_EQ(yes.questions.size(), 1);
    expectQuestionAbout(yes.questions[0], bookName + ".vdb");
    EXPECT_EQ(yes.records, EditedByTheKilledRun);
    EXPECT_FALSE(yes.isSorted);
    EXPECT_EQ(yes.currentFile, bookName);
    EXPECT_TRUE(yes.fileIsOpen);
    EXPECT_TRUE(yes.copyWhileRunning) << "the copy must stay until the user saves";
    // The restored edits are not saved by themselves.
    EXPECT_EQ(Records(), EditedByTheKilledRun);
    SetRecords({});
    ASSERT_TRUE(LoadBookFile(bookName));
    EXPECT_EQ(Records(), Original);
    EXPECT_FALSE(copyOnDisk()) << "a clean exit leaves no copy";

    // Another start after the same crash: No.
    ClearTableRows();
    ASSERT_TRUE(QFile::copy(path("info.saved"), RecoveryInfoPath()));
    ASSERT_TRUE(QFile::copy(path("block.saved"), RecoveryBlockPath()));
    const Run no = start(MsgResult::No);
    ASSERT_EQ(no.questions.size(), 1);
    EXPECT_EQ(no.records, QList<QStringList>{});
    EXPECT_EQ(no.currentFile, "");
    EXPECT_FALSE(no.fileIsOpen);
    EXPECT_FALSE(no.copyWhileRunning);
}

TEST_F(RecoveryStartTest, TheOfferFollowsTheCommandLineAndYesPutsTheCopyInPlaceOfIt)
{
    const QString a = book("a", Original);
    const QString b = book("b", {{"С командной строки", "", "", ""}});
    leaveCopy(EditedByTheKilledRun, {a, true});
    SetCommandLineParameters({b});
    // At the question the command line's file is already in the table.
    QList<QStringList> atQuestion;
    MessageBoxes::setShowHook([&](const ShownMessage &m) {
        if (m.caption == QuestionCaption)
            atQuestion = Records();
    });
    const Run yes = start(MsgResult::Yes, [&] {
        // Saving the restored table into its file ends the copy.
        MessageBoxes::setNextAnswer(MsgResult::Yes); // replace the existing file
        SaveFile();
        EXPECT_FALSE(copyOnDisk());
    });
    EXPECT_EQ(atQuestion, (QList<QStringList>{{"С командной строки", "", "", ""}}));
    EXPECT_EQ(yes.records, EditedByTheKilledRun);
    EXPECT_EQ(yes.currentFile, a);
    EXPECT_TRUE(yes.fileIsOpen);
    ASSERT_TRUE(LoadBookFile(a));
    EXPECT_EQ(Records(), EditedByTheKilledRun);
    // The question and the save's replace question.
    EXPECT_EQ(yes.questions.size(), 2);
}

TEST_F(RecoveryStartTest, TheRestoredTableIsNotUndoneIntoTheFileTheCommandLineLoaded)
{
    // The check pass of the command line's load leaves a step ("12345" is
    // no name); what it undid belongs to that file, not to the copy.
    const QString b = book("b", {{"12345", "", "22-33-44", ""}});
    leaveCopy(EditedByTheKilledRun, {"", false});
    SetCommandLineParameters({b});
    bool couldUndo = true;
    QList<QStringList> afterUndo;
    const Run yes = start(MsgResult::Yes, [&] {
        couldUndo = TableHistory().canUndo();
        TableHistory().undo();
        afterUndo = Records();
    });
    EXPECT_EQ(yes.records, EditedByTheKilledRun);
    EXPECT_FALSE(couldUndo);
    EXPECT_EQ(afterUndo, EditedByTheKilledRun);
}

TEST_F(RecoveryStartTest, NoRemovesTheCopyAndKeepsWhatTheCommandLineLoaded)
{
    const QString b = book("b", {{"С командной строки", "", "", ""}});
    leaveCopy(EditedByTheKilledRun, {"", false});
    SetCommandLineParameters({b});
    const Run no = start(MsgResult::No);
    ASSERT_EQ(no.questions.size(), 1);
    expectQuestionAbout(no.questions[0], "без имени");
    EXPECT_EQ(no.records, (QList<QStringList>{{"С командной строки", "", "", ""}}));
    EXPECT_EQ(no.currentFile, "");
    EXPECT_FALSE(no.copyWhileRunning);
}

TEST_F(RecoveryStartTest, AnUnnamedTableComesBackUnnamed)
{
    leaveCopy(EditedByTheKilledRun, {"", false});
    const Run yes = start(MsgResult::Yes);
    ASSERT_EQ(yes.questions.size(), 1);
    EXPECT_EQ(yes.records, EditedByTheKilledRun);
    EXPECT_EQ(yes.currentFile, "");
    EXPECT_FALSE(yes.fileIsOpen);
}

TEST_F(RecoveryStartTest, NoOfferForACopyOlderThanItsFileOrABrokenOne)
{
    const QString a = book("a", Original);
    const struct {
        const char *what;
        std::function<void()> damage;
    } cases[] = {
        {"older than its file",
         [&] {
             QFile file(a + ".vdb");
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
         }},
        {"description garbage", [] {
             QFile file(RecoveryInfoPath());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("{\"format\":1,\"file\":");
         }},
        {"table cut short", [] { ASSERT_TRUE(QFile::resize(RecoveryBlockPath(), 1234)); }},
    };
    for (const auto &c : cases) {
        leaveCopy(EditedByTheKilledRun, {a, true});
        c.damage();
        const Run run = start(std::nullopt); // a question would fail the test
        EXPECT_TRUE(run.questions.isEmpty()) << c.what;
        EXPECT_EQ(run.records, QList<QStringList>{}) << c.what;
        EXPECT_EQ(run.currentFile, "") << c.what;
        EXPECT_TRUE(run.otherMessages.isEmpty()) << c.what;
    }
}

TEST_F(RecoveryStartTest, ASecondCopyNeitherAsksNorTouchesTheCopy)
{
    leaveCopy(EditedByTheKilledRun, {"", false});
    const QByteArray info = readAll(RecoveryInfoPath());
    SingleInstance firstCopy;
    ASSERT_FALSE(firstCopy.isAlreadyRunning());
    const Run second = start(std::nullopt);
    EXPECT_TRUE(second.questions.isEmpty());
    EXPECT_EQ(second.otherMessages, QStringList{"Varnel уже запущена!\n\rВторая копия запущена не будет!"});
    EXPECT_EQ(readAll(RecoveryInfoPath()), info);
    EXPECT_TRUE(QFile::exists(RecoveryBlockPath()));
}

TEST_F(RecoveryStartTest, ARunThatEndsCleanlyLeavesNoCopy)
{
    const Run run = start(std::nullopt, [] {
        SetRecords(EditedByTheKilledRun);
        QTest::qWait(RecoveryWatch::DefaultDelayMs + 1500);
        EXPECT_TRUE(copyOnDisk()) << "the watch of the run wrote nothing";
    });
    EXPECT_FALSE(run.copyWhileRunning);
    EXPECT_FALSE(copyOnDisk());
}

} // namespace
