// The preview window: sheets and tables numbered as the imports number
// them, the first rows of each, files shown as themselves, files that
// cannot be shown, the progress texts, its menu, and input while an import
// dialog is open.
#include "OfficeFixture.h"

#include "modules/DocbridgeLibrary.h"
#include "office/uExcelImport.h"
#include "office/uWordImport.h"
#include "office/uPreviewBrowser.h"
#include "platform/Cp1251.h"
#include "platform/DesktopServices.h"
#include "platform/PrintDialogs.h"
#include "platform/StringGridView.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

namespace {

using DocbridgeConverters::PreviewKind;

class PreviewTest : public OfficeFixture
{
protected:
    // The page's markup is dropped, so the tests match the visible words. Neighbouring table cells
    // come out on separate lines, as in "IV\n65536" below.
    static QString Shown() { return BrowserForm->PreviewBrowser->toPlainText(); }
};

// Counts the presses that reach a widget.
class PressCounter : public QObject
{
public:
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        // False passes the event on, so the watched widget handles the press as it would
        // unwatched.
        return false;
    }
};

// The numbers are checked twice: in the headings of the window, and by giving each number that
// PreviewTables reports to the import and looking for the imported text among the previewed cells.
// The expected headings give «Скрытый» and «Пустой» numbers of their own, so «Последний» stays
// sheet 4.
TEST_F(PreviewTest, SheetsAndTablesAreNumberedAsTheImportNumbersThem)
{
    struct Case {
        QString file;
        PreviewKind kind;
        QStringList headings;
    };
    const Case cases[] = {
        {Fixture("hidden-sheets.xls"), PreviewKind::Spreadsheet,
         {"Лист 1 — «Первый»", "Лист 2 — «Скрытый»", "Лист 3 — «Пустой»", "Лист 4 — «Последний»"}},
        {Fixture("tables.doc"), PreviewKind::Document, {"Таблица 1", "Таблица 2", "Таблица 3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        DocbridgeLibrary library;
        // The last two arguments are limits: at most 200 rows and 30 columns of each table come
        // back.
        const auto preview = DocbridgeConverters::PreviewTables(library, c.file, c.kind, 200, 30);
        ASSERT_TRUE(preview.ok) << preview.error.toStdString();
        ASSERT_EQ(preview.tables.size(), c.headings.size());

        BrowserForm->OpenPreview(c.file, c.kind);
        EXPECT_TRUE(BrowserForm->Shown());
        for (const QString &heading : c.headings)
            EXPECT_TRUE(Shown().contains(heading)) << heading;

        // What the import takes under each number is what the preview shows
        // under it (the import makes line breaks spaces).
        for (const DocbridgeConverters::PreviewTable &t : preview.tables) {
            // A fresh grid for each table, so that no row of the table before can satisfy the
            // checks.
            StringGrid grid(TableColumns);
            int number = t.number;
            const auto import = c.kind == PreviewKind::Spreadsheet
                                    ? DocbridgeConverters::ImportExcelTable(library, c.file, number, grid, MaxEntries, 4)
                                    : DocbridgeConverters::ImportWordTable(library, c.file, number, grid, MaxEntries, 4);
            ASSERT_TRUE(import.ok) << import.error.toStdString();
            // Two rows is a grid with no records in it, row 0 and one blank row. A table without
            // rows must leave just that, and one with rows must make the grid grow.
            if (t.rows == 0) {
                EXPECT_EQ(grid.rowCount(), 2) << t.number;
                continue;
            }
            ASSERT_GT(grid.rowCount(), 2) << t.number;
            // Only the name in the first imported record is looked up. The previewed cells go
            // through simplified() before the comparison, so a cell "A\nB" matches the imported "A
            // B".
            const QString first = grid.cell(FIOColumn, 1);
            bool found = false;
            for (const QStringList &row : t.cells)
                for (const QString &cell : row)
                    found = found || cell.simplified() == first;
            EXPECT_TRUE(found) << t.number << " " << first.toStdString();
        }
    }
    // The window still shows the last case of the loop, so this is the total for tables.doc.
    EXPECT_TRUE(Shown().contains("Таблиц в документе: 3"));
}

TEST_F(PreviewTest, TodaysFilesAreShownAsTheir1997To2003Twins)
{
    struct Case {
        QString file;
        bool excel;
        int type; // its position in the import dialog's filter
        QString twin;
        int sameCells; // tables whose cells match the twin's (the rest by name)
    };
    const Case cases[] = {
        {Fixture("book.xlsx"), true, 2, Fixture("book.xls"), 4},
        // A sheet's numbers come in the saving suite's locale.
        {Fixture("book.ods"), true, 3, Fixture("book.xls"), 1},
        {Fixture("tables.docx"), false, 2, Fixture("tables.doc"), 3},
        {Fixture("tables.odt"), false, 3, Fixture("tables.doc"), 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Through the import dialog's preview button, as the user sees it.
        TImportForm *form = c.excel ? static_cast<TImportForm *>(XLImportForm) : WordImportForm;
        FileDialogs::setNextFileName(c.file, c.type);
        form->btnBrowse->click();
        form->btnPreView->click();
        EXPECT_EQ(BrowserForm->PreviewFile, c.file);
        EXPECT_TRUE(BrowserForm->Shown());
        const QString shown = Shown();
        form->btnCancel->click();

        const PreviewKind kind = c.excel ? PreviewKind::Spreadsheet : PreviewKind::Document;
        DocbridgeLibrary library;
        const auto mine = DocbridgeConverters::PreviewTables(library, c.file, kind, 200, 30);
        const auto twin = DocbridgeConverters::PreviewTables(library, c.twin, kind, 200, 30);
        ASSERT_TRUE(mine.ok && twin.ok);
        ASSERT_GE(mine.tables.size(), twin.tables.size());
        for (int i = 0; i < twin.tables.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(mine.tables[i].number, i + 1);
            EXPECT_EQ(mine.tables[i].name, twin.tables[i].name);
            if (i < c.sameCells)
                EXPECT_EQ(mine.tables[i].cells, twin.tables[i].cells);
            const QString heading = c.excel ? QStringLiteral("Лист %1 — «%2»").arg(i + 1).arg(twin.tables[i].name)
                                            : QStringLiteral("Таблица %1").arg(i + 1);
            EXPECT_TRUE(shown.contains(heading)) << heading.toStdString();
        }
    }

    // A CSV file is one sheet of its rows.
    FileDialogs::setNextFileName(Fixture("excel-1251.csv"), 4);
    XLImportForm->btnBrowse->click();
    XLImportForm->btnPreView->click();
    XLImportForm->btnCancel->click();
    EXPECT_TRUE(Shown().contains("Листов в книге: 1")) << Shown().toStdString();
    EXPECT_TRUE(Shown().contains("Лист 1 — «excel-1251»")); // named after its file
    EXPECT_TRUE(Shown().contains("г. Москва; ул. Тверская"));
    EXPECT_TRUE(Shown().contains("первая строка\nвторая строка"));
}

TEST_F(PreviewTest, EachSheetShowsItsFirstRowsAndSaysHowManyMore)
{
    QList<QStringList> records;
    // These records and the title row written by the export make the 5000 rows expected below, so
    // 4999 records.
    for (int i = 1; i <= MaxEntries - 1; ++i)
        records.append({QStringLiteral("Запись %1").arg(i), "Адрес", "1", "п"});
    const QString xls = MakeOfficeFile("full.xls", records);
    BrowserForm->OpenPreview(xls, PreviewKind::Spreadsheet);
    const QString shown = Shown();
    EXPECT_TRUE(shown.contains("Запись 199")); // the title row and 199 records
    // Record 200 would be row 201, the first one cut off. The check also rules out later records
    // such as "Запись 2000", which contain the same text.
    EXPECT_FALSE(shown.contains("Запись 200"));
    // 5000 rows less the 200 shown leaves 4800.
    EXPECT_TRUE(shown.contains("… и ещё 4800 строк (всего 5000 строк)")) << shown.right(200).toStdString();
}

TEST_F(PreviewTest, ChartSheetsAndFarCornersStaySmall)
{
    // A sheet with no cells still gets a text of its own in the page, instead of an empty table.
    BrowserForm->OpenPreview(Fixture("chart-sheet.xls"), PreviewKind::Spreadsheet);
    EXPECT_TRUE(Shown().contains("Диаграмма: в этом листе нет ячеек"));

    // A cell at the far corner of a sheet is one cell, under its own column
    // letters and row number, not a grid up to it.
    DocbridgeLibrary library;
    const auto preview =
        DocbridgeConverters::PreviewTables(library, Fixture("far-corner.xls"), PreviewKind::Spreadsheet, 200, 30);
    ASSERT_TRUE(preview.ok) << preview.error.toStdString();
    ASSERT_FALSE(preview.tables.isEmpty());
    // Row numbers count from 0 here and from 1 in the window, so 65535 is shown below as 65536.
    // The column letters IV stand for 9 × 26 + 22 = 256.
    EXPECT_EQ(preview.tables[0].rowNumbers, QList<int>{65535});
    // value(0) gives an empty list when there is no row at all, so that case fails the check
    // instead of reading past the end.
    EXPECT_EQ(preview.tables[0].cells.value(0).size(), 1);
    BrowserForm->OpenPreview(Fixture("far-corner.xls"), PreviewKind::Spreadsheet);
    EXPECT_TRUE(Shown().contains("IV\n65536")) << Shown().toStdString();

    // Columns beyond those shown are counted.
    QList<QStringList> wide = {{"a", "b", "c", "d"}};
    const QString xls = MakeOfficeFile("wide.xls", wide);
    // With a limit of 2 columns the cells are cut to the first two, while the column count stays
    // at the sheet's real 4. The page works out the "2 more" from that difference.
    const auto narrow = DocbridgeConverters::PreviewTables(library, xls, PreviewKind::Spreadsheet, 200, 2);
    ASSERT_EQ(narrow.tables.size(), 1);
    EXPECT_EQ(narrow.tables[0].columns, 4);
    EXPECT_EQ(narrow.tables[0].cells, (QList<QStringList>{{"Ф.И.О.", "Адрес"}, {"a", "b"}}));
    // The page is built straight from the narrowed result, because OpenPreview is not given the
    // limits used here.
    EXPECT_TRUE(TBrowserForm::TablesPage(narrow.tables, PreviewKind::Spreadsheet).contains("… и ещё 2 столбца справа"));
}

// Each file is opened as a Spreadsheet, which none of them is: the kind passed in must not keep a
// web page or a text file from being shown.
TEST_F(PreviewTest, WebPagesAndTextFilesAreShownAsThemselves)
{
    struct Case {
        QString name;
        QByteArray bytes;
        QString shows;
    };
    // The cases differ in how the encoding can be known: a charset named in the page, none named,
    // plain text in 1251, UTF-8 without a mark, and UTF-8 with one. "page.HTM" also checks an
    // extension in capitals, and "notes.txt" that CRLF shows as one line break.
    const Case cases[] = {
        {"page.html",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></head>"
         "<body><p>" + Cp1251::encode(u"Привет, мир") + "</p></body></html>",
         "Привет, мир"},
        {"page.HTM", QString("<html><body><table><tr><td>Ячейка</td></tr></table></body></html>").toUtf8(), "Ячейка"},
        {"notes.txt", Cp1251::encode(u"Строка в кодировке 1251\r\nвторая"), "Строка в кодировке 1251\nвторая"},
        {"utf8.txt", QString("Строка в UTF-8").toUtf8(), "Строка в UTF-8"},
        {"bom.txt", "\xEF\xBB\xBF" + QString("С меткой").toUtf8(), "С меткой"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        BrowserForm->OpenPreview(WriteFile(c.name, c.bytes), PreviewKind::Spreadsheet);
        EXPECT_TRUE(BrowserForm->Shown());
        EXPECT_TRUE(Shown().contains(c.shows)) << Shown().toStdString();
        EXPECT_TRUE(BrowserForm->nPrint->isEnabled());
        EXPECT_TRUE(BrowserForm->nPreview->isEnabled());
        EXPECT_TRUE(BrowserForm->nSaveAS->isEnabled());
        EXPECT_EQ(BrowserForm->InfoPanel->text(), "Готово");
    }
}

TEST_F(PreviewTest, AWebPagesTablesFromTheWordImportAreNumberedAsItNumbersThem)
{
    const QString page = WriteFile(
        "tables.html", QString("<html><body><p>Вступление</p><table><tr><td>Иванов</td><td>Москва</td></tr></table>"
                               "<p>между</p><table><tr><td>Петров</td></tr></table></body></html>")
                           .toUtf8());
    FileDialogs::setNextFileName(page, 5);
    WordImportForm->btnBrowse->click();
    WordImportForm->btnPreView->click();
    WordImportForm->btnCancel->click();
    const QString shown = Shown();
    EXPECT_TRUE(shown.contains("Таблиц в документе: 2")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Таблица 1\nИванов\nМосква")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Таблица 2\nПетров"));
    EXPECT_FALSE(shown.contains("Вступление"));

    // A page without tables is still shown as itself.
    BrowserForm->OpenPreview(WriteFile("plain.html", QString("<html><body><p>Только текст</p></body></html>").toUtf8()),
                             PreviewKind::Document);
    EXPECT_TRUE(BrowserForm->Shown());
    EXPECT_TRUE(Shown().contains("Только текст")) << Shown().toStdString();
}

TEST_F(PreviewTest, AFileThatCannotBeShownClearsTheViewAndSaysWhy)
{
    // Each reason is only a part of the message, so the rest of its wording can change freely.
    // Where the file is of another kind than the one asked for, the reason points to the kind that
    // would read it.
    const struct {
        QString file;
        PreviewKind kind;
        QString why;
    } cases[] = {
        {Path("nowhere.xls"), PreviewKind::Spreadsheet, "не найден"},
        {Fixture("xlsx-renamed.xls"), PreviewKind::Document, "как лист Microsoft Excel"},
        {Fixture("tables.doc"), PreviewKind::Spreadsheet, "импортируйте его как таблицу Microsoft Word"},
        {Fixture("encrypted.doc"), PreviewKind::Document, "Файл защищён паролем"},
        {Path("nowhere.txt"), PreviewKind::Document, "Файл не найден"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // A good file first, so that there is something to clear.
        BrowserForm->OpenPreview(Fixture("book.xls"), PreviewKind::Spreadsheet);
        // Fatal, because without the old text in the window the check below that it is gone would
        // prove nothing.
        ASSERT_TRUE(Shown().contains("Иванов Иван Иванович"));
        BrowserForm->OpenPreview(c.file, c.kind);
        EXPECT_FALSE(BrowserForm->Shown());
        EXPECT_TRUE(BrowserForm->FailureReason().contains(c.why)) << BrowserForm->FailureReason().toStdString();
        EXPECT_TRUE(Shown().contains(BrowserForm->FailureReason()));
        EXPECT_FALSE(Shown().contains("Иванов Иван Иванович"));
        EXPECT_FALSE(BrowserForm->nPrint->isEnabled());
        EXPECT_FALSE(BrowserForm->nPreview->isEnabled());
        // Saving makes a copy of the file and needs no conversion, so it depends only on the file
        // being there: on for encrypted.doc, off for nowhere.xls.
        EXPECT_EQ(BrowserForm->nSaveAS->isEnabled(), QFile::exists(c.file));
    }
    EXPECT_TRUE(takeMessages().isEmpty()); // said in the window, not in boxes
}

TEST_F(PreviewTest, TheInfoPanelCountsKilobytesRoundedDown)
{
    // 1536000 / 1024 is exactly 1500, and 3000000 / 1024 is 2929.7, which is cut to 2929.
    BrowserForm->BrowserProgressChange(1536000, 3000000);
    EXPECT_EQ(BrowserForm->InfoPanel->text(), "Прочитано 1500 Кбайт из 2929 КБайт");
    // One byte short of a kilobyte still counts as 0, but it is progress, so the text is not yet
    // the finished one.
    BrowserForm->BrowserProgressChange(1023, 3000000);
    EXPECT_EQ(BrowserForm->InfoPanel->text(), "Прочитано 0 Кбайт из 2929 КБайт");
    // A progress of zero reads as finished even with a positive maximum, and so does -1 below.
    BrowserForm->BrowserProgressChange(0, 3000000);
    EXPECT_EQ(BrowserForm->InfoPanel->text(), "Готово");
    BrowserForm->BrowserProgressChange(-1, 0);
    EXPECT_EQ(BrowserForm->InfoPanel->text(), "Готово");
}

TEST_F(PreviewTest, ThePreviewTakesInputWhileTheImportDialogIsOpen)
{
    // The counters live only as long as this test. Qt drops an event filter when the filter object
    // is destroyed, so the windows keep no pointer to them.
    PressCounter onPreview, onTable;
    MainForm->TableView()->viewport()->installEventFilter(&onTable);
    FileDialogs::setNextFileName(Fixture("book.xls"));
    // Queued before the menu command, because trigger() returns only once the dialog is closed.
    // The handler therefore does all its work while the dialog is open and ends with Cancel, and
    // its references to the counters stay valid throughout.
    OnNextDialog<TXLImportForm>([&](TXLImportForm *form) {
        form->btnBrowse->click();
        form->btnPreView->click();
        ASSERT_TRUE(BrowserForm->isVisible());
        EXPECT_EQ(BrowserForm->PreviewFile, Fixture("book.xls"));
        EXPECT_TRUE(form->isVisible()); // the dialog stays open
        QWidget *view = BrowserForm->PreviewBrowser->viewport();
        view->installEventFilter(&onPreview);
        // Clicks as the window system delivers them, through the modality
        // rules.
        auto click = [](QWidget *target) {
            QWidget *window = target->window();
            // The click goes to the top-level window, so the point has to be in that window's
            // coordinates. Unmapped, (20, 20) could hit a menu or a tool bar, and the counter
            // would miss the press.
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              target->mapTo(window, QPoint(20, 20)));
        };
        click(view);
        // The main window, which the dialog blocks, takes none.
        click(MainForm->TableView()->viewport());
        form->btnCancel->click();
    });
    MainForm->MicrosoftExcel1->trigger();
    // A click is a press and a release, and only the press is counted.
    EXPECT_EQ(onPreview.presses, 1);
    EXPECT_EQ(onTable.presses, 0);
}

// The steps share one preview of notes.txt, and "Открыть" has to come last because it closes the
// window.
TEST_F(PreviewTest, TheMenuOpensSavesPreviewsAndPrintsTheFile)
{
    const QString file = WriteFile("notes.txt", Cp1251::encode(u"Для печати"));
    BrowserForm->OpenPreview(file, PreviewKind::Spreadsheet);

    // "Сохранить как": a copy under the name chosen, its extension added.
    FileDialogs::setNextFileName(Path("copy"));
    BrowserForm->nSaveAS->trigger();
    // A copy that was never written would read as empty and so differ from the source, which has
    // text in it.
    EXPECT_EQ(ReadFile(Path("copy.txt")), ReadFile(file));
    // Over an existing file only after Yes.
    WriteFile("other.txt", "other");
    FileDialogs::setNextFileName(Path("other.txt"));
    MessageBoxes::setNextAnswer(MsgResult::No);
    BrowserForm->nSaveAS->trigger();
    // The message log is first taken here, so a single entry also shows that the save under a new
    // name asked nothing.
    EXPECT_EQ(takeMessageTexts(), QStringList{"Файл \"" + Path("other.txt") + "\" уже существует.\n\rПерезаписать этот файл?"});
    EXPECT_EQ(ReadFile(Path("other.txt")), "other");

    // "Печать": the print dialog, then the document into the file chosen there.
    PrintDialogAnswer answer;
    answer.accepted = true;
    answer.outputFileName = Path("printed.pdf");
    PrintDialogs::setNextAnswer(answer);
    BrowserForm->nPrint->trigger();
    // PDF files begin with this signature, so the check shows that a document was really written,
    // without depending on its contents.
    EXPECT_TRUE(ReadFile(Path("printed.pdf")).startsWith("%PDF"));
    EXPECT_EQ(PrintDialogs::takeLog().size(), 1);

    // "Предварительный просмотр": the print preview, modal.
    Modal::enqueue([](QDialog *dialog) { dialog->close(); });
    // The print preview is modal, so this call comes back only because the handler queued above
    // closes it.
    BrowserForm->nPreview->trigger();
    EXPECT_EQ(Modal::takeLog(), QStringList{"PrintPreviewDialog"});

    // "Открыть": the desktop opens the file, and the window closes.
    BrowserForm->nOpen->trigger();
    EXPECT_EQ(DesktopServices::takeLog(), QStringList{file});
    EXPECT_FALSE(BrowserForm->isVisible());
}

} // namespace
