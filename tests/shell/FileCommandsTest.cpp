// New, Open, Save, Save As, Clear all, the autosave timer and the exit
// dialog, driven through the menus and the dialog seams.
#include "platform/StringGridView.h"
#include "ShellFixture.h"

#include "shell/FileCommands.h"
#include "shell/uExit.h"
#include "shell/uMain.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

namespace {

// One record here against two in NewRecords, so comparing a book on disk with either list shows
// whether a save reached the file or left the earlier contents.
const QList<QStringList> OldRecords = {{QStringLiteral("Иванов Иван"), QStringLiteral("Москва"), QStringLiteral("123-45-67"),
                                        QStringLiteral("старый")}};
// The second record has just a name, so a round trip through the file must also bring empty fields
// back as empty strings in their own columns.
const QList<QStringList> NewRecords = {
    {QStringLiteral("Петров Пётр"), QStringLiteral("Тверь"), QStringLiteral("765-43-21"), QStringLiteral("новый")},
    {QStringLiteral("Сидоров Сидор"), QString(), QString(), QString()}};

QString SavedQuestion(const QString &name)
{
    // Holds the part that New and Open share. Each test puts the caption in front and the
    // command's own question behind. The break is \n followed by \r, and the comparison is
    // character by character.
    return QStringLiteral("Файл \"") + name + QStringLiteral("\" в текущий момент открыт.\n\r");
}

QString ReplaceQuestion(const QString &name)
{
    // Takes the name as CurrentFileName holds it, without the extension, and adds .vdb itself. The
    // caption and the text are joined by a colon and a space, the form in which takeMessages()
    // gives a message.
    return QStringLiteral("Подтверждение замены файла: Файл ") + name + QStringLiteral(".vdbуже существует.\n\rЗаменить его на новый?");
}

// Ends the save step of New and Open when the user answers No or cancels the name dialog. A plain
// Save that is answered No at the replace question does not show it.
const QString Refusal = QStringLiteral("Сохранение: Сохранение таблицы отклонено пользователем");
// Comes before the Save As dialog when New meets records that have no file yet.
const QString NotSaved = QStringLiteral("Файл не сохранен: Файл не сохранен. Его необходимо сохранить!");

class FileCommandsTest : public ShellFixture
{
protected:
    // Makes name the open current file holding OldRecords, with NewRecords in the table.
    QString OpenBookWithNewRecords()
    {
        // Sets the state directly instead of going through the Open command, so no dialog or
        // message is logged before the test's own action. Afterwards the disk holds OldRecords and
        // the table NewRecords, and a test can tell which of them survived.
        const QString name = MakeBook(QStringLiteral("current"), OldRecords);
        // The flag and the name belong together. A name without the flag is what a failed open
        // leaves behind, and Save then asks for a new name.
        FileIsOpen = true;
        CurrentFileName = name;
        PutRecords(NewRecords);
        return name;
    }
};

TEST_F(FileCommandsTest, NewOnAnEmptyUntitledTableAsksNothing)
{
    MainForm->mnuCreate->trigger();
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_TRUE(FileDialogs::takeLog().isEmpty());
    // An empty table has two rows: the titles in row 0 and the blank last row.
    EXPECT_EQ(Table().rowCount(), 2);
    EXPECT_FALSE(FileIsOpen);
    EXPECT_EQ(CurrentFileName, QString());
}

TEST_F(FileCommandsTest, NewOnAnUntitledTableWithRecordsWantsItSavedAndEmptiesItEvenWhenRefused)
{
    PutRecords(NewRecords);
    // Answers are queued before the click, because the command runs to its end, dialogs included,
    // before click() returns.
    FileDialogs::setNextCancel();
    MainForm->tbNew->click();

    // The warning comes first, then the name dialog, and the refusal once that is cancelled. The
    // table is emptied all the same, so a refusal does not stop New.
    EXPECT_EQ(takeMessages(), QStringList({NotSaved, Refusal}));
    const QList<ShownFileDialog> dialogs = FileDialogs::takeLog();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, QStringLiteral("Сохранить файл данных ..."));
    EXPECT_EQ(dialogs[0].filter, SaveDialogFilter());
    EXPECT_EQ(Table().rowCount(), 2);
    EXPECT_EQ(Table().cell(FIOColumn, 1), QString());
    // The blank last row carries no number until the next renumbering.
    EXPECT_EQ(Table().cell(NumberColumn, 1), QString());
    EXPECT_FALSE(FileIsOpen);
}

