// The types of file each dialog offers, in their order; the type picked (or
// the name typed) deciding what is written; the text dialog with a CSV
// target; Save As of today's types through the export dialogs.
#include "OfficeFixture.h"

#include "look/XPGroupBox.h"
#include "modules/DocbridgeConverters.h"
#include "modules/DocbridgeLibrary.h"
#include "office/uExcelExport.h"
#include "office/uExcelImport.h"
#include "office/uHTMLExport.h"
#include "office/uTextExport.h"
#include "office/uVCardExport.h"
#include "office/uVCardImport.h"
#include "office/uWordExport.h"
#include "office/uWordImport.h"
#include "platform/Cp1251.h"
#include "shell/FileCommands.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>

namespace {

// Each field is chosen to show a loss: the address holds ";", which CSV has to quote, the phone
// "012" would turn into 12 if it were taken as a number, and the second note is empty. The same
// list is the table's content before an export and the expected result when the file is read back,
// so a change here also needs the literal CSV text in ExpectWritten changed.
const QList<QStringList> TwoRecords = {{"Иванов Иван", "Москва; центр", "012", "друг"}, {"Петров", "Тула", "222-33-44", ""}};

class FileTypesTest : public OfficeFixture
{
protected:
    // The tests share one starting table, so a cancelled dialog can be checked against TwoRecords
    // as well as a finished export.
    void SetUp() override
    {
        OfficeFixture::SetUp();
        SetRecords(TwoRecords);
    }

