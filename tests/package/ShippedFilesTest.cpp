// The files the desktop reads: the launcher, the software-centre entry, the
// record file's type and the manual, checked by the desktop's own tools as
// the build installs them. A missing tool skips its check and says which
// Debian package brings it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString SourceDir = QStringLiteral(VARNEL_PACKAGING_SOURCE_DIR);
const QString BuildDir = QStringLiteral(VARNEL_PACKAGING_BUILD_DIR);

struct ToolRun {
    int exitCode = -1;
    QString output;
};

ToolRun RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

#define REQUIRE_TOOL(tool, package)                                                                               \
    if (QStandardPaths::findExecutable(tool).isEmpty())                                                            \
    GTEST_SKIP() << tool << " is missing (Debian package " << package << ")"

TEST(ShippedFiles, TheMetainfoPassesAppstreamValidation)
{
    REQUIRE_TOOL("appstreamcli", "appstream");
    const ToolRun run = RunTool("appstreamcli", {"validate", "--no-net", BuildDir + "/org.varnel.Varnel.metainfo.xml"});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QRegularExpression("^[EW]:", QRegularExpression::MultilineOption)))
        << run.output.toStdString();
}

TEST(ShippedFiles, TheLauncherPassesDesktopFileValidationAndOpensRecordFiles)
{
    REQUIRE_TOOL("desktop-file-validate", "desktop-file-utils");
    const QString launcher = SourceDir + "/org.varnel.Varnel.desktop";
    const ToolRun run = RunTool("desktop-file-validate", {launcher});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.trimmed().isEmpty()) << run.output.toStdString();

    QFile file(launcher);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    EXPECT_TRUE(lines.contains("Exec=varnel %f"));
    EXPECT_TRUE(lines.contains("MimeType=application/x-varnel-book;"));
    EXPECT_TRUE(lines.contains("Icon=varnel"));
}

TEST(ShippedFiles, TheFileTypeGivesVdbFilesTheirType)
{
    REQUIRE_TOOL("update-mime-database", "shared-mime-info");
    // A data folder of its own, searched as the user's: the tool's only
    // words are then its complaints about the definition.
    QTemporaryDir data;
    const QString mime = data.filePath("mime");
    ASSERT_TRUE(QDir(mime).mkpath("packages"));
    ASSERT_TRUE(QFile::copy(SourceDir + "/varnel-mime.xml", mime + "/packages/varnel.xml"));
    QProcess update;
    update.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", data.path());
    update.setProcessEnvironment(env);
    update.start("update-mime-database", {mime});
    ASSERT_TRUE(update.waitForFinished(60000));
    const QString output = QString::fromUtf8(update.readAll());
    ASSERT_EQ(update.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.trimmed().isEmpty()) << output.toStdString();
    QFile globs(mime + "/globs2");
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(globs.readAll()).contains(":application/x-varnel-book:*.vdb"));
}

TEST(ShippedFiles, TheManualRendersWithoutWarnings)
{
    REQUIRE_TOOL("man", "man-db");
    QProcess man;
    man.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MANWIDTH", "80");
    env.insert("LC_ALL", "C.UTF-8");
    man.setProcessEnvironment(env);
    man.start("man", {"--warnings", "-E", "UTF-8", "-l", BuildDir + "/varnel.1"});
    ASSERT_TRUE(man.waitForFinished(60000));
    const QString page = QString::fromUtf8(man.readAllStandardOutput());
    EXPECT_EQ(man.exitCode(), 0);
    EXPECT_TRUE(man.readAllStandardError().isEmpty());
    for (const char *text : {"--help", "--version", "~/.config/Varnel", "~/.local/state/Varnel", "/usr/lib/varnel/"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
}

} // namespace
