// What every form shares: hints, literal ampersands, and the dialog rules
// (Esc as the close box, one opening and one closing step per opening).
#include "look/FormDialog.h"
#include "look/FormLook.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A plain hint gives the part before the bar as the short hint and the part after it as the long
// one. A whole hint gives its full text for both, so names from data may contain bars.
TEST(FormLookHints, AHintSplitsAtTheBarUnlessItIsWhole)
{
    QWidget plain, whole;
    QAction action(nullptr);
    SetHint(&plain, "Коротко|Длинно");
    SetWholeHint(&whole, "Иванов | Петров|Сидоров");
    SetWholeHint(&action, "a|b");
    EXPECT_EQ(ShortHintOf(&plain), "Коротко");
    EXPECT_EQ(LongHintOf(&plain), "Длинно");
    EXPECT_EQ(ShortHintOf(&whole), "Иванов | Петров|Сидоров");
    EXPECT_EQ(LongHintOf(&whole), "Иванов | Петров|Сидоров");
    EXPECT_EQ(LongHintOf(&action), "a|b");
    EXPECT_EQ(whole.toolTip(), "Иванов | Петров|Сидоров");
    // A whole hint set again as a plain one splits again.
    SetHint(&whole, "x|y");
    EXPECT_EQ(ShortHintOf(&whole), "x");
}

// Qt reads a single & in a button's text as the mark of an access key and draws && as one
// ampersand. Undoubled, "&Ко" would claim a key and lose its sign.
TEST(FormLookText, AnAmpersandFromDataShowsAsItselfAndTakesNoAccessKey)
{
    QPushButton button(LiteralAmpersands("Рога & Копыта &Ко"));
    EXPECT_TRUE(QKeySequence::mnemonic(button.text()).isEmpty());
    EXPECT_EQ(button.text(), "Рога && Копыта &&Ко");
    EXPECT_EQ(LiteralAmpersands("без знаков"), "без знаков");
}

TEST(FormLookColours, EnabledTextsTakeTheFormsColourAndDisabledOnesStayGrey)
{
    QWidget form;
    ApplyFormLook(&form);
    QPushButton enabled("Да", &form), disabled("Нет", &form);
    disabled.setEnabled(false);
    // The colour group is named in each lookup, so the result does not depend on whether the form
    // is shown or active.
    EXPECT_EQ(enabled.palette().color(QPalette::Active, QPalette::ButtonText), FormTextColour());
    EXPECT_EQ(form.palette().color(QPalette::Window), MoneyGreen());
    const QColor grey = disabled.palette().color(QPalette::Disabled, QPalette::ButtonText);
    EXPECT_NE(grey, FormTextColour());
    EXPECT_EQ(grey, QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
}

// Records the opening and closing steps in the order they run, so a missing, doubled or swapped
// step shows up in one list comparison.
class StepLog : public TFormDialog
{
public:
    QStringList steps;

protected:
    void FormShow() override { steps.append("show"); }
    void FormClose() override { steps.append("close"); }
};

TEST(FormDialogRules, EveryWayOfClosingRunsTheClosingStepOncePerOpening)
{
    StepLog dialog;
    const std::function<void()> ways[] = {
        [&] { QTest::keyClick(&dialog, Qt::Key_Escape); },
        [&] { dialog.close(); },
        [&] { dialog.accept(); },
        [&] { dialog.reject(); },
        [&] { dialog.hide(); },
    };
    // One dialog serves all five ways, so this also checks that each closing makes it ready for
    // the next opening.
    for (const auto &closeIt : ways) {
        dialog.steps.clear();
        dialog.show();
        dialog.show(); // shown again while open: no second opening
        closeIt();
        EXPECT_FALSE(dialog.isVisible());
        // One way of closing may run through another, as close() on a dialog can end in hide();
        // the exact list catches a closing step run twice.
        EXPECT_EQ(dialog.steps, (QStringList{"show", "close"}));
    }
}

TEST(FormDialogRules, EscGoesThroughTheCloseBoxsPath)
{
    // An Esc that merely called reject() would hide the dialog without asking this closeEvent(),
    // and the check below would fail.
    class RefusesToClose : public TFormDialog
    {
    protected:
        void closeEvent(QCloseEvent *event) override { event->ignore(); }
    } dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible()); // what the close box refuses, Esc refuses too
}

TEST(FormDialogRules, AWindowOverTheDialogRunsNoStep)
{
    StepLog dialog;
    dialog.show();
    // Declared after the dialog, its parent, so it is destroyed first; in the other order the
    // dialog would try to delete an object on the stack.
    QMessageBox box(QMessageBox::Warning, "Ошибка", "Текст", QMessageBox::Ok, &dialog);
    box.show();
    // Activation goes to the box and back while the dialog stays visible. Steps tied to activation
    // instead of showing and hiding would log extra entries here.
    QApplication::setActiveWindow(&box);
    box.close();
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(dialog.steps, QStringList{"show"});
    dialog.hide();
    EXPECT_EQ(dialog.steps, (QStringList{"show", "close"}));
}

} // namespace

// Every image of the menus and tool bars is the image of its file, in every
// mode Qt draws it in, though it is read only when first drawn.
TEST(FormLookImages, EachImageIsTheImageOfItsFile)
{
    const char *const names[ImageCount] = {
        "new", "open", "save", "saveas", "fileprops", "exit", "find", "sort-incr", "sort-decr", "sort",
        "word", "excel", "text", "html", "import", "print", "print-record", "clear", "add", "edit",
        "delete", "cut", "copy", "paste", "buffer", "view", "down", "up", "settings", "tools", "help",
        "about", "undo", "redo"};
    for (int index = 0; index < ImageCount; ++index) {
        const QString file = QStringLiteral(VARNEL_SOURCE_DIR "/src/resources/icons/%1.png").arg(QLatin1String(names[index]));
        const QIcon single(file);
        ASSERT_EQ(single.availableSizes(), QList<QSize>{QSize(16, 16)}) << names[index];
        const QIcon icon = ImageList1(index);
        EXPECT_FALSE(icon.isNull()) << names[index];
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
            EXPECT_EQ(icon.pixmap(QSize(16, 16), mode).toImage(), single.pixmap(QSize(16, 16), mode).toImage())
                << names[index] << " mode " << int(mode);
    }
    EXPECT_TRUE(ImageList1(-1).isNull());
    EXPECT_TRUE(ImageList1(ImageCount).isNull());
    EXPECT_EQ(ApplicationIcon().pixmap(48, 48).size(), QSize(48, 48));
}
