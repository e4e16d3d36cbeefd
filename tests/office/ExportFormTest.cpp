// The export dialogs: the column boxes, the separator group, the file and
// its extension, the question before a file is replaced, refusals that
// write nothing, and Save As of the office types through the dialogs.
#include "OfficeFixture.h"
#include "support/TestHelpers.h"

#include "office/uExcelExport.h"
#include "office/uHTMLExport.h"
#include "office/uTextExport.h"
#include "office/uWordExport.h"
#include "platform/Cp1251.h"
#include "platform/ModuleLoader.h"
#include "shell/FileCommands.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <unistd.h>

namespace {

// Works the export dialogs as a user would, by clicking their boxes and buttons, and compares the
// files in a temporary folder with what was asked for. Answers to file dialogs and message boxes
// are queued before the click that needs them, and the logs of what was shown are read afterwards;
// reading a log empties it, so later counts start from there. The forms are global objects that
// live through many openings, so the tests also check that a dialog returns to its start state
// once closed. Save As goes through the same dialogs, and its part checks which of their settings
// it takes over.
const QByteArray Ole2Magic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

class ExportFormTest : public OfficeFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first; the records are then put into the state it has prepared.
        OfficeFixture::SetUp();
        SetRecords({{"Иванов", "Москва", "012", "друг"}, {"Петров", "Тула", "7", ""}});
    }

    // The files of the test's folder.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    // Text exports are written in CP1251, so they must be decoded before they are compared with
    // the literals here.
    static QString TextOf(const QString &path) { return Cp1251::decode(ReadFile(path)); }

    // What a dialog must look like after a finished export: hidden, with no file name and with
    // every column chosen. The form is reused, so anything left over would show up in the next
    // opening.
    static void ExpectStartState(TExportForm *form)
    {
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(form->ExportFile->text().isEmpty());
        for (QCheckBox *box : {form->cbSelectAll, form->cbCol1, form->cbCol2, form->cbCol3, form->cbCol4})
            EXPECT_TRUE(box->isChecked()) << box->objectName();
    }
};

// Follows the link between "select all" and the column boxes in both directions. A column click
// recomputes the upper box, while the upper box acts on the columns only when it becomes checked.
// It can therefore stand unchecked over four checked columns, as the last step shows.
TEST_F(ExportFormTest, SelectAllIsCheckedExactlyWhenEveryColumnIs)
{
    TXLExportForm *form = XLExportForm;
    form->cbCol2->click();
    EXPECT_FALSE(form->cbSelectAll->isChecked());
    form->cbCol2->click();
    EXPECT_TRUE(form->cbSelectAll->isChecked());

    form->cbCol1->click();
    form->cbCol3->click();
    form->cbSelectAll->click(); // checks it: every column with it
    EXPECT_EQ(form->CheckedColumns(), (DocbridgeConverters::Columns{true, true, true, true}));

    form->cbCol4->click();
    form->cbSelectAll->click(); // from unchecked to checked
    form->cbSelectAll->click(); // unchecking it changes no column
    EXPECT_FALSE(form->cbSelectAll->isChecked());
    EXPECT_EQ(form->CheckedColumns(), (DocbridgeConverters::Columns{true, true, true, true}));
}

// One export through a menu item. The form and the item are given as functions, so the global
// pointers are read when the case runs; "chosen" is the name typed in the file dialog and
// "written" is the name expected on disk.
struct Written {
    const char *name;
    std::function<TExportForm *()> form;
    std::function<QAction *()> item;
    QString chosen;
    QString written;
    QByteArray starts; // the file's first bytes
};

