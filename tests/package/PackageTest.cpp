// The Debian package as `cpack -G DEB` makes it from this build: its name,
// its control fields and the files it puts on a machine.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

struct ToolRun {
    bool ok = false;
    QString out;
    QString err;
};

ToolRun RunTool(const QString &program, const QStringList &arguments, const QString &workingDirectory = {})
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    process.closeWriteChannel();
    ToolRun run;
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
    }
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// One package for every test here: packing takes seconds.
class PackageTest : public ::testing::Test
{
protected:
    static inline QTemporaryDir *out = nullptr;
    static inline QString deb;
    static inline QString failure;

    static void SetUpTestSuite()
    {
        for (const char *tool : {"dpkg-deb", "dpkg-shlibdeps"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                failure = QStringLiteral("skip: %1 is missing (Debian package dpkg-dev): no package can be built").arg(tool);
                return;
            }
        }
        out = new QTemporaryDir;
        const ToolRun cpack = RunTool(QStringLiteral(VARNEL_CPACK),
                                  {"-G", "DEB", "--config", VARNEL_BUILD_DIR "/CPackConfig.cmake", "-B", out->path()},
                                  VARNEL_BUILD_DIR);
        if (!cpack.ok) {
            failure = "cpack failed: " + cpack.out + cpack.err;
            return;
        }
        deb = QDir(out->path()).filePath(QStringLiteral("varnel_" VARNEL_VERSION "_amd64.deb"));
        if (!QFileInfo::exists(deb))
            failure = "cpack made no " + deb + ": " + cpack.out;
    }
    static void TearDownTestSuite()
    {
        delete out;
        out = nullptr;
    }

    void SetUp() override
    {
        if (failure.startsWith("skip: "))
            GTEST_SKIP() << failure.mid(6).toStdString();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    // The package's members: path (without the leading ".") -> the mode
    // column of `dpkg-deb -c` and, for a link, its target.
    static std::map<QString, std::pair<QString, QString>> Members()
    {
        std::map<QString, std::pair<QString, QString>> members;
        const ToolRun list = RunTool("dpkg-deb", {"-c", deb});
        EXPECT_TRUE(list.ok) << list.err.toStdString();
        static const QRegularExpression line(R"(^(\S+)\s+\S+\s+\d+\s+\S+\s+\S+\s+\.(\S+?)/?(?: -> (\S+))?$)");
        for (const QString &row : list.out.split('\n', Qt::SkipEmptyParts)) {
            const auto m = line.match(row);
            EXPECT_TRUE(m.hasMatch()) << row.toStdString();
            members[m.captured(2)] = {m.captured(1), m.captured(3)};
        }
        return members;
    }

    static QString Field(const QString &name)
    {
        const ToolRun field = RunTool("dpkg-deb", {"-f", deb, name});
        EXPECT_TRUE(field.ok) << field.err.toStdString();
        return field.out.trimmed();
    }
};

TEST_F(PackageTest, ControlFieldsNameThePackageAndEveryLibraryItNeeds)
{
    EXPECT_EQ(Field("Package"), "varnel");
    EXPECT_EQ(Field("Version"), VARNEL_VERSION);
    EXPECT_EQ(Field("Architecture"), "amd64");
    EXPECT_FALSE(Field("Maintainer").isEmpty());
    EXPECT_FALSE(Field("Description").isEmpty());
    // Computed from the program and both modules, plus what Qt loads at run
    // time where dpkg-shlibdeps cannot see it.
    const QString depends = Field("Depends");
    for (const char *package : {"libc6", "libqt6widgets6", "libqt6printsupport6", // the program
                                "libgsf-1-114", "libzip4", "libxlsxwriter4", "libxml2",        // Docbridge
                                "qt6-qpa-plugins", "qt6-translations-l10n"})
        EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|, )%1( |,|$)").arg(QRegularExpression::escape(package)))
                        .match(depends).hasMatch())
            << package << " missing from " << depends.toStdString();
}

TEST_F(PackageTest, TheProgramAndItsModulesShareAFolderAndBinLinksToIt)
{
    const auto members = Members();
    const auto has = [&](const QString &path) { return members.count(path) == 1; };
    for (const char *file : {"varnel", "Fieldcheck.so", "Docbridge.so", "Namestore.lst"})
        EXPECT_TRUE(has(QStringLiteral("/usr/lib/varnel/") + file)) << file;
    EXPECT_TRUE(members.at("/usr/lib/varnel/varnel").first.startsWith("-rwxr-xr-x"));

    ASSERT_TRUE(has("/usr/bin/varnel"));
    EXPECT_TRUE(members.at("/usr/bin/varnel").first.startsWith('l'));
    EXPECT_EQ(members.at("/usr/bin/varnel").second, "../lib/varnel/varnel");

    // Nothing but the link in the command path, nothing outside /usr, and
    // every file readable by every user.
    for (const auto &[path, entry] : members) {
        EXPECT_TRUE(path == "/usr" || path.startsWith("/usr/")) << path.toStdString();
        if (path.startsWith("/usr/bin/"))
            EXPECT_EQ(path, "/usr/bin/varnel");
        if (entry.first.startsWith('-'))
            EXPECT_EQ(entry.first.mid(7, 1), "r") << path.toStdString() << " " << entry.first.toStdString();
    }
}

TEST_F(PackageTest, TheDesktopFindsTheLauncherTheIconsTheFileTypeTheManualAndTheGuide)
{
    const auto members = Members();
    const auto has = [&](const QString &path) { return members.count(path) == 1; };
    for (const char *file : {"/usr/share/applications/org.varnel.Varnel.desktop",
                             "/usr/share/metainfo/org.varnel.Varnel.metainfo.xml",
                             "/usr/share/mime/packages/varnel.xml",
                             "/usr/share/icons/hicolor/scalable/apps/varnel.svg",
                             "/usr/share/man/man1/varnel.1.gz",
                             "/usr/share/varnel/help/index.html",
                             "/usr/share/doc/varnel/copyright",
                             "/usr/share/doc/varnel/changelog.gz"})
        EXPECT_TRUE(has(QString::fromLatin1(file))) << file;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(has(QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/varnel.png").arg(size))) << size;
}

TEST_F(PackageTest, TheUnpackedIconsHaveTheSizesTheirFoldersName)
{
    QTemporaryDir root;
    ASSERT_TRUE(RunTool("dpkg-deb", {"-x", deb, root.path()}).ok);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage icon(root.filePath(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/varnel.png").arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
}

} // namespace
