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

TEST_F(FieldcheckList, EntriesAreTextsWithoutALetterAcceptedAsNames)
{
    writeList("module/Namestore.lst",
              "# people of the book\n"
              "\n"
              "  007  \n"
              "  1   2  3\n"
              "#\n"
              "  @@\n");
    FieldcheckModule module(modulePath);
    ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();

    // An entry, in any spacing, but only as a whole text.
    EXPECT_TRUE(module.name("007"));
    EXPECT_TRUE(module.name(" 1\t2 3 "));
    EXPECT_TRUE(module.name("@@"));
    EXPECT_FALSE(module.name("008"));
    EXPECT_FALSE(module.name("007 007"));
    EXPECT_FALSE(module.name("1 2"));
    // Comment lines are no entries.
    EXPECT_FALSE(module.name("#"));
    // The list only widens: the rules still accept what they accept.
    EXPECT_TRUE(module.name("Иванов Иван"));
    EXPECT_FALSE(module.name("12345"));
}

TEST_F(FieldcheckList, MissingOrUnreadableListIsNoError)
{
    {
        FieldcheckModule module(modulePath);
        ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();
        EXPECT_TRUE(module.name("Римский-Корсаков Н.А."));
        EXPECT_FALSE(module.name("12345"));
    }
    ASSERT_TRUE(QDir().mkpath(dir.filePath("module/Namestore.lst"))); // a folder, not a file
    FieldcheckModule module(modulePath);
    ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();
    EXPECT_TRUE(module.name("Римский-Корсаков Н.А."));
    EXPECT_FALSE(module.name("12345"));
}

TEST_F(FieldcheckList, ListIsTakenFromBesideTheModuleOnly)
{
    writeList("module/Other.lst", "77\n");
    writeList("module/Имена.lst", "88\n");
    writeList("Other.lst", "99\n");           // one folder up: never read
    writeList("module/Namestore.lst", "66\n");
    FieldcheckModule module(modulePath);
    ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();

    EXPECT_TRUE(module.name("77", "Other.lst"));
    EXPECT_FALSE(module.name("66", "Other.lst"));
    EXPECT_TRUE(module.name("88", cp1251("Имена.lst")));
    // Folders in the name are dropped: the list beside the module is used.
    EXPECT_TRUE(module.name("77", "../Other.lst"));
    EXPECT_FALSE(module.name("99", "../Other.lst"));
    EXPECT_TRUE(module.name("77", QByteArray(dir.filePath("Other.lst").toLocal8Bit())));
    // No list name: the module's own list.
    const QByteArray sixth = cp1251("66");
    EXPECT_TRUE(module.correctFIOString(sixth.constData(), int32_t(sixth.size()), nullptr, 0));
}

TEST_F(FieldcheckList, WorkingFolderPlaysNoPart)
{
    writeList("Namestore.lst", "55\n");
    writeList("module/Namestore.lst", "66\n");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    {
        FieldcheckModule module(modulePath);
        ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();
        EXPECT_FALSE(module.name("55"));
        EXPECT_TRUE(module.name("66"));
    }
    {
        // Loaded by a relative path, then the working folder changes: the
        // module still knows where it lies.
        FieldcheckModule module("./module/Fieldcheck.so");
        ASSERT_TRUE(QDir::setCurrent(previous));
        ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();
        EXPECT_TRUE(module.name("66"));
        EXPECT_FALSE(module.name("55"));
    }
    QDir::setCurrent(previous);
}

TEST_F(FieldcheckList, OversizedListIsReadUpToItsLimit)
{
    // Entries past the first megabyte are dropped, the list itself still counts.
    QByteArray content = QByteArray("66\r\n");
    content += QByteArray(2 << 20, 'a') + "\r\n" + QByteArray("77\r\n");
    writeFile("module/Namestore.lst", content);
    FieldcheckModule module(modulePath);
    ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();
    EXPECT_TRUE(module.name("66"));
    EXPECT_FALSE(module.name("77"));
}

} // namespace

namespace {

TEST_F(FieldcheckList, ListIsReadAgainAfterTheModuleWasReleased)
{
    writeList("module/Namestore.lst", "66\n");
    {
        FieldcheckModule module(modulePath);
        ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();
        EXPECT_TRUE(module.name("66"));
        writeList("module/Namestore.lst", "77\n");
        EXPECT_TRUE(module.name("66")); // read once per load
    }
    // Released for real, so the next command sees the edited list.
    EXPECT_FALSE(ModuleHandle::isLoaded(modulePath));
    FieldcheckModule module(modulePath);
    ASSERT_TRUE(module.complete()) << ModuleHandle::lastError().toStdString();
    EXPECT_FALSE(module.name("66"));
    EXPECT_TRUE(module.name("77"));
}

} // namespace