// Takes each dialog from its menu item to the finished file. The extension is added unless the
// name already ends in it, whatever the case of its letters: "LIST.XLS" stays as it is, while
// "table.txt" becomes "table.txt.xls", because a foreign extension counts as part of the name.
TEST_F(ExportFormTest, EachDialogWritesItsFileUnderTheNameWithItsExtension)
{
    const Written cases[] = {
        {"spreadsheet, no extension", [] { return XLExportForm; }, [] { return MainForm->BMicrosoftExcel1; }, "list",
         "list.xls", Ole2Magic},
        {"spreadsheet, its extension in capitals", [] { return XLExportForm; }, [] { return MainForm->MicrosoftExcel2; },
         "LIST.XLS", "LIST.XLS", Ole2Magic},
        {"spreadsheet, another extension", [] { return XLExportForm; }, [] { return MainForm->BMicrosoftExcel1; },
         "table.txt", "table.txt.xls", Ole2Magic},
        {"word processor", [] { return WordExportForm; }, [] { return MainForm->BMicrosoftWord1; }, "report",
         "report.doc", "{\\rtf"},
        {"text in capitals", [] { return TextExportForm; }, [] { return MainForm->BTextFile; }, "REPORT.TXT",
         "REPORT.TXT", Cp1251::encode(u"Ф.И.О.\tАдрес\tТелефон\tПримечание\r\nИванов\tМосква")},
        {"web page", [] { return HTMLExportForm; }, [] { return MainForm->BHTML1; }, "page", "page.html", "<"},
    };
    for (const Written &c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case, so the listing below must hold exactly one file,
        // and no earlier file can raise the question about replacing.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        // The file name and the dialog's handler must be in place before trigger(), which runs the
        // whole exchange: the file is checked as soon as it returns.
        FileDialogs::setNextFileName(Path(c.chosen));
        OnNextDialog<TExportForm>([](TExportForm *form) {
            form->btnBrowse->click();
            form->btnOK->click();
        });
        c.item()->trigger();
        EXPECT_EQ(Files(), QStringList{c.written});
        EXPECT_TRUE(ReadFile(Path(c.written)).startsWith(c.starts));
        ExpectStartState(c.form());
        const QList<ShownFileDialog> shown = FileDialogs::takeLog();
        // Only Browse opened a file dialog. OK found a name already there and did not ask again.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].save);
        EXPECT_EQ(shown[0].title, "Введите имя файла...");
    }
    EXPECT_EQ(WordExportForm->SaveDialogFilter(), "Файлы Microsoft Office Word (*.doc)|*.doc|"
                                                  "Документ Word 2007 и новее (*.docx)|*.docx|"
                                                  "Текст OpenDocument (*.odt)|*.odt|Все файлы (*.*)|*.*");
    // Exporting is not saving: it neither marks a file as open nor disturbs the sorted state.
    EXPECT_FALSE(FileIsOpen);
    EXPECT_TRUE(IsSorted);
}

