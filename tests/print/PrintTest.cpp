// Printing one record or the whole table: the printout's text and layout in
// a PDF file, the copies and their jobs, failures, the questions and the
// main window's print items.
#include "platform/PrintJobs.h"
#include "platform/StringGridView.h"
#include "print/PrintDocument.h"
#include "print/uPrint.h"
#include "shell/FileCommands.h"
#include "shell/Forms.h"
#include "settings/uSettings.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"
#include "support/SeamFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>

namespace {

// The text pdftotext finds in a PDF file, one string per page.
QStringList PdfPages(const QString &path)
{
    // pdftotext has to be on the search path. If it cannot run, the output is empty and the result
    // is a list of one empty string, not an empty list.
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    tool.waitForFinished(60000);
    QString text = QString::fromUtf8(tool.readAllStandardOutput());
    // pdftotext ends every page, the last one included, with a form feed. Without the chop, two
    // pages "a\fb\f" would split into three strings.
    if (text.endsWith(QLatin1Char('\f')))
        text.chop(1);
    return text.split(QLatin1Char('\f'));
}

// A page's text with every run of white space (line breaks included) made
// one blank, so lines broken to fit the paper read as they were written.
// A line of "=" broken to fit is one line again.
QString Words(const QString &text)
{
    // The look-ahead leaves the second "=" unread, so it can begin the next match: "= = =" becomes
    // "===" in one pass.
    static const QRegularExpression brokenRule(QStringLiteral("= (?==)"));
    return text.simplified().replace(brokenRule, QStringLiteral("="));
}
QString Words(const QStringList &lines) { return Words(lines.join(QLatin1Char(' '))); }

struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
struct PdfPage {
    double width = 0, height = 0;
    QList<PdfWord> words;
};

// Every word of a PDF with its box in points (pdftotext -bbox).
QList<PdfPage> PdfBoxes(const QString &path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                             QStringLiteral("-")});
    tool.waitForFinished(60000);
    QList<PdfPage> pages;
    QXmlStreamReader xml(tool.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The box has to be read before the text, since readElementText moves the reader on to the
        // closing tag.
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            pages.append(PdfPage{a.value("width").toDouble(), a.value("height").toDouble(), {}});
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            PdfWord word{QString(), a.value("xMin").toDouble(), a.value("yMin").toDouble(), a.value("xMax").toDouble(),
                         a.value("yMax").toDouble()};
            word.text = xml.readElementText();
            pages.last().words.append(word);
        }
    }
    return pages;
}

// The lines of one record's block as the printout shows them.
QStringList Block(int row, const QStringList &fields)
{
    // The blank after each label counts towards the length of the rule.
    const QString labels[4] = {"ФИО: ", "Адрес: ", "Телефон: ", "Примечание: "};
    QStringList lines{"№ записи: " + QString::number(row)};
    qsizetype rule = 0;
    for (int i = 0; i < 4; ++i) {
        lines.append(labels[i] + fields.value(i));
        // The record number line does not count. With four empty fields the longest line is
        // "Примечание: ", so the rule is 12 characters; longer lines raise it up to the cap of 100
        // below.
        rule = qMax(rule, labels[i].size() + fields.value(i).size());
    }
    lines.append(QString(qMin<qsizetype>(rule, 100), QLatin1Char('=')));
    return lines;
}

// A value of 100 characters with blanks where a line may break. After "Адрес: " the line has 107
// characters, so its rule is cut to 100.
const QString HundredWithBlanks = QString("Москва, улица Большая Полянка, дом 42, строение 3, подъезд 2, этаж 7, квартира 118, "
                                          "код 4321 звонить")
                                      .left(100);

