// The list of extra names beside the module: a copy of the built module in
// a folder of its own, with a list written by the test next to it.
#include "FieldcheckModule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class FieldcheckList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath("module")));
        modulePath = dir.filePath("module/Fieldcheck.so");
        ASSERT_TRUE(QFile::copy(ModuleHandle::pathOf("Fieldcheck.so"), modulePath));
    }

    void writeFile(const QString &relativePath, const QByteArray &content)
    {
        QFile file(dir.filePath(relativePath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A list in Windows-1251 with CR LF line ends.
    void writeList(const QString &relativePath, const QString &lines)
    {
        writeFile(relativePath, cp1251(QString(lines).replace("\n", "\r\n")));
    }

    QTemporaryDir dir;
    QString modulePath;
};

TEST_F(FieldcheckList, EntriesWidenWhatIsAccepted)
{
    writeList("module/Namestore.lst",
              "# people of the book\n"
              "\n"
              "  Агент   007  \n"
              "R2-D2\n"
              "#\n"
              "  @home\n");
    FieldcheckModule module(modulePath);
    ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();

    // A whole name, in any case and spacing, but only as a whole.
    EXPECT_TRUE(module.name("Агент 007"));
    EXPECT_TRUE(module.name(" агент\t007 "));
    EXPECT_FALSE(module.name("Агент 008"));
    EXPECT_FALSE(module.name("Агент 007 Бонд"));
    // A word, beside a real word.
    EXPECT_TRUE(module.name("Робот R2-D2"));
    EXPECT_TRUE(module.name("робот r2-d2"));
    EXPECT_TRUE(module.name("Иванов @HOME"));
    EXPECT_FALSE(module.name("R2-D2"));
    // Comment lines are no entries.
    EXPECT_FALSE(module.name("Иванов #"));
    EXPECT_FALSE(module.name("Иванов # people of the book"));
    // The list only widens: the rules still accept what they accept.
    EXPECT_TRUE(module.name("Иванов Иван"));
    EXPECT_FALSE(module.name("Иванов 2-й")); // not in this list
}

TEST_F(FieldcheckList, MissingOrUnreadableListIsNoError)
{
    {
        FieldcheckModule module(modulePath);
        ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();
        EXPECT_TRUE(module.name("Римский-Корсаков Н.А."));
        EXPECT_FALSE(module.name("Иванов 2-й"));
        EXPECT_FALSE(module.name("12345"));
    }
    ASSERT_TRUE(QDir().mkpath(dir.filePath("module/Namestore.lst"))); // a folder, not a file
    FieldcheckModule module(modulePath);
    ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();
    EXPECT_TRUE(module.name("Римский-Корсаков Н.А."));
    EXPECT_FALSE(module.name("Иванов 2-й"));
}

TEST_F(FieldcheckList, ListIsTakenFromBesideTheModuleOnly)
{
    writeList("module/Other.lst", "7-й\n");
    writeList("module/Имена.lst", "8-й\n");
    writeList("Other.lst", "9-й\n");           // one folder up: never read
    writeList("module/Namestore.lst", "6-й\n");
    FieldcheckModule module(modulePath);
    ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();

    EXPECT_TRUE(module.name("Иванов 7-й", "Other.lst"));
    EXPECT_FALSE(module.name("Иванов 6-й", "Other.lst"));
    EXPECT_TRUE(module.name("Иванов 8-й", cp1251("Имена.lst")));
    // Folders in the name are dropped: the list beside the module is used.
    EXPECT_TRUE(module.name("Иванов 7-й", "../Other.lst"));
    EXPECT_FALSE(module.name("Иванов 9-й", "../Other.lst"));
    EXPECT_TRUE(module.name("Иванов 7-й", QByteArray(dir.filePath("Other.lst").toLocal8Bit())));
    // No list name: the module's own list.
    const QByteArray sixth = cp1251("Иванов 6-й");
    EXPECT_TRUE(module.correctFIOString(sixth.constData(), int32_t(sixth.size()), nullptr, 0));
}

TEST_F(FieldcheckList, WorkingFolderPlaysNoPart)
{
    writeList("Namestore.lst", "5-й\n");
    writeList("module/Namestore.lst", "6-й\n");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    {
        FieldcheckModule module(modulePath);
        ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();
        EXPECT_FALSE(module.name("Иванов 5-й"));
        EXPECT_TRUE(module.name("Иванов 6-й"));
    }
    {
        // Loaded by a relative path, then the working folder changes: the
        // module still knows where it lies.
        FieldcheckModule module("./module/Fieldcheck.so");
        ASSERT_TRUE(QDir::setCurrent(previous));
        ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();
        EXPECT_TRUE(module.name("Иванов 6-й"));
        EXPECT_FALSE(module.name("Иванов 5-й"));
    }
    QDir::setCurrent(previous);
}

TEST_F(FieldcheckList, OversizedListIsReadUpToItsLimit)
{
    // Entries past the first megabyte are dropped, the list itself still counts.
    QByteArray content = cp1251("6-й\r\n");
    content += QByteArray(2 << 20, 'a') + "\r\n" + cp1251("7-й\r\n");
    writeFile("module/Namestore.lst", content);
    FieldcheckModule module(modulePath);
    ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();
    EXPECT_TRUE(module.name("Иванов 6-й"));
    EXPECT_FALSE(module.name("Иванов 7-й"));
}

} // namespace

namespace {

TEST_F(FieldcheckList, ListIsReadAgainAfterTheModuleWasReleased)
{
    writeList("module/Namestore.lst", "6-й\n");
    {
        FieldcheckModule module(modulePath);
        ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();
        EXPECT_TRUE(module.name("Иванов 6-й"));
        writeList("module/Namestore.lst", "7-й\n");
        EXPECT_TRUE(module.name("Иванов 6-й")); // read once per load
    }
    // Released for real, so the next command sees the edited list.
    EXPECT_FALSE(ModuleHandle::isLoaded(modulePath));
    FieldcheckModule module(modulePath);
    ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();
    EXPECT_FALSE(module.name("Иванов 6-й"));
    EXPECT_TRUE(module.name("Иванов 7-й"));
}

} // namespace
