// The find dialog: its reset before each opening, the two steps before a
// search, its heights, the output file, and the list of hit lines.
#include "search/uFind.h"

#include "SearchFixture.h"
#include "look/FormLook.h"
#include "look/XPLabel.h"
#include "platform/ModuleLoader.h"
#include "platform/StringGrid.h"
#include "platform/StringGridView.h"
#include "platform/SystemInfo.h"
#include "search/uResults.h"
#include "shell/Forms.h"
#include "shell/FileCommands.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Done = QStringLiteral("Поиск: Поиск успешно завершен");

// Every window of the program, the main window shown over the search records.
class FindFormTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // A fixed screen, set before the forms are created, gives the centring test a known height
        // of 768.
        SystemInfo::setScreenSizeForTesting(QSize(1024, 768));
        CreateForms();
        ASSERT_NE(FindForm, nullptr);
        ASSERT_NE(ResultOUT, nullptr);
        MainForm->show();
        QApplication::setActiveWindow(MainForm);
        // The F2 and F3 tests send their keys to the table, and the main window has to be active
        // for it to hold the focus.
        MainForm->TableView()->setFocus();
        SetRecords(SearchRecords());
        // A borrowed pointer to the program's own dialog, valid until DestroyForms in TearDown.
        form = FindForm;
    }
    void TearDown() override
    {
        ExitAllowed = true;
        DestroyForms();
        EXPECT_EQ(FindForm, nullptr);
        EXPECT_EQ(ResultOUT, nullptr);
        // An empty QSize takes the fixed screen back, so later tests do not inherit it.
        SystemInfo::setScreenSizeForTesting(QSize());
        ProgramFixture::TearDown();
    }

    // Queues what the user does in the next opening of the find dialog.
    static void InDialog(std::function<void(TFindForm *)> drive)
    {
        // The handler runs when the next modal dialog opens, so it has to be queued before the
        // click or key that opens one. It keeps its own copy of drive, because InDialog has
        // returned by then.
        Modal::enqueue([drive](QDialog *dialog) {
            auto *find = qobject_cast<TFindForm *>(dialog);
            ASSERT_NE(find, nullptr) << "another dialog opened";
            drive(find);
            // Closing ends the modal loop. Without it the trigger or key press that opened the
            // dialog would not return to the test.
            find->close();
        });
    }

    // Opens the dialog from the menu bar's "Ф.И.О." item and searches there;
    // results drives the results window when the search opens it.
    void Search(TPart<QRadioButton> TFindForm::*mode, TPart<QRadioButton> TFindForm::*output, const QString &text,
                const Modal::Handler &results = {})
    {
        InDialog([=](TFindForm *find) {
            (find->*mode)->setChecked(true);
            (find->*output)->setChecked(true);
            find->btnNext->click();
            find->Sinclude->setText(text);
            find->btnFind->click();
        });
        if (results)
            Modal::enqueue(results);
        MainForm->mnuFindFIO->trigger();
    }

    TFindForm *form = nullptr;
    QTemporaryDir dir;
};