// Runs the program's real forms, with the dialogs and message boxes answered in advance. The
// printer object is shared by the whole program, so it is reset before and after each test;
// otherwise an output file or copy count would pass into the next one.
class PrintTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        ResetProgramPrinter();
        PrintJobs::setTestFolder(QString());
        CreateForms();
        ASSERT_NE(PrintForm, nullptr);
        MainForm->show();
        // Qt matches window shortcuts only in the active window, and some print commands are
        // tested through key presses.
        QApplication::setActiveWindow(MainForm);
    }
    void TearDown() override
    {
        ExitAllowed = true;
        DestroyForms();
        PrintJobs::setTestFolder(QString());
        ResetProgramPrinter();
        ProgramFixture::TearDown();
    }

    QString Path(const QString &name) const { return dir.filePath(name); }

    // The print dialog answered with a PDF file and copies, the question with Yes.
    void AnswerToFile(const QString &file, int copies = 1)
    {
        // Both answers must be in place before a command is triggered, because the command asks
        // while it runs: first the dialog, then the question.
        PrintDialogs::setNextAnswer(PrintDialogAnswer{true, copies, file});
        MessageBoxes::setNextAnswer(MsgResult::Yes);
    }
    // The print dialog answered on the printer it opened on.
    void AnswerToPrinter(int copies)
    {
        PrintDialogs::setNextAnswer(PrintDialogAnswer{true, copies, QString()});
        MessageBoxes::setNextAnswer(MsgResult::Yes);
    }

    // One record with every field filled, one with characters that would be markup in HTML and a
    // value long enough to wrap, and one with empty fields.
    const QList<QStringList> three{{"Иванов Иван Иванович", "Москва, ул. Ленина, 1", "123-45-67", "друг"},
                                   {"<b>Иванов</b> & Ко", HundredWithBlanks, "", "a < b && c > d"},
                                   {"Петрова Анна", "", "8 (495) 000-00-00", ""}};

    QTemporaryDir dir;
};

TEST_F(PrintTest, TablePrintoutHoldsTheTitleAndEveryBlockInOrderWithMarkupAsText)
{
    // The file name reaches the title only while FileIsOpen is set; the next test covers a name
    // without it.
    SetRecords(three);
    FileIsOpen = true;
    CurrentFileName = Path("книга");
    AnswerToFile(Path("out.pdf"));
    MainForm->munPrint->trigger();
    EXPECT_EQ(takeMessages(), QStringList{"Печать таблицы: Вывести на принтер ВСЮ таблицу?"});

    // The whole text is compared after Words has evened out the line breaks on both sides, so the
    // check does not depend on where the paper broke a line, yet any extra or missing word fails
    // it.
    QStringList expected{"*** VARNEL : ПЕЧАТЬ ФАЙЛА \"" + CurrentFileName + "\" ***"};
    for (int r = 0; r < three.size(); ++r)
        expected += Block(r + 1, three[r]);
    // Nothing else on the paper: no page number, no header.
    EXPECT_EQ(Words(PdfPages(Path("out.pdf")).join(' ')), Words(expected));
    EXPECT_EQ(PrintForm->FileTitle, CurrentFileName);
}

TEST_F(PrintTest, UntitledEmptyTablePrintsTheTitleAloneAndTheBlankRowAnEmptyBlock)
{
    AnswerToFile(Path("table.pdf"));
    // Printing the table leaves out the blank last row, so only the title remains. Printing that
    // same row as a single record, further down, does give a block.
    MainForm->N23->trigger();
    EXPECT_EQ(takeMessages().size(), 1);
    EXPECT_EQ(Words(PdfPages(Path("table.pdf")).join(' ')), "*** VARNEL : ПЕЧАТЬ ФАЙЛА \"Безымянный\" ***");

    // A file that is not open does not name the printout either.
    CurrentFileName = Path("closed");
    SetRecords({{"Иванов", "", "", ""}});
    Table().setRow(2); // the blank last row
    AnswerToFile(Path("record.pdf"));
    MainForm->mnuPrint->trigger();
    EXPECT_EQ(takeMessages(), QStringList{"Печать записи: Вывести на принтер запись с номером 2?"});
    EXPECT_EQ(Words(PdfPages(Path("record.pdf")).join(' ')),
              Words(QStringList{"*** VARNEL : ПЕЧАТЬ ФАЙЛА \"Безымянный\" ***", "№ записи: 2", "ФИО:", "Адрес:", "Телефон:",
                                "Примечание:", "============"}));
}