TEST_F(ExportFormTest, TheSeparatorGroupChoosesTheSeparator)
{
    struct Case {
        const char *name;
        TPart<QRadioButton> TTextExportForm::*button;
        QString text;
        QString firstLine;
    };
    const Case cases[] = {
        {"space, whatever the text", &TTextExportForm::Space, "#", "Ф.И.О. Телефон"},
        {"tab", &TTextExportForm::Tab, "#", "Ф.И.О.\tТелефон"},
        {"the text", &TTextExportForm::Symbol, " ## ", "Ф.И.О. ## Телефон"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TTextExportForm *form = TextExportForm;
        (form->*c.button)->click();
        EXPECT_EQ(form->Separator->isEnabled(), c.button == &TTextExportForm::Symbol);
        form->Separator->setText(c.text);
        form->cbCol2->click();
        form->cbCol4->click();
        form->ExportFile->setText(Path("list"));
        form->btnOK->click();
        EXPECT_TRUE(TextOf(Path("list.txt")).startsWith(c.firstLine + "\r\nИванов")) << TextOf(Path("list.txt"));
        // Back to the start: tab, "#", the text disabled.
        EXPECT_TRUE(form->Tab->isChecked());
        EXPECT_EQ(form->Separator->text(), "#");
        EXPECT_FALSE(form->Separator->isEnabled());
        QFile::remove(Path("list.txt"));
    }
}

// Follows the question about an existing file through refusal, consent and a later opening.
// Consent covers only the opening in which it was given, and the file is touched only by OK, so
// Cancel after a Yes still leaves the old contents.
TEST_F(ExportFormTest, ReplacingAFileIsAskedForByTheNameThatWillBeWritten)
{
    const QByteArray old("the old report");
    const QString report = WriteFile("report.xls", old);
    TXLExportForm *form = XLExportForm;
    form->show();

    // No: nothing chosen; OK then asks for a name, and cancelling writes nothing.
    FileDialogs::setNextFileName(Path("report"));
    MessageBoxes::setNextAnswer(MsgResult::No);
    form->btnBrowse->click();
    // The user chose "report", but the question names "report.xls": the extension is added before
    // the check, or the existing file would be missed.
    EXPECT_EQ(takeMessages(), QStringList{"Экспорт таблицы: Файл \"" + report + "\" уже существует.\n\rПерезаписать этот файл?"});
    EXPECT_TRUE(form->ExportFile->text().isEmpty());
    FileDialogs::setNextCancel();
    form->btnOK->click();
    // One file dialog came from Browse and one from OK, which asks for a name itself when the
    // field is empty.
    EXPECT_EQ(FileDialogs::takeLog().size(), 2);
    EXPECT_EQ(ReadFile(report), old);

    // Yes, then Cancel: the file stays.
    FileDialogs::setNextFileName(Path("report"));
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    form->btnBrowse->click();
    EXPECT_EQ(form->ExportFile->text(), report);
    form->btnCancel->click();
    EXPECT_EQ(ReadFile(report), old);

    // Agreed to in an earlier opening: asked again.
    form->show();
    form->ExportFile->setText(report);
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    form->btnOK->click();
    // The first question was already taken from the log. These two are the one from the second
    // Browse and the one from OK after the dialog was opened again.
    EXPECT_EQ(takeMessages().size(), 2); // the two questions of this test so far
    EXPECT_TRUE(ReadFile(report).startsWith(Ole2Magic));
    EXPECT_EQ(Files(), QStringList{"report.xls"}); // nothing left beside it

    // The word-processor dialog asks its own way.
    const QString doc = WriteFile("report.doc", old);
    WordExportForm->show();
    FileDialogs::setNextFileName(Path("report.doc"));
    MessageBoxes::setNextAnswer(MsgResult::No);
    WordExportForm->btnBrowse->click();
    // The full log entry is taken here, since the caption, icon and buttons matter as well as the
    // text.
    const QList<ShownMessage> shown = MessageBoxes::takeLog();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, "Файл с указанным именем уже существует! Вы хотите ЗАМЕНИТЬ его новым?");
    EXPECT_EQ(shown[0].caption, "Предупреждение");
    EXPECT_EQ(shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(shown[0].buttons, MsgButtons::YesNo);
    WordExportForm->btnCancel->click();
    EXPECT_EQ(ReadFile(doc), old);
}

// One export that must fail. The function receives the test's folder and the open form and sets
// the dialog up for the failure; the message is compared only by its beginning, because the rest
// may hold a path or a reason.
struct Refusal {
    const char *name;
    std::function<void(const QDir &folder, TTextExportForm *form)> setUp;
    QString message; // "caption: text" (its start)
};

// Tries exports that cannot succeed and checks after each that there was a single message, that
// the dialog is still open with its file name, and that the folder is unchanged. The user can then
// correct the one thing that was wrong. The last part repeats this with the module out of reach.
TEST_F(ExportFormTest, WhatCannotBeWrittenIsRefusedAndNothingIsLost)
{
    const QByteArray old("kept");
    WriteFile("kept.txt", old);
    QDir(dir.path()).mkdir("docs.txt");
    // The first two cases aim at a file that exists, yet only the refusal appears: columns and
    // separator are checked before the question about replacing. "docs.txt" is a folder whose name
    // already has the extension, so it is tried as it stands. The name of 300 letters is longer
    // than common file systems allow for one name.
    const Refusal cases[] = {
        {"no column",
         [](const QDir &t, TTextExportForm *f) {
             for (QCheckBox *box : {f->cbCol1, f->cbCol2, f->cbCol3, f->cbCol4})
                 box->click();
             f->ExportFile->setText(t.filePath("kept.txt"));
         },
         "Экспорт таблицы: Не выбрано ни одной колонки для экспорта"},
        {"no separator text",
         [](const QDir &t, TTextExportForm *f) {
             f->Symbol->click();
             f->Separator->clear();
             f->ExportFile->setText(t.filePath("kept.txt"));
         },
         "Экспорт таблицы: Не указан символ или строка для разделения колонок"},
        {"a folder", [](const QDir &t, TTextExportForm *f) { f->ExportFile->setText(t.filePath("docs.txt")); },
         "Varnel: Не удалось записать файл "},
        {"a folder that is not there",
         [](const QDir &t, TTextExportForm *f) { f->ExportFile->setText(t.filePath("nowhere/list")); },
         "Varnel: Не удалось записать файл "},
        {"a name too long for the disk",
         [](const QDir &t, TTextExportForm *f) { f->ExportFile->setText(t.filePath(QString(300, 'x'))); },
         "Varnel: Не удаётся "},
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.name);
        TTextExportForm *form = TextExportForm;
        form->show();
        c.setUp(QDir(dir.path()), form);
        const QString name = form->ExportFile->text();
        form->btnOK->click();
        const QStringList messages = takeMessages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(c.message)) << messages[0];
        // The dialog stays open as it was.
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->ExportFile->text(), name);
        EXPECT_EQ(Files(), (QStringList{"docs.txt", "kept.txt"}));
        EXPECT_EQ(ReadFile(Path("kept.txt")), old);
        // Cancel also puts the settings back. Without that, the columns switched off in the first
        // case would make the second fail for the wrong reason.
        form->btnCancel->click();
    }

    // Without the module: its message, nothing else.
    QTemporaryDir noModules;
    // An empty module folder makes the loader fail, while everything set in the dialog itself is
    // valid.
    Module::setDirectory(noModules.path());
    HTMLExportForm->show();
    HTMLExportForm->ExportFile->setText(Path("page"));
    HTMLExportForm->btnOK->click();
    EXPECT_EQ(takeMessages(), QStringList{"Библиотека не найдена: Библиотека функций для работы с Microsoft Office "
                                          "\"Docbridge.dll\"\n\rне найдена. Запрошенное действие отклонено"});
    EXPECT_TRUE(HTMLExportForm->isVisible());
    EXPECT_EQ(Files(), (QStringList{"docs.txt", "kept.txt"}));
}