TEST_F(FileCommandsTest, NewOnAnUntitledTableWithRecordsSavesThemWhenANameIsGiven)
{
    PutRecords(NewRecords);
    const QString name = Path(QStringLiteral("saved"));
    // The second argument is the file type picked in the dialog; with VarnelFileType the save
    // writes a record file and not an export.
    FileDialogs::setNextFileName(name, VarnelFileType);
    MainForm->pmCreateFile->trigger();

    EXPECT_EQ(takeMessages(), QStringList({NotSaved}));
    EXPECT_EQ(BookRecords(name), NewRecords);
    // New forgets the file it just saved.
    EXPECT_FALSE(FileIsOpen);
    EXPECT_EQ(CurrentFileName, QString());
    EXPECT_EQ(Table().rowCount(), 2);
}

// Pairs an answer to the save question with its outcome. The tests also use saved to decide
// whether a second answer, for the replace question, has to be queued.
struct AnswerCase {
    MsgResult answer;
    bool saved;
};

class NewWithAFileOpen : public FileCommandsTest, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P(NewWithAFileOpen, OffersToSaveThenEmptiesTheTable)
{
    const QString name = OpenBookWithNewRecords();
    MessageBoxes::setNextAnswer(GetParam().answer);
    // Yes leads to a second box, because the current file already exists on disk, and answers are
    // used in the order they were queued. No leads to no further question, so nothing more is
    // queued.
    if (GetParam().saved)
        MessageBoxes::setNextAnswer(MsgResult::Yes); // replace the file
    MainForm->mnuCreate->trigger();

    QStringList expected = {QStringLiteral("Создание файла: ") + SavedQuestion(name) + QStringLiteral("Сохранить его и создать новый?")};
    // The second message depends on the first answer: Yes brings the replace question, No the
    // refusal. Either way two messages are expected, and the table ends up empty with no current
    // file.
    expected.append(GetParam().saved ? ReplaceQuestion(name) : Refusal);
    EXPECT_EQ(takeMessages(), expected);
    EXPECT_EQ(BookRecords(name), GetParam().saved ? NewRecords : OldRecords);
    EXPECT_EQ(Table().rowCount(), 2);
    EXPECT_FALSE(FileIsOpen);
    EXPECT_EQ(CurrentFileName, QString());
}

INSTANTIATE_TEST_SUITE_P(Answers, NewWithAFileOpen,
                         ::testing::Values(AnswerCase{MsgResult::Yes, true}, AnswerCase{MsgResult::No, false}));

class OpenWithAFileOpen : public FileCommandsTest, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P(OpenWithAFileOpen, AsksFirstEvenWhenTheFileDialogIsThenCancelled)
{
    const QString name = OpenBookWithNewRecords();
    MessageBoxes::setNextAnswer(GetParam().answer);
    if (GetParam().saved)
        MessageBoxes::setNextAnswer(MsgResult::Yes);
    // The cancel is meant for the open dialog. Saving goes straight to the current file and needs
    // no name, which is why exactly one dialog is expected below, with save false.
    FileDialogs::setNextCancel();
    MainForm->mnuOpen->trigger();

    QStringList expected = {QStringLiteral("Открытие файла: ") + SavedQuestion(name) + QStringLiteral("Сохранить его и открыть новый?")};
    expected.append(GetParam().saved ? ReplaceQuestion(name) : Refusal);
    EXPECT_EQ(takeMessages(), expected);
    const QList<ShownFileDialog> dialogs = FileDialogs::takeLog();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_FALSE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, QStringLiteral("Открыть файл данных ..."));
    EXPECT_EQ(dialogs[0].filter, QStringLiteral("Файл Varnel (*.vdb)|*.vdb|Все файлы (*.*)|*.*"));
    // Cancelled: the table and the current file stay as they were.
    EXPECT_EQ(TableRecords(), NewRecords);
    EXPECT_TRUE(FileIsOpen);
    EXPECT_EQ(CurrentFileName, name);
    // The save has already happened when the open dialog appears, so cancelling that dialog does
    // not undo it: after Yes the file holds NewRecords although nothing was opened.
    EXPECT_EQ(BookRecords(name), GetParam().saved ? NewRecords : OldRecords);
}

