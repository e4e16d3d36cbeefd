// The record file: layout, loading, saving and hostile files.
#include "store/BookFile.h"

#include "modules/DocbridgeLibrary.h"
#include "platform/ModuleLoader.h"
#include "platform/ProgressWindow.h"
#include "support/ProgramState.h"
#include "support/SeamFixture.h"
#include "support/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The count is stored in bytes 4 to 7 in the machine's own byte order; the array must hold at
// least 8 bytes.
qint32 countOf(const QByteArray &file)
{
    qint32 count = 0;
    std::memcpy(&count, file.constData() + 4, 4);
    return count;
}

// A field of slot s, column c (1..4) as stored in a file image.
QByteArray fieldBytes(const QByteArray &file, int slot, int column)
{
    // Behind the 8-byte header each slot takes 404 bytes, four fields of one length byte and 100
    // bytes of text. Slot 2, column 1 starts at 8 + 808 + 0 = 816, its text at 817. Slots count
    // from 0.
    const int at = 8 + 404 * slot + 101 * (column - 1);
    // Through uchar a length above 127 stays positive; a negative one would make mid() return
    // everything up to the end of the file.
    return file.mid(at + 1, uchar(file.at(at)));
}

// googletest builds a new fixture for each test, so dir starts empty, while grid refers to the one
// program-wide table, which ProgramFixture resets before and after the test.
class BookFileTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    StringGrid &grid = Table();
};

// The count takes in the blank last row, so a table without records is stored as 1. The size does
// not depend on it: 8 + 5000 * 404 = 2020008.
TEST_F(BookFileTest, EmptyTableMakesAFullSizeFileWithCountOne)
{
    SaveBookFile(path("empty"));
    const QByteArray file = readAll(path("empty.vdb"));
    ASSERT_EQ(file.size(), 2020008);
    EXPECT_EQ(uchar(file[0]), 254); // the file label
    EXPECT_EQ(uchar(file[1]), 1);   // sorted
    EXPECT_EQ(uchar(file[2]), 0);   // modified
    EXPECT_EQ(countOf(file), 1);

    SetRecords({{"Старая", "запись"}});
    EXPECT_TRUE(LoadBookFile(path("empty")));
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(NumberColumn, 1), "1");
}

TEST_F(BookFileTest, RecordsSurviveASaveAndALoad)
{
    const QList<QStringList> records = {
        {"Иванов Иван Иванович", "г. Москва, ул. Ленина, д. 1, кв. 5", "+7 (495) 123-45-67", "коллега"},
        {"Петрова-Водкина Анна", "", "", "ёлка — «праздник»"},
    };
    SetRecords(records);
    IsSorted = false;
    SaveBookFile(path("book"));
    const QByteArray file = readAll(path("book.vdb"));
    EXPECT_EQ(countOf(file), 3);
    EXPECT_EQ(uchar(file[1]), 0);
    EXPECT_EQ(fieldBytes(file, 2, 1), QByteArray()); // the blank last row

    ClearTableRows();
    // Set to the opposite of what was saved, so the false below has to come from the file's
    // header.
    IsSorted = true;
    EXPECT_TRUE(LoadBookFile(path("book.vdb")));
    EXPECT_EQ(Records(), records);
    EXPECT_FALSE(IsSorted);
}

// 4999 records and the blank last row fill all 5000 slots. The last record, i = 4998, lies in slot
// 4998 and table row 4999; the title row brings the row count to 5001.
TEST_F(BookFileTest, FullTableUsesEverySlot)
{
    QList<QStringList> records;
    for (int i = 0; i < 4999; ++i)
        records.append({QStringLiteral("Абонентов Абонент"), QStringLiteral("дом %1").arg(i), QStringLiteral("%1").arg(100000 + i), QString()});
    SetRecords(records);
    SaveBookFile(path("full"));
    const QByteArray file = readAll(path("full.vdb"));
    EXPECT_EQ(countOf(file), 5000);
    EXPECT_EQ(fieldBytes(file, 4998, 2), QByteArray("\xE4\xEE\xEC 4998"));
    ClearTableRows();
    EXPECT_TRUE(LoadBookFile(path("full")));
    EXPECT_EQ(grid.rowCount(), 5001);
    EXPECT_EQ(grid.cell(NumberColumn, 5000), "5000");
    EXPECT_EQ(Records(), records);
}

