// The search engine: which records each way of comparing finds, the order
// of its steps and messages, the modules it needs, and the text it writes.
#include "search/FindEntries.h"

#include "SearchFixture.h"
#include "messages/FileErrors.h"
#include "platform/BusyCursor.h"
#include "platform/ModuleLoader.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Caption and text are joined by a colon and a blank, the same form that the hook in LogEverything
// builds, so "message " + Done can be compared with a log entry.
const QString Done = QStringLiteral("Поиск: Поиск успешно завершен");

// The find dialog's part, as a log: the list of hit lines and the rows the
// results window was given.
class RecordingTargets : public SearchTargets
{
public:
    // The log is borrowed, not copied: target calls land in the caller's list, in order with
    // whatever else writes there.
    explicit RecordingTargets(QStringList *log) : m_log(log) {}

    void ClearLines() override
    {
        m_log->append("clear lines");
        lines.clear();
    }
    // Added lines and rows leave no log entry. An expected log therefore shows only clearing and
    // showing, and what was added is checked through lines and results.
    void AddLines(const QStringList &added) override { lines += added; }
    void ClearResults() override
    {
        m_log->append("clear results");
        results.clear();
    }
    void AddResults(const QList<int> &rows) override { results += rows; }
    void ShowResults() override
    {
        // Logged before onShow runs, so anything the callback causes to be logged comes after this
        // entry.
        m_log->append("show results");
        if (onShow)
            onShow();
    }

    QStringList lines;
    QList<int> results;
    // Optional. It runs inside ShowResults, while FindEntries has not returned yet, and so lets a
    // test look at state that is gone after the search, such as loaded modules.
    std::function<void()> onShow;

private:
    QStringList *m_log;
};

class FindEntriesTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        SetRecords(SearchRecords());
    }
    void TearDown() override
    {
        // One test points the loader at temporary folders that are deleted when it ends. Setting
        // the directory here puts it back even if an ASSERT leaves that test early.
        Module::setDirectory(QStringLiteral(VARNEL_MODULE_DIR));
        ProgramFixture::TearDown();
    }

    // Progress calls, target calls and messages in one log.
    void LogEverything()
    {
        // Each search asks this factory for its progress window and gets a new one writing to the
        // shared log. A test that skips LogEverything finds only target calls in the log.
        SetSearchProgress([this]() -> std::unique_ptr<ProgressWindow> { return std::make_unique<LoggingProgress>(&log); });
        MessageBoxes::setShowHook([this](const ShownMessage &m) { log.append("message " + m.caption + ": " + m.text); });
    }

    QStringList log;
    // Declared after log, whose address it keeps, so the list is constructed first and destroyed
    // last.
    RecordingTargets targets{&log};
    QTemporaryDir dir;
};

// ---- what each way of comparing finds ---------------------------------------

struct FindCase {
    const char *name;
    TSearchMode mode;
    bool ignoreCase;
    int column;
    // A range search reads from and to, the other modes read text. The last two cases fill in the
    // fields of the other kind to show that they have no effect.
    QString from, to, text;
    // Table rows in ascending order, where the first record is row 1.
    QList<int> hits;
};