    // QDir leaves out subfolders here, and hidden files too, as QDir::Hidden is not asked for.
    // Comparing the result with a one-name list therefore proves both that the target exists and
    // that no second visible file was left beside it.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }
    void EmptyFolder() const
    {
        for (const QString &name : Files())
            QFile::remove(Path(name));
    }
};

// What a written file is: its kind told by its bytes, and its records read
// back through the import of that kind.
enum class Written { Xls, Xlsx, Ods, Doc, Docx, Odt, Text, Csv, Html, VCard };

// Checks in two steps: first the leading bytes or inner names that tell the format, then the
// records as the matching import reads them. The ASSERT macros leave this helper but not the
// calling test, so a loop over cases goes on with its next case after a failure.
void ExpectWritten(const QString &path, Written kind)
{
    QFile file(path);
    // A file that cannot be opened counts as empty, so a missing target and a target of zero
    // length both stop at the assertion below, which prints the path.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    ASSERT_FALSE(bytes.isEmpty()) << path.toStdString();
    // The signature of a ZIP entry is common to the xlsx, docx, ods and odt packages, so it cannot
    // tell them apart; each of those cases also looks for a name or type inside.
    const QByteArray zip("PK\x03\x04", 4);
    switch (kind) {
    case Written::Xls:
        EXPECT_TRUE(bytes.startsWith(QByteArray("\xD0\xCF\x11\xE0", 4)));
        break;
    case Written::Xlsx:
        // Entry names stand uncompressed in a ZIP file, so the workbook part can be found in the
        // raw bytes without unpacking anything.
        EXPECT_TRUE(bytes.startsWith(zip) && bytes.contains("xl/workbook.xml"));
        break;
    case Written::Ods:
        // OpenDocument keeps its "mimetype" entry stored without compression, so the entry's name
        // is followed at once by its content. The joined text is found only if the entry is
        // neither compressed nor given an extra field between the two.
        EXPECT_TRUE(bytes.startsWith(zip) && bytes.contains("mimetypeapplication/vnd.oasis.opendocument.spreadsheet"));
        break;
    case Written::Doc:
        // The .doc kind is expected to be RTF text, not the binary container that the .xls case
        // looks for.
        EXPECT_TRUE(bytes.startsWith("{\\rtf"));
        break;
    case Written::Docx:
        EXPECT_TRUE(bytes.startsWith(zip) && bytes.contains("word/document.xml"));
        break;
    case Written::Odt:
        EXPECT_TRUE(bytes.startsWith(zip) && bytes.contains("mimetypeapplication/vnd.oasis.opendocument.text"));
        break;
    case Written::Text:
        // Two headings with a tab between them show the Windows-1251 encoding, the heading row and
        // the tab separator in one comparison. It holds while the text dialog is left on its tab
        // choice.
        EXPECT_TRUE(bytes.startsWith(Cp1251::encode(u"Ф.И.О.\tАдрес")));
        break;
    // The whole text is compared, not just its start: lines end in CR LF, the heading row comes
    // first, and the empty note of the second record still leaves its ";" at the end of the line.
    case Written::Csv:
        // UTF-8 with its mark, ";" between fields, a field holding ";" quoted.
        EXPECT_EQ(QString::fromUtf8(bytes), QString::fromUtf8("\xEF\xBB\xBF")
                                                + "Ф.И.О.;Адрес;Телефон;Примечание\r\n"
                                                  "Иванов Иван;\"Москва; центр\";012;друг\r\nПетров;Тула;222-33-44;\r\n");
        break;
    case Written::Html:
        EXPECT_TRUE(bytes.startsWith("<"));
        break;
    case Written::VCard:
        EXPECT_TRUE(bytes.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\n"));
        break;
    }
    // What the imports make of it is the table that was written.
    DocbridgeLibrary library;
    // The import fills a grid of its own, so reading the file back does not disturb the program's
    // table, which the next case exports again.
    StringGrid grid(TableColumns);
    // The sheet or table to read, counted from 1. The vCard import below takes no such number.
    int number = 1;
    DocbridgeConverters::ImportResult read;
    switch (kind) {
    // CSV is read by the spreadsheet import, together with the three workbook formats.
    case Written::Xls: case Written::Xlsx: case Written::Ods: case Written::Csv:
        read = DocbridgeConverters::ImportExcelTable(library, path, number, grid, MaxEntries, FieldCount);
        break;
    case Written::Doc: case Written::Docx: case Written::Odt:
        read = DocbridgeConverters::ImportWordTable(library, path, number, grid, MaxEntries, FieldCount);
        break;
    case Written::VCard:
        read = DocbridgeConverters::ImportVCardTable(library, path, grid, MaxEntries, FieldCount);
        break;
    // Text and HTML are checked by their first bytes alone. Returning here also keeps the code
    // below from judging a result that no import has filled.
    default:
        return;
    }
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    QList<QStringList> records;
    // Row 0 holds the headings and the last row is the blank one after the records, so both are
    // skipped; column 0 is skipped as well. Two records make four rows, and r runs over 1 and 2.
    for (int r = 1; r < grid.rowCount() - 1; ++r)
        records.append({grid.cell(1, r), grid.cell(2, r), grid.cell(3, r), grid.cell(4, r)});
    EXPECT_EQ(records, TwoRecords);
}

TEST_F(FileTypesTest, EachDialogOffersItsTypesInOrderBeforeAllFiles)
{
    struct Case {
        const char *name;
        std::function<void()> open;
        bool save;
        QString title;
        QString filter;
    };
    const Case cases[] = {
        // Every type an import reads first, the one the dialog starts on.
        {"Excel import", [] { XLImportForm->btnBrowse->click(); }, false, "Открыть файл для импорта...",
         "Все поддерживаемые таблицы (*.xls;*.xlsx;*.ods;*.csv)|*.xls;*.xlsx;*.ods;*.csv|"
         "Книга Microsoft Office Excel (*.xls)|*.xls|Книга Excel 2007 и новее (*.xlsx)|*.xlsx|"
         "Таблица OpenDocument (*.ods)|*.ods|Текст CSV (*.csv)|*.csv|Все файлы (*.*)|*.*"},
        {"Word import", [] { WordImportForm->btnBrowse->click(); }, false, "Открыть файл для импорта...",
         "Все поддерживаемые документы (*.doc;*.docx;*.odt;*.rtf;*.html;*.htm)|*.doc;*.docx;*.odt;*.rtf;*.html;*.htm|"
         "Документ Microsoft Office Word (*.doc)|*.doc|Документ Word 2007 и новее (*.docx)|*.docx|"
         "Текст OpenDocument (*.odt)|*.odt|Документ RTF (*.rtf)|*.rtf|Веб-страница (*.html;*.htm)|*.html;*.htm|"
         "Все файлы (*.*)|*.*"},
        {"vCard import", [] { MainForm->mnuFromVCard->trigger(); }, false, "Открыть файл vCard",
         "Файл vCard (*.vcf;*.vcard)|*.vcf;*.vcard|Все файлы (*.*)|*.*"},
        {"Excel export", [] { XLExportForm->btnBrowse->click(); }, true, "Введите имя файла...",
         "Файлы Microsoft Office Excel (*.xls)|*.xls|Книга Excel 2007 и новее (*.xlsx)|*.xlsx|"
         "Таблица OpenDocument (*.ods)|*.ods|Все файлы (*.*)|*.*"},
        {"Word export", [] { WordExportForm->btnBrowse->click(); }, true, "Введите имя файла...",
         "Файлы Microsoft Office Word (*.doc)|*.doc|Документ Word 2007 и новее (*.docx)|*.docx|"
         "Текст OpenDocument (*.odt)|*.odt|Все файлы (*.*)|*.*"},
        {"text export", [] { TextExportForm->btnBrowse->click(); }, true, "Введите имя файла...",
         "Текстовые файлы (*.txt)|*.txt|Текст CSV (*.csv)|*.csv|Все файлы (*.*)|*.*"},
        {"HTML export", [] { HTMLExportForm->btnBrowse->click(); }, true, "Введите имя файла...",
         "Гипертекстовые документы (*.html)|*.html|Все файлы (*.*)|*.*"},
        {"vCard export", [] { VCardExportForm->btnBrowse->click(); }, true, "Введите имя файла...",
         "Файл vCard (*.vcf;*.vcard)|*.vcf;*.vcard|Все файлы (*.*)|*.*"},
        // Types 1 to 5 where they always were, today's after them.
        {"Save As", [] { MainForm->mnuSaveAs->trigger(); }, true, "Сохранить файл данных ...",
         "Файл Varnel (*.vdb)|*.vdb|Документ Microsoft Word (*.doc)|*.doc|"
         "Таблица Microsoft Excel (*.xls)|*.xls|Текстовый файл (*.txt)|*.txt|"
         "Гипертекстовый документ (*.html)|*.html|Документ Word 2007 и новее (*.docx)|*.docx|"
         "Текст OpenDocument (*.odt)|*.odt|Книга Excel 2007 и новее (*.xlsx)|*.xlsx|"
         "Таблица OpenDocument (*.ods)|*.ods|Текст CSV (*.csv)|*.csv|Файл vCard (*.vcf)|*.vcf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FileDialogs::setNextCancel();
        c.open();
        const QList<ShownFileDialog> shown = FileDialogs::takeLog();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].save, c.save);
        EXPECT_EQ(shown[0].title, c.title);
        EXPECT_EQ(shown[0].filter, c.filter);
        // The first type is the one the dialog starts on (Save As starts
        // on the type chosen the last time).
        if (shown[0].title != "Сохранить файл данных ...")
            EXPECT_EQ(shown[0].filterIndex, 1);
    }
    EXPECT_EQ(FileDialogs::qtFilters(XLImportForm->OpenDialogFilter()).constFirst(),
              "Все поддерживаемые таблицы (*.xls *.xlsx *.ods *.csv)");
    EXPECT_EQ(FileDialogs::qtFilters(WordImportForm->OpenDialogFilter()).constFirst(),
              "Все поддерживаемые документы (*.doc *.docx *.odt *.rtf *.html *.htm)");
    EXPECT_EQ(SaveFileTypeExtension(VCardFileType), ".vcf");
    EXPECT_EQ(FileDialogs::qtFilters(TVCardImport::OpenDialogFilter()),
              (QStringList{"Файл vCard (*.vcf *.vcard)", "Все файлы (*)"}));
    // Nothing was chosen: nothing changed.
    EXPECT_EQ(Records(), TwoRecords);
    EXPECT_TRUE(Files().isEmpty());
}

// The cases pin down one rule: an extension that the same export can write wins over the picked
// type, whatever its letter case, and stays as typed; with another extension or none, the
// extension of the picked type is added.
TEST_F(FileTypesTest, TheTypePickedOrTheNameTypedDecidesWhatIsWritten)
{
    struct Case {
        std::function<TExportForm *()> form;
        QString chosen;
        int type; // the filter position picked
        QString written;
        Written kind;
    };
    // The casts to the common base let one loop drive all the dialogs. The form pointer is read
    // when the lambda is called.
    auto excel = [] { return static_cast<TExportForm *>(XLExportForm); };
    auto word = [] { return static_cast<TExportForm *>(WordExportForm); };
    auto text = [] { return static_cast<TExportForm *>(TextExportForm); };
    auto vcard = [] { return static_cast<TExportForm *>(VCardExportForm); };
    // Examples of the rule: "report.XLSX" picked as type 1 is still written as xlsx, while
    // "table.txt" is foreign to the Excel export and becomes "table.txt.xlsx". In the same way
    // "report.xlsx" in the Word dialog becomes "report.xlsx.doc".
    const Case cases[] = {
        {excel, "report", 2, "report.xlsx", Written::Xlsx},
        {excel, "report", 3, "report.ods", Written::Ods},
        {excel, "report", 4, "report.xls", Written::Xls}, // all files: the first type
        {excel, "report.XLSX", 1, "report.XLSX", Written::Xlsx},
        {excel, "report.ods", 2, "report.ods", Written::Ods},
        {excel, "table.txt", 2, "table.txt.xlsx", Written::Xlsx},
        {word, "report", 2, "report.docx", Written::Docx},
        {word, "report", 3, "report.odt", Written::Odt},
        {word, "report.odt", 1, "report.odt", Written::Odt},
        {word, "report.xlsx", 1, "report.xlsx.doc", Written::Doc},
        {text, "report", 2, "report.csv", Written::Csv},
        {text, "report.CSV", 1, "report.CSV", Written::Csv},
        {text, "report", 1, "report.txt", Written::Text},
        {vcard, "report", 1, "report.vcf", Written::VCard},
        {vcard, "contacts.vcard", 1, "contacts.vcard", Written::VCard},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.chosen + " as type " + QString::number(c.type)).toStdString());
        // Without this the files of earlier cases would remain, and the one-name comparison below
        // would fail.
        EmptyFolder();
        TExportForm *form = c.form();
        form->show();
        FileDialogs::setNextFileName(Path(c.chosen), c.type);
        form->btnBrowse->click();
        // The final name is settled when the file is picked, not at OK, so the field already shows
        // the extension that will be written.
        EXPECT_EQ(form->ExportFile->text(), Path(c.written));
        form->btnOK->click();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(Files(), QStringList{c.written});
        ExpectWritten(Path(c.written), c.kind);
        EXPECT_TRUE(takeMessages().isEmpty());
    }
}

