// The cell editor: its look, storing checked values into the cell it was
// opened for, the refusals (the cell kept, the typed values kept to be
// corrected), Enter and Esc pressing neither button, and the module going
// missing while it is open.
#include "ClipboardFixture.h"

#include "clipboard/ButtonGroup.h"
#include "clipboard/uBufferEdit.h"
#include "clipboard/uClipBoard.h"
#include "clipboard/uMemory.h"
#include "look/FormLook.h"
#include "look/XPGroupBox.h"
#include "platform/ModuleLoader.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using BufferEditTest = ClipboardFixture;

// The second record has an empty note, so comparisons also cover a blank field. EditCell counts
// cells from 1: cell 1 is TwoCells[0].
const QList<QStringList> TwoCells = {{"Иванов Иван", "Москва", "123-45-67", "друг"},
                                     {"Петров Пётр", "Тверь", "765-43-21", ""}};

// Opens the editor on cell n from the clipboard window; drive gets it.
template<typename Drive>
void EditCell(int n, Drive drive)
{
    // The cell has to be selected first, since the edit button works on the selected one.
    ClipboardFixture::ClickCell(n);
    // Queued before the click, because the click opens the modal editor and does not return until
    // it is closed. For the same reason drive has to close the form before it ends.
    Modal::enqueue([drive](QDialog *dialog) {
        auto *form = qobject_cast<TBufferEditForm *>(dialog);
        ASSERT_NE(form, nullptr) << "another dialog opened";
        drive(form);
    });
    QTest::mouseClick(ClipboardForm->btnEdit, Qt::LeftButton);
}

// Empties the field, then types key by key, so the text passes through the field's own input
// handling instead of being set behind its back.
void Type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeKeys(edit, text);
}

QStringList Edits(const TBufferEditForm *form)
{
    return {form->leFIO->text(), form->leAddress->text(), form->leTel->text(), form->leNote->text()};
}

