// Undo and redo of every command that changes the table, reached as a user
// reaches it (keys, menu items, buttons, dialogs): back, forth and back
// again, with the cells (numbers included), the row count, the selected
// row, IsSorted and the column widths compared, and the items' states and
// hints after each move. Then the check pass after an open as one step, a
// history that an open starts anew and a save keeps.
#include "FormsFixture.h"

#include "clipboard/ButtonGroup.h"
#include "clipboard/uClipBoard.h"
#include "clipboard/uMemory.h"
#include "editing/uAdd.h"
#include "editing/uChange.h"
#include "editing/uDel.h"
#include "look/FormLook.h"
#include "look/XPPanel.h"
#include "platform/StringGridView.h"
#include "search/uSort.h"
#include "shell/FileCommands.h"
#include "shell/Forms.h"
#include "shell/uMain.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <functional>

namespace {

// The program's windows over an empty table and a fresh record clipboard
// store, the main window shown and active.
class UndoFixture : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        BufferAllocate();
        CreateForms();
        ASSERT_NE(MainForm, nullptr);
        MainForm->show();
        QApplication::setActiveWindow(MainForm);
        MainForm->TableView()->setFocus();
    }
    void TearDown() override
    {
        ExitAllowed = true;
        DestroyForms();
        BufferRelease();
        ProgramFixture::TearDown();
    }
};

struct TableSnapshot {
    QList<QString> cells;
    int rows = 0;
    int row = 0;
    bool sorted = false;
    QList<int> widths;

    bool operator==(const TableSnapshot &other) const = default;
};

TableSnapshot Snap()
{
    const StringGrid &grid = Table();
    TableSnapshot snap{grid.cells(), grid.rowCount(), grid.row(), IsSorted, {}};
    for (int c = 0; c < TableColumns; ++c)
        snap.widths.append(grid.colWidth(c));
    return snap;
}

std::ostream &operator<<(std::ostream &out, const TableSnapshot &snap)
{
    out << "rows " << snap.rows << ", row " << snap.row << ", sorted " << snap.sorted << ", widths";
    for (int w : snap.widths)
        out << ' ' << w;
    for (int r = 0; r < snap.rows; ++r) {
        out << "\n  ";
        for (int c = 0; c < TableColumns; ++c)
            out << '[' << snap.cells.value(qsizetype(r) * TableColumns + c).toStdString() << ']';
    }
    return out;
}

void PressOnTable(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(MainForm->TableView(), Qt::Key(key), modifiers);
}

void Type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeKeys(edit, text);
}

template<typename T, typename Drive>
void OnNext(Drive drive)
{
    Modal::enqueue([drive](QDialog *dialog) {
        auto *form = qobject_cast<T *>(dialog);
        ASSERT_NE(form, nullptr) << "another dialog opened";
        drive(form);
    });
}

const QList<QStringList> StartRecords = {
    {"Сидоров Семён", "Омск", "22-33-44", ""},
    {"Иванов Иван Иванович", "Москва", "8-919-123-45-67", "друг"},
    {"Антонова", "", "11-11", "работа"},
    {"Борисов Борис", "Тула", "77-77-77", ""},
};

struct UndoCase {
    const char *name;
    std::function<void()> act;
    QString step; // the step's text as the hints name it
};

void PrintTo(const UndoCase &undoCase, std::ostream *out) { *out << undoCase.name; }

