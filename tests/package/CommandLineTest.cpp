// --help and --version of the installed program: answered on standard
// output before any window exists, so they work without a display.
#include "shell/Startup.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Answer {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program as a user starts it, on the X platform with no display to
// reach: a window, or even the application object, would abort it.
Answer RunVarnel(const QStringList &arguments)
{
    QProcess varnel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    varnel.setProcessEnvironment(env);
    varnel.start(QStringLiteral(VARNEL_MODULE_DIR "/varnel"), arguments);
    varnel.closeWriteChannel();
    if (!varnel.waitForFinished(20000)) {
        varnel.kill();
        varnel.waitForFinished();
    }
    Answer answer;
    answer.exitCode = varnel.exitStatus() == QProcess::NormalExit ? varnel.exitCode() : -1;
    answer.out = QString::fromUtf8(varnel.readAllStandardOutput());
    answer.err = QString::fromUtf8(varnel.readAllStandardError());
    return answer;
}

TEST(CommandLine, VersionPrintsTheProgramsVersionAndEnds)
{
    const Answer answer = RunVarnel({"--version"});
    EXPECT_EQ(answer.exitCode, 0) << answer.err.toStdString();
    EXPECT_TRUE(QRegularExpression("^Varnel \\d+\\.\\d+(\\.\\d+)?\\n$").match(answer.out).hasMatch())
        << answer.out.toStdString();
    EXPECT_TRUE(answer.err.isEmpty()) << answer.err.toStdString();
}

TEST(CommandLine, HelpDescribesTheCommandLineAndTheFilesAndEnds)
{
    // After a file name too: the answer comes before anything is loaded.
    const Answer answer = RunVarnel({"book.vdb", "--help"});
    EXPECT_EQ(answer.exitCode, 0) << answer.err.toStdString();
    EXPECT_TRUE(answer.out.startsWith("Использование: varnel ")) << answer.out.toStdString();
    for (const char *text : {"--help", "--version", "?", "\"ИМЯ ФАЙЛА\"", "~/.config/Varnel", "~/.local/state/Varnel"})
        EXPECT_TRUE(answer.out.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(answer.err.isEmpty()) << answer.err.toStdString();
}

TEST(CommandLine, OnlyParametersBeforeAQuotedNameAreRead)
{
    // A quoted name ends the command line: what follows it is not an option.
    EXPECT_FALSE(ConsoleAnswer({"\"my book\"", "--help"}));
    EXPECT_FALSE(ConsoleAnswer({"\"--help\""}));
    EXPECT_FALSE(ConsoleAnswer({"?", "book.vdb", "-help", "--Version"}));
    EXPECT_TRUE(ConsoleAnswer({"?", "--version", "\"my book\""}));
    EXPECT_FALSE(ConsoleAnswer({}));
}

} // namespace
