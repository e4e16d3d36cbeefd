// vCard through the program's windows: "Импорт › Из vCard" (the file
// dialog, then the import every import makes), "Экспорт › В vCard" (an
// export dialog like the HTML one), a dropped .vcf, and a round trip.
#include "OfficeFixture.h"

#include "office/uVCardExport.h"
#include "office/uVCardImport.h"
#include "platform/ModuleLoader.h"
#include "shell/FileCommands.h"
#include "shell/Startup.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString ImportErrorPrefix = QStringLiteral("При импортировании таблицы произошла ошибка. Сообщение системы: \n\r");
// The mail program's long note is cut to the field's 100 characters.
const QString MailNotice =
    QStringLiteral("Таблица импортирована с изменениями:\n\r- ячеек, обрезанных до 100 символов: 1");

// What the two committed address books hold, as the table shows them.
const QList<QStringList> PhoneRecords = {
    {"Иванов Иван Иванович", "ул. Тверская, д. 1, кв. 25, Москва, 101000, Россия", "+79161234567, 8 (495) 123-45-67",
     "Друг детства, познакомились в школе № 57 в далёком тысяча девятьсот восемьдесят пятом году"},
    {"Петрова Анна", "", "+7 (812) 555-01-02", ""},
    {"Smith John", "", "", ""},
};
const QList<QStringList> MailRecords = {
    {"Сидорова Ёлка Петровна", "ул. Садовая, 5, Санкт-Петербург, 190000", "+7 903 111-22-33, +7 (495) 765-43-21",
     QString("Встреча по вторникам; звонить после 18:00. Очень длинная заметка, которая продолжается на следующей "
             "строке.")
         .left(FieldLength)},
    {"Кузнецов Олег", "Казань, ул. Баумана, 10", "+7-916-000-00-01", ""},
};

class VCardTest : public OfficeFixture
{
protected:
    // The menu import of a file, its file dialog answered.
    static void MenuImport(const QString &file)
    {
        FileDialogs::setNextFileName(file);
        MainForm->mnuFromVCard->trigger();
    }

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

TEST_F(VCardTest, TheMenuImportReplacesTheTableAsEveryImportDoes)
{
    if (ImportLibraryHandle) {
        Module::releaseHandle(ImportLibraryHandle);
        ImportLibraryHandle = nullptr;
    }
    // A phone's address book over a table that belongs to a file: New asks
    // first (No), then the table is the phone's, numbered, not sorted.
    PutOpenBook();
    MessageBoxes::setNextAnswer(MsgResult::No);
    MenuImport(Fixture("phone-2.1.vcf"));
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 2) << messages.join("\n").toStdString();
    EXPECT_TRUE(messages[0].startsWith("Создание файла: Файл \""));
    EXPECT_EQ(messages[1], "Сохранение: Сохранение таблицы отклонено пользователем");
    EXPECT_EQ(Records(), PhoneRecords); // the check pass ran and found nothing to clear
    for (int r = 1; r < Table().rowCount(); ++r)
        EXPECT_EQ(Table().cell(NumberColumn, r), QString::number(r));
    EXPECT_FALSE(IsSorted);
    EXPECT_FALSE(FileIsOpen);
    EXPECT_TRUE(CurrentFileName.isEmpty());
    QList<int> widths;
    for (int c = 0; c < TableColumns; ++c)
        widths.append(Table().colWidth(c));
    FitColumns();
    for (int c = 0; c < TableColumns; ++c)
        EXPECT_EQ(Table().colWidth(c), widths[c]) << c;
    EXPECT_NE(ImportLibraryHandle, nullptr); // kept until shutdown, as after every import

    // A mail program's over the untitled table: it is wanted saved first
    // (cancelled), then replaced all the same.
    FileDialogs::setNextFileName(Fixture("mail-3.0.vcf"));
    FileDialogs::setNextCancel();
    MainForm->mnuFromVCard->trigger();
    EXPECT_EQ(takeMessageTexts(), (QStringList{"Файл не сохранен. Его необходимо сохранить!",
                                               "Сохранение таблицы отклонено пользователем", MailNotice}));
    EXPECT_EQ(Records(), MailRecords);
    const QList<ShownFileDialog> dialogs = FileDialogs::takeLog();
    ASSERT_EQ(dialogs.size(), 3);
    EXPECT_EQ(dialogs[1].title, "Открыть файл vCard");
    EXPECT_EQ(dialogs[1].openFor, OpenFor::ExistingFile);
    EXPECT_TRUE(dialogs[2].save); // New's Save As
}