TEST_F(PrintTest, RuleIsAsLongAsTheLongestFieldLineButAtMost100)
{
    // The rule is label plus value for the longest line. "Ли" gives 5 + 2 = 7, so the empty
    // "Примечание: " still decides with 12; "Позвонить в пятницу" gives 12 + 19 = 31; 90
    // characters of address give 7 + 90 = 97. The last two would be 105 and 107 and are cut to
    // 100.
    const struct {
        QStringList fields;
        int rule;
    } cases[] = {
        {{"", "", "", ""}, 12},
        {{"Ли", "", "", ""}, 12},
        {{"", "", "", "Позвонить в пятницу"}, 31},
        {{"", HundredWithBlanks.left(90), "", ""}, 97},
        {{QString(100, QChar(u'Ж')), "", "", ""}, 100},
        {{"", "", "", QString(95, QChar(u'я'))}, 100},
    };
    for (const auto &c : cases) {
        SetRecords({c.fields});
        // PrintOneRecord is called without the dialog, so the copy count and output file that the
        // dialog would supply are set by hand.
        PrintForm->CopyCount = 1;
        ProgramPrinter().setOutputFileName(Path("rule.pdf"));
        ASSERT_TRUE(PrintForm->PrintOneRecord(1));
        const QString text = PrintForm->DataPrint->toPlainText();
        // Section -1 is the text after the last line break, so an empty line after the rule would
        // fail here too.
        EXPECT_EQ(text.section(QLatin1Char('\n'), -1), QString(c.rule, QLatin1Char('='))) << c.fields.join('|');
    }
}

TEST_F(PrintTest, StylesAndParagraphsOfThePrintout)
{
    SetRecords({{"Иванов", "Тверь", "12-34", "—"}});
    ProgramPrinter().setOutputFileName(Path("styles.pdf"));
    ASSERT_TRUE(PrintForm->PrintOneRecord(1));
    const QTextDocument &doc = *PrintForm->DataPrint;
    ASSERT_EQ(doc.blockCount(), 8); // title, empty line, five lines of the block, the "=" line

    struct Run {
        QString text;
        int points;
        bool bold;
    };
    // Qt joins neighbouring text of equal format into one fragment, so a Run is one stretch of a
    // single style. Family and the absence of italic, underline and strike-out are checked on the
    // way, as they hold for every fragment.
    auto runs = [](const QTextBlock &block) {
        QList<Run> list;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            EXPECT_EQ(f.font().family(), "Times New Roman");
            EXPECT_FALSE(f.fontItalic() || f.fontUnderline() || f.fontStrikeOut());
            list.append(Run{it.fragment().text(), int(f.fontPointSize()), f.font().bold()});
        }
        return list;
    };
    auto same = [](const QList<Run> &a, const QList<Run> &b) {
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i)
            if (a[i].text != b[i].text || a[i].points != b[i].points || a[i].bold != b[i].bold)
                return false;
        return true;
    };
    QTextBlock block = doc.firstBlock();
    EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(same(runs(block), {{"*** VARNEL : ПЕЧАТЬ ФАЙЛА \"Безымянный\" ***", 14, true}}));
    // Two steps: the first reaches the empty line under the title, the second the first line of
    // the record.
    block = block.next().next();
    // Labels are plain and values bold, so a line has two runs; the rule is one plain run. Its 14
    // characters come from the longest line, "Телефон: " with 9 and "12-34" with 5.
    const QList<QList<Run>> lines{{{"№ записи: ", 12, false}, {"1", 12, true}},
                                  {{"ФИО: ", 12, false}, {"Иванов", 12, true}},
                                  {{"Адрес: ", 12, false}, {"Тверь", 12, true}},
                                  {{"Телефон: ", 12, false}, {"12-34", 12, true}},
                                  {{"Примечание: ", 12, false}, {"—", 12, true}},
                                  {{"==============", 12, false}}};
    for (const QList<Run> &line : lines) {
        ASSERT_TRUE(block.isValid());
        EXPECT_TRUE(same(runs(block), line)) << block.text();
        const QTextBlockFormat f = block.blockFormat();
        EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        // The document is laid out in printer dots, 72 points to the inch. At 600 dots per inch,
        // for example, 15 points are 15 * 600 / 72 = 125 dots.
        EXPECT_EQ(f.textIndent(), 15.0 * ProgramPrinter().resolution() / 72); // 15 points
        EXPECT_EQ(f.leftMargin(), 0.0);
        EXPECT_EQ(f.rightMargin(), 0.0);
        block = block.next();
    }
}