INSTANTIATE_TEST_SUITE_P(Answers, OpenWithAFileOpen,
                         ::testing::Values(AnswerCase{MsgResult::Yes, true}, AnswerCase{MsgResult::No, false}));

TEST_F(FileCommandsTest, OpenLoadsTheFileAndMakesItCurrent)
{
    // "book" typed for book.vdb: the dialog takes a name with no file
    // behind it, the load adds the extension.
    const QString name = MakeBook(QStringLiteral("book"), NewRecords);
    FileDialogs::setNextFileName(name);
    MainForm->tbOpen->click();

    const QList<ShownFileDialog> dialogs = FileDialogs::takeLog();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].openFor, OpenFor::AnyName);
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(TableRecords(), NewRecords);
    EXPECT_TRUE(FileIsOpen);
    EXPECT_EQ(CurrentFileName, name);
}

TEST_F(FileCommandsTest, OpeningAMissingFileKeepsItsNameButNotAsOpenSoSaveAsksForAName)
{
    const QString name = Path(QStringLiteral("missing"));
    FileDialogs::setNextFileName(name);
    MainForm->mnuOpen->trigger();

    const QStringList messages = takeMessages();
    // A missing file gives two messages, the open error and then the read error. The size is
    // asserted first, so that the indexing below stays in range.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Ошибка открытия файла: ")));
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Ошибка чтения данных из файла: ")));
    EXPECT_FALSE(FileIsOpen);
    // The name is kept although the load failed. Save goes by FileIsOpen and not by the name, so
    // it opens the name dialog below instead of writing to this path.
    EXPECT_EQ(CurrentFileName, name);

    FileDialogs::setNextCancel();
    MainForm->mnuSave->trigger();
    const QList<ShownFileDialog> dialogs = FileDialogs::takeLog();
    // The log was not taken after the open, so entry 0 is the open dialog and entry 1 the one that
    // Save brought up.
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_TRUE(dialogs[1].save);
    EXPECT_FALSE(QFileInfo::exists(name + QStringLiteral(".vdb")));
}