const QList<UndoCase> Cases = {
    {"Add",
     [] {
         OnNext<TAddForm>([](TAddForm *form) {
             Type(form->Col1Edit, QStringLiteral("Петров Пётр Петрович"));
             Type(form->Col3Edit, QStringLiteral("8-919-000-00-00"));
             QTest::mouseClick(form->Exit, Qt::LeftButton);
         });
         PressOnTable(Qt::Key_Insert);
     },
     "добавление записи «Петров…»"},
    {"AddWithAutomaticSort",
     [] {
         OnNext<TAddForm>([](TAddForm *form) {
             if (form->AutoSort.Panel1->isHidden())
                 QTest::mouseClick(form->AutoSort.More, Qt::LeftButton);
             form->AutoSort.Sorting->setChecked(true);
             Type(form->Col1Edit, QStringLiteral("Яковлев"));
             Type(form->Col3Edit, QStringLiteral("33-33"));
             QTest::mouseClick(form->Exit, Qt::LeftButton);
             form->AutoSort.Sorting->setChecked(false);
         });
         MainForm->tbAddRecord->click();
     },
     "добавление записи «Яковлев»"},
    {"Change",
     [] {
         MessageBoxes::setNextAnswer(MsgResult::Yes);
         OnNext<TChangeForm>([](TChangeForm *form) {
             Type(form->Col1Edit, QStringLiteral("Иванова Мария"));
             Type(form->Col2Edit, QStringLiteral("Казань"));
             QTest::mouseClick(form->Exit, Qt::LeftButton);
         });
         PressOnTable(Qt::Key_Backspace, Qt::AltModifier);
     },
     "изменение записи «Иванова…»"},
    {"Delete",
     [] {
         MessageBoxes::setNextAnswer(MsgResult::Yes);
         OnNext<TDelForm>([](TDelForm *form) { QTest::mouseClick(form->Exit, Qt::LeftButton); });
         PressOnTable(Qt::Key_Delete);
     },
     "удаление записи «Иванов…»"},
    {"MoveUp", [] { PressOnTable(Qt::Key_U, Qt::ControlModifier); }, "перемещение вверх записи «Иванов…»"},
    {"MoveDown", [] { MainForm->tbDown->click(); }, "перемещение вниз записи «Иванов…»"},
    {"Sort",
     [] {
         OnNext<TSortForm>([](TSortForm *form) { QTest::mouseClick(form->Exit, Qt::LeftButton); });
         MainForm->mnuSortAddress->trigger();
     },
     "сортировка"},
    {"Cut", [] { PressOnTable(Qt::Key_Delete, Qt::ShiftModifier); }, "вырезание записи «Иванов…»"},
    {"Paste",
     [] {
         BufferAdd(QStringLiteral("Жуков Жан"), QStringLiteral("Пермь"), QStringLiteral("44-55"), QString());
         PressOnTable(Qt::Key_Insert, Qt::ShiftModifier);
     },
     "вставка записи «Жуков…»"},
    {"InsertFromTheClipboardWindow",
     [] {
         BufferAdd(QStringLiteral("Орлова"), QString(), QStringLiteral("12-34"), QString());
         PressOnTable(Qt::Key_B, Qt::ControlModifier);
         QTest::mouseClick(ClipboardForm->ClipBoardButtons->Button(0), Qt::LeftButton);
         QTest::mouseClick(ClipboardForm->btnInsert, Qt::LeftButton);
         ClipboardForm->close();
         QApplication::setActiveWindow(MainForm);
     },
     "вставка из буфера записи «Орлова»"},
    {"ImportOfADroppedFile",
     [] {
         // New first asks for the unsaved table to be saved: refused.
         FileDialogs::setNextCancel();
         MainForm->DropFiles({QStringLiteral(VARNEL_FIXTURE_DIR "/office/libreoffice-utf8.csv")});
     },
     "импорт таблицы"},
    {"ClearAll", [] { PressOnTable(Qt::Key_Delete, Qt::ControlModifier); }, "стирание всех записей"},
    {"New",
     [] {
         FileDialogs::setNextCancel();
         MainForm->tbNew->click();
     },
     "создание файла"},
};

class UndoCommandTest : public UndoFixture, public ::testing::WithParamInterface<UndoCase>
{
protected:
    void SetUp() override
    {
        UndoFixture::SetUp();
        SetRecords(StartRecords);
        Table().setRow(2);
        Table().setColWidth(2, 300); // a width the user dragged
        IsSorted = false;
        ClearTableHistory();
    }
    static void ExpectItems(bool canUndo, const QString &undoHint, bool canRedo, const QString &redoHint)
    {
        EXPECT_EQ(MainForm->mnuUndo->isEnabled(), canUndo);
        EXPECT_EQ(MainForm->tbUndo->isEnabled(), canUndo);
        EXPECT_EQ(MainForm->mnuRedo->isEnabled(), canRedo);
        EXPECT_EQ(MainForm->tbRedo->isEnabled(), canRedo);
        EXPECT_EQ(HintOf(MainForm->mnuUndo), undoHint);
        EXPECT_EQ(HintOf(MainForm->tbUndo), undoHint);
        EXPECT_EQ(HintOf(MainForm->mnuRedo), redoHint);
        EXPECT_EQ(HintOf(MainForm->tbRedo), redoHint);
    }
};

const QString NoUndo = QStringLiteral("Отменить (Ctrl+Z)");
const QString NoRedo = QStringLiteral("Повторить (Ctrl+Y)");