// Checks the reason given when the folder forbids writing. The attempt goes through AsPlainUser
// because root is not held back by permission bits, and the export would then succeed.
TEST_F(ExportFormTest, AReadOnlyFolderIsRefused)
{
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // QTemporaryDir makes its folder for the owner alone, so others are given the right to read
    // and enter it. Otherwise the outer folder, and not "locked", would stop the plain user.
    QFile::setPermissions(dir.path(), open);
    QDir(dir.path()).mkdir("locked");
    // Reading and entering are allowed and writing is not, so the missing right to write is the
    // only obstacle.
    QFile::setPermissions(Path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                              | QFileDevice::ExeOther);
    // The lambda reduces its findings to one bool, and the expectation is made outside it.
    const bool refused = AsPlainUser([&] {
        TextExportForm->ExportFile->setText(Path("locked/list"));
        TextExportForm->btnOK->click();
        const QStringList texts = takeMessageTexts();
        return texts.size() == 1 && texts[0].endsWith("Нет прав на запись в этот файл или в его папку.");
    });
    EXPECT_TRUE(refused);
    EXPECT_TRUE(QDir(Path("locked")).isEmpty());
}

TEST_F(ExportFormTest, SaveAsWritesTheOfficeTypesThroughTheirDialogs)
{
    // An open file with a known name is set up so that the end of the test can show the exports
    // left both values as they were.
    FileIsOpen = true;
    CurrentFileName = Path("book");
    // The text type with the dialog as it stands: tab.
    FileDialogs::setNextFileName(Path("one"), TextFileType);
    SaveFileAs();
    EXPECT_TRUE(TextOf(Path("one.txt")).startsWith("Ф.И.О.\tАдрес"));

    // Closed by its close box with "Пробел" and a column off: Save As takes
    // the separator, but every column.
    OnNextDialog<TTextExportForm>([](TTextExportForm *form) {
        form->Space->click();
        form->cbCol2->click();
        form->close();
    });
    // The click opens the dialog, and the handler queued above changes it and closes it without
    // exporting.
    MainForm->tbText->click();
    FileDialogs::setNextFileName(Path("two"), TextFileType);
    SaveFileAs();
    // All four titles are here although column 2 was switched off, and they are parted by the
    // space chosen in that dialog.
    EXPECT_TRUE(TextOf(Path("two.txt")).startsWith("Ф.И.О. Адрес Телефон Примечание\r\n"));

    // Over an existing file each dialog asks its own question first.
    const QByteArray old("old");
    WriteFile("three.xls", old);
    WriteFile("three.doc", old);
    FileDialogs::setNextFileName(Path("three"), ExcelFileType);
    MessageBoxes::setNextAnswer(MsgResult::No);
    SaveFileAs();
    FileDialogs::setNextFileName(Path("three"), WordFileType);
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    SaveFileAs();
    // The answers differ on purpose: No keeps the old spreadsheet, and Yes lets the word-processor
    // file be replaced. Each question has its own dialog's caption and wording.
    EXPECT_EQ(takeMessages(), (QStringList{"Экспорт таблицы: Файл \"" + Path("three.xls")
                                               + "\" уже существует.\n\rПерезаписать этот файл?",
                                           "Предупреждение: Файл с указанным именем уже существует! Вы хотите "
                                           "ЗАМЕНИТЬ его новым?"}));
    EXPECT_EQ(ReadFile(Path("three.xls")), old);
    EXPECT_TRUE(ReadFile(Path("three.doc")).startsWith("{\\rtf"));

    FileDialogs::setNextFileName(Path("four"), HTMLFileType);
    SaveFileAs();
    EXPECT_TRUE(QFile::exists(Path("four.html")));
    // The exports leave the current file alone.
    EXPECT_TRUE(FileIsOpen);
    EXPECT_EQ(CurrentFileName, Path("book"));
    // Five Save As calls made five file dialogs: "one", "two", "three" twice and "four". The text
    // dialog opened from the toolbar added none, as nobody pressed Browse in it.
    EXPECT_EQ(FileDialogs::takeLog().size(), 5);
}

} // namespace
