// The dialog seams: queued answers, logs, unexpected dialogs, and what the
// real dialogs do with the keys and names a user gives them.
#include "platform/DialogSeam.h"
#include "platform/FileDialogs.h"
#include "platform/FontDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "platform/PrintDialogs.h"
#include "platform/Seams.h"
#include "platform/SystemClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Every seam in test mode, unexpected dialogs collected instead of failing.
class DialogSeams : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Seams::setTestMode(true);
        // Collecting the reports lets a test check them as plain text instead of failing on the
        // first one.
        Seams::setUnexpectedReporter([this](const QString &d) { unexpected.append(d); });
    }
    void TearDown() override
    {
        // The reporter holds a pointer to this fixture, so it has to be removed before the fixture
        // is destroyed.
        Seams::setUnexpectedReporter({});
        Seams::setTestMode(false);
    }
    QStringList unexpected;
};

TEST(FileDialogs, ProgramFiltersBecomeQtFiltersWithStarDotStarMeaningEveryFile)
{
    // In Qt's own filters "*.*" would leave out names without a dot, so it has to become "*".
    EXPECT_EQ(FileDialogs::qtFilters("Файл Varnel (*.vdb)|*.vdb|Все файлы (*.*)|*.*"),
              (QStringList{"Файл Varnel (*.vdb)", "Все файлы (*)"}));
    // Qt separates patterns with spaces, so the semicolons have to go.
    EXPECT_EQ(FileDialogs::qtFilters("Книги (*.xls;*.xlsx)|*.xls;*.xlsx"), QStringList{"Книги (*.xls *.xlsx)"});
}

TEST_F(DialogSeams, AQuestionNobodyExpectedIsReportedAndAnsweredNo)
{
    // Nothing is queued yet, so the question is reported and counts as No. The answer queued next
    // serves one question only.
    EXPECT_FALSE(MessageBoxes::ask("Заменить?", "Вопрос"));
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    EXPECT_TRUE(MessageBoxes::ask("Ещё раз?", "Вопрос"));
    MessageBoxes::plainMessage("Текст");
    MessageBoxes::generalError("Сбой");
    const QList<ShownMessage> log = MessageBoxes::takeLog();
    // The two plain messages need no answer, so they are logged without being reported.
    EXPECT_EQ(unexpected, QStringList{"message box Вопрос: Заменить?"});
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log[2].caption, "Varnel");
    EXPECT_EQ(log[2].icon, MsgIcon::None);
    EXPECT_EQ(log[3].caption, "Varnel");
    EXPECT_EQ(log[3].icon, MsgIcon::Error);
}

TEST_F(DialogSeams, EveryDialogKindTakesItsAnswersInOrderAndReportsTheUnexpected)
{
    // Open and save draw on one queue: the name goes to the first open, the cancel to the save,
    // and the third call finds nothing left.
    FileDialogs::setNextFileName("/tmp/a.vdb", 2);
    FileDialogs::setNextCancel();
    const FileDialogResult first = FileDialogs::open("Открыть", "A (*.a)|*.a", 1, OpenFor::AnyName);
    EXPECT_TRUE(first.accepted);
    EXPECT_EQ(first.fileName, "/tmp/a.vdb");
    // The queued index comes back as it is, though this dialog offers a single filter.
    EXPECT_EQ(first.filterIndex, 2);
    EXPECT_FALSE(FileDialogs::save("Сохранить", "A (*.a)|*.a").accepted);
    EXPECT_FALSE(FileDialogs::open("Лишний", "A (*.a)|*.a").accepted);
    const QList<ShownFileDialog> files = FileDialogs::takeLog();
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].openFor, OpenFor::AnyName);
    EXPECT_TRUE(files[1].save);
    // The third call names no purpose, so this is the default.
    EXPECT_EQ(files[2].openFor, OpenFor::ExistingFile);

    QFont chosen("Times New Roman", 14);
    FontDialogs::setNextFont(chosen);
    EXPECT_EQ(FontDialogs::getFont(QFont(), "Шрифт"), std::optional<QFont>(chosen));
    EXPECT_EQ(FontDialogs::getFont(QFont(), "Шрифт"), std::nullopt);

    QDialog dialog;
    dialog.setObjectName("SomeForm");
    EXPECT_EQ(Modal::showModal(&dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());

    // A modal dialog is reported by its object name, the others by their title, hence the name set
    // above.
    EXPECT_EQ(unexpected, (QStringList{"file dialog Лишний", "font dialog Шрифт", "modal dialog SomeForm"}));
    EXPECT_TRUE(Seams::unusedAnswers().isEmpty());
    PrintDialogs::setNextCancel();
    // A queued cancel is an answer too, and counts as unused until a dialog takes it.
    EXPECT_EQ(Seams::unusedAnswers(), QStringList{"1 queued print and page set-up answers left unused"});
}