TEST_P(UndoCommandTest, UndoGivesBackTheTableBeforeAndRedoTheTableAfter)
{
    const TableSnapshot before = Snap();
    ExpectItems(false, NoUndo, false, NoRedo);

    GetParam().act();
    takeMessages();
    const TableSnapshot after = Snap();
    ASSERT_NE(after, before) << "the command changed nothing";
    EXPECT_EQ(TableHistory().count(), 1);
    const QString undoHint = QStringLiteral("Отменить: ") + GetParam().step;
    const QString redoHint = QStringLiteral("Повторить: ") + GetParam().step;
    ExpectItems(true, undoHint, false, NoRedo);

    PressOnTable(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Snap(), before);
    ExpectItems(false, NoUndo, true, redoHint);

    MainForm->tbRedo->click();
    EXPECT_EQ(Snap(), after);
    ExpectItems(true, undoHint, false, NoRedo);

    MainForm->mnuUndo->trigger();
    EXPECT_EQ(Snap(), before);
    PressOnTable(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Snap(), after);
    EXPECT_TRUE(takeMessages().isEmpty()); // undo and redo ask nothing
}

INSTANTIATE_TEST_SUITE_P(Commands, UndoCommandTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<UndoCase> &info) { return info.param.name; });

using UndoTest = UndoFixture;

TEST_F(UndoTest, StepsAreUndoneNewestFirstAndANewStepDropsWhatWasUndone)
{
    SetRecords(StartRecords);
    ClearTableHistory();
    const TableSnapshot start = Snap();
    Table().setRow(2);
    PressOnTable(Qt::Key_D, Qt::ControlModifier); // Иванов to row 3
    const TableSnapshot moved = Snap();
    PressOnTable(Qt::Key_Delete, Qt::ShiftModifier); // cut from row 3
    PressOnTable(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(TableHistory().count(), 3);

    MainForm->mnuUndo->trigger();
    EXPECT_EQ(HintOf(MainForm->mnuUndo), QStringLiteral("Отменить: вырезание записи «Иванов…»"));
    MainForm->mnuUndo->trigger();
    EXPECT_EQ(Snap(), moved);
    MainForm->mnuUndo->trigger();
    EXPECT_EQ(Records(), StartRecords);
    EXPECT_EQ(Table().row(), 2);
    EXPECT_FALSE(MainForm->mnuUndo->isEnabled());

    // Ctrl+Z with nothing left does nothing.
    PressOnTable(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Records(), StartRecords);

    MainForm->mnuRedo->trigger();
    EXPECT_EQ(Snap(), moved);
    PressOnTable(Qt::Key_U, Qt::ControlModifier);
    EXPECT_FALSE(MainForm->mnuRedo->isEnabled()); // the cut and the clear are gone
    EXPECT_EQ(TableHistory().count(), 2);
    MainForm->mnuUndo->trigger();
    MainForm->mnuUndo->trigger();
    EXPECT_EQ(Snap().cells, start.cells);
    EXPECT_TRUE(IsSorted); // as SetRecords left it
    takeMessages();
}

TEST_F(UndoTest, RefusedCommandsAndCommandsThatChangeNothingLeaveNoStep)
{
    SetRecords(StartRecords);
    ClearTableHistory();
    Table().setRow(1);
    PressOnTable(Qt::Key_U, Qt::ControlModifier); // the first record can't go up
    MessageBoxes::setNextAnswer(MsgResult::Yes);
    OnNext<TChangeForm>([](TChangeForm *form) {
        Type(form->Col3Edit, QStringLiteral("---")); // refused
        QTest::mouseClick(form->Exit, Qt::LeftButton);
    });
    PressOnTable(Qt::Key_Backspace, Qt::AltModifier);
    SetRecords({});
    ClearTableHistory();
    PressOnTable(Qt::Key_Delete, Qt::ControlModifier); // clearing an empty table
    PressOnTable(Qt::Key_N, Qt::ControlModifier);      // New over an empty, untitled table
    EXPECT_EQ(TableHistory().count(), 0);
    EXPECT_FALSE(MainForm->mnuUndo->isEnabled());
    EXPECT_EQ(takeMessages().size(), 3); // the two refusals of the move and the change, and the change's question
}

TEST_F(UndoTest, TheUndoneCheckPassGivesBackTheCellsItErasedOpenStartsTheHistorySaveKeepsIt)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("book.vdb"));
    SetRecords({{"12345", "Омск", "22-33-44", ""}, {"Петров", "Тула", "---", ""}});
    IsSorted = false;
    TableToBlock();
    ASSERT_TRUE(WriteBookBlock(name).written);
    SetRecords(StartRecords);
    PressOnTable(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_TRUE(MainForm->mnuUndo->isEnabled());

    FileDialogs::setNextFileName(name);
    MainForm->mnuOpen->trigger();
    EXPECT_EQ(takeMessageTexts(), QStringList({"Неверное ФИО! (12345) Ячейка будет стерта!",
                                               "Неверный телефон! (---) Номер телефона будет стёрт!"}));
    const TableSnapshot checked = Snap();
    EXPECT_EQ(Records(), (QList<QStringList>{{"", "Омск", "22-33-44", ""}, {"Петров", "Тула", "", ""}}));
    // Only the check pass: what came before the open is out of reach.
    EXPECT_EQ(TableHistory().count(), 1);
    EXPECT_EQ(HintOf(MainForm->mnuUndo), QStringLiteral("Отменить: проверка записей"));

    MainForm->mnuUndo->trigger();
    EXPECT_EQ(Records(), (QList<QStringList>{{"12345", "Омск", "22-33-44", ""}, {"Петров", "Тула", "---", ""}}));
    EXPECT_FALSE(IsSorted);
    // Numbered as shown, though the pass ran before the load numbered the rows.
    EXPECT_EQ((QStringList{Table().cell(NumberColumn, 1), Table().cell(NumberColumn, 2), Table().cell(NumberColumn, 3)}),
              (QStringList{"1", "2", "3"}));
    MainForm->mnuRedo->trigger();
    EXPECT_EQ(Snap(), checked);

    // A save keeps the history.
    MessageBoxes::setNextAnswer(MsgResult::Yes); // replace the file
    MainForm->mnuSave->trigger();
    takeMessages();
    EXPECT_EQ(TableHistory().count(), 1);
    EXPECT_TRUE(MainForm->mnuUndo->isEnabled());

    // Opening again starts anew: a clean file leaves nothing to undo.
    SetRecords({{"Петров", "Тула", "22-33-44", ""}});
    TableToBlock();
    ASSERT_TRUE(WriteBookBlock(name).written);
    FileDialogs::setNextFileName(name);
    MessageBoxes::setNextAnswer(MsgResult::No); // don't save the open file first
    MainForm->tbOpen->click();
    takeMessages();
    EXPECT_EQ(TableHistory().count(), 0);
    EXPECT_FALSE(MainForm->mnuUndo->isEnabled());
    EXPECT_FALSE(MainForm->mnuRedo->isEnabled());
}