TEST_F(VCardTest, WhatCannotBeImportedLeavesTableAndFileAsTheyWere)
{
    PutOpenBook();
    // Cancelling the file dialog: nothing at all.
    FileDialogs::setNextCancel();
    MainForm->mnuFromVCard->trigger();
    EXPECT_TRUE(takeMessages().isEmpty());
    ExpectOpenBookKept();

    const QString empty = WriteFile("empty.vcf", {});
    const QString noData = WriteFile("nodata.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:a@b.c\r\nEND:VCARD\r\n");
    const QString text = WriteFile("text.vcf", "просто текст\r\n");
    struct Case {
        const char *name;
        QString file;
        QString error;
    };
    const Case cases[] = {
        {"missing", Path("nowhere.vcf"), "не найден"},
        {"empty", empty, "Файл пуст"},
        {"no card with data", noData, "В файле нет ни одной карточки с данными для импорта"},
        {"not a vCard", text, "В файле нет ни одной карточки vCard"},
        {"a workbook", Fixture("book.xls"), "а не файл vCard"},
        // A file another import reads names that import.
        {"a package", Fixture("book.xlsx"), "импортируйте её как лист Microsoft Excel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MenuImport(c.file);
        const QList<ShownMessage> shown = MessageBoxes::takeLog();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].caption, "Импорт таблицы");
        EXPECT_EQ(shown[0].icon, MsgIcon::Error);
        EXPECT_TRUE(shown[0].text.startsWith(ImportErrorPrefix)) << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].text.contains(c.error)) << shown[0].text.toStdString();
        ExpectOpenBookKept();
    }

    // Without the module: its message; the check pass then finds no
    // Fieldcheck.dll either.
    QTemporaryDir noModules;
    Module::setDirectory(noModules.path());
    MenuImport(Fixture("phone-2.1.vcf"));
    EXPECT_EQ(takeMessages(), (QStringList{"Библиотека не найдена: Библиотека функций для работы с Microsoft Office "
                                           "\"Docbridge.dll\"\n\rне найдена. Запрошенное действие отклонено",
                                           "Ошибка: Ошибка! Библиотека Fieldcheck.dll не найдена!"}));
    ExpectOpenBookKept();
}

TEST_F(VCardTest, RecordsComeBackFromTheirExportAsTheyWent)
{
    const QList<QStringList> records = {
        {"Иванов Иван Иванович", "г. Москва, ул. Тверская, д. 1", "234-56-78, 8 (495) 123-45-67",
         "звонить; после 18:00, не \"рано\""},
        {"Петрова Анна", "", "0123456", ""},
        {"Ёлкин", "Тула", "", QString(100, QChar(u'Я'))},
        {"", "только адрес", "", ""},
    };
    SetRecords(records);
    OnNextDialog<TVCardExportForm>([this](TVCardExportForm *form) {
        EXPECT_EQ(form->windowTitle(), "Экспорт таблицы в файл vCard");
        EXPECT_FALSE(form->Picture->pixmap().isNull());
        FileDialogs::setNextFileName(Path("contacts"));
        form->btnBrowse->click();
        form->btnOK->click();
    });
    MainForm->mnuToVCard->trigger();
    EXPECT_FALSE(VCardExportForm->isVisible());
    EXPECT_TRUE(VCardExportForm->ExportFile->text().isEmpty());
    const QString card = QString::fromUtf8(ReadFile(Path("contacts.vcf")));
    EXPECT_TRUE(card.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Иванов Иван Иванович\r\n")) << card.left(200).toStdString();
    EXPECT_TRUE(card.contains("\r\nN:Иванов;Иван;Иванович;;\r\n"));
    EXPECT_EQ(card.count("BEGIN:VCARD"), records.size());

    // Back through the menu import: the same table (the check pass agrees).
    ClearTableRows();
    MenuImport(Path("contacts.vcf"));
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(Records(), records);

    // Again over the file with the note left out: the HTML dialog's question
    // first, and the new file has no notes.
    VCardExportForm->show();
    VCardExportForm->cbCol4->click();
    FileDialogs::setNextFileName(Path("contacts.vcf"));
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    VCardExportForm->btnBrowse->click();
    VCardExportForm->btnOK->click();
    EXPECT_EQ(takeMessages(), QStringList{"Экспорт таблицы: Файл \"" + Path("contacts.vcf")
                                          + "\" уже существует.\n\rПерезаписать этот файл?"});
    EXPECT_FALSE(QString::fromUtf8(ReadFile(Path("contacts.vcf"))).contains("NOTE"));
    EXPECT_TRUE(VCardExportForm->cbCol4->isChecked()); // back to every column

    // A dropped address book is imported as a dropped document is: no check pass.
    ClearTableRows();
    MainForm->DropFiles({Fixture("mail-3.0.vcf")});
    EXPECT_EQ(takeMessageTexts(), QStringList{MailNotice});
    EXPECT_EQ(Records(), MailRecords);
    EXPECT_FALSE(IsSorted);
    EXPECT_EQ(Modal::takeLog().size(), 1); // the export dialog's opening: the drop showed none
}

} // namespace