TEST_F(DialogSeams, AnAcceptedPrintDialogLeavesItsChoicesInThePrinter)
{
    QTemporaryDir dir;
    QPrinter printer;
    PrintDialogs::setNextAnswer({true, 3, dir.filePath("out.pdf")});
    ASSERT_TRUE(PrintDialogs::print(&printer));
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), dir.filePath("out.pdf"));

    PrintDialogs::setNextCancel();
    EXPECT_FALSE(PrintDialogs::pageSetup(&printer));
    const QList<ShownPrintDialog> log = PrintDialogs::takeLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].kind, ShownPrintDialog::Print);
    EXPECT_EQ(log[1].kind, ShownPrintDialog::PageSetup);
    // The cancelled page set-up still logs the file chosen in the print dialog, so the choice
    // stayed in the printer.
    EXPECT_EQ(log[1].outputFileName, dir.filePath("out.pdf"));
}

TEST(SystemClipboardTest, TextGoesOverWithItsCRLFLineEnds)
{
    const QString text = QStringLiteral("Иванов\r\n\r\n8 495 123-45-67\r\n");
    // This test has no fixture, so it switches the mode itself, and switches it off again to reach
    // the real clipboard below.
    SystemClipboard::setTestMode(true);
    SystemClipboard::setText(text);
    EXPECT_EQ(SystemClipboard::takeLog(), QStringList{text});
    EXPECT_EQ(SystemClipboard::text(), text);
    SystemClipboard::setTestMode(false);

    SystemClipboard::setText(text);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
}

// Runs work once the next modal window is up.
void whenModal(std::function<void(QWidget *)> work)
{
    // Call this before the call that opens the dialog: the timer fires inside the dialog's own
    // event loop. If no modal window is up yet, it queues itself again until one is. Work that
    // captures locals by reference relies on the dialog opening before the test function ends.
    QTimer::singleShot(0, [work] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            whenModal(work);
            return;
        }
        work(modal);
    });
}

TEST(RealMessageBox, AQuestionShowsItsTextAsItIsAndNoAutoRepeatedKeyAnswersIt)
{
    bool stillOpen = false;
    QString shownText;
    whenModal([&](QWidget *box) {
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text().contains("Копыта"))
                shownText = label->text();
        }
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            // The last argument marks the key as auto-repeated, as when it is held down from
            // before the box opened.
            QKeyEvent held(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &held);
        }
        // Noted before the fresh Return below, which answers the question and closes the box.
        stillOpen = box->isVisible();
        QKeyEvent fresh(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &fresh);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &release);
    });
    EXPECT_TRUE(MessageBoxes::ask("Удалить «Рога & Копыта»?", "Удаление"));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(shownText, "Удалить «Рога & Копыта»?"); // the "&" shows as it is
}

TEST(RealFileDialog, AnOpenDialogForAnyNameTakesANameWithNoFileBehindIt)
{
    QTemporaryDir dir;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(dir.path());
        dialog->selectFile(QStringLiteral("book"));
        // accept() is protected in QFileDialog but public in QDialog, hence the cast.
        static_cast<QDialog *>(dialog)->accept();
    });
    const FileDialogResult chosen =
        FileDialogs::open("Открыть файл данных ...", "Файл Varnel (*.vdb)|*.vdb", 1, OpenFor::AnyName);
    EXPECT_TRUE(chosen.accepted);
    // The folder is new and empty, so no "book" exists, and the name must come back without ".vdb"
    // added.
    EXPECT_EQ(chosen.fileName, dir.filePath("book"));
}

} // namespace

namespace {

TEST(RealPrintDialog, NoPageRangeIsOfferedEvenWithTheOptionsExpanded)
{
    QPrinter printer;
    // Starts as true, so the test fails if the handler never runs.
    bool rangeShown = true;
    bool found = false;
    whenModal([&](QWidget *dialog) {
        QWidget *range = dialog->findChild<QWidget *>(QStringLiteral("gbPrintRange"));
        // A missing group would also count as not shown. Keeping this apart shows that the group
        // was found under its name and is really hidden.
        found = range != nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text().contains(QLatin1String(">>")))
                button->click(); // the options
        }
        // Read only after the options are expanded, since a group inside a collapsed part would be
        // invisible anyway.
        rangeShown = range && range->isVisible();
        static_cast<QDialog *>(dialog)->reject();
    });
    EXPECT_FALSE(PrintDialogs::print(&printer));
    EXPECT_TRUE(found);
    EXPECT_FALSE(rangeShown);
}

} // namespace