TEST_F(FindEntriesTest, EachWayOfComparingFindsItsRecords)
{
    // Neighbouring cases mostly differ in one setting, so a failure points at that setting. The
    // end of a range takes in cells that merely begin with it: "И" to "П" finds rows 4 and 8,
    // though "Петров" as a whole string sorts after "П". In the last case Ё (U+0401) lies below А
    // (U+0410) by character code, so a range applied by code would have dropped row 3.
    const FindCase cases[] = {
        {"exact, case respected", smExact, false, FIOColumn, {}, {}, "Иванов", {1}},
        {"exact, lower case respected", smExact, false, FIOColumn, {}, {}, "ёлкин", {}},
        {"exact, case ignored (Ё too)", smExact, true, FIOColumn, {}, {}, "ёлкин", {3}},
        {"exact, case ignored, whole cell", smExact, true, FIOColumn, {}, {}, "иванов", {1}},
        {"exact, no trailing blank", smExact, false, FIOColumn, {}, {}, "Петров", {8}},
        {"exact, trailing blank", smExact, false, FIOColumn, {}, {}, "Петров ", {4}},
        {"exact, empty text: empty and one-blank cells", smExact, false, FIOColumn, {}, {}, "", {5, 6}},
        {"exact, empty text over Note", smExact, true, NoteColumn, {}, {}, "", {2, 4, 5}},
        {"exact over Tel", smExact, false, TelColumn, {}, {}, "123-45-67", {1}},
        {"include, case respected", smInclude, false, FIOColumn, {}, {}, "Иванов", {1, 7}},
        {"include, case ignored", smInclude, true, FIOColumn, {}, {}, "иванов", {1, 2, 7}},
        {"include, Ё with case ignored", smInclude, true, FIOColumn, {}, {}, "ёлк", {3}},
        {"include, empty text", smInclude, true, FIOColumn, {}, {}, "", {}},
        {"include over Note, case ignored", smInclude, true, NoteColumn, {}, {}, "друг", {1, 3, 8}},
        {"include over Note, case respected", smInclude, false, NoteColumn, {}, {}, "Друг", {8}},
        {"range, case respected", smRange, false, FIOColumn, "И", "П", {}, {1, 4, 8}},
        {"range, case ignored", smRange, true, FIOColumn, "и", "п", {}, {1, 2, 4, 8}},
        {"range, start after end", smRange, true, FIOColumn, "П", "И", {}, {}},
        {"range over Address", smRange, true, AddressColumn, "м", "н", {}, {1, 3}},
        {"range ignores the text", smRange, false, FIOColumn, "Ё", "Ё", "Петров", {3}},
        {"exact ignores the range", smExact, false, FIOColumn, "А", "Я", "Ёлкин", {3}},
    };
    for (const FindCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A line from before the search must be gone afterwards. Without it, a search that forgot
        // to clear the list could still pass the cases that expect no hits.
        targets.lines = QStringList{"an earlier hit"};
        FindEntries(targets, c.mode, roList, c.ignoreCase, c.column, c.from, c.to, c.text, {});
        EXPECT_EQ(targets.lines, HitLines(c.hits));
        // Taking the messages in each pass leaves none behind, so exactly one completion message
        // is expected per search, with or without hits.
        EXPECT_EQ(takeMessages(), QStringList{Done});
    }
    // The busy pointer is counted, and 21 searches must have released it as often as they set it.
    EXPECT_EQ(BusyCursor::depth(), 0);
    // Eight records, the number of steps a search over them counts, and two rows more.
    EXPECT_EQ(Table().rowCount(), 10); // the table is only read
}

TEST_F(FindEntriesTest, WithCaseIgnoredYoMatchesYe)
{
    SetRecords({{"Фёдоров Пётр"}, {"Федоров Петр"}, {"Ёлкин"}, {"Елкин"}, {"Жуков"}});
    const FindCase cases[] = {
        {"exact", smExact, true, FIOColumn, {}, {}, "Федоров Петр", {1, 2}},
        {"exact, ё typed", smExact, true, FIOColumn, {}, {}, "фёдоров пётр", {1, 2}},
        {"include, Ё typed", smInclude, true, FIOColumn, {}, {}, "Ёлк", {3, 4}},
        {"include, е typed", smInclude, true, FIOColumn, {}, {}, "федор", {1, 2}},
        {"range", smRange, true, FIOColumn, "е", "е", {}, {3, 4}},
        {"exact, case respected", smExact, false, FIOColumn, {}, {}, "Федоров Петр", {2}},
        {"include, case respected", smInclude, false, FIOColumn, {}, {}, "Ёлк", {3}},
    };
    for (const FindCase &c : cases) {
        SCOPED_TRACE(c.name);
        targets.lines.clear();
        FindEntries(targets, c.mode, roList, c.ignoreCase, c.column, c.from, c.to, c.text, {});
        EXPECT_EQ(targets.lines, HitLines(c.hits));
        EXPECT_EQ(takeMessages(), QStringList{Done});
    }
}