// Every word of a one-page printout inside the margins (millimetres), and
// every record line 15 points in from the left one.
void ExpectInsideMargins(const QString &pdf, const QMarginsF &margins, const QString &unbroken)
{
    const QList<PdfPage> pages = PdfBoxes(pdf);
    ASSERT_EQ(pages.size(), 1);
    const PdfPage &page = pages[0];
    const double mm = 72.0 / 25.4;
    const double left = margins.left() * mm, top = margins.top() * mm;
    const double right = page.width - margins.right() * mm, bottom = page.height - margins.bottom() * mm;
    QString all;
    for (const PdfWord &w : page.words) {
        all += w.text;
        EXPECT_GE(w.xMin, left - 0.5) << w.text;
        EXPECT_LE(w.xMax, right + 0.5) << w.text;
        EXPECT_GE(w.yMin, top - 0.5) << w.text;
        EXPECT_LE(w.yMax, bottom + 0.5) << w.text;
        // Every record line begins 15 points in from the margin.
        if (w.text == "№" || w.text == "ФИО:" || w.text == "Адрес:" || w.text == "Телефон:" || w.text == "Примечание:")
            EXPECT_NEAR(w.xMin, left + 15, 1.0) << w.text;
    }
    // Nothing was lost at the edge: the unbroken value is all there.
    EXPECT_TRUE(all.contains(unbroken));
}

TEST_F(PrintTest, EveryWordStaysInsideTheMarginsChosenInPageSetUp)
{
    const QString unbroken = QString("ФЫВАПРОЛДЖЭЯЧСМИТЬБЮ").repeated(5);
    SetRecords({{"Сидоров Пётр", unbroken, HundredWithBlanks, "ок"}});
    FileIsOpen = true;
    CurrentFileName = "/очень/длинный/путь/к/файлу/адресной/книги/которого/хватит/на/две/строки/заголовка/книга";
    QPrinter &printer = ProgramPrinter();
    // Chosen in page set-up: they hold for the printouts that follow, also
    // below the 15 mm the program starts with.
    for (const QMarginsF &margins : {QMarginsF(20, 25, 15, 30), QMarginsF(5, 6, 7, 8)}) {
        printer.setPageMargins(margins, QPageLayout::Millimeter);
        PrintDialogs::setNextAnswer(PrintDialogAnswer{true, 1, QString()});
        SettingsForm->PrinterSetClick();
        printer.setPageMargins(QMarginsF(3.5, 3.5, 3.5, 3.5), QPageLayout::Millimeter); // as a device may leave them
        AnswerToFile(Path("area.pdf"));
        MainForm->mnuPrint->trigger();
        takeMessages();
        ExpectInsideMargins(Path("area.pdf"), margins, unbroken);
    }
}

// A PDF file or a printer whose own margins are a few millimetres: the
// printout keeps 15 mm from every edge.
TEST_F(PrintTest, WithoutPageSetUpEveryDeviceGets15MillimetreMargins)
{
    const QString unbroken = QString("ФЫВАПРОЛДЖЭЯЧСМИТЬБЮ").repeated(5);
    SetRecords({{"Сидоров Пётр", unbroken, HundredWithBlanks, "ок"}});
    const QMarginsF fifteen(15, 15, 15, 15);
    EXPECT_EQ(PrintMargins(), fifteen);
    EXPECT_EQ(ProgramPrinter().pageLayout().margins(QPageLayout::Millimeter), fifteen);

    ProgramPrinter().setPageMargins(QMarginsF(3.5, 3.5, 3.5, 3.5), QPageLayout::Millimeter);
    AnswerToFile(Path("file.pdf"));
    MainForm->mnuPrint->trigger();
    takeMessages();
    ExpectInsideMargins(Path("file.pdf"), fifteen, unbroken);

    ResetProgramPrinter();
    PrintJobs::setTestFolder(dir.path());
    ProgramPrinter().setPageMargins(QMarginsF(3.5, 3.5, 3.5, 3.5), QPageLayout::Millimeter);
    AnswerToPrinter(1);
    MainForm->mnuPrint->trigger();
    takeMessages();
    const QList<PrintJobs::Job> jobs = PrintJobs::takeLog();
    ASSERT_EQ(jobs.size(), 1);
    ExpectInsideMargins(jobs[0].fileName, fifteen, unbroken);
}

