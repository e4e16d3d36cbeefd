// The recovery copy: what it keeps, what it refuses to offer, and when the
// watch of a run writes or removes it.
#include "store/RecoveryFile.h"

#include "platform/StatePaths.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"
#include "support/SeamFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>

namespace {

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

bool copyOnDisk() { return QFile::exists(RecoveryInfoPath()) || QFile::exists(RecoveryBlockPath()); }

class RecoveryFileTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(state.isValid());
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    }
    void TearDown() override
    {
        watch.reset();
        RemoveRecoveryCopy();
        ProgramFixture::TearDown();
    }

    // A claimed, started watch over the table with a short delay.
    RecoveryWatch &startWatch(RecoveryOwner owner, int delayMs = 300)
    {
        watch = std::make_unique<RecoveryWatch>(Table(), [owner] { return owner; }, delayMs);
        EXPECT_TRUE(watch->claim());
        watch->start();
        return *watch;
    }

    QTemporaryDir state;
    QTemporaryDir files;
    std::unique_ptr<RecoveryWatch> watch;
};

const QList<QStringList> Edited = {
    {"Фёдоров Ёлкин", "ул. Лесная, 5", "8-919-123-45-67 (дочь)", "Ё"},
    {QString(100, QChar(u'Я')), "", "22-33-44", ""},
    {"Иванов", "", "", "«кавычки» №5"},
};

TEST_F(RecoveryFileTest, TheCopyGivesBackTheTableItsOwnerAndSortFlagExactly)
{
    SetRecords(Edited);
    IsSorted = false;
    const QByteArray blockBefore(reinterpret_cast<const char *>(&BookBlock()), BookFileSize);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    ASSERT_TRUE(WriteRecoveryCopy({"/home/u/книга", true}));
    // Writing the copy leaves the block the next save writes as it was.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&BookBlock()), BookFileSize), blockBefore);
    EXPECT_EQ(QFileInfo(RecoveryBlockPath()).size(), BookFileSize);

    const std::optional<RecoveryCopy> copy = ReadRecoveryCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->owner.fileName, "/home/u/книга");
    EXPECT_TRUE(copy->owner.fileIsOpen);
    EXPECT_GE(copy->written, before);
    EXPECT_LE(copy->written, QDateTime::currentDateTimeUtc().addSecs(1));

    // A later copy of another owner describes the new owner.
    ASSERT_TRUE(WriteRecoveryCopy({"", false}));
    EXPECT_EQ(ReadRecoveryCopy()->owner.fileName, "");
    EXPECT_FALSE(ReadRecoveryCopy()->owner.fileIsOpen);
    ASSERT_TRUE(WriteRecoveryCopy({"/home/u/книга", true}));

    SetRecords({{"Другой", "", "", ""}});
    IsSorted = true;
    ASSERT_TRUE(RestoreRecoveryCopy());
    EXPECT_EQ(Records(), Edited);
    EXPECT_FALSE(IsSorted);
    EXPECT_EQ(Table().rowCount(), 5);
    EXPECT_EQ(Table().cell(NumberColumn, 3), "3");
    EXPECT_EQ(Table().rowTexts(4), (QStringList{"4", "", "", "", ""}));
}

TEST_F(RecoveryFileTest, BrokenCopiesAreNotOffered)
{
    const QByteArray goodInfo = R"({"format":1,"file":"","open":false})";
    const QByteArray block(int(BookFileSize), '\0');
    const struct {
        const char *what;
        QByteArray info;
        QByteArray block;
    } cases[] = {
        {"sound", goodInfo, block},
        {"no description", QByteArray(), block},
        {"description not JSON", "\x01\x02garbage{", block},
        {"another format", R"({"format":7,"file":"","open":false})", block},
        {"name of the wrong type", R"({"format":1,"file":5,"open":false})", block},
        {"no open flag", R"({"format":1,"file":""})", block},
        {"no table", goodInfo, QByteArray()},
        {"short table", goodInfo, block.left(1000)},
        {"long table", goodInfo, block + "x"},
    };
    QDir().mkpath(StatePaths::stateFolder());
    for (const auto &c : cases) {
        RemoveRecoveryCopy();
        if (!c.info.isNull())
            writeAll(RecoveryInfoPath(), c.info);
        if (!c.block.isNull())
            writeAll(RecoveryBlockPath(), c.block);
        EXPECT_EQ(ReadRecoveryCopy().has_value(), std::string(c.what) == "sound") << c.what;
    }
    // A description that cannot be opened at all.
    RemoveRecoveryCopy();
    QDir().mkpath(RecoveryInfoPath());
    writeAll(RecoveryBlockPath(), block);
    EXPECT_FALSE(ReadRecoveryCopy());
    QDir().rmdir(RecoveryInfoPath());
}

TEST_F(RecoveryFileTest, AShortOrHostileTableRestoresNothingOrStaysInsideTheSlots)
{
    SetRecords({{"Остаётся", "", "", ""}});
    QDir().mkpath(StatePaths::stateFolder());
    writeAll(RecoveryBlockPath(), QByteArray(100, 'x'));
    EXPECT_FALSE(RestoreRecoveryCopy());
    EXPECT_EQ(Records(), (QList<QStringList>{{"Остаётся", "", "", ""}}));

    // A whole block whose count and lengths lie.
    QByteArray hostile(int(BookFileSize), '\xff');
    const qint32 count = 0x7fffffff;
    std::memcpy(hostile.data() + 4, &count, 4);
    writeAll(RecoveryBlockPath(), hostile);
    ASSERT_TRUE(RestoreRecoveryCopy());
    EXPECT_EQ(Table().rowCount(), MaxEntries + 1);
    EXPECT_EQ(Table().cell(FIOColumn, 1), QString(100, QChar(u'я')));
    EXPECT_EQ(Table().rowTexts(MaxEntries), (QStringList{QString::number(MaxEntries), "", "", "", ""}));
}