// 100 letters fill a field exactly and come back whole, which takes one byte for each Cyrillic
// letter; of 120 the last 20 are dropped.
TEST_F(BookFileTest, TextsAreCutToOneHundredCharacters)
{
    const QString exact = QString(100, QChar(u'я'));
    const QString longer = QString(120, QChar(u'w'));
    SetRecords({{exact, longer}});
    SaveBookFile(path("cut"));
    ClearTableRows();
    LoadBookFile(path("cut"));
    EXPECT_EQ(grid.cell(FIOColumn, 1), exact);
    EXPECT_EQ(grid.cell(AddressColumn, 1), longer.left(100));
}

// The log is first taken after the second save and holds one entry, so the first save, with no
// file in its way, asked nothing.
TEST_F(BookFileTest, ReplacingAnExistingFileAsksFirst)
{
    SetRecords({{"Первая"}});
    SaveBookFile(path("book"));
    const QByteArray first = readAll(path("book.vdb"));
    SetRecords({{"Вторая"}});

    // The answer has to be queued before the call that shows the box; one left unused fails the
    // test in TearDown.
    MessageBoxes::setNextAnswer(MsgResult::No);
    SaveBookFile(path("book"));
    QList<ShownMessage> log = MessageBoxes::takeLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].text, "Файл " + path("book.vdb") + "уже существует.\n\rЗаменить его на новый?");
    EXPECT_EQ(log[0].caption, "Подтверждение замены файла");
    EXPECT_EQ(log[0].icon, MsgIcon::Question);
    EXPECT_EQ(log[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(readAll(path("book.vdb")), first);

    MessageBoxes::setNextAnswer(MsgResult::Yes);
    SaveBookFile(path("book"));
    EXPECT_EQ(MessageBoxes::takeLog().size(), 1);
    EXPECT_EQ(fieldBytes(readAll(path("book.vdb")), 0, 1), QByteArray("\xC2\xF2\xEE\xF0\xE0\xFF"));
}

// The second save counts one record and the blank row, so it rewrites slots 0 and 1. Slot 2 keeps
// the third record of the first save, and the load stops before it because the count is 2.
TEST_F(BookFileTest, SlotsBeyondTheCountKeepTheirBytes)
{
    SetRecords({{"Один"}, {"Два"}, {"Три"}});
    SaveBookFile(path("book"));
    SetRecords({{"Один"}});
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    SaveBookFile(path("book"));
    MessageBoxes::takeLog();
    const QByteArray file = readAll(path("book.vdb"));
    EXPECT_EQ(countOf(file), 2);
    EXPECT_EQ(fieldBytes(file, 2, 1), QByteArray("\xD2\xF0\xE8")); // "Три" stays behind the count
    ClearTableRows();
    LoadBookFile(path("book"));
    EXPECT_EQ(Records(), (QList<QStringList>{{"Один", "", "", ""}}));
}

TEST_F(BookFileTest, BytesBeyondTheBlockAreIgnored)
{
    SetRecords({{"Один"}});
    SaveBookFile(path("long"));
    QByteArray file = readAll(path("long.vdb"));
    file.append('\x7F');
    writeAll(path("long.vdb"), file);
    ClearTableRows();
    EXPECT_TRUE(LoadBookFile(path("long")));
    EXPECT_EQ(Records(), (QList<QStringList>{{"Один", "", "", ""}}));
}

TEST_F(BookFileTest, ShortFileFillsTheFrontAndNothingOfTheFileBeforeStays)
{
    SetRecords({{"Один", "Тверь", "111-22-33"}, {"Два", "Тула", "222-33-44", "друг"}, {"Три"}});
    SaveBookFile(path("book")); // the block now holds these three
    SetRecords({{"Четыре"}, {"Пять"}});
    SaveBookFile(path("other"));
    // The other file cut after the first letter of its first name ("Ч"):
    // its count still says two records.
    writeAll(path("short.vdb"), readAll(path("other.vdb")).left(8 + 2));

    ASSERT_TRUE(LoadBookFile(path("book")));
    EXPECT_FALSE(LoadBookFile(path("short")));
    EXPECT_EQ(takeMessages(),
              QStringList{"Ошибка чтения данных из файла: Не удалось прочитать данные из файла " + path("short.vdb")
                          + "\n\rВозможно, фалй поврежден"});
    // What the cut file holds, and nothing of the book read before it.
    EXPECT_EQ(Records(), (QList<QStringList>{{"Ч", "", "", ""}, {"", "", "", ""}}));
}

// Just the last message is compared, so an open error may come before the read error.
TEST_F(BookFileTest, EmptyOrUnreadableFileIsReportedAndReturnsFalse)
{
    writeAll(path("empty.vdb"), QByteArray());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.vdb")); // a folder cannot be read as a record file
    for (const char *name : {"empty", "folder"}) {
        EXPECT_FALSE(LoadBookFile(path(name))) << name;
        const QStringList messages = takeMessages();
        ASSERT_FALSE(messages.isEmpty()) << name;
        EXPECT_EQ(messages.last(), "Ошибка чтения данных из файла: Не удалось прочитать данные из файла " + path(name) + ".vdb"
                                       + "\n\rВозможно, фалй поврежден");
        EXPECT_EQ(grid.cell(FIOColumn, 0), "Ф.И.О.");
        EXPECT_EQ(grid.cell(FIOColumn, grid.rowCount() - 1), QString());
    }
}

// The open and the read each report their failure, and the table is then filled from what the
// earlier save left in the block.
TEST_F(BookFileTest, MissingFileShowsOpenThenReadMessageAndKeepsTheBlock)
{
    SetRecords({{"Из блока"}});
    SaveBookFile(path("book"));
    ClearTableRows();
    EXPECT_FALSE(LoadBookFile(path("nothing")));
    EXPECT_EQ(takeMessages(),
              (QStringList{"Ошибка открытия файла: Не удалось открыть файл " + path("nothing.vdb")
                               + "\n\rФайл возможно используется другим процессом, отсутствует, либо поврежден",
                           "Ошибка чтения данных из файла: Не удалось прочитать данные из файла " + path("nothing.vdb")
                               + "\n\rВозможно, фалй поврежден"}));
    EXPECT_EQ(Records(), (QList<QStringList>{{"Из блока", "", "", ""}}));
}

// The folder counts as an existing file, so the replace question comes first and needs a Yes to
// get as far as the failing create.
TEST_F(BookFileTest, FileThatCannotBeCreatedShowsCreateThenWriteMessage)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.vdb")); // a folder stands where the file would go
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    SaveBookFile(path("taken"));
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[0].startsWith("Подтверждение замены файла: "));
    EXPECT_EQ(messages[1], "Ошибка создания файла: Не удалось создать файл " + path("taken.vdb")
                               + "\n\rВозможно, не хватает места на диске или диск защищен от записи");
    EXPECT_EQ(messages[2], "Ошибка записи данных в файл: Не удалось записать данные в файл " + path("taken.vdb"));
}

