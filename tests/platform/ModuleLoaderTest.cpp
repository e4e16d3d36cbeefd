#include "platform/ModuleLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

class ModuleLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override { Module::setDirectory(VARNEL_MODULE_DIR); }
    void TearDown() override
    {
        Module::setDirectory(VARNEL_MODULE_DIR);
        QDir::setCurrent(savedCurrent);
    }
    // Read when the fixture is built, before a test body can change the current folder. The body's
    // temporary folders are already deleted when TearDown goes back to it.
    QString savedCurrent = QDir::currentPath();
};

TEST_F(ModuleLoaderTest, LoadsFromTheProgramFolderAndReleasesOnEveryPath)
{
    {
        Module fieldcheck("Fieldcheck.dll");
        ASSERT_TRUE(fieldcheck.isLoaded());
        EXPECT_NE(fieldcheck.symbol("CorrectFIOString"), nullptr);
        EXPECT_EQ(fieldcheck.symbol("NoSuchExport"), nullptr);
        EXPECT_TRUE(Module::isLoadedByName("Fieldcheck.dll"));
    }
    EXPECT_FALSE(Module::isLoadedByName("Fieldcheck.dll"));
}

// The module comes and goes with each command; the system libraries it
// brought in stay, so the next command neither loads them again nor risks
// unloading a library that cannot be unloaded.
TEST_F(ModuleLoaderTest, TheModuleGoesTheSystemLibrariesItBroughtStay)
{
    const auto loaded = [](const char *library) {
        void *handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle != nullptr;
    };
    {
        Module docbridge("Docbridge.dll");
        ASSERT_TRUE(docbridge.isLoaded());
        ASSERT_TRUE(loaded("libxml2.so.2"));
    }
    EXPECT_FALSE(Module::isLoadedByName("Docbridge.dll"));
    EXPECT_TRUE(loaded("libxml2.so.2"));
    EXPECT_TRUE(loaded("libzip.so.4"));
}

TEST_F(ModuleLoaderTest, AStrayModuleInTheCurrentFolderIsNeverLoaded)
{
    QTemporaryDir work;
    QTemporaryDir programFolder;
    // The module under every name a loader might try in the current folder.
    for (const char *stray : {"Fieldcheck.so", "Fieldcheck.dll", "Fieldcheck", "libFieldcheck.so"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VARNEL_MODULE_DIR "/Fieldcheck.so"), work.filePath(stray)));
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    // The program folder is empty, so a load that succeeds could only have found one of the stray
    // copies.
    Module::setDirectory(programFolder.path());
    // The program's name for it, and a bare name without any extension.
    for (const char *name : {"Fieldcheck.dll", "Fieldcheck", "Fieldcheck.so"}) {
        Module stray(QString::fromLatin1(name));
        EXPECT_FALSE(stray.isLoaded()) << name;
    }
}

TEST_F(ModuleLoaderTest, FolderPartsInANameCannotSteerTheLoad)
{
    EXPECT_EQ(Module::pathFor("../../tmp/evil.dll"), QDir(VARNEL_MODULE_DIR).absoluteFilePath("evil.so"));
    EXPECT_EQ(Module::pathFor("Docbridge.dll"), QDir(VARNEL_MODULE_DIR).absoluteFilePath("Docbridge.so"));
}

TEST_F(ModuleLoaderTest, FreeByNameReleasesUntilTheModuleIsGone)
{
    // The temporary Module ends with this statement, but keepLoaded leaves its reference behind.
    // Two such calls leave two references, which is the 2 that freeByName counts.
    void *first = Module("Docbridge.dll").keepLoaded();
    void *second = Module("Docbridge.dll").keepLoaded();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Module::isLoadedByName("Docbridge.dll"));
    EXPECT_EQ(Module::freeByName("Docbridge.dll"), 2);
    EXPECT_FALSE(Module::isLoadedByName("Docbridge.dll"));
    EXPECT_EQ(Module::freeByName("Docbridge.dll"), 0); // not loaded: left alone
}

} // namespace