TEST_F(UndoTest, TheStatusBarFollowsTheStepUnderThePointerAsTheButtonsAreClicked)
{
    SetRecords(StartRecords);
    ClearTableHistory();
    Table().setRow(2);
    PressOnTable(Qt::Key_D, Qt::ControlModifier);
    PressOnTable(Qt::Key_Delete, Qt::ShiftModifier);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(MainForm->tbUndo, &enter);
    EXPECT_EQ(MainForm->StatusText(), QStringLiteral("Отменить: вырезание записи «Иванов…»"));
    MainForm->tbUndo->click();
    EXPECT_EQ(MainForm->StatusText(), QStringLiteral("Отменить: перемещение вниз записи «Иванов…»"));
    MainForm->tbUndo->click();
    EXPECT_EQ(MainForm->StatusText(), QStringLiteral("Отменить (Ctrl+Z)"));
    QApplication::sendEvent(MainForm->tbRedo, &enter);
    MainForm->tbRedo->click();
    EXPECT_EQ(MainForm->StatusText(), QStringLiteral("Повторить: вырезание записи «Иванов…»"));
}

TEST_F(UndoTest, TheItemsEndTheRecordMenuAfterASeparatorWithTheirImages)
{
    const QList<QAction *> items = MainForm->mnuRecord->actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_TRUE(items[items.size() - 3]->isSeparator());
    EXPECT_EQ(items[items.size() - 2], MainForm->mnuUndo);
    EXPECT_EQ(items[items.size() - 1], MainForm->mnuRedo);
    EXPECT_EQ(MainForm->mnuUndo->icon().cacheKey(), ImageList1(imgUndo).cacheKey());
    EXPECT_EQ(MainForm->mnuRedo->icon().cacheKey(), ImageList1(imgRedo).cacheKey());
    EXPECT_FALSE(ImageList1(imgUndo).pixmap(16, 16).isNull());
    EXPECT_FALSE(ImageList1(imgRedo).pixmap(16, 16).isNull());
}

} // namespace