// The limit lets 1000000 of the 2020008 bytes through, so the failure comes in the write: the log
// holds the question and the write error, with no create error between them.
TEST_F(BookFileTest, SaveThatFailsHalfWayLeavesTheOldFileWhole)
{
    SetRecords({{"Старый файл"}});
    SaveBookFile(path("book"));
    const QByteArray before = readAll(path("book.vdb"));
    SetRecords({{"Новый файл"}});

    // No file may grow past one megabyte: the write of the block fails half-way.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write returns
    // an error that the save can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards without
    // privileges.
    small.rlim_cur = 1000000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    SaveBookFile(path("book"));
    // The limit holds for the whole process and would break later saves. It goes back before the
    // signal handling, so no write can meet the limit with the default action in place.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], "Ошибка записи данных в файл: Не удалось записать данные в файл " + path("book.vdb"));
    EXPECT_EQ(readAll(path("book.vdb")), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"book.vdb"}); // no half-written file left
}

// Headers that this program never writes: the table still gets its title
// row and blank last row, and nothing is read beyond the block.
TEST_F(BookFileTest, HostileHeadersAreRepaired)
{
    // The check pass is not what is tested here; it only has to be run.
    int checks = 0;
    SetBookLoadSteps({&DocbridgeLibrary::openProgress, [&] { ++checks; }});
    // The count is brought into 1 to 5000 and the title row adds one: 0 and the negative values
    // give 2 rows, 5001 and 0x7FFFFFFF give 5001.
    const struct {
        qint32 count;
        int rows;
    } cases[] = {{0, 2}, {-7, 2}, {5001, 5001}, {0x7FFFFFFF, 5001}, {qint32(0x80000000), 2}};
    for (const auto &c : cases) {
        QByteArray file(2020008, '\0');
        std::memcpy(file.data() + 4, &c.count, 4);
        // The last field of the last slot starts at 2019907. Its claimed 255 characters would run
        // to 2020163, past the block's end at 2020008; cut to 100 they end exactly there.
        for (int slot = 0; slot < 5000; ++slot) {
            const int at = 8 + 404 * slot;
            std::memset(file.data() + at, 'Z', 404);
            for (int field = 0; field < 4; ++field)
                file[at + 101 * field] = char(0xFF); // a length far beyond the field
        }
        writeAll(path("hostile.vdb"), file);
        checks = 0;
        EXPECT_TRUE(LoadBookFile(path("hostile")));
        // A whole block: no message, and the check pass once.
        EXPECT_EQ(takeMessages(), QStringList()) << c.count;
        EXPECT_EQ(checks, 1);
        EXPECT_EQ(grid.rowCount(), c.rows) << c.count;
        EXPECT_EQ(grid.cell(FIOColumn, 0), "Ф.И.О.");
        // With all 5000 slots in use the last row belongs to a slot full of letters, and it must
        // come out blank all the same.
        for (int col = 1; col <= 4; ++col)
            EXPECT_EQ(grid.cell(col, grid.rowCount() - 1), QString()) << c.count;
        if (c.rows > 2)
            EXPECT_EQ(grid.cell(AddressColumn, 1), QString(100, QChar(u'Z')));
    }
}

