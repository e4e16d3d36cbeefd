// The main window's record, viewer and sort commands reach the real
// windows: keys, menu items, toolbar buttons and the double click.
#include "FormsFixture.h"

#include "editing/uAdd.h"
#include "editing/uChange.h"
#include "editing/uDel.h"
#include "editing/uLook.h"
#include "platform/StringGridView.h"
#include "search/uSort.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

namespace {

using MainWindowCommandsTest = FormsFixture;

// A handler for a queued modal dialog that just closes it, so that the command which opened it can
// return.
void CloseIt(QDialog *dialog) { dialog->close(); }

TEST_F(MainWindowCommandsTest, RecordCommandsOpenTheirDialogs)
{
    PutNumberedRecords(3);
    Table().setRow(2);
    QWidget *table = MainForm->TableView();
    // Nine openings follow: two adds, three changes and two deletes by command, then two double
    // clicks. Each one uses up a handler.
    for (int i = 0; i < 9; ++i)
        Modal::enqueue(&CloseIt);
    QTest::keyClick(table, Qt::Key_Insert);
    MainForm->tbAddRecord->click();
    QTest::keyClick(table, Qt::Key_Backspace, Qt::AltModifier);
    MainForm->pmEdit->trigger();
    MainForm->tbEditRecord->click();
    QTest::keyClick(table, Qt::Key_Delete);
    // The form outlives its dialog run, so the row it was given can be read after it has closed.
    EXPECT_EQ(DelForm->SelectedRow, 2);
    Table().setRow(3);
    MainForm->mnuDel->trigger();
    EXPECT_EQ(DelForm->SelectedRow, 3);

    // The double click: the change dialog on a record, the add dialog on
    // the blank last row.
    StringGridView *view = MainForm->TableView();
    for (int row : {1, 4}) {
        // Table rows count from 1 with the headings at row 0, model rows from 0, hence row - 1.
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // view.
        const QRect cell = view->visualRect(view->model()->index(row - 1, 1));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    EXPECT_EQ(Modal::takeLog(), QStringList({"AddForm", "AddForm", "ChangeForm", "ChangeForm", "ChangeForm", "DelForm",
                                             "DelForm", "ChangeForm", "AddForm"}));
}

TEST_F(MainWindowCommandsTest, ShowSeparatelyOpensTheViewerOnTheCurrentRow)
{
    PutNumberedRecords(3);
    Table().setRow(2);
    MainForm->mnuView->trigger();
    EXPECT_TRUE(LookForm->isVisible());
    EXPECT_EQ(LookForm->CurrentRow, 2);
    EXPECT_TRUE(Modal::takeLog().isEmpty()); // modeless
}

// Five commands open three dialogs, since the two direction items only set the direction for later
// openings. Descending and then the address item give {1, 1}; F6 in the table repeats {1, 1};
// ascending and then F9 give {3, 0}.
TEST_F(MainWindowCommandsTest, SortItemsChooseTheColumnAndDirectionTheTablesItemKeepsThem)
{
    QList<QPair<int, int>> seen;
    for (int i = 0; i < 3; ++i) {
        // The handler reads both choices while the dialog is open, before anything in it can
        // change them.
        Modal::enqueue([&seen](QDialog *dialog) {
            auto *form = static_cast<TSortForm *>(dialog);
            seen.append({form->SortByIndex(), form->DirectionIndex()});
            form->N3->trigger();
        });
    }
    MainForm->mnuSortDecr->trigger();
    MainForm->mnuSortAddress->trigger();         // F7 from the menu bar
    QTest::keyClick(MainForm->TableView(), Qt::Key_F6); // the table's item: unchanged
    MainForm->mnuSortIncr->trigger();
    QTest::keyClick(MainForm->TableView(), Qt::Key_F9);
    EXPECT_EQ(seen, (QList<QPair<int, int>>{{1, 1}, {1, 1}, {3, 0}}));
}

} // namespace