// The form is examined without being opened, so this needs no records and no clipboard window.
TEST_F(BufferEditTest, LooksAsDesigned)
{
    TBufferEditForm *form = BufferEditForm;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Редактирование записи в буфере обмена"));
    EXPECT_EQ(form->size(), QSize(369, 233));
    EXPECT_EQ(form->gbChange->geometry(), QRect(8, 8, 353, 185));
    EXPECT_EQ(form->gbChange->Caption(), QStringLiteral(" Введите новые значения: "));
    struct EditCase {
        QLineEdit *edit;
        QLabel *label;
        QString caption, hint;
        QRect at;
    };
    const QList<EditCase> edits = {
        {form->leFIO, form->lblFIO, "ФИО:", "Новое ФИО", {11, 32, 286, 21}},
        {form->leAddress, form->lblAddress, "Адрес:", "Новый адрес", {11, 72, 286, 21}},
        {form->leTel, form->lblTel, "Телефон:", "Новый телефон", {11, 112, 286, 21}},
        {form->leNote, form->lblNote, "Примечание:", "Новое примечание", {11, 153, 286, 21}},
    };
    // Each label must be tied to its edit as buddy and end above it; the label's exact place is
    // left open. The limit of 100 is the number of characters a field of the record file keeps.
    for (const EditCase &e : edits) {
        EXPECT_EQ(e.label->text(), e.caption);
        EXPECT_EQ(e.label->buddy(), e.edit);
        EXPECT_LT(e.label->geometry().bottom(), e.at.top());
        EXPECT_EQ(HintOf(e.edit), e.hint);
        EXPECT_EQ(e.edit->geometry(), e.at);
        EXPECT_EQ(e.edit->maxLength(), 100);
        EXPECT_EQ(e.edit->palette().color(QPalette::Base), QColor(255, 251, 240));
    }
    // The buttons line up with the group box: both start at x 8, and 192 + 169 gives 361, the same
    // right edge as 8 + 353.
    EXPECT_EQ(form->btnOK->text(), QStringLiteral("ОК"));
    EXPECT_EQ(HintOf(form->btnOK), QStringLiteral("Редактировать запись"));
    EXPECT_EQ(form->btnOK->geometry(), QRect(8, 200, 169, 25));
    EXPECT_EQ(form->btnCancel->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(HintOf(form->btnCancel), QStringLiteral("Отменить редактирование записи"));
    EXPECT_EQ(form->btnCancel->geometry(), QRect(192, 200, 169, 25));
}

// Only the address is changed, so the test also shows that the three untouched values come back
// from the editor as they went in.
TEST_F(BufferEditTest, OkStoresCheckedValuesInTheCellItWasOpenedFor)
{
    PutCells(TwoCells);
    OpenClipboardWindow();
    EditCell(1, [](TBufferEditForm *form) {
        EXPECT_EQ(Edits(form), TwoCells[0]);
        Type(form->leAddress, QStringLiteral("Санкт-Петербург"));
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
        // Accepted values close the form by themselves; no further click is needed.
        EXPECT_FALSE(form->isVisible());
    });
    // The whole list is compared, so a value stored in the neighbouring cell would show up too.
    EXPECT_EQ(UsedCells(), (QList<QStringList>{{"Иванов Иван", "Санкт-Петербург", "123-45-67", "друг"}, TwoCells[1]}));
    // Buttons count from 0, so this is cell 1. Its hint must be rebuilt from the new values.
    EXPECT_EQ(HintOf(ClipboardForm->ClipBoardButtons->Button(0)),
              QStringLiteral("Иванов Иван\n\rСанкт-Петербург\n\r123-45-67\n\rдруг"));
    // Closing empties the four edits, so nothing of this record is left for the next opening.
    EXPECT_EQ(Edits(BufferEditForm), QStringList(4, QString()));
    // The selection and the actions stay.
    EXPECT_EQ(ClipboardForm->ClipBoardButtons->ItemIndex(), 0);
    EXPECT_TRUE(ClipboardForm->btnEdit->isEnabled());
}

// The note typed along with the bad values is a good one. It must not reach the cell either: the
// four values are stored together or not at all.
TEST_F(BufferEditTest, RejectedValuesLeaveTheCellAndStayToBeCorrected)
{
    struct Case {
        QString fio, tel;
        QStringList messages;
    };
    // In the second case both name and telephone are bad and two messages are expected, name
    // first, so the check goes on after its first failure.
    const QList<Case> cases = {
        {"Иванов Иван", "вечером", {"Неверные входные данные: Введенный телефон (вечером) некорректен.\n\rЗапись добавлена не будет"}},
        {"12345", "вечером",
         {"Неверные входные данные: Введенное ФИО (12345) некорректно.\n\rЗапись добавлена не будет",
          "Неверные входные данные: Введенный телефон (вечером) некорректен.\n\rЗапись добавлена не будет"}},
    };
    PutCells(TwoCells);
    OpenClipboardWindow();
    for (const Case &c : cases) {
        // Both rounds open cell 2. The second finds the original record again, since the first was
        // refused and then cancelled.
        EditCell(2, [&](TBufferEditForm *form) {
            Type(form->leFIO, c.fio);
            Type(form->leTel, c.tel);
            Type(form->leNote, QStringLiteral("новое"));
            QTest::mouseClick(form->btnOK, Qt::LeftButton);
            EXPECT_EQ(takeMessages(), c.messages);
            EXPECT_TRUE(form->isVisible());
            // The address was never typed over, so it still shows the stored value beside the
            // refused ones.
            EXPECT_EQ(Edits(form), (QStringList{c.fio, "Тверь", c.tel, "новое"}));
            EXPECT_EQ(UsedCells(), TwoCells);
            // A refused OK leaves the modal form open, so it has to be closed here or the click in
            // EditCell would not return.
            QTest::mouseClick(form->btnCancel, Qt::LeftButton);
        });
        EXPECT_EQ(UsedCells(), TwoCells);
        EXPECT_EQ(Edits(BufferEditForm), QStringList(4, QString()));
    }

    // Corrected, the values go into the cell.
    EditCell(2, [](TBufferEditForm *form) {
        // The same form is used for both tries: the first OK is refused and keeps it open, the
        // second stores the number and closes it.
        Type(form->leTel, QStringLiteral("вечером"));
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
        Type(form->leTel, QStringLiteral("8 (495) 000-11-22"));
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    // Exactly one message, so the corrected try added none. These are the texts alone, without the
    // title that takeMessages puts in front.
    EXPECT_EQ(takeMessageTexts(), QStringList{"Введенный телефон (вечером) некорректен.\n\rЗапись добавлена не будет"});
    EXPECT_EQ(CellTexts(2), (QStringList{"Петров Пётр", "Тверь", "8 (495) 000-11-22", ""}));
}

// Twelve key presses, three keys on each of four widgets, the buttons included. A changed name is
// typed first, so that an OK or a Cancel set off by a key would leave a trace.
TEST_F(BufferEditTest, EnterAndEscPressNeitherButton)
{
    PutCells(TwoCells);
    OpenClipboardWindow();
    EditCell(1, [](TBufferEditForm *form) {
        Type(form->leFIO, QStringLiteral("Сидоров"));
        for (QWidget *w : {static_cast<QWidget *>(form->leFIO), static_cast<QWidget *>(form->leNote),
                           static_cast<QWidget *>(form->btnOK), static_cast<QWidget *>(form->btnCancel)}) {
            // The focus moves first, because a dialog can treat Enter differently depending on the
            // widget that has it.
            w->setFocus();
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                QTest::keyClick(w, key);
        }
        EXPECT_TRUE(form->isVisible());
        // A default button would answer Enter from the edits as well, so neither may be one.
        EXPECT_FALSE(form->btnOK->isDefault());
        EXPECT_FALSE(form->btnCancel->isDefault());
        EXPECT_EQ(form->leFIO->text(), QStringLiteral("Сидоров"));
        QTest::mouseClick(form->btnCancel, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    // The typed name was only in the editor; after Cancel the cells are as they were put.
    EXPECT_EQ(UsedCells(), TwoCells);
    EXPECT_EQ(Edits(BufferEditForm), QStringList(4, QString()));
}

// The checking module is looked for when OK is clicked, so it can vanish while the editor is
// already open.
TEST_F(BufferEditTest, WithoutTheModuleTheEditorStaysOpenWithItsValues)
{
    PutCells(TwoCells);
    OpenClipboardWindow();
    QTemporaryDir noModules;
    EditCell(1, [&](TBufferEditForm *form) {
        Type(form->leTel, QStringLiteral("000-00-00"));
        // An empty folder makes the lookup fail. The real one is set again right after the click,
        // before any expectation, so later tests find the modules.
        Module::setDirectory(noModules.path());
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
        Module::setDirectory(QStringLiteral(VARNEL_MODULE_DIR));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(Edits(form), (QStringList{"Иванов Иван", "Москва", "000-00-00", "друг"}));
        // Closed without a button, since OK was refused and left the form up.
        form->close();
    });
    EXPECT_EQ(takeMessages(), QStringList{"Библиотека не найдена: Библиотека функций для проверки записей "
                                          "\"Fieldcheck.dll\"\n\rне найдена. Запрошенное действие отклонено"});
    EXPECT_EQ(UsedCells(), TwoCells);
}

TEST_F(BufferEditTest, FieldsTakeOnlyWhatTheRecordFileCanHold)
{
    PutCells(TwoCells);
    OpenClipboardWindow();
    EditCell(1, [](TBufferEditForm *form) {
        Type(form->leNote, QStringLiteral("да✓日"));
        EXPECT_EQ(form->leNote->text(), QStringLiteral("да??"));
        form->close();
    });
}

} // namespace