TEST_F(FileCommandsTest, WhatAFileThatCannotBeOpenedPutInTheTableIsUndone)
{
    // An unnamed table with unsaved work, then a mistyped name to open.
    PutRecords(NewRecords);
    Table().setRow(2);
    QTest::keyClick(MainForm->TableView(), Qt::Key_U, Qt::ControlModifier);
    const QList<QStringList> work = TableRecords();
    ASSERT_TRUE(TableHistory().canUndo());
    FileDialogs::setNextFileName(Path(QStringLiteral("misspelt")));
    MainForm->mnuOpen->trigger();
    EXPECT_EQ(takeMessages().size(), 2);
    // The table shows what the record block held; the work it replaced
    // comes back with one undo, and the step before it with the next.
    ASSERT_TRUE(TableHistory().canUndo());
    EXPECT_EQ(TableHistory().undoText(), QStringLiteral("открытие файла"));
    QTest::keyClick(MainForm->TableView(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TableRecords(), work);
    QTest::keyClick(MainForm->TableView(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TableRecords(), NewRecords);
}

TEST_F(FileCommandsTest, SaveAsARecordFileMakesItCurrentAndTheNextSaveAsksToReplaceIt)
{
    PutRecords(OldRecords);
    const QString name = Path(QStringLiteral("book"));
    FileDialogs::setNextFileName(name, VarnelFileType);
    MainForm->mnuSaveAs->trigger();

    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(name + QStringLiteral(".vdb")));
    EXPECT_EQ(BookRecords(name), OldRecords);
    EXPECT_TRUE(FileIsOpen);
    EXPECT_EQ(CurrentFileName, name);

    PutRecords(NewRecords);
    // The table now differs from the file. No must leave OldRecords on disk, and the Yes further
    // down must replace them, both through the same question.
    MessageBoxes::setNextAnswer(MsgResult::No);
    MainForm->tbSave->click();
    EXPECT_EQ(takeMessages(), QStringList({ReplaceQuestion(name)}));
    EXPECT_EQ(BookRecords(name), OldRecords);

    MessageBoxes::setNextAnswer(MsgResult::Yes);
    MainForm->mnuSave->trigger();
    EXPECT_EQ(takeMessages(), QStringList({ReplaceQuestion(name)}));
    EXPECT_EQ(BookRecords(name), NewRecords);
    // Only the Save As asked for a name.
    EXPECT_EQ(FileDialogs::takeLog().size(), 1);
}

TEST_F(FileCommandsTest, SaveAsARecordFileThatCannotBeWrittenStillBecomesCurrent)
{
    PutRecords(OldRecords);
    // The folder does not exist, so the write fails. The name and the flag are set whatever the
    // result of the write, so FileIsOpen does not prove that a file exists.
    const QString name = Path(QStringLiteral("no such folder/book"));
    FileDialogs::setNextFileName(name, VarnelFileType);
    MainForm->mnuSaveAs->trigger();

    EXPECT_FALSE(takeMessages().isEmpty()); // the record file's own failure messages
    EXPECT_TRUE(FileIsOpen);
    EXPECT_EQ(CurrentFileName, name);
}

TEST_F(FileCommandsTest, SaveAsOtherTypesGoesToTheirExportAndLeavesTheCurrentFile)
{
    const QString current = OpenBookWithNewRecords();
    QList<QPair<int, QString>> exports;
    SaveAsExport = [&](int type, const QString &fileName) { exports.append({type, fileName}); };
    // All four names are queued in advance and used one per dialog. The loop relies on the types
    // from WordFileType to HTMLFileType being consecutive numbers.
    for (int type = WordFileType; type <= HTMLFileType; ++type)
        FileDialogs::setNextFileName(Path(QStringLiteral("out%1").arg(type)), type);
    for (int type = WordFileType; type <= HTMLFileType; ++type)
        MainForm->mnuSaveAs->trigger();

    ASSERT_EQ(exports.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(exports[i].first, WordFileType + i);
        EXPECT_EQ(exports[i].second, Path(QStringLiteral("out%1").arg(WordFileType + i)));
    }
    EXPECT_TRUE(FileIsOpen);
    EXPECT_EQ(CurrentFileName, current);
    EXPECT_TRUE(takeMessages().isEmpty());
    // The save dialog opens on the type chosen the time before.
    const QList<ShownFileDialog> dialogs = FileDialogs::takeLog();
    ASSERT_EQ(dialogs.size(), 4);
    // Each dialog starts on the type picked in the one before: the second opens on Word, chosen
    // first, and the fourth on text, chosen third.
    EXPECT_EQ(dialogs[1].filterIndex, WordFileType);
    EXPECT_EQ(dialogs[3].filterIndex, TextFileType);
}

TEST_F(FileCommandsTest, SaveAsAnExportTypeWithoutAnExporterWritesNothing)
{
    // With an empty hook the export is dropped. It must not fall back to the record format either,
    // so both table.xls and table.xls.vdb are checked, and the table stays untitled.
    SaveAsExport = {};
    PutRecords(OldRecords);
    const QString name = Path(QStringLiteral("table.xls"));
    FileDialogs::setNextFileName(name, ExcelFileType);
    MainForm->mnuSaveAs->trigger();
    EXPECT_FALSE(QFileInfo::exists(name));
    EXPECT_FALSE(QFileInfo::exists(name + QStringLiteral(".vdb")));
    EXPECT_FALSE(FileIsOpen);
}

TEST_F(FileCommandsTest, ClearAllKeepsTheCurrentFileSoSaveWritesAnEmptyTableIntoIt)
{
    const QString name = MakeBook(QStringLiteral("current"), OldRecords);
    FileDialogs::setNextFileName(name);
    MainForm->mnuOpen->trigger();
    // The flag is true after creation, so it is lowered here to show that Clear all does not set
    // it again.
    IsSorted = false;

    MainForm->mnuClearAll->trigger();
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(Table().rowCount(), 2);
    EXPECT_TRUE(FileIsOpen);
    EXPECT_EQ(CurrentFileName, name);
    EXPECT_FALSE(IsSorted);

    MessageBoxes::setNextAnswer(MsgResult::Yes);
    MainForm->mnuSave->trigger();
    EXPECT_EQ(takeMessages(), QStringList({ReplaceQuestion(name)}));
    EXPECT_TRUE(BookRecords(name).isEmpty());
    // A record file has the same size however few records it holds, so an empty table still writes
    // the full BookFileSize bytes.
    EXPECT_EQ(QFileInfo(name + QStringLiteral(".vdb")).size(), BookFileSize);
}

// ---- autosave -----------------------------------------------------------------

void Tick()
{
    // One tick, as the timer gives it.
    ASSERT_TRUE(QMetaObject::invokeMethod(&SaveTimer(), "timeout", Qt::DirectConnection));
}

TEST_F(FileCommandsTest, AutosaveRunsOnlyWhenStartedWithAPeriod)
{
    EXPECT_FALSE(SaveTimer().isActive());
    // The period is in minutes and the timer runs in milliseconds: 1 gives 60000 and 15 gives
    // 900000. Zero does not start the timer, and it stops one that is running.
    StartAutosave(0);
    EXPECT_FALSE(SaveTimer().isActive());
    StartAutosave(1);
    EXPECT_TRUE(SaveTimer().isActive());
    EXPECT_EQ(SaveTimer().interval(), 60000);
    StartAutosave(15);
    EXPECT_EQ(SaveTimer().interval(), 15 * 60000);
    StartAutosave(0);
    EXPECT_FALSE(SaveTimer().isActive());
}

TEST_F(FileCommandsTest, AutosaveWithoutAFileOpensTheSaveAsDialogOnEveryTickUntilANameIsChosen)
{
    StartAutosave(1);
    PutRecords(NewRecords);
    // One cancel for each of the two ticks. A cancelled dialog leaves the table untitled, so the
    // next tick asks again.
    FileDialogs::setNextCancel();
    FileDialogs::setNextCancel();
    Tick();
    Tick();
    EXPECT_EQ(FileDialogs::takeLog().size(), 2);
    EXPECT_FALSE(FileIsOpen);

    const QString name = Path(QStringLiteral("auto"));
    FileDialogs::setNextFileName(name);
    Tick();
    EXPECT_TRUE(FileIsOpen);
    EXPECT_EQ(BookRecords(name), NewRecords);

    // From now on each tick saves into that file, asking to replace it.
    MessageBoxes::setNextAnswer(MsgResult::No);
    // Table and file must differ again, otherwise a refused save could not be told from a
    // completed one.
    PutRecords(OldRecords);
    Tick();
    // Messages were not taken earlier in this test, so this also shows that the cancelled dialogs
    // and the first save gave none.
    EXPECT_EQ(takeMessages(), QStringList({ReplaceQuestion(name)}));
    EXPECT_EQ(BookRecords(name), NewRecords);
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    Tick();
    EXPECT_EQ(takeMessages(), QStringList({ReplaceQuestion(name)}));
    EXPECT_EQ(BookRecords(name), OldRecords);
    EXPECT_EQ(FileDialogs::takeLog().size(), 1);
}

// ---- exit dialog --------------------------------------------------------------

struct ExitRun {
    // Filled in by the callbacks of RunExitDialog, which hold the struct by reference. Both fields
    // stay false if the dialog never opens.
    bool ended = false;   // the message loop was told to stop
    bool dialogShown = false;
};

// Opens the exit dialog with Ctrl+X inside the application's message loop,
// picks item, presses OK. Whether the loop was told to stop shows in a loop
// running inside it, which stops with it.
ExitRun RunExitDialog(int item)
{
    ExitRun run;
    // Stored now and run later, when Ctrl+X has opened the dialog. The ASSERT inside leaves just
    // this callback, not the test.
    Modal::enqueue([&](QDialog *dialog) {
        auto *form = qobject_cast<TExitForm *>(dialog);
        ASSERT_NE(form, nullptr);
        run.dialogShown = form->isVisible();
        QRadioButton *choice = form->ExitItems[item];
        // A radio button takes clicks on its indicator and label alone, so the click goes 6 pixels
        // from the left edge, halfway down, and not into the middle, which may be empty.
        QTest::mouseClick(choice, Qt::LeftButton, Qt::NoModifier, QPoint(6, choice->height() / 2));
        EXPECT_EQ(form->ItemIndex(), item);
        QTest::mouseClick(form->OkBut, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    // A zero timer fires once the outer loop runs. Its callback then starts the inner loop, and
    // the key is pressed from within that.
    QTimer::singleShot(0, qApp, [&] {
        QEventLoop inner;
        QTimer::singleShot(0, &inner, [&] {
            QTest::keyClick(MainForm->TableView(), Qt::Key_X, Qt::ControlModifier);
            // The key press returns after the dialog has closed. QCoreApplication::exit() stops
            // the nested loops too, so an inner loop no longer running means the program asked to
            // end.
            run.ended = !inner.isRunning();
            // When the program goes on, nothing else would stop the two loops, and the exec()
            // below would not return.
            if (!run.ended)
                QCoreApplication::exit(0);
        });
        inner.exec();
    });
    QApplication::exec();
    return run;
}

TEST_F(FileCommandsTest, ExitWithoutSavingEndsTheProgram)
{
    PutRecords(NewRecords);
    const ExitRun run = RunExitDialog(TExitForm::ExitWithoutSave);
    EXPECT_TRUE(run.dialogShown);
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(ExitAllowed);
    EXPECT_EQ(Modal::takeLog(), QStringList({QStringLiteral("ExitForm")}));
    // The unsaved records bring up no name dialog, since this choice skips saving altogether.
    EXPECT_TRUE(FileDialogs::takeLog().isEmpty());
}

TEST_F(FileCommandsTest, ExitWithSavingSavesIntoTheOpenFileThenEnds)
{
    const QString name = OpenBookWithNewRecords();
    // Answers the replace question. Choosing to save in the exit dialog already counts as consent,
    // so no question about saving comes before it.
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    const ExitRun run = RunExitDialog(TExitForm::ExitWithSave);
    EXPECT_EQ(takeMessages(), QStringList({ReplaceQuestion(name)}));
    EXPECT_EQ(BookRecords(name), NewRecords);
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(ExitAllowed);
}

TEST_F(FileCommandsTest, ExitWithSavingStaysOpenWhenTheSaveFails)
{
    // The open file's folder is gone (a removed stick): nothing can be written.
    QTemporaryDir stick;
    const QString name = stick.filePath(QStringLiteral("book"));
    FileIsOpen = true;
    CurrentFileName = name;
    PutRecords(NewRecords);
    ASSERT_TRUE(stick.remove());

    const ExitRun run = RunExitDialog(TExitForm::ExitWithSave);
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 2) << messages.join("\n").toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Ошибка создания файла: Не удалось создать файл ") + name));
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Ошибка записи данных в файл: ")));
    EXPECT_FALSE(run.ended);
    EXPECT_FALSE(ExitAllowed);
    EXPECT_FALSE(ExitForm->isVisible());
    EXPECT_TRUE(MainForm->isVisible());
    EXPECT_EQ(Records(), NewRecords);

    // Saved elsewhere, the next exit with saving ends the program.
    QTemporaryDir elsewhere;
    CurrentFileName = elsewhere.filePath(QStringLiteral("book"));
    const ExitRun again = RunExitDialog(TExitForm::ExitWithSave);
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(BookRecords(CurrentFileName), NewRecords);
    EXPECT_TRUE(again.ended);
    EXPECT_TRUE(ExitAllowed);
}

// New and Open after a save that failed: the table is in no file, so it stays.
TEST_F(FileCommandsTest, NewAndOpenStopWhenTheSaveTheyOfferedFails)
{
    for (QAction *command : {MainForm->mnuCreate, MainForm->mnuOpen}) {
        QTemporaryDir stick;
        const QString name = stick.filePath(QStringLiteral("book"));
        FileIsOpen = true;
        CurrentFileName = name;
        PutRecords(NewRecords);
        ASSERT_TRUE(stick.remove());
        MessageBoxes::setNextAnswer(MsgResult::Yes); // save it first
        command->trigger();
        const QStringList messages = takeMessages();
        ASSERT_EQ(messages.size(), 3) << messages.join("\n").toStdString();
        EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Ошибка создания файла: ")));
        EXPECT_EQ(Records(), NewRecords);
        EXPECT_TRUE(FileIsOpen);
        EXPECT_EQ(CurrentFileName, name);
        EXPECT_TRUE(FileDialogs::takeLog().isEmpty()); // Open asked for no other file
    }
}

TEST_F(FileCommandsTest, ExitWithSavingAnUntitledTableEndsEvenWhenSaveAsIsCancelled)
{
    PutRecords(NewRecords);
    // Saving an untitled table goes through Save As. Cancelling it does not hold the exit back,
    // and the records are then lost.
    FileDialogs::setNextCancel();
    const ExitRun run = RunExitDialog(TExitForm::ExitWithSave);
    EXPECT_EQ(FileDialogs::takeLog().size(), 1);
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(ExitAllowed);
}

TEST_F(FileCommandsTest, SaveWithoutExitSavesAndTheProgramGoesOn)
{
    const QString name = OpenBookWithNewRecords();
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    const ExitRun run = RunExitDialog(TExitForm::SaveWithoutExit);
    EXPECT_EQ(takeMessages(), QStringList({ReplaceQuestion(name)}));
    EXPECT_EQ(BookRecords(name), NewRecords);
    // Saves the same way as the exit with saving, but neither stops the loop nor sets ExitAllowed,
    // so the main window would still refuse to close.
    EXPECT_FALSE(run.ended);
    EXPECT_FALSE(ExitAllowed);
    EXPECT_FALSE(ExitForm->isVisible());
    EXPECT_TRUE(MainForm->isVisible());
}

TEST_F(FileCommandsTest, CancelDoesNothingAndTheChoiceStaysForTheNextOpening)
{
    const ExitRun run = RunExitDialog(TExitForm::Cancel);
    EXPECT_FALSE(run.ended);
    EXPECT_FALSE(ExitAllowed);
    EXPECT_EQ(ExitForm->ItemIndex(), int(TExitForm::Cancel));

    // No button has index -1, so this value would remain if the dialog did not open a second time.
    int shownWith = -1;
    Modal::enqueue([&](QDialog *dialog) {
        shownWith = static_cast<TExitForm *>(dialog)->ItemIndex();
        // Closing by the box applies no choice. The dialog opens with Cancel still selected
        // because the form is kept between openings and not reset.
        dialog->close(); // the close box
    });
    MainForm->tbExit->click();
    EXPECT_EQ(shownWith, int(TExitForm::Cancel));
    EXPECT_FALSE(ExitAllowed);
}

TEST_F(FileCommandsTest, TheExitDialogLooksAsItShould)
{
    EXPECT_EQ(ExitForm->windowTitle(), QStringLiteral("Выход"));
    EXPECT_EQ(ExitForm->size(), QSize(225, 97));
    EXPECT_EQ(ExitForm->ExitVariant->title(), QStringLiteral("Выход"));
    const QStringList items = {QStringLiteral("Выход с сохранением"), QStringLiteral("Выход без сохранения"),
                               QStringLiteral("Сохранить без выхода"), QStringLiteral("Отмена")};
    // RunExitDialog indexes ExitItems with the TExitForm constants, so the order of the buttons is
    // part of the behaviour: moving a caption alone would attach it to another action.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ExitForm->ExitItems[i]->text(), items[i]);
    EXPECT_EQ(ExitForm->ItemIndex(), 0);
    EXPECT_EQ(ExitForm->OkBut->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ExitForm->OkBut->isDefault());
    EXPECT_EQ(ExitForm->ExitVariant->toolTip(), QStringLiteral("Настройки выхода"));
    EXPECT_EQ(ExitForm->OkBut->toolTip(), QStringLiteral("Применить выход"));
    EXPECT_FALSE(ExitForm->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(ExitForm->windowFlags() & Qt::WindowMinimizeButtonHint);
}

} // namespace
