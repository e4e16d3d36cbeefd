// Messages shared by several parts: a missing module, a file not written.
#include "messages/FileErrors.h"
#include "messages/ModuleMissing.h"
#include "platform/ModuleLoader.h"
#include "support/SeamFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using ModuleMissingTest = SeamFixture;

// Drives the shared messages for a module that cannot be loaded and for a file that cannot be
// written, and reads back what the user would have been shown. Message boxes go to a log, and
// takeLog() hands over what has gathered, so each test acts first and then checks the count, text,
// caption and icon together. The module half points the loader at an empty folder and then at the
// built modules. The file half builds real obstacles on disk, because the reason depends on the
// path as well as on the error code.
TEST_F(ModuleMissingTest, AMissingModuleIsRefusedWithItsOwnMessage)
{
    QTemporaryDir empty;
    Module::setDirectory(empty.path());
    EXPECT_FALSE(LoadedOrRefused(Module("Fieldcheck.dll")));
    EXPECT_FALSE(LoadedOrRefused(Module("Docbridge.dll")));
    // The same name now loads. This third call must add no message, which is why the log below
    // holds two entries for three calls.
    Module::setDirectory(VARNEL_MODULE_DIR);
    EXPECT_TRUE(LoadedOrRefused(Module("Fieldcheck.dll")));
    const QList<ShownMessage> log = MessageBoxes::takeLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].text, "Библиотека функций для проверки записей \"Fieldcheck.dll\"\n\rне найдена. Запрошенное действие отклонено");
    EXPECT_EQ(log[1].text,
              "Библиотека функций для работы с Microsoft Office \"Docbridge.dll\"\n\rне найдена. Запрошенное действие отклонено");
    for (const ShownMessage &m : log) {
        EXPECT_EQ(m.caption, "Библиотека не найдена");
        EXPECT_EQ(m.icon, MsgIcon::Error);
    }
}

using FileErrorsTest = SeamFixture;

TEST_F(FileErrorsTest, TheReasonNamesWhatStandsInTheWay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    QFile plain(dir.filePath("plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // The file has to exist on disk, since a later case uses its name as if it were a folder.
    plain.close();
    const struct {
        QString name;
        QFileDevice::FileError error;
        const char *reason;
    } cases[] = {
        {dir.filePath("folder"), QFileDevice::OpenError, "Под этим именем на диске уже есть папка."},
        {dir.filePath("missing/out.txt"), QFileDevice::OpenError,
         "Папка %1 не существует."},
        {dir.filePath("plain.txt/out.txt"), QFileDevice::OpenError, "Путь к файлу проходит через файл, а не через папку."},
        {dir.filePath("out.txt"), QFileDevice::ResourceError, "Недостаточно места на диске."},
        {dir.filePath("out.txt"), QFileDevice::PermissionsError, "Нет прав на запись в этот файл или в его папку."},
        {dir.filePath("out.txt"), QFileDevice::WriteError, "Ошибка записи на диск."},
    };
    for (const auto &c : cases) {
        QString reason = QString::fromUtf8(c.reason);
        // The temporary folder's name is known only at run time, so the missing folder is filled
        // in here, in the platform's own separators.
        if (reason.contains("%1"))
            reason = reason.arg(QDir::toNativeSeparators(dir.filePath("missing")));
        EXPECT_EQ(FileErrorReason(c.name, c.error), reason) << c.name;
    }

    // The full message is built from the file name, a line break and the same reason the first
    // case expects.
    ShowWriteError(dir.filePath("folder"), QFileDevice::OpenError);
    const QList<ShownMessage> log = MessageBoxes::takeLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].caption, "Varnel");
    EXPECT_EQ(log[0].icon, MsgIcon::Error);
    EXPECT_EQ(log[0].text, "Не удалось записать файл " + dir.filePath("folder") + "\n\rПод этим именем на диске уже есть папка.");
}

} // namespace