// A text ends at its stored length, at 100 characters or at the first NUL, whichever comes first:
// length 5 over "AB", NUL, "CD" gives "AB".
TEST_F(BookFileTest, AFieldEndsAtItsFirstNul)
{
    const struct {
        uchar length;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {255, QByteArray("\xC8\xE2\xE0\xED\xEE\xE2", 6), "Иванов"}, // padding behind the text
        {5, QByteArray("AB\0CD", 5), "AB"},
        {3, QByteArray("ABC", 3), "ABC"},
        {0, QByteArray("ABC", 3), ""},
        {100, QByteArray(100, 'x'), QString(100, QChar(u'x'))},
    };
    for (const auto &c : cases) {
        // Zeroed, so everything behind the copied sample is NUL; that ends the first sample after
        // 6 letters despite its length of 255.
        TField field{};
        field.Length = c.length;
        std::memcpy(field.Text, c.bytes.constData(), size_t(c.bytes.size()));
        EXPECT_EQ(FieldText(field), c.text) << int(c.length);
    }

    // Through a file: the text comes back without its padding and is saved
    // with its own length.
    QByteArray file(2020008, '\0');
    file[4] = 2; // one record and the blank last row
    file[8] = char(0xFF);
    std::memcpy(file.data() + 9, "\xC8\xE2\xE0\xED\xEE\xE2", 6);
    writeAll(path("padded.vdb"), file);
    EXPECT_TRUE(LoadBookFile(path("padded")));
    EXPECT_EQ(grid.cell(FIOColumn, 1), "Иванов");
    SaveBookFile(path("again"));
    EXPECT_EQ(uchar(readAll(path("again.vdb")).at(8)), 6);
    takeMessages();
}

// The window and the check pass write into one log, so the comparison also covers their order: the
// check runs after the window has finished.
TEST_F(BookFileTest, TheLoadDrivesItsProgressWindowFourStepsARecordThenChecks)
{
    SetRecords({{"А"}, {"Б"}, {"В"}});
    SaveBookFile(path("three"));
    QStringList log;
    SetBookLoadSteps({[&log]() -> std::unique_ptr<ProgressWindow> { return std::make_unique<LoggingProgress>(&log); },
                      [&log] { log.append("check"); }});
    ASSERT_TRUE(LoadBookFile(path("three")));
    // Three records and the blank last row: 16 steps.
    EXPECT_EQ(log, (QStringList{"title Открытие файла", "stage Добавление строк в таблицу", "steps 16",
                                "stage Загрузка таблицы", "step 16", "finish", "check"}));
}