TEST_F(FindFormTest, EveryOpeningStartsFromTheSameChoicesButKeepsTheListAndTheFile)
{
    InDialog([](TFindForm *find) {
        // The list counts from 0, so 1 is the address, the second of the four fields.
        EXPECT_EQ(find->FindBy->currentIndex(), 1);
        // Everything a user may change, changed.
        find->Case1->setChecked(true);
        find->Out2->setChecked(true);
        find->Registers->setChecked(true);
        find->btnNext->click();
        find->Sfrom->setText("А");
        find->Sto->setText("Я");
        find->btnFind->click();
        EXPECT_EQ(find->ClientHeight(), TFindForm::TallHeight);
        // Changed after the search, to a value no opening key or default has set, so that finding
        // 3 at the next opening proves that it was kept.
        find->FindBy->setCurrentIndex(3);
        find->ResultFileName = "/tmp/kept.txt";
    });
    // The key press blocks until the queued handler has closed the dialog, so everything above has
    // happened when it returns.
    QTest::keyClick(MainForm->TableView(), Qt::Key_F3); // by "Адрес"
    ASSERT_EQ(Modal::takeLog(), QStringList{"FindForm"});
    EXPECT_EQ(takeMessages(), QStringList{Done});
    // Copied now, to be compared with the list as the second opening finds it.
    const QStringList lines = form->Lines();
    EXPECT_FALSE(lines.isEmpty());

    // F2 with the table focused leaves the column as it was left.
    InDialog([&](TFindForm *find) {
        EXPECT_EQ(find->FindBy->currentIndex(), 3);
        // The window is short again although the list still has its lines: the height is reset,
        // the content is not.
        EXPECT_EQ(find->ClientHeight(), TFindForm::ShortHeight);
        EXPECT_TRUE(find->Case2->isChecked());
        EXPECT_TRUE(find->Out1->isChecked());
        // Unchecked means that case is ignored: the other tests leave it so, and "иванов" then
        // finds rows 1, 2 and 7.
        EXPECT_FALSE(find->Registers->isChecked());
        EXPECT_FALSE(find->btnNext->isChecked());
        for (QLineEdit *edit : {find->Sfrom, find->Sto, find->Sinclude}) {
            EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName();
            EXPECT_FALSE(edit->isEnabled()) << edit->objectName();
        }
        EXPECT_FALSE(find->btnFind->isEnabled());
        EXPECT_FALSE(find->N4->isEnabled());
        // Results of the earlier search survive the reset, so the user can come back to them.
        EXPECT_EQ(find->Lines(), lines);
        EXPECT_EQ(find->ResultFileName, "/tmp/kept.txt");
    });
    QTest::keyClick(MainForm->TableView(), Qt::Key_F2);
    // The menu bar's items choose their column.
    const QList<QAction *> items{MainForm->mnuFindFIO, MainForm->mnuFindAddress, MainForm->mnuFindTelephone,
                                 MainForm->mnuFindNote};
    for (int i = 0; i < 4; ++i) {
        InDialog([i](TFindForm *find) { EXPECT_EQ(find->FindBy->currentIndex(), i); });
        items[i]->trigger();
    }
    // The log was emptied after the first opening, so this counts the one by F2 and the four from
    // the menu.
    EXPECT_EQ(Modal::takeLog().size(), 5);
}

TEST_F(FindFormTest, NextUnlocksTheSearchAndTheEditsOfTheModeChosenThen)
{
    const struct {
        TPart<QRadioButton> TFindForm::*mode;
        bool range;
    } cases[] = {{&TFindForm::Case1, true}, {&TFindForm::Case2, false}, {&TFindForm::Case3, false}};
    for (const auto &c : cases) {
        InDialog([&](TFindForm *find) {
            EXPECT_FALSE(find->btnFind->isEnabled());
            EXPECT_FALSE(find->N4->isEnabled());
            (find->*c.mode)->setChecked(true);
            QTest::mouseClick(find->btnNext, Qt::LeftButton);
            EXPECT_TRUE(find->btnNext->isChecked()); // drawn pressed
            EXPECT_TRUE(find->btnFind->isEnabled());
            EXPECT_TRUE(find->N4->isEnabled());
            EXPECT_EQ(find->Sfrom->isEnabled(), c.range);
            EXPECT_EQ(find->Sto->isEnabled(), c.range);
            EXPECT_EQ(find->Sinclude->isEnabled(), !c.range);
            // Another mode chosen afterwards changes no edit; pressed again,
            // the button stays down.
            (c.range ? find->Case3 : find->Case1)->setChecked(true);
            EXPECT_EQ(find->Sfrom->isEnabled(), c.range);
            EXPECT_EQ(find->Sinclude->isEnabled(), !c.range);
            QTest::mouseClick(find->btnNext, Qt::LeftButton);
            EXPECT_TRUE(find->btnNext->isChecked());
        });
        MainForm->mnuFindFIO->trigger();
    }
    Modal::takeLog();
}