TEST_F(PrintTest, CopiesToAPrinterAreJobsOfOneCopyEach)
{
    // With a test folder set, printer jobs become PDF files there, and the log gives their names,
    // copy counts and paths.
    PrintJobs::setTestFolder(dir.path());
    SetRecords(three);
    // The record commands print the grid's current row, here the third record.
    Table().setRow(3);
    AnswerToPrinter(3);
    MainForm->N24->trigger();
    EXPECT_EQ(takeMessages(), QStringList{"Печать записи: Вывести на принтер запись с номером 3?"});

    const QList<PrintJobs::Job> jobs = PrintJobs::takeLog();
    ASSERT_EQ(jobs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(jobs[i].name, "Печать файла Varnel Безымянный. Копия № " + QString::number(i + 1));
        // Three copies are three jobs that ask for one copy each. A job that also carried the
        // count of 3 would print nine.
        EXPECT_EQ(jobs[i].copies, 1);
        const QStringList pages = PdfPages(jobs[i].fileName);
        EXPECT_EQ(pages.size(), 1);
        EXPECT_EQ(Words(pages.join(' ')), Words(QStringList{"*** VARNEL : ПЕЧАТЬ ФАЙЛА \"Безымянный\" ***"} + Block(3, three[2])));
    }
    // The next print dialog shows the copies chosen.
    EXPECT_EQ(ProgramPrinter().copyCount(), 3);
}

TEST_F(PrintTest, CopiesToAFileGoIntoOneCompleteFile)
{
    SetRecords(three);
    const QString target = Path("copies.pdf");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The target already exists with other content, so the check on the pages also shows that
        // it was replaced, not added to.
        old.write("an older file");
    }
    AnswerToFile(target, 3);
    MainForm->tbPrint->click();
    takeMessages();
    const QStringList pages = PdfPages(target);
    // Each copy fits on one page and starts a new one, so three copies are three equal pages, each
    // with the three records.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0], pages[1]);
    EXPECT_EQ(pages[1], pages[2]);
    EXPECT_EQ(Words(pages[0]).count("№ записи:"), 3);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"copies.pdf"});
}

TEST_F(PrintTest, AFailureIsReportedOnceAndEndsTheCopies)
{
    SetRecords(three);
    const QString folderTarget = Path("a folder");
    ASSERT_TRUE(QDir().mkpath(folderTarget));

    // A failing printer job.
    PrintJobs::setTestFolder(dir.path());
    // Five copies are asked for and the first job fails. The single entry in the log shows that
    // the other four were not tried, and the user sees one error instead of five.
    PrintJobs::setNextFailure("Принтер недоступен");
    AnswerToPrinter(5);
    MainForm->pmPrintTable->trigger();
    EXPECT_EQ(takeMessages(), (QStringList{"Печать таблицы: Вывести на принтер ВСЮ таблицу?",
                                           "Ошибка при печати: Ошибка при печати. Сообщение системы: \n\rПринтер недоступен"}));
    EXPECT_EQ(PrintJobs::takeLog().size(), 1);
    // Back to normal output before the cases that name a file of their own.
    PrintJobs::setTestFolder(QString());

    // Files that cannot be written: a folder's name, a place where nothing can be made.
    const struct {
        QString target;
        QString reason;
    } files[] = {
        {folderTarget, "Под этим именем на диске уже есть папка."},
        {"/proc/varnel-print.pdf", ""},
    };
    for (const auto &f : files) {
        AnswerToFile(f.target, 3);
        MainForm->munPrint->trigger();
        const QList<ShownMessage> shown = MessageBoxes::takeLog();
        // The question and one error, although three copies were asked for.
        ASSERT_EQ(shown.size(), 2) << f.target;
        EXPECT_EQ(shown[1].caption, "Ошибка при печати");
        EXPECT_EQ(shown[1].icon, MsgIcon::Error);
        EXPECT_TRUE(shown[1].text.startsWith("Ошибка при печати. Сообщение системы: \n\rНе удалось записать файл " + f.target))
            << shown[1].text;
        EXPECT_TRUE(shown[1].text.endsWith(f.reason)) << shown[1].text;
    }
    // The folder must still be there: a failed write may not remove or replace what holds the
    // name.
    EXPECT_TRUE(QFileInfo(folderTarget).isDir());
}