TEST_F(RecoveryFileTest, ACopyIsWorthOfferingOnlyWhenNewerThanItsFile)
{
    const QString book = files.filePath("book");
    writeAll(book + ".vdb", "x");
    const QDateTime fileTime = QFileInfo(book + ".vdb").lastModified().toUTC();
    const struct {
        const char *what;
        RecoveryCopy copy;
        bool offered;
    } cases[] = {
        {"unnamed table", {{"", false}, fileTime.addDays(-1)}, true},
        {"its file is gone", {{files.filePath("gone"), true}, fileTime.addDays(-1)}, true},
        {"made after its file", {{book, true}, fileTime.addSecs(5)}, true},
        {"its file was written after it", {{book, true}, fileTime.addSecs(-5)}, false},
        {"name given with its extension", {{book + ".vdb", true}, fileTime.addSecs(-5)}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsNewerThanItsFile(c.copy), c.offered) << c.what;
}

TEST_F(RecoveryFileTest, QuickChangesMakeOneWriteAfterTheTableIsQuiet)
{
    RecoveryWatch &w = startWatch({files.filePath("book"), true}, 1000);
    QSignalSpy writes(&w, &RecoveryWatch::written);
    // Five changes, each well inside the delay of the one before.
    for (int i = 0; i < 5; ++i) {
        SetRecords(Edited.mid(0, i % 3 + 1));
        QTest::qWait(100);
        EXPECT_FALSE(copyOnDisk()) << "written before the table was quiet, change " << i;
    }
    SetRecords(Edited);
    EXPECT_TRUE(w.pending());
    QTest::qWait(200);
    EXPECT_FALSE(copyOnDisk());
    ASSERT_TRUE(writes.wait(3000));
    QTest::qWait(1200);
    EXPECT_EQ(writes.count(), 1);
    SetRecords({});
    ASSERT_TRUE(RestoreRecoveryCopy());
    EXPECT_EQ(Records(), Edited);
    EXPECT_EQ(ReadRecoveryCopy()->owner.fileName, files.filePath("book"));
}

TEST_F(RecoveryFileTest, AWatchWritesNothingDuringABulkUpdate)
{
    RecoveryWatch &w = startWatch({"", false}, 100);
    QSignalSpy writes(&w, &RecoveryWatch::written);
    Table().beginUpdate();
    Table().setRowCount(4);
    w.nothingToRecover(); // no effect on what follows: the update's end counts as a change
    Table().setCell(FIOColumn, 1, "Наполовину");
    QTest::qWait(300);
    EXPECT_EQ(writes.count(), 0);
    Table().endUpdate();
    EXPECT_TRUE(writes.wait(2000));
}

TEST_F(RecoveryFileTest, AnEmptyUnnamedTableLeavesNoCopy)
{
    RecoveryWatch &w = startWatch({"", false}, 100);
    QSignalSpy writes(&w, &RecoveryWatch::written);
    SetRecords(Edited);
    ASSERT_TRUE(writes.wait(2000));
    ASSERT_TRUE(copyOnDisk());
    ClearTableRows();
    QTest::qWait(400);
    EXPECT_FALSE(copyOnDisk());
    EXPECT_EQ(writes.count(), 1);
}

TEST_F(RecoveryFileTest, LoadingOrSavingTheTableRemovesTheCopyAFailedSaveKeepsIt)
{
    RecoveryWatch &w = startWatch({files.filePath("book"), true}, 100);
    QSignalSpy writes(&w, &RecoveryWatch::written);
    const QString book = files.filePath("book.vdb");

    SetRecords({{"Петров", "", "22-33-44", ""}});
    ASSERT_TRUE(writes.wait(2000));
    SaveBookFile(files.filePath("missing-folder/book"));
    takeMessages(); // the create and write messages
    EXPECT_TRUE(copyOnDisk()) << "a save that wrote nothing removed the copy";

    SaveBookFile(book);
    EXPECT_FALSE(copyOnDisk());
    EXPECT_FALSE(w.pending());

    SetRecords({{"Новый", "", "", ""}});
    ASSERT_TRUE(writes.wait(2000));
    ASSERT_TRUE(LoadBookFile(book));
    EXPECT_FALSE(copyOnDisk());
    // The load's own changes write nothing afterwards.
    QTest::qWait(300);
    EXPECT_FALSE(copyOnDisk());
}

TEST_F(RecoveryFileTest, OnlyOneRunningProgramKeepsTheCopy)
{
    RecoveryWatch &first = startWatch({"", false}, 100);
    QSignalSpy writes(&first, &RecoveryWatch::written);
    SetRecords(Edited);
    ASSERT_TRUE(writes.wait(2000));

    // A second program while the first runs: it may not claim, remove or
    // overwrite the first one's copy.
    RecoveryWatch second(Table(), [] { return RecoveryOwner{"/elsewhere", true}; }, 50);
    EXPECT_FALSE(second.claim());
    second.start();
    SetRecords({{"Чужое", "", "", ""}});
    second.finish();
    EXPECT_TRUE(copyOnDisk());
    EXPECT_EQ(ReadRecoveryCopy()->owner.fileName, "");

    // A clean end of the first removes its copy and frees the lock.
    first.finish();
    EXPECT_FALSE(copyOnDisk());
    EXPECT_TRUE(second.claim());
    second.finish();
}

} // namespace
