// The main of every test program: private home and XDG folders, the
// program's Russian locale, a
// QApplication on the offscreen platform with the program's fonts
// registered, then GoogleTest.
#include "platform/Fonts.h"
#include "shell/Translations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Whatever a test, Qt or a dialog writes into the user's folders (Qt's own
// QtProject.conf, the settings, recovery copies, caches) lands in a folder of
// this run, removed at its end; the real user's files stay untouched.
void UsePrivateUserFolders(const QTemporaryDir &home)
{
    const struct { const char *variable; const char *folder; } folders[] = {
        {"HOME", ""},
        {"XDG_CONFIG_HOME", ".config"},
        {"XDG_DATA_HOME", ".local/share"},
        {"XDG_STATE_HOME", ".local/state"},
        {"XDG_CACHE_HOME", ".cache"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto &f : folders) {
        const QString path = QDir(home.path()).filePath(QString::fromLatin1(f.folder));
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(f.variable, QFile::encodeName(QDir::cleanPath(path)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    const QTemporaryDir home;
    if (!home.isValid()) {
        fprintf(stderr, "no temporary folder for the tests' home: %s\n", qPrintable(home.errorString()));
        return 1;
    }
    UsePrivateUserFolders(home);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The program's locale, set as the program sets it.
    UseRussianLocale();
    QApplication app(argc, argv);
    Fonts::registerProgramFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