// Without write access to the folder no second file can be created beside the old one or renamed
// over it, so the save has to write into the existing file.
TEST_F(BookFileTest, AWritableFileInAReadOnlyFolderIsStillSaved)
{
    SetRecords({{"Старое"}});
    SaveBookFile(path("book"));
    const QString folder = dir.path();
    ASSERT_TRUE(QFile::setPermissions(path("book.vdb"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther
                                                           | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                                                  | QFile::ReadGroup | QFile::ExeGroup));
    SetRecords({{"Новое"}});
    // Root passes over permission bits, so the save runs as a plain user. The result is true when
    // one message was shown and the queued Yes was used up.
    const bool saved = AsPlainUser([&] {
        MessageBoxes::setNextAnswer(MsgResult::Yes); // replace the file
        SaveBookFile(path("book"));
        // Only the replace question: no create or write message.
        return MessageBoxes::takeLog().size() == 1 && MessageBoxes::pendingAnswers() == 0;
    });
    // QTemporaryDir could not remove the folder's content without write access.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(saved);
    EXPECT_EQ(fieldBytes(readAll(path("book.vdb")), 0, FIOColumn), QByteArray("\xCD\xEE\xE2\xEE\xE5"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"book.vdb"}); // nothing left behind
}

// The equality takes in the slots behind the count too, so the load must keep the whole block and
// the save must write all of it.
TEST_F(BookFileTest, AFileFromAnIndependentWriterLoadsAndSavesByteForByte)
{
    // tests/fixtures/records/make_book.py wrote it from the layout alone.
    const QString fixture = QStringLiteral(VARNEL_FIXTURE_DIR "/records/three.vdb");
    ASSERT_TRUE(LoadBookFile(fixture));
    EXPECT_EQ(Records(), (QList<QStringList>{
                             {"Иванов Иван Иванович", "г. Москва, ул. Ленина, д. 1, кв. 2", "8 495 123-45-67", "друг"},
                             {"Петрова Анна", "Санкт-Петербург", "+7 812 000-00-00", ""},
                             {"Ёлкин Пётр", "", "", "№ 5 «да» — ок"},
                         }));
    EXPECT_FALSE(IsSorted);
    SaveBookFile(path("copy"));
    const QByteArray original = readAll(fixture);
    QByteArray copy = readAll(path("copy.vdb"));
    ASSERT_EQ(copy.size(), original.size());
    EXPECT_EQ(uchar(copy[0]), 254);
    // A plain boolean keeps two megabytes of bytes out of the output when the comparison fails.
    EXPECT_TRUE(copy == original);
}

TEST_F(BookFileTest, FirstFailedLoadOfAnEmptyBlockStillLeavesTheBlankLastRow)
{
    // The block is shared by the whole program and could still hold an earlier test's records,
    // which would fill the table. Zeroed, its count of 0 is raised to 1 for the blank last row.
    std::memset(&BookBlock(), 0, sizeof(TBookFile));
    EXPECT_FALSE(LoadBookFile(path("missing")));
    EXPECT_EQ(takeMessages().size(), 2);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(NumberColumn, 1), "1");
}

TEST_F(BookFileTest, MissingDocbridgeLeavesTheTableAsItWas)
{
    SetRecords({{"Файл"}});
    SaveBookFile(path("book"));
    // These records differ from the file's, so even a partly filled table would show.
    SetRecords({{"Было"}, {"в таблице"}});
    QTemporaryDir empty;
    Module::setDirectory(empty.path());
    // The table was not filled: the file must not become the current one.
    EXPECT_FALSE(LoadBookFile(path("book")));
    // Put back before the checks, since an ASSERT can leave the test early and the setting holds
    // for the whole program.
    Module::setDirectory(VARNEL_MODULE_DIR);
    const QList<ShownMessage> log = MessageBoxes::takeLog();
    ASSERT_EQ(log.size(), 1); // and no check pass after it
    EXPECT_EQ(log[0].text, "Ошибка! Библиотека Docbridge.dll не найдена!");
    EXPECT_EQ(log[0].caption, "Ошибка");
    EXPECT_EQ(log[0].buttonText, "ОК");
    EXPECT_EQ(Records(), (QList<QStringList>{{"Было", "", "", ""}, {"в таблице", "", "", ""}}));
}

} // namespace
