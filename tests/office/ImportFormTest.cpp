// The import dialogs: through the menus, the toolbar and dropped files; a
// file that cannot be imported leaves the table and the current file as
// they were.
#include "OfficeFixture.h"
#include "support/TestHelpers.h"

#include "office/uExcelImport.h"
#include "office/uWordImport.h"
#include "platform/ModuleLoader.h"
#include "shell/FileCommands.h"
#include "shell/Startup.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <unistd.h>

namespace {

// Import errors start with this text, and the module's own message follows. The line break is
// "\n\r" in that order, and the tests compare it literally.
const QString ImportErrorPrefix = QStringLiteral("При импортировании таблицы произошла ошибка. Сообщение системы: \n\r");

// What book.xls must give right after the import, before the check pass. The last name is one that
// the check pass rejects, so the same list serves imports with that pass, where the cell is
// cleared, and without it, where the name is kept.
const QList<QStringList> BookRecords = {
    {"Иванов Иван Иванович", "г. Москва, ул. Тверская, д. 1", "234-56-78", "Друг детства"},
    {"Петрова Анна", "г. Санкт-Петербург", "0123456", ""},
    {"Сидоров Пётр", "Казань", "", QString(100, QChar(u'Я'))},
    {"Ёлкин Ежи", "Минск", "", "строка1 строка2"},
    {"Чжан ??", "Пекин", "", ""},
};

// The helpers come in two groups: one describes a dialog that has forgotten its last use, the
// other sets up an open book and later proves it untouched.
class ImportFormTest : public OfficeFixture
{
protected:
    // The dialog as it starts: no file, number 1, no preview.
    static void ExpectStartState(TImportForm *form)
    {
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(form->ImportFile->text().isEmpty());
        EXPECT_EQ(form->seNumberList->value(), 1);
        EXPECT_FALSE(form->btnPreView->isEnabled());
    }

    // A table that belongs to a file, which no failed import may touch.
    void PutOpenBook()
    {
        SetRecords({{"Старая Запись", "Адрес", "12-34", "примечание"}});
        IsSorted = true;
        FileIsOpen = true;
        CurrentFileName = Path(QStringLiteral("book"));
    }

    void ExpectOpenBookKept()
    {
        EXPECT_EQ(Records(), (QList<QStringList>{{"Старая Запись", "Адрес", "12-34", "примечание"}}));
        EXPECT_TRUE(IsSorted);
        EXPECT_TRUE(FileIsOpen);
        EXPECT_EQ(CurrentFileName, Path(QStringLiteral("book")));
    }
};

TEST_F(ImportFormTest, MenuImportReplacesTheTableThenFitsAndChecksIt)
{
    if (ImportLibraryHandle) {
        Module::releaseHandle(ImportLibraryHandle);
        ImportLibraryHandle = nullptr;
    }
    PutOpenBook();
    FileDialogs::setNextFileName(Fixture("book.xls"));
    // The current file is offered for saving: No.
    MessageBoxes::setNextAnswer(MsgResult::No);
    OnNextDialog<TXLImportForm>([](TXLImportForm *form) {
        EXPECT_TRUE(form->windowModality() == Qt::WindowModal);
        form->btnBrowse->click();
        EXPECT_EQ(form->ImportFile->text(), Fixture("book.xls"));
        EXPECT_TRUE(form->btnPreView->isEnabled());
        form->btnOk->click();
    });
    MainForm->MicrosoftExcel1->trigger();

    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 3) << messages.join("\n");
    EXPECT_TRUE(messages[0].startsWith("Создание файла: Файл \""));
    EXPECT_EQ(messages[1], "Сохранение: Сохранение таблицы отклонено пользователем");
    EXPECT_TRUE(messages[2].startsWith("Импорт таблицы: Таблица импортирована с изменениями:\n\r")) << messages[2];
    // The check pass keeps every name with a letter ("Чжан ??" too).
    EXPECT_EQ(Records(), BookRecords);
    for (int r = 1; r < Table().rowCount(); ++r)
        EXPECT_EQ(Table().cell(NumberColumn, r), QString::number(r));
    EXPECT_FALSE(IsSorted);
    EXPECT_FALSE(FileIsOpen);
    EXPECT_TRUE(CurrentFileName.isEmpty());
    // The columns were fitted to the new contents.
    QList<int> widths;
    for (int c = 0; c < TableColumns; ++c)
        widths.append(Table().colWidth(c));
    FitColumns();
    for (int c = 0; c < TableColumns; ++c)
        EXPECT_EQ(Table().colWidth(c), widths[c]) << c;
    ExpectStartState(XLImportForm);
    // Docbridge.dll stays loaded until shutdown.
    EXPECT_NE(ImportLibraryHandle, nullptr);
}