// Follows one dialog through text, CSV, text and CSV again, to show that the separator choice is
// set aside for CSV and not lost.
TEST_F(FileTypesTest, ACsvTargetLeavesTheSeparatorToTheFile)
{
    TTextExportForm *form = TextExportForm;
    form->show();
    EXPECT_TRUE(form->SeparatorType->isEnabled());
    // isHidden asks whether the label itself is hidden, whereas isVisible would also depend on the
    // windows around it.
    EXPECT_TRUE(form->CsvNote->isHidden());

    // A separator text that a text file could not take is no matter to CSV.
    form->Symbol->click();
    form->Separator->clear();
    // Here the picked type 2 makes the target CSV, as the name has no extension; further down the
    // name "list.csv" does the same against type 1.
    FileDialogs::setNextFileName(Path("list"), 2);
    form->btnBrowse->click();
    EXPECT_FALSE(form->SeparatorType->isEnabled());
    EXPECT_FALSE(form->CsvNote->isHidden());
    EXPECT_EQ(form->CsvNote->text(), "В файле CSV разделитель всегда «;»");
    // The choices it holds show as unavailable.
    EXPECT_EQ(form->Space->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(128, 128, 128));

    // Picking a text file again gives the group back with its choice.
    FileDialogs::setNextFileName(Path("list"), 1);
    form->btnBrowse->click();
    EXPECT_TRUE(form->SeparatorType->isEnabled());
    EXPECT_TRUE(form->CsvNote->isHidden());
    EXPECT_TRUE(form->Symbol->isChecked());
    // Disabling a group in Qt disables its children without overwriting their own state, so the
    // field is usable again as soon as the group is.
    EXPECT_TRUE(form->Separator->isEnabled());

    FileDialogs::setNextFileName(Path("list.csv"), 1);
    form->btnBrowse->click();
    EXPECT_FALSE(form->SeparatorType->isEnabled());
    form->btnOK->click();
    // Symbol is still chosen with an empty text at this point, so the silence shows that OK does
    // not check the separator for a CSV target.
    EXPECT_TRUE(takeMessages().isEmpty());
    ExpectWritten(Path("list.csv"), Written::Csv);
    // Back to the start: a text file, tab, the group usable.
    EXPECT_TRUE(form->SeparatorType->isEnabled());
    EXPECT_TRUE(form->CsvNote->isHidden());
    EXPECT_TRUE(form->Tab->isChecked());
    EXPECT_EQ(form->Extension(), ".txt");
}