TEST_F(FindEntriesTest, ATextLongerThanAFieldFindsNothing)
{
    // The cell text is longer than the limit under test, so a run of 101 letters would be found in
    // it if its whole length took part. 100 letters are found, 101 are not.
    const QString cell(120, QChar(u'я'));
    SetRecords({{cell}});
    for (int length : {100, 101}) {
        FindEntries(targets, smInclude, roList, true, FIOColumn, {}, {}, QString(length, QChar(u'я')), {});
        EXPECT_EQ(targets.lines, HitLines(length == 100 ? QList<int>{1} : QList<int>{})) << length;
        // Even the very text the record was given is not found whole. For length 100 the search
        // before left one line, so the empty list also shows that it was cleared.
        FindEntries(targets, smExact, roList, false, FIOColumn, {}, {}, cell, {});
        EXPECT_TRUE(targets.lines.isEmpty());
    }
    takeMessages();
}

TEST_F(FindEntriesTest, OnlyTheFourFieldsAreSearched)
{
    LogEverything();
    // The columns just outside the searched fields. Exact search for empty text is the strictest
    // probe here, because it accepts blank cells: a column treated as blank would give a hit for
    // each record.
    for (int column : {0, 5}) {
        FindEntries(targets, smExact, roList, false, column, {}, {}, "", {});
        EXPECT_TRUE(targets.lines.isEmpty()) << column;
    }
    // The log holds the steps of one search as a single entry with their total, so two searches
    // give two entries.
    EXPECT_EQ(log.count("step 8"), 2); // a step for every record all the same
    takeMessages();
}

TEST_F(FindEntriesTest, AMovedRecordIsReportedAtItsRowAtTheTimeOfTheSearch)
{
    // MoveRecordUp takes no row and works on the current one, so row 3 is made current first.
    Table().setRow(3);
    MoveRecordUp(); // "Ёлкин" now in row 2
    FindEntries(targets, smExact, roList, true, FIOColumn, {}, {}, "Ёлкин", {});
    EXPECT_EQ(targets.lines, HitLines({2}));
    takeMessages();
}

// ---- steps, messages and modules -------------------------------------------

TEST_F(FindEntriesTest, OneStepPerRecordAndTheMessageBeforeTheProgressWindowCloses)
{
    LogEverything();
    FindEntries(targets, smInclude, roList, true, FIOColumn, {}, {}, "петров", {});
    // The order is the point of this test: both targets are cleared before the steps are counted,
    // even though only the list receives hits, and the message comes while the progress window is
    // still open.
    EXPECT_EQ(log, (QStringList{"title Поиск записи в таблице", "stage Подготовка к поиску", "clear lines",
                                "clear results", "steps 8", "stage Поиск записи", "step 8", "message " + Done, "finish"}));
    EXPECT_EQ(targets.lines, HitLines({4, 8}));
    takeMessages();
}

TEST_F(FindEntriesTest, AnEmptyTableCountsNoStepsAndStillReportsCompletion)
{
    // With no records the exact search for empty text has nothing to match, although the same
    // search finds rows 5 and 6 in the usual records.
    SetRecords({});
    LogEverything();
    targets.onShow = [this] { EXPECT_TRUE(targets.results.isEmpty()); };
    FindEntries(targets, smExact, roWindow, false, FIOColumn, {}, {}, "", {});
    // No "step" entry appears, since no step was made. The results window opens after "finish", so
    // the progress window is closed before the user gets to work in it.
    EXPECT_EQ(log, (QStringList{"title Поиск записи в таблице", "stage Подготовка к поиску", "clear lines",
                                "clear results", "steps 0", "stage Поиск записи", "message " + Done, "finish",
                                "show results"}));

    const QString file = dir.filePath("empty.txt");
    // Old content makes the check meaningful: a search without hits must still replace the file,
    // leaving zero bytes, and not skip the write.
    WriteAll(file, "old text\r\n");
    FindEntries(targets, smExact, roFile, false, FIOColumn, {}, {}, "", file);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(ReadAll(file), QByteArray());
    takeMessages();
}