TEST_F(PrintTest, CancelledDialogStopsSilentlyAndNoPrintsNothing)
{
    SetRecords(three);
    // Cancelling the dialog ends the command before the question, so no message appears. Answering
    // No to the question is different: it brings a notice that printing was cancelled.
    PrintDialogs::setNextCancel();
    MainForm->munPrint->trigger();
    EXPECT_TRUE(takeMessages().isEmpty());

    PrintDialogs::setNextAnswer(PrintDialogAnswer{true, 1, Path("no.pdf")});
    MessageBoxes::setNextAnswer(MsgResult::No);
    MainForm->mnuPrint->trigger();
    const QList<ShownMessage> shown = MessageBoxes::takeLog();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(shown[1].text, "Печать отменена");
    EXPECT_EQ(shown[1].caption, "Печать");
    EXPECT_EQ(shown[1].icon, MsgIcon::Information);
    EXPECT_FALSE(QFile::exists(Path("no.pdf")));
    // Both commands opened the dialog, the cancelled one too.
    EXPECT_EQ(PrintDialogs::takeLog().size(), 2);
}

TEST_F(PrintTest, EveryPrintItemReachesItsCommand)
{
    const QString table = "Печать таблицы", record = "Печать записи";
    // Each way to start printing, with the caption its question must have. The caption tells which
    // of the two commands ran, so nothing needs to be printed.
    const struct {
        std::function<void()> use;
        QString question;
    } items[] = {
        {[] { MainForm->munPrint->trigger(); }, table},
        {[] { MainForm->pmPrintTable->trigger(); }, table},
        {[] { MainForm->N23->trigger(); }, table},
        {[] { MainForm->tbPrint->click(); }, table},
        {[] { QTest::keyClick(MainForm->TableView(), Qt::Key_P, Qt::ControlModifier); }, table},
        {[] { MainForm->mnuPrint->trigger(); }, record},
        {[] { MainForm->N24->trigger(); }, record},
        {[] { QTest::keyClick(MainForm->TableView(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier); }, record},
    };
    for (const auto &item : items) {
        // Answers are set anew for each item, as every command uses up one dialog answer and one
        // message answer. The No leads to two messages, the question and the notice, and x.pdf is
        // not written.
        PrintDialogs::setNextAnswer(PrintDialogAnswer{true, 1, Path("x.pdf")});
        MessageBoxes::setNextAnswer(MsgResult::No);
        item.use();
        const QList<ShownMessage> shown = MessageBoxes::takeLog();
        ASSERT_EQ(shown.size(), 2) << item.question;
        EXPECT_EQ(shown[0].caption, item.question);
    }
}

TEST_F(PrintTest, WithoutPrintersTheDialogProposesAPdfBesideTheBook)
{
    // On a machine with a printer the dialog would open on that printer, and there would be no
    // file name to check.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    SetRecords(three);
    FileIsOpen = true;
    CurrentFileName = Path("book");
    // Accepted as proposed.
    PrintDialogs::setNextAnswer(PrintDialogAnswer{true, 1, QString()});
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    MainForm->munPrint->trigger();
    takeMessages();
    QList<ShownPrintDialog> shown = PrintDialogs::takeLog();
    ASSERT_EQ(shown.size(), 1);
    // The book's own path with .pdf added; accepting it unchanged writes the printout there.
    EXPECT_EQ(shown[0].outputFileName, Path("book.pdf"));
    EXPECT_EQ(PdfPages(Path("book.pdf")).size(), 1);

    // Untitled: the same name in the documents folder.
    FileIsOpen = false;
    // CurrentFileName still names the book, but with no file open it is not used. The dialog is
    // cancelled so that nothing is written to the real documents folder.
    PrintDialogs::setNextCancel();
    MainForm->munPrint->trigger();
    shown = PrintDialogs::takeLog();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].outputFileName.endsWith("/Безымянный.pdf")) << shown[0].outputFileName;
}

} // namespace
