// The filter field of the main window: the rows it shows, the count in the
// status bar, the selection and the commands while it is on, and what
// empties it.
#include "FormsFixture.h"

#include "editing/uDel.h"
#include "look/FormLook.h"
#include "platform/StringGridView.h"
#include "shell/FileCommands.h"
#include "shell/uMain.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"
#include "support/ProgramState.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

namespace {

using FilterTest = FormsFixture;

const QList<QStringList> Book = {{"Фёдоров Пётр", "Москва", "8 912 000 00 01", ""},
                                 {"Иванов Иван", "Тюмень", "22-33-44", "ФЕДОРОВ знает"},
                                 {"Петрова Анна", "Казань", "", ""},
                                 {"Сидоров", "ул. Фёдорова, 3", "", ""}};

// The grid rows the table shows, top to bottom.
QList<int> ShownRows()
{
    StringGridModel *model = MainForm->TableView()->gridModel();
    QList<int> rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows.append(model->gridRow(r));
    return rows;
}

QString ShownNumber(int modelRow)
{
    return MainForm->TableView()->model()->headerData(modelRow, Qt::Vertical, Qt::DisplayRole).toString();
}

TEST_F(FilterTest, TypedTextShowsTheMatchingRowsWithTheirOwnNumbers)
{
    SetRecords(Book);
    struct Case {
        QString typed;
        QList<int> rows;
    };
    const QList<Case> cases = {
        {"федоров", {1, 2, 4}}, // ё read as е, case ignored, any of the four fields
        {"ФЁДОРОВ П", {1}},
        {"22-33", {2}},
        {"нет такого", {}},
        {"", {1, 2, 3, 4, 5}}, // every row again, the blank last row too
    };
    for (const Case &c : cases) {
        MainForm->edFilter->setText(c.typed);
        EXPECT_EQ(ShownRows(), c.rows) << c.typed.toStdString();
    }
    MainForm->edFilter->setText(QStringLiteral("сидор"));
    EXPECT_EQ(ShownNumber(0), QStringLiteral("4"));
}

TEST_F(FilterTest, StatusBarCountsTheShownRecords)
{
    SetRecords(Book);
    TypeKeys(MainForm->edFilter, QStringLiteral("фед"));
    EXPECT_EQ(MainForm->edFilter->text(), QStringLiteral("фед"));
    EXPECT_TRUE(MainForm->lblShown->isVisibleTo(MainForm));
    EXPECT_EQ(MainForm->lblShown->text(), QStringLiteral("Показано 3 из 4"));
    MainForm->edFilter->clear();
    EXPECT_FALSE(MainForm->lblShown->isVisibleTo(MainForm));
}

TEST_F(FilterTest, SelectionStaysOnAShownRecordAndCommandsActOnIt)
{
    SetRecords(Book);
    Table().setRow(3); // Петрова, which the filter hides
    MainForm->edFilter->setText(QStringLiteral("федоров"));
    EXPECT_EQ(Table().row(), 1);
    MainForm->TableView()->setCurrentIndex(MainForm->TableView()->model()->index(2, 0));
    EXPECT_EQ(Table().row(), 4);
    OnNextDialog<TDelForm>([](TDelForm *form) { form->close(); });
    MainForm->mnuDel->trigger();
    EXPECT_EQ(DelForm->SelectedRow, 4);
    // Nothing shown: no record is selected at all.
    MainForm->edFilter->setText(QStringLiteral("нет такого"));
    EXPECT_FALSE(IsRecordRow(Table().row()));
}

TEST_F(FilterTest, ARecordSelectedBehindTheFilterIsShownBeforeACommandReachesIt)
{
    SetRecords(Book);
    Table().setRow(3); // Петрова
    QTest::keyClick(MainForm->TableView(), Qt::Key_U, Qt::ControlModifier);
    ASSERT_EQ(Table().cell(FIOColumn, 2), QStringLiteral("Петрова Анна"));
    MainForm->edFilter->setText(QStringLiteral("федоров"));
    ASSERT_EQ(Table().row(), 1);
    // The undone move selects Петрова again, whom the filter hides: the
    // filter gives way, and the record the table shows selected is the one
    // Delete and Cut act on.
    QTest::keyClick(MainForm->TableView(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Records(), Book);
    EXPECT_EQ(Table().row(), 3);
    EXPECT_TRUE(MainForm->edFilter->text().isEmpty());
    EXPECT_EQ(MainForm->TableView()->gridModel()->gridRow(MainForm->TableView()->currentIndex().row()), 3);
    OnNextDialog<TDelForm>([](TDelForm *form) { form->close(); });
    MainForm->mnuDel->trigger();
    EXPECT_EQ(DelForm->SelectedRow, 3);
}

TEST_F(FilterTest, MovesWaitWhileAFilterIsOnAndSayWhy)
{
    SetRecords(Book);
    const QString hint = HintOf(MainForm->tbUp);
    MainForm->edFilter->setText(QStringLiteral("ов"));
    for (QAction *move : {MainForm->mnuUp, MainForm->mnuDown, MainForm->pmUp, MainForm->pmDown})
        EXPECT_FALSE(move->isEnabled()) << move->objectName().toStdString();
    EXPECT_FALSE(MainForm->tbUp->isEnabled());
    EXPECT_FALSE(MainForm->tbDown->isEnabled());
    EXPECT_TRUE(HintOf(MainForm->mnuUp).startsWith(QStringLiteral("Перемещение недоступно, пока действует фильтр")));
    Table().setRow(1);
    QTest::keyClick(MainForm->TableView(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Records(), Book);
    MainForm->edFilter->clear();
    EXPECT_TRUE(MainForm->mnuUp->isEnabled());
    EXPECT_TRUE(MainForm->tbDown->isEnabled());
    EXPECT_EQ(HintOf(MainForm->tbUp), hint);
}

TEST_F(FilterTest, CtrlFFocusesTheFieldEscEmptiesItAndItKeepsItsEditingKeys)
{
    SetRecords(Book);
    QTest::keyClick(MainForm->TableView(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), MainForm->edFilter);
    TypeKeys(MainForm->edFilter, QStringLiteral("казн"));
    // Keys the menus also hold stay the field's while it has the focus.
    QTest::keyClick(MainForm->edFilter, Qt::Key_Left);
    QTest::keyClick(MainForm->edFilter, Qt::Key_Backspace);
    TypeKeys(MainForm->edFilter, QStringLiteral("з"));
    QTest::keyClick(MainForm->edFilter, Qt::Key_Delete);
    EXPECT_EQ(MainForm->edFilter->text(), QStringLiteral("каз"));
    EXPECT_EQ(ShownRows(), (QList<int>{3}));
    EXPECT_EQ(Modal::pendingHandlers(), 0);
    QTest::keyClick(MainForm->edFilter, Qt::Key_Escape);
    EXPECT_TRUE(MainForm->edFilter->text().isEmpty());
    EXPECT_EQ(ShownRows().size(), 5);
}

TEST_F(FilterTest, KeysTheFieldLeavesUnusedNeverReachTheTableCommands)
{
    SetRecords(Book);
    Table().setRow(2);
    QTest::keyClick(MainForm->TableView(), Qt::Key_U, Qt::ControlModifier);
    QTest::keyClick(MainForm->TableView(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(TableHistory().canRedo());
    QTest::keyClick(MainForm->TableView(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), MainForm->edFilter);
    // Ins means nothing to the field: it must not open the add dialog
    // (an unexpected dialog fails the test).
    QTest::keyClick(MainForm->edFilter, Qt::Key_Insert);
    // Ctrl+Z takes back the field's typing, so Ctrl+Y gives it back there
    // and leaves the table's redo alone.
    TypeKeys(MainForm->edFilter, QStringLiteral("каз"));
    QTest::keyClick(MainForm->edFilter, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(MainForm->edFilter->text().isEmpty());
    QTest::keyClick(MainForm->edFilter, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(MainForm->edFilter->text(), QStringLiteral("каз"));
    EXPECT_TRUE(TableHistory().canRedo());
    // Some desktops give keys to a window they have not made active.
    QApplication::setActiveWindow(nullptr);
    QTest::keyClick(MainForm->edFilter, Qt::Key_Insert);
    EXPECT_EQ(Records(), Book);
    EXPECT_EQ(Modal::pendingHandlers(), 0);
}

TEST_F(FilterTest, TheTableChangingUnderTheFilterIsFollowed)
{
    SetRecords(Book);
    MainForm->edFilter->setText(QStringLiteral("тюмень"));
    EXPECT_EQ(ShownRows(), (QList<int>{2}));
    Table().setCell(AddressColumn, 3, QStringLiteral("Тюмень"));
    EXPECT_EQ(ShownRows(), (QList<int>{2, 3}));
    Table().setCell(AddressColumn, 2, QStringLiteral("Омск"));
    EXPECT_EQ(ShownRows(), (QList<int>{3}));
    SetRecords({{"Тюмень", "", "", ""}});
    EXPECT_EQ(ShownRows(), (QList<int>{1}));
    EXPECT_EQ(MainForm->lblShown->text(), QStringLiteral("Показано 1 из 1"));
}

TEST_F(FilterTest, SavingWritesTheWholeTableAndOpeningAnotherFileEmptiesTheFilter)
{
    QTemporaryDir dir;
    SetRecords(Book);
    MainForm->edFilter->setText(QStringLiteral("петрова"));
    const QString name = dir.filePath(QStringLiteral("book.vdb"));
    SaveBookFile(name);
    SetRecords({});
    ASSERT_TRUE(LoadBookFile(name));
    EXPECT_EQ(Records(), Book);

    MainForm->edFilter->setText(QStringLiteral("петрова"));
    FileDialogs::setNextFileName(name);
    OpenFile();
    EXPECT_TRUE(MainForm->edFilter->text().isEmpty());
    EXPECT_EQ(ShownRows().size(), 5);
}

TEST_F(FilterTest, ANewTableStartsWithoutTheFilter)
{
    // Records added to the new table must not vanish behind the last one's filter.
    SetRecords(Book);
    MainForm->edFilter->setText(QStringLiteral("петрова"));
    FileDialogs::setNextCancel(); // the unsaved table is not saved
    MainForm->tbNew->click();
    takeMessages();
    EXPECT_TRUE(MainForm->edFilter->text().isEmpty());
    EXPECT_FALSE(MainForm->lblShown->isVisibleTo(MainForm));
}

} // namespace