TEST_F(FindEntriesTest, TheResultsWindowGetsTheHitsAndOpensWithBothModulesLoaded)
{
    // These checks hold only while the window is open, since both modules are unloaded again once
    // FindEntries returns. Should the callback not run at all, the missing "show results" entry in
    // the log below reveals it.
    targets.onShow = [this] {
        EXPECT_EQ(targets.results, (QList<int>{1, 2, 7}));
        EXPECT_TRUE(Module::isLoadedByName("Fieldcheck.dll"));
        EXPECT_TRUE(Module::isLoadedByName("Docbridge.dll"));
        EXPECT_EQ(BusyCursor::depth(), 0); // the user works in it with the normal pointer
        // The completion message has already been shown and taken by the time the window opens.
        EXPECT_EQ(takeMessages(), QStringList{Done});
    };
    targets.lines = QStringList{"an earlier hit"};
    FindEntries(targets, smInclude, roWindow, true, FIOColumn, {}, {}, "иванов", {});
    // Neither progress nor message entries appear, because this test does not call LogEverything.
    EXPECT_EQ(log, (QStringList{"clear lines", "clear results", "show results"}));
    EXPECT_TRUE(targets.lines.isEmpty());
    EXPECT_FALSE(Module::isLoadedByName("Fieldcheck.dll"));
    EXPECT_FALSE(Module::isLoadedByName("Docbridge.dll"));
}

TEST_F(FindEntriesTest, WithoutItsModulesTheSearchIsRefusedAndTheEarlierHitsStay)
{
    // This message is also expected when both modules are absent, so Docbridge.dll is the one
    // reported first and a refused search gives one message, not two.
    const QString docbridgeMissing = QStringLiteral("Библиотека не найдена: Библиотека функций для работы с Microsoft "
                                                    "Office \"Docbridge.dll\"\n\rне найдена. Запрошенное действие отклонено");
    const QString fieldcheckMissing = QStringLiteral("Библиотека не найдена: Библиотека функций для проверки записей "
                                                     "\"Fieldcheck.dll\"\n\rне найдена. Запрошенное действие отклонено");
    const struct {
        // File names as they lie on disk, ending in .so, while messages and Module::isLoadedByName
        // use the .dll names.
        QStringList present;
        QString message;
    } cases[] = {
        {{}, docbridgeMissing},
        {{"Fieldcheck.so"}, docbridgeMissing},
        {{"Docbridge.so"}, fieldcheckMissing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.present.join(", ").toStdString());
        QTemporaryDir folder;
        // Links to the real modules make a folder that holds just the chosen ones, so the other is
        // truly not found.
        for (const QString &name : c.present)
            ASSERT_TRUE(QFile::link(QStringLiteral(VARNEL_MODULE_DIR "/") + name, folder.filePath(name)));
        Module::setDirectory(folder.path());
        targets.lines = QStringList{"an earlier hit"};
        // Row 4 is no hit for "Иванов", so it can only survive if the results were left alone.
        targets.results = {4};
        // Both modules are required whatever the output is, even for the plain list, hence three
        // equal messages below.
        for (TResultOutput output : {roWindow, roList, roFile})
            FindEntries(targets, smExact, output, false, FIOColumn, {}, {}, "Иванов", dir.filePath("out.txt"));
        EXPECT_EQ(takeMessages(), QStringList(3, c.message));
        // The targets log without LogEverything too, so an empty log proves that the refusal comes
        // before either of them is cleared.
        EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
        EXPECT_EQ(targets.lines, QStringList{"an earlier hit"});
        EXPECT_EQ(targets.results, QList<int>{4});
        EXPECT_FALSE(QFile::exists(dir.filePath("out.txt")));
        EXPECT_FALSE(Module::isLoadedByName("Docbridge.dll"));
        // In the case where only Fieldcheck is present, a refused search must not leave it loaded.
        // The line above checks the same for Docbridge.
        EXPECT_FALSE(Module::isLoadedByName("Fieldcheck.dll"));
        EXPECT_EQ(BusyCursor::depth(), 0);
    }
}

// ---- the text file ----------------------------------------------------------

TEST_F(FindEntriesTest, TheFileGetsTheHitLinesOfThisSearchOnlyAndTheListIsEmptied)
{
    const QString file = dir.filePath("hits.txt");
    // Much longer than three hit lines, so writing over the start without cutting the rest would
    // leave a tail of x.
    WriteAll(file, QByteArray(5000, 'x'));
    FindEntries(targets, smInclude, roFile, true, FIOColumn, {}, {}, "иванов", file);
    EXPECT_EQ(ReadAll(file), HitFileBytes({1, 2, 7}));
    EXPECT_TRUE(targets.lines.isEmpty());
    EXPECT_EQ(takeMessages(), QStringList{Done});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"hits.txt"}); // nothing left beside it
}