TEST_F(FindFormTest, TheSearchEditsTakeOnlyTextARecordCanHold)
{
    for (QLineEdit *edit : {form->Sfrom, form->Sto, form->Sinclude}) {
        edit->setEnabled(true);
        for (QChar ch : QStringLiteral("a\u4e2db")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
        EXPECT_EQ(edit->text(), QStringLiteral("a?b")) << edit->objectName();
        edit->setText(QString(150, QChar(u'ж')));
        EXPECT_EQ(edit->text().size(), FieldLength);
    }
}

TEST_F(FindFormTest, HitsIntoTheListGrowTheWindowAndCentreItFromTopToBottom)
{
    InDialog([](TFindForm *find) {
        find->Case3->setChecked(true);
        find->Out2->setChecked(true);
        find->btnNext->click();
        find->Sinclude->setText("иванов");
        // Remembered before the search, because only the vertical position may change.
        const int left = find->pos().x();
        // The menu item runs the same search as btnFind, which the second half of this test uses.
        find->N4->trigger();
        EXPECT_EQ(find->ClientHeight(), TFindForm::TallHeight);
        // The frame height includes the title bar. A frame 400 pixels high, for example, would be
        // placed at (768 - 400) / 2 = 184.
        EXPECT_EQ(find->pos().y(), (768 - find->frameGeometry().height()) / 2);
        EXPECT_EQ(find->pos().x(), left);
        EXPECT_TRUE(find->Results->isVisible());
        EXPECT_EQ(find->Lines(), HitLines({1, 2, 7}));

        // A search into the results window shrinks it again and empties the list.
        find->Out1->setChecked(true);
        // Queued from inside the running handler, and before the click, because the results window
        // opens while the find dialog is still open.
        Modal::enqueue([](QDialog *results) {
            EXPECT_EQ(results, ResultOUT);
            // Three hits take rows 1 to 3, between the heading row and one blank row at the end: 3
            // + 2 = 5.
            EXPECT_EQ(ResultOUT->ResultTable->rowCount(), 5);
            results->close();
        });
        find->btnFind->click();
        EXPECT_EQ(find->ClientHeight(), TFindForm::ShortHeight);
        EXPECT_EQ(find->pos().y(), (768 - find->frameGeometry().height()) / 2);
        // The three lines of the first search are gone, as the hits went to the other window this
        // time.
        EXPECT_EQ(find->Results->count(), 0);
    });
    MainForm->mnuFindFIO->trigger();
    EXPECT_EQ(Modal::takeLog(), (QStringList{"FindForm", "ResultOUT"}));
    EXPECT_EQ(takeMessages(), (QStringList{Done, Done}));
}

TEST_F(FindFormTest, AFullTableOfHitsFillsTheResultsWindow)
{
    QList<QStringList> records;
    // One record fewer than MaxEntries, which is the full table: 4999 records, the last in row
    // 4999.
    for (int i = 1; i < MaxEntries; ++i)
        records.append({QStringLiteral("Запись %1").arg(i)});
    SetRecords(records);
    Search(&TFindForm::Case3, &TFindForm::Out1, "запись", [](QDialog *results) {
        const StringGrid &grid = *ResultOUT->ResultTable;
        // 4999 hits and two more rows make 5001. Row 5000, the last, stays blank, as checked
        // below.
        EXPECT_EQ(grid.rowCount(), MaxEntries + 1);
        EXPECT_EQ(grid.cell(NumberColumn, 4999), QStringLiteral("4999"));
        EXPECT_EQ(grid.cell(FIOColumn, 4999), QStringLiteral("Запись 4999"));
        EXPECT_EQ(grid.cell(FIOColumn, 5000), QString());
        results->close();
    });
    EXPECT_EQ(Modal::takeLog(), (QStringList{"FindForm", "ResultOUT"}));
    takeMessages();

    // The next search without hits empties it.
    Search(&TFindForm::Case2, &TFindForm::Out1, "Нет такой", [](QDialog *results) {
        // Without hits the grid keeps its heading and one blank row, so none of the 4999 earlier
        // rows may show through.
        EXPECT_EQ(ResultOUT->ResultTable->rowCount(), 2);
        EXPECT_EQ(ResultOUT->ResultTable->rowTexts(1), QStringList(TableColumns + 1, QString()));
        results->close();
    });
    Modal::takeLog();
    takeMessages();
}

TEST_F(FindFormTest, ADoubleClickOnAHitLineSelectsItsRecord)
{
    Search(&TFindForm::Case3, &TFindForm::Out2, "петров");
    Modal::takeLog();
    takeMessages();
    ASSERT_EQ(form->Lines(), HitLines({4, 8}));
    // Shown without a modal loop, since the clicks need real positions on a visible list and the
    // search has already closed the dialog.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QListWidget *list = form->Results;
    auto doubleClick = [list](const QPoint &at) {
        // A user's double click starts with an ordinary click on the same spot, so that is sent
        // first.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    // Any row other than 8, so that the change can be seen.
    Table().setRow(1);
    doubleClick(list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(Table().row(), 8);

    // Empty space below the lines, and a line whose row is no record any
    // more (the table changed after the search): nothing happens.
    Table().setRow(2);
    // Five pixels above the bottom edge, well below the two lines.
    doubleClick(QPoint(10, list->viewport()->height() - 5));
    EXPECT_EQ(Table().row(), 2);
    // Five records leave rows 1 to 5. The second line names row 8, which is refused, while the
    // first names row 4 and still works, though another record now stands there: a line knows its
    // row, not its record.
    SetRecords({{"А"}, {"Б"}, {"В"}, {"Г"}, {"Д"}});
    Table().setRow(2);
    doubleClick(list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(Table().row(), 2);
    doubleClick(list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(Table().row(), 4);
    form->hide();
}

// ---- the output file --------------------------------------------------------

TEST_F(FindFormTest, TheChosenFileNameEndsInTxt)
{
    // The ending is added unless the name already has it, in any mix of case. Another extension is
    // kept in front of it, and "txt" without a dot does not count as an ending.
    const struct {
        QString chosen;
        QString kept;
    } cases[] = {
        {"out", "out.txt"},
        {"out.txt", "out.txt"},
        {"OUT.TXT", "OUT.TXT"},
        {"out.Txt", "out.Txt"},
        {"out.csv", "out.csv.txt"},
        {"txt", "txt.txt"},
        {"a&b", "a&b.txt"},
    };
    for (const auto &c : cases) {
        FileDialogs::setNextFileName(dir.filePath(c.chosen));
        form->SelectFileName->click();
        EXPECT_EQ(form->ResultFileName, dir.filePath(c.kept));
        // The label shows the full path, and "a&b" must appear with its ampersand. That needs the
        // accelerator handling switched off, which is checked at the end.
        EXPECT_EQ(form->XPLabel1->Caption(), dir.filePath(c.kept));
        EXPECT_EQ(HintOf(form->XPLabel1), dir.filePath(c.kept));
    }
    const QList<ShownFileDialog> shown = FileDialogs::takeLog();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown[0].save);
    EXPECT_EQ(shown[0].openFor, OpenFor::AnyName); // a new name will do
    EXPECT_EQ(shown[0].title, QStringLiteral("Выбрать файл для вывода результатов ..."));
    EXPECT_EQ(shown[0].filter, QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*"));
    EXPECT_FALSE(form->XPLabel1->ShowAccelChar());
}

TEST_F(FindFormTest, AnExistingFileIsChosenOnlyWhenTheUserAgreesToReplaceIt)
{
    // Gives the form a choice to fall back on, so that a refusal can be told from having no file.
    FileDialogs::setNextFileName(dir.filePath("first"));
    form->SelectFileName->click();
    const QString existing = dir.filePath("old.txt");
    WriteAll(existing, "old");
    // The question names old.txt although the user picks "old" first: the ending is added before
    // the file is looked for, otherwise the existing file would be missed.
    const QString question = "Поиск записи: Файл \"" + existing + "\" уже существует.\n\rПерезаписать этот файл?";
    FileDialogs::setNextFileName(dir.filePath("old"));
    MessageBoxes::setNextAnswer(MsgResult::No);
    form->SelectFileName->click();
    EXPECT_EQ(takeMessages(), QStringList{question});
    EXPECT_EQ(form->ResultFileName, dir.filePath("first.txt"));
    FileDialogs::setNextFileName(existing);
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    form->SelectFileName->click();
    EXPECT_EQ(takeMessages(), QStringList{question});
    EXPECT_EQ(form->ResultFileName, existing);
    // Agreeing only stores the name. The old content stays until a search writes its hits.
    EXPECT_EQ(ReadAll(existing), QByteArray("old")); // replaced by the search, not before

    // Cancelled, or without Fieldcheck.dll (no dialog at all): unchanged.
    FileDialogs::setNextCancel();
    form->SelectFileName->click();
    QTemporaryDir noModules;
    Module::setDirectory(noModules.path());
    form->SelectFileName->click();
    // Put back here, since this fixture's TearDown does not set the module directory.
    Module::setDirectory(QStringLiteral(VARNEL_MODULE_DIR));
    EXPECT_EQ(takeMessages(), QStringList{"Библиотека не найдена: Библиотека функций для проверки записей "
                                          "\"Fieldcheck.dll\"\n\rне найдена. Запрошенное действие отклонено"});
    // The choices of "first", "old" and old.txt and the cancelled one. The attempt without the
    // module opened no dialog and is not counted.
    EXPECT_EQ(FileDialogs::takeLog().size(), 4);
    EXPECT_EQ(form->ResultFileName, existing);
    EXPECT_FALSE(Module::isLoadedByName("Fieldcheck.dll"));
}

TEST_F(FindFormTest, HitsIntoTheChosenFile)
{
    // No file chosen yet: the search says so and keeps its lines.
    Search(&TFindForm::Case3, &TFindForm::Out3, "иванов");
    EXPECT_EQ(takeMessages(), (QStringList{Done, "Varnel: Файл для вывода результатов не выбран"}));
    EXPECT_EQ(form->Lines(), HitLines({1, 2, 7}));

    FileDialogs::setNextFileName(dir.filePath("hits"));
    form->SelectFileName->click();
    // The dialog is opened anew here, and the chosen name has to survive its reset for the hits to
    // reach the file.
    Search(&TFindForm::Case3, &TFindForm::Out3, "иванов");
    EXPECT_EQ(takeMessages(), QStringList{Done});
    EXPECT_EQ(ReadAll(dir.filePath("hits.txt")), HitFileBytes({1, 2, 7}));
    EXPECT_TRUE(form->Lines().isEmpty());
    // Hits written to a file leave the list empty, so the window does not grow.
    EXPECT_EQ(form->ClientHeight(), TFindForm::ShortHeight);
    Modal::takeLog();
}

// ---- the list's own commands -------------------------------------------------

TEST_F(FindFormTest, TheListIsSavedAndCleared)
{
    Search(&TFindForm::Case3, &TFindForm::Out2, "петров");
    Modal::takeLog();
    takeMessages();
    const QString file = dir.filePath("report");
    // Both actions save the same list. The first pass creates the file and the second meets it,
    // which brings up the replace question.
    for (QAction *save : {form->N2, form->N8}) {
        FileDialogs::setNextFileName(file);
        if (QFile::exists(file))
            MessageBoxes::setNextAnswer(MsgResult::Yes);
        // Saving works on the form without opening the dialog, because the list outlives the
        // search that filled it.
        save->trigger();
        EXPECT_EQ(ReadAll(file), HitFileBytes({4, 8})); // the name as given: no extension added
    }
    const QList<ShownFileDialog> shown = FileDialogs::takeLog();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].save);
    EXPECT_EQ(shown[0].title, QStringLiteral("Сохранить отчет поиска в файл ..."));
    EXPECT_EQ(shown[0].filter, QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*"));
    // Asked in the second pass only, where the answer was prepared. In the first pass an answer
    // would have been left over for a later question.
    EXPECT_EQ(takeMessages().size(), 1); // the replace question

    // Declining the replacement or cancelling writes nothing.
    WriteAll(file, "kept");
    FileDialogs::setNextFileName(file);
    MessageBoxes::setNextAnswer(MsgResult::No);
    form->N2->trigger();
    FileDialogs::setNextCancel();
    form->N8->trigger();
    EXPECT_EQ(ReadAll(file), QByteArray("kept"));
    takeMessages();
    FileDialogs::takeLog();

    // A target that cannot be written: the write-error message, the list kept.
    FileDialogs::setNextFileName(dir.path());
    form->N2->trigger();
    EXPECT_EQ(takeMessages(), QStringList{"Varnel: Не удалось записать файл " + dir.path()
                                          + "\n\rПод этим именем на диске уже есть папка."});
    EXPECT_EQ(form->Lines(), HitLines({4, 8}));

    form->N1->trigger();
    EXPECT_EQ(form->Results->count(), 0);
    // The list is empty after N1, so a line is added to give N7 something to clear.
    form->Results->addItem(HitLine(3));
    form->N7->trigger();
    EXPECT_EQ(form->Results->count(), 0);
    FileDialogs::takeLog();
}

} // namespace