TEST_F(ImportFormTest, TodaysFilesImportThroughTheMenusAsTheirTwins)
{
    // A menu import through the real dialog: the file and its type picked
    // in the file dialog, the sheet or table number, OK; then the check pass.
    auto menuImport = [](bool excel, const QString &file, int type, int number) {
        ClearTableRows();
        IsSorted = true;
        FileDialogs::setNextFileName(file, type);
        OnNextDialog<TImportForm>([number](TImportForm *form) {
            form->btnBrowse->click();
            form->seNumberList->setValue(number);
            form->btnOk->click();
        });
        (excel ? MainForm->MicrosoftExcel1 : MainForm->MicrosoftWord1)->trigger();
        EXPECT_FALSE(IsSorted);
        EXPECT_EQ(FileDialogs::takeLog().size(), 1);
        return Records();
    };
    const QString rtf = WriteFile("tables.rtf", ReadFile(Fixture("rtf-saved.doc")));
    const QString htm = WriteFile("tables.htm", ReadFile(Fixture("html-renamed.doc")));
    struct Case {
        const char *name;
        bool excel;
        QString file;
        int type; // its position in the dialog's filter
        int number;
        QString twin; // the 1997-2003 file of the same content
    };
    const Case cases[] = {
        {"xlsx", true, Fixture("book.xlsx"), 2, 1, Fixture("book.xls")},
        {"ods", true, Fixture("book.ods"), 3, 1, Fixture("book.xls")},
        {"docx", false, Fixture("tables.docx"), 2, 2, Fixture("tables.doc")},
        {"odt", false, Fixture("tables.odt"), 3, 3, Fixture("tables.doc")},
        {"rtf", false, rtf, 4, 1, Fixture("tables.doc")},
        {"htm", false, htm, 5, 3, Fixture("tables.doc")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QStringList> imported = menuImport(c.excel, c.file, c.type, c.number);
        const QStringList messages = takeMessages();
        EXPECT_FALSE(imported.isEmpty());
        EXPECT_EQ(menuImport(c.excel, c.twin, 1, c.number), imported);
        EXPECT_EQ(takeMessages(), messages);
    }

    // CSV as two suites save it: Windows-1251 with ";", UTF-8 with ",".
    const QList<QStringList> csvRecords = {
        {"Иванов Иван", "г. Москва; ул. Тверская", "8 (495) 123-45-67", "Сказал \"привет\""},
        {"Петрова Анна", "Тула", "0123456", "первая строка вторая строка"},
    };
    for (const char *file : {"excel-1251.csv", "libreoffice-utf8.csv"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(menuImport(true, Fixture(file), 4, 1), csvRecords);
        // The line break inside a quoted field is the notice's one change.
        EXPECT_EQ(takeMessageTexts(), QStringList{"Таблица импортирована с изменениями:\n\r"
                                                  "- ячеек, где переводы строк и табуляции заменены пробелами: 1"});
    }

    // A mail program's contact list: its title row gives the fields, and
    // the notice counts the titled columns left out.
    EXPECT_EQ(menuImport(true, Fixture("contacts-outlook.csv"), 1, 1),
              (QList<QStringList>{{"Сидоров Иван Сергеевич", "ул. Ленина, д. 5, Тула, 300000, Россия",
                                   "8 (4872) 12-34-56, +7 910 000-11-22", "Сосед по даче"},
                                  {"Кузнецова Мария", "пр. Мира, д. 20, Москва", "+7 (495) 111-22-33", ""}}));
    EXPECT_EQ(takeMessageTexts(), QStringList{"Таблица импортирована с изменениями:\n\r"
                                              "- столбцов с заголовком, не вошедших в таблицу: 9 (Company, "
                                              "E-mail Address, E-mail Type, E-mail Display Name, Gender, Initials, "
                                              "Priority, Private, Sensitivity)"});
}

// Checks the routing alone: which import a dropped name goes to, judged by its extension in any
// letter case.
TEST_F(ImportFormTest, DroppedFilesGoToTheImportThatReadsTheirType)
{
    QStringList events;
    // The three import handlers are replaced by recorders, so the names need not belong to
    // existing files and nothing is read.
    MainForm->WordImportFile = [&](const QString &name) { events.append("word " + name); };
    MainForm->ExcelImportFile = [&](const QString &name) { events.append("excel " + name); };
    MainForm->VCardImportFile = [&](const QString &name) { events.append("vcard " + name); };
    MainForm->DropFiles({"a.xlsx", "b.ODS", "c.csv", "d.docx", "e.odt", "f.rtf", "g.html", "h.HTM", "i.vcf",
                         "j.vcard", "k.pdf", "l.doc", "m.xls"});
    // Thirteen names give twelve events in the order they were dropped. The unsupported "k.pdf" is
    // reported and skipped, and the two names after it still reach their imports.
    EXPECT_EQ(events, (QStringList{"excel a.xlsx", "excel b.ODS", "excel c.csv", "word d.docx", "word e.odt",
                                   "word f.rtf", "word g.html", "word h.HTM", "vcard i.vcf", "vcard j.vcard",
                                   "word l.doc", "excel m.xls"}));
    EXPECT_EQ(takeMessages(), QStringList{"Данный формат файлов не поддерживается: Формат файлов с расширением pdf "
                                          "не поддерживается программой"});
}

TEST_F(ImportFormTest, TheCheckPassReportsInRowOrderAfterAWordImport)
{
    const QString doc = MakeOfficeFile(QStringLiteral("список.doc"), {
        {"12345", "Тверь", "звонить вечером", ""},
        {"Петров Пётр", "Тула", "111-22-33 (дом.)", ""},
        {"Сидоров", "Омск", "нет", ""},
    });
    FileDialogs::setNextFileName(doc);
    OnNextDialog<TWordImportForm>([](TWordImportForm *form) {
        form->btnBrowse->click();
        form->btnOk->click();
    });
    MainForm->MicrosoftWord3->trigger(); // the Word button's drop-down item
    EXPECT_EQ(takeMessageTexts(), (QStringList{"Неверное ФИО! (12345) Ячейка будет стерта!",
                                               "Неверный телефон! (звонить вечером) Номер телефона будет стёрт!",
                                               "Неверный телефон! (нет) Номер телефона будет стёрт!"}));
    EXPECT_EQ(Records(), (QList<QStringList>{{"", "Тверь", "", ""}, {"Петров Пётр", "Тула", "111-22-33 (дом.)", ""},
                                             {"Сидоров", "Омск", "", ""}}));
    ExpectStartState(WordImportForm);
}

// Dropping a file runs the same import without showing its dialog, and skips the check pass that a
// menu import ends with.
TEST_F(ImportFormTest, DroppedDocumentsAreImportedWithoutTheCheckPass)
{
    MainForm->DropFiles({Fixture("book.xls")});
    const QStringList messages = takeMessageTexts();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Таблица импортирована с изменениями:"));
    EXPECT_EQ(Records(), BookRecords); // "Чжан ??" kept: no check pass
    EXPECT_FALSE(IsSorted);
    ExpectStartState(XLImportForm);

    // The untitled table with records is offered for saving first; the
    // number the dialog holds is the one taken.
    FileDialogs::setNextCancel();
    WordImportForm->seNumberList->setValue(1);
    MainForm->DropFiles({Fixture("tables.doc")});
    const QStringList questions = takeMessageTexts();
    ASSERT_EQ(questions.size(), 3) << questions.join("\n");
    // Declining to save does not stop the import: the question and the note about the refusal come
    // first, and then the table is replaced all the same.
    EXPECT_EQ(questions[0], "Файл не сохранен. Его необходимо сохранить!");
    EXPECT_EQ(questions[1], "Сохранение таблицы отклонено пользователем");
    EXPECT_TRUE(questions[2].startsWith("Таблица импортирована с изменениями:"));
    EXPECT_EQ(FileDialogs::takeLog().size(), 1);
    ASSERT_EQ(Records().size(), 4);
    EXPECT_EQ(Records()[0][0], "Иванов Иван");
    EXPECT_TRUE(Modal::takeLog().isEmpty()); // no dialog shown
}

TEST_F(ImportFormTest, ASheetLongerThanTheTableFillsItAndSaysSo)
{
    QList<QStringList> many;
    // With room for 4999 records, MaxEntries is 5000 and this makes 5010 rows. The table takes the
    // first 4999 and the notice counts the other 11.
    for (int i = 1; i <= MaxEntries + 10; ++i)
        many.append({QStringLiteral("Запись %1").arg(i)});
    const QString xls = MakeOfficeFile(QStringLiteral("много.xls"), many);
    MainForm->DropFiles({xls});
    EXPECT_EQ(takeMessageTexts(), QStringList{"Таблица импортирована с изменениями:\n\r"
                                              "- строк, не поместившихся в таблицу (в ней не более 4999 записей): 11"});
    // The heading row, 4999 records and the blank last row together make 5001 rows. The blank row
    // is kept even in a full table, which is why the record limit is one less than MaxEntries.
    EXPECT_EQ(Table().rowCount(), MaxEntries + 1);
    EXPECT_EQ(Table().cell(FIOColumn, MaxEntries - 1), "Запись 4999");
    EXPECT_TRUE(Table().cell(FIOColumn, MaxEntries).isEmpty());
}

// One file that must be refused. The flag picks the dialog that is asked to import it, which is
// not always the one that could read it.
struct BadImport {
    const char *name;
    bool spreadsheet;
    QString file; // a fixture, or a file the test makes (below)
    int number;
    QString error; // a part of the module's message
};

// Covers files that are missing, damaged, protected or of the wrong kind, and numbers beyond what
// the file holds. In each case exactly one error is shown and the open book, the source file and
// the dialog's start state are checked.
TEST_F(ImportFormTest, AFileThatCannotBeImportedLeavesTableAndFileAsTheyWere)
{
    const QByteArray book = ReadFile(Fixture("book.xls"));
    const QString empty = WriteFile("empty.xls", {});
    // The first third of a real workbook: it still begins as one, so it has to be refused as
    // damaged and not as empty.
    const QString truncated = WriteFile("truncated.xls", book.left(book.size() / 3));
    const QString noTables = WriteFile("text.doc", "{\\rtf1\\ansi Просто текст без таблиц\\par}");
    // The number matters in three cases: book.xls has four sheets, so 7 is out of range, while 4
    // exists but holds no records, and 9 is beyond the tables of tables.doc. Each has a message of
    // its own.
    const BadImport cases[] = {
        {"missing", true, Path("nowhere.xls"), 1, "не найден"},
        {"empty", true, empty, 1, "Файл пуст"},
        {"truncated", true, truncated, 1, "повреждён"},
        {"encrypted", true, Fixture("encrypted.xls"), 1, "Файл защищён паролем"},
        // A file the other import reads names that import.
        {"web page as a sheet", true, Fixture("html-renamed.xls"), 1, "как таблицу Microsoft Word"},
        {"document as a sheet", true, Fixture("docx-renamed.doc"), 1, "как таблицу Microsoft Word"},
        {"sheet beyond the count", true, Fixture("book.xls"), 7, "Листов в книге: 4. Листа с номером 7 нет"},
        {"empty sheet", true, Fixture("book.xls"), 4, "На листе 4 нет ни одной записи для импорта"},
        {"workbook as a document", false, Fixture("xlsx-renamed.xls"), 1, "как лист Microsoft Excel"},
        {"encrypted doc", false, Fixture("encrypted.doc"), 1, "Файл защищён паролем"},
        {"document without tables", false, noTables, 1, "В документе нет ни одной таблицы"},
        {"table beyond the count", false, Fixture("tables.doc"), 9, "Таблицы с номером 9 нет"},
    };
    for (const BadImport &c : cases) {
        SCOPED_TRACE(c.name);
        // The book is set up again for each case, so one import that did change it cannot spoil
        // the cases after it.
        PutOpenBook();
        const QByteArray before = ReadFile(c.file);
        // The cast gives both branches a common type; two pointers to different derived forms
        // would not convert to each other in a conditional expression.
        TImportForm *form = c.spreadsheet ? static_cast<TImportForm *>(XLImportForm) : WordImportForm;
        // ImportDroppedFile takes just the file name and reads the number from the dialog, so the
        // number is set there first.
        form->seNumberList->setValue(c.number);
        form->ImportDroppedFile(c.file);
        const QList<ShownMessage> shown = MessageBoxes::takeLog();
        // The direct call brings neither the offer to save nor the check pass, so the error must
        // be the single message.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].caption, "Импорт таблицы");
        EXPECT_EQ(shown[0].icon, MsgIcon::Error);
        EXPECT_TRUE(shown[0].text.startsWith(ImportErrorPrefix)) << shown[0].text;
        EXPECT_TRUE(shown[0].text.contains(c.error)) << shown[0].text;
        ExpectOpenBookKept();
        // The source file must be the same byte for byte after the refusal.
        EXPECT_EQ(ReadFile(c.file), before);
        // A failed import resets the dialog too: the number set above is back to 1 and no file
        // name remains.
        ExpectStartState(form);
    }
}

TEST_F(ImportFormTest, AnUnreadableFileIsRefused)
{
    // A temporary folder is open to its owner alone. Others are let in here, so that the refusal
    // comes from the file's permissions and not from the folder's.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString locked = WriteFile("locked.xls", ReadFile(Fixture("book.xls")));
    // Takes away all permissions, the owner's as well. Root would still be able to read the file,
    // hence the import below runs as a plain user.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    PutOpenBook();
    // The outcome is folded into one bool, which AsPlainUser hands back for the test to check.
    const bool refused = AsPlainUser([&] {
        XLImportForm->ImportDroppedFile(locked);
        const QStringList texts = takeMessageTexts();
        return texts.size() == 1 && texts[0].startsWith(ImportErrorPrefix + "Не удаётся открыть файл")
               && Records() == QList<QStringList>{{"Старая Запись", "Адрес", "12-34", "примечание"}} && FileIsOpen;
    });
    EXPECT_TRUE(refused);
    ExpectOpenBookKept();
}

// A module that cannot be found is not treated like a bad file: the dialog stays open with its
// choices, so that OK can be pressed again.
TEST_F(ImportFormTest, WithoutTheModuleTheDialogStaysOpenAndTheTableAsItWas)
{
    PutOpenBook();
    QTemporaryDir noModules;
    // Modules are now looked for in an empty folder, so neither the import module nor the check
    // module can be found.
    Module::setDirectory(noModules.path());
    FileDialogs::setNextFileName(Fixture("book.xls"));
    OnNextDialog<TXLImportForm>([](TXLImportForm *form) {
        form->btnBrowse->click();
        form->seNumberList->setValue(2);
        form->btnOk->click();
        // OK has already run and returned here. The form is still visible and keeps its file, its
        // number and the preview button.
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->ImportFile->text(), Fixture("book.xls"));
        EXPECT_EQ(form->seNumberList->value(), 2);
        EXPECT_TRUE(form->btnPreView->isEnabled());
        // The dialog has to be closed by the handler, or the trigger below would not return.
        // Cancel is also what resets the form for the last check.
        form->btnCancel->click();
    });
    MainForm->MicrosoftExcel1->trigger();
    // The check pass after the dialog finds no Fieldcheck.dll either.
    EXPECT_EQ(takeMessages(), (QStringList{"Библиотека не найдена: Библиотека функций для работы с Microsoft Office "
                                           "\"Docbridge.dll\"\n\rне найдена. Запрошенное действие отклонено",
                                           "Ошибка: Ошибка! Библиотека Fieldcheck.dll не найдена!"}));
    ExpectOpenBookKept();
    ExpectStartState(XLImportForm);
}

// Follows the dialog's memory: a cancelled file choice changes nothing, the close box keeps what
// was entered, and Cancel forgets it.
TEST_F(ImportFormTest, OkWithoutAFilePicksOneFirstAndTheFileKeepsThePreviewButtonOn)
{
    PutOpenBook();
    // The answers are used in the order they are queued: the cancel goes to the file dialog that
    // OK opens, the book to the one that Browse opens.
    FileDialogs::setNextCancel();
    FileDialogs::setNextFileName(Fixture("book.xls"));
    OnNextDialog<TXLImportForm>([](TXLImportForm *form) {
        EXPECT_FALSE(form->btnPreView->isEnabled());
        form->btnOk->click(); // no file: the file dialog, cancelled
        EXPECT_TRUE(form->isVisible());
        form->btnBrowse->click();
        form->seNumberList->setValue(3);
        form->close(); // the close box keeps file, number and button
    });
    MainForm->MicrosoftExcel1->trigger();
    // Opening and closing the dialog asks nothing about the open book, so the offer to save
    // belongs to OK and not to the menu item.
    EXPECT_EQ(takeMessageTexts(), QStringList{}); // nothing imported, nothing checked but the old record
    const QList<ShownFileDialog> dialogs = FileDialogs::takeLog();
    // One dialog came from OK without a file and one from Browse; the first is examined below to
    // show that OK uses the same title and filter as an ordinary choice.
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0].title, "Открыть файл для импорта...");
    EXPECT_EQ(dialogs[0].filter, XLImportForm->OpenDialogFilter());
    EXPECT_EQ(dialogs[0].openFor, OpenFor::ExistingFile);
    ExpectOpenBookKept();
    EXPECT_EQ(XLImportForm->ImportFile->text(), Fixture("book.xls"));
    EXPECT_EQ(XLImportForm->seNumberList->value(), 3);
    EXPECT_TRUE(XLImportForm->btnPreView->isEnabled());

    // Cancel brings the start back.
    OnNextDialog<TXLImportForm>([](TXLImportForm *form) { form->btnCancel->click(); });
    MainForm->MicrosoftExcel3->trigger();
    ExpectStartState(XLImportForm);
}

} // namespace