TEST_F(FindEntriesTest, AFileThatCannotBeWrittenIsReportedAndTheLinesStay)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const struct {
        const char *name;
        QString fileName;
        QString message;
    } cases[] = {
        {"no file chosen", QString(), "Varnel: Файл для вывода результатов не выбран"},
        {"a folder", dir.filePath("folder"),
         "Varnel: Не удалось записать файл " + dir.filePath("folder") + "\n\rПод этим именем на диске уже есть папка."},
        {"a missing folder", dir.filePath("missing/hits.txt"),
         "Varnel: Не удалось записать файл " + dir.filePath("missing/hits.txt") + "\n\rПапка "
             + QDir::toNativeSeparators(dir.filePath("missing")) + " не существует."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The search itself succeeds in each case, so Done comes first and the write error second.
        // Row 8 is the only hit because "Петров " in row 4 has a trailing blank, and its line
        // stays in the list as the file did not get it.
        FindEntries(targets, smExact, roFile, true, FIOColumn, {}, {}, "петров", c.fileName);
        EXPECT_EQ(takeMessages(), (QStringList{Done, c.message}));
        EXPECT_EQ(targets.lines, HitLines({8}));
    }
    // A missing folder is reported, not created.
    EXPECT_FALSE(QDir(dir.filePath("missing")).exists());
}

TEST_F(FindEntriesTest, AFailedWriteLeavesTheOldFileWhole)
{
    // A file the user may not write, and a file in a folder that takes no
    // new file: the old text stays, byte for byte.
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    const QString readOnly = dir.filePath("readonly.txt");
    const QString inLockedFolder = dir.filePath("locked/hits.txt");
    const QByteArray old = "old hits\r\n";
    for (const QString &file : {readOnly, inLockedFolder})
        WriteAll(file, old);
    const auto everyone = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    // QTemporaryDir makes its folder for the owner alone. Opening it lets a plain user reach the
    // files, and leaves the folder of readOnly writable, so that a writer replacing the file by
    // renaming could succeed there if it ignored the file's own permissions.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), everyone | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther
                                                      | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(readOnly, everyone));
    // Here the file itself is writable and only its folder refuses new entries. Writing in place
    // would work, yet the call is expected to refuse.
    ASSERT_TRUE(QFile::setPermissions(inLockedFolder, everyone | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    // Set last, since the file inside had to be created first.
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("locked"), everyone | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    const bool refused = AsPlainUser([&] {
        bool ok = true;
        for (const QString &file : {readOnly, inLockedFolder}) {
            // The callback reports through one bool, so each check is folded into ok. The call
            // stands before "&& ok", otherwise a failure with the first file would skip the
            // second.
            ok = !WriteHitLines(file, HitLines({1, 2})) && ok;
            const QList<ShownMessage> shown = MessageBoxes::takeLog();
            // The size is tested first, which keeps shown[0] from being read in an empty list.
            ok = shown.size() == 1 && shown[0].caption == "Varnel" && shown[0].icon == MsgIcon::Error
                && shown[0].text.startsWith("Не удалось записать файл " + file + "\n\r") && ok;
        }
        return ok;
    });
    // The owner gets write access back before the checks, so that QTemporaryDir can delete the
    // folder's contents at the end.
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(refused);
    EXPECT_EQ(ReadAll(readOnly), old);
    EXPECT_EQ(ReadAll(inLockedFolder), old);
    EXPECT_EQ(QDir(dir.filePath("locked")).entryList(QDir::Files), QStringList{"hits.txt"});
}

// ---- hit lines ---------------------------------------------------------------

TEST(HitLineTest, TheRowIsTheNumberAtTheEnd)
{
    EXPECT_EQ(HitLine(17), QStringLiteral("Обнаружено вхождение: строка №17"));
    // Row 0 stands for "no row", which is free because records start at row 1. The twenty-digit
    // number does not fit an int and must give 0, not a wrapped value.
    const struct {
        QString line;
        int row;
    } cases[] = {
        {HitLine(12), 12},
        {HitLine(4999), 4999},
        {"Обнаружено вхождение: строка №", 0},
        {"", 0},
        {"строка №99999999999999999999", 0},
        {"строка №١٢", 0}, // digits of another script are no row number
    };
    for (const auto &c : cases)
        EXPECT_EQ(HitLineRow(c.line), c.row) << c.line.toStdString();
}

} // namespace