// Runs Save As for types that are written by the export dialogs, and checks that the program's
// notion of the current file survives.
TEST_F(FileTypesTest, SaveAsWritesTodaysTypesThroughTheirExports)
{
    // An open file with a known name is set up first, so that the last two checks can notice an
    // export that renames or closes it.
    FileIsOpen = true;
    CurrentFileName = Path("book");
    // The text dialog left on a separator text that a text file could not
    // take: no matter to CSV.
    TextExportForm->Symbol->click();
    TextExportForm->Separator->clear();
    struct Case {
        // The file type constants double as positions in the Save As filter: the same value is
        // passed as the picked type and expected back as the starting one.
        int type;
        QString chosen;
        QString written;
        Written kind;
    };
    // "named.ods" picked as an Excel file comes out as ODS, because the Excel export can write
    // that type; the type remembered for the next dialog is still the one picked, not the one
    // written.
    const Case cases[] = {
        {CsvFileType, "save", "save.csv", Written::Csv},
        {DocxFileType, "save", "save.docx", Written::Docx},
        {OdtFileType, "save", "save.odt", Written::Odt},
        {XlsxFileType, "save", "save.xlsx", Written::Xlsx},
        {OdsFileType, "save", "save.ods", Written::Ods},
        {VCardFileType, "save", "save.vcf", Written::VCard},
        // A name of another type of the same export keeps its extension.
        {ExcelFileType, "named.ods", "named.ods", Written::Ods},
        {HTMLFileType, "page", "page.html", Written::Html},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EmptyFolder();
        FileDialogs::setNextFileName(Path(c.chosen), c.type);
        SaveFileAs();
        EXPECT_EQ(Files(), QStringList{c.written});
        ExpectWritten(Path(c.written), c.kind);
        EXPECT_TRUE(takeMessages().isEmpty());
        // The dialog starts on the type chosen the last time.
        FileDialogs::setNextCancel();
        SaveFileAs();
        // The log now holds this pass's two dialogs, the saving one and the cancelled one, so
        // index 1 is the second. value() gives a default entry if it is absent, and the comparison
        // then fails instead of reading past the end.
        EXPECT_EQ(FileDialogs::takeLog().value(1).filterIndex, c.type);
    }
    // Exports leave the current file alone.
    EXPECT_TRUE(FileIsOpen);
    EXPECT_EQ(CurrentFileName, Path("book"));
}

} // namespace
