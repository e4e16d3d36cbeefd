// The dialogs' drag rule and the keep-on-screen clamp.

#include "look/DialogDrag.h"
#include "look/XPLabel.h"
#include "look/XPPanel.h"
#include "platform/SystemInfo.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct ClampCase {
    QRect frame;
    QSize screen;
    QPoint expected;
};

class KeepOnScreenTest : public ::testing::TestWithParam<ClampCase>
{
};

// The order shows only when a frame does not fit: a later rule then overrides what an earlier one
// set.
TEST_P(KeepOnScreenTest, ClampsInOrderLeftTopRightBottom)
{
    EXPECT_EQ(KeepOnScreen(GetParam().frame, GetParam().screen), GetParam().expected);
}

// At (600, 450) a 300x200 frame would reach 900 and 650, so it is pulled back to 800 - 300 = 500
// and 600 - 200 = 400. The next case starts at (500, 400), touches both edges exactly and must not
// move.
INSTANTIATE_TEST_SUITE_P(
    Frames, KeepOnScreenTest,
    ::testing::Values(ClampCase{QRect(100, 50, 300, 200), QSize(800, 600), QPoint(100, 50)},
                      ClampCase{QRect(-30, -5, 300, 200), QSize(800, 600), QPoint(0, 0)},
                      ClampCase{QRect(600, 450, 300, 200), QSize(800, 600), QPoint(500, 400)},
                      ClampCase{QRect(500, 400, 300, 200), QSize(800, 600), QPoint(500, 400)},
                      // Wider than the screen: the last rule wins, left of 0.
                      ClampCase{QRect(-40, 10, 900, 200), QSize(800, 600), QPoint(-100, 10)},
                      ClampCase{QRect(20, -40, 300, 700), QSize(800, 600), QPoint(20, -100)}));

// A dialog with a button, a label, a panel and free space.
struct Dialog {
    // Owns the three controls below, which are created as its children and deleted with it.
    QWidget form;
    QPushButton *button;
    TXPLabel *label;
    TXPPanel *panel;

    // The tests press at (250, 20) as free space and at (210, 170) as a point on the button, which
    // covers x 200 to 279 and y 160 to 184. Moving or resizing a control here can turn those
    // points into something else.
    Dialog()
    {
        form.resize(300, 200);
        button = new QPushButton(QStringLiteral("ОК"), &form);
        button->setGeometry(200, 160, 80, 25);
        label = new TXPLabel(&form);
        label->SetCaption(QStringLiteral("Ф.И.О.:"));
        label->move(10, 10);
        panel = new TXPPanel(&form);
        panel->setGeometry(10, 60, 150, 60);
        form.move(100, 100);
        form.show();
    }

    // Press at Pos on Target (its coordinates), move the pointer by Delta,
    // release. The events go where the window system sends them: the press
    // to the control under the pointer, the rest to the one holding the mouse.
    void Drag(QWidget *target, QPoint pos, QPoint delta)
    {
        // Taken once, before the press. The form may move during the drag, so the path is kept in
        // screen coordinates and turned into the receiver's own at each event.
        const QPoint global = target->mapToGlobal(pos);
        QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        // Looked up after the press, because handling the press is what may grab the mouse.
        // Without a grabber the target keeps getting the events.
        QWidget *receiver = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : target;
        // Half the way, then all of it: a delta of (40, 30) gives moves to (20, 15) and (40, 30)
        // from the press point. A rule that added up distances wrongly after the form's first move
        // would end in the wrong place.
        for (int step = 1; step <= 2; ++step) {
            const QPoint at = global + delta * step / 2;
            QMouseEvent move(QEvent::MouseMove, receiver->mapFromGlobal(at), at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(receiver, &move);
        }
        // The same point as the last move, so the release adds no distance of its own.
        const QPoint end = global + delta;
        QMouseEvent release(QEvent::MouseButtonRelease, receiver->mapFromGlobal(end), end, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(receiver, &release);
    }
};

TEST(DialogDragTest, FormWithTheRuleMovesWhenDraggedByFreeClientArea)
{
    Dialog dialog;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog.form));
    EnableDialogDrag(&dialog.form);
    EXPECT_TRUE(HasDialogDrag(&dialog.form));
    const QPoint start = dialog.form.pos();
    dialog.Drag(&dialog.form, QPoint(250, 20), QPoint(40, 30));
    EXPECT_EQ(dialog.form.pos(), start + QPoint(40, 30));
    // A grab left behind would also misdirect the next Drag(), which sends its moves to whatever
    // widget holds the mouse.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the mouse is let go";
    // A label is drawn on the form: dragging it drags the form.
    dialog.Drag(dialog.label, QPoint(3, 3), QPoint(-10, 5));
    // Counted from the first position, both drags together: (40, 30) + (-10, 5) = (30, 35).
    EXPECT_EQ(dialog.form.pos(), start + QPoint(30, 35));
}

TEST(DialogDragTest, ControlsKeepTheirPresses)
{
    Dialog dialog;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog.form));
    EnableDialogDrag(&dialog.form);
    const QPoint start = dialog.form.pos();
    dialog.Drag(dialog.button, QPoint(5, 5), QPoint(40, 30));
    EXPECT_EQ(dialog.form.pos(), start);
    dialog.Drag(dialog.panel, QPoint(20, 20), QPoint(40, 30));
    EXPECT_EQ(dialog.form.pos(), start) << "a panel has a window of its own";
    // The free-point test agrees with the drags: the button's area is not free, while bare form
    // and the middle of a label are.
    EXPECT_FALSE(IsFreeClientPoint(&dialog.form, QPoint(210, 170)));
    EXPECT_TRUE(IsFreeClientPoint(&dialog.form, QPoint(250, 20)));
    EXPECT_TRUE(IsFreeClientPoint(&dialog.form, dialog.label->geometry().center()));
}

TEST(DialogDragTest, FormWithoutTheRuleStaysPut)
{
    Dialog dialog;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog.form));
    EXPECT_FALSE(HasDialogDrag(&dialog.form));
    const QPoint start = dialog.form.pos();
    // The same press point and distance that move the form in the first test, so only the absent
    // rule can keep it still.
    dialog.Drag(&dialog.form, QPoint(250, 20), QPoint(40, 30));
    EXPECT_EQ(dialog.form.pos(), start);
    // Switching the rule on and off again must leave the form as if it had never been on.
    EnableDialogDrag(&dialog.form);
    DisableDialogDrag(&dialog.form);
    dialog.Drag(&dialog.form, QPoint(250, 20), QPoint(40, 30));
    EXPECT_EQ(dialog.form.pos(), start);
}

TEST(DialogDragTest, AfterMoveHookKeepsTheWindowOnTheScreen)
{
    // A fixed screen size makes the expected corners independent of the real display. It is not
    // tied to the dialog, so it is reset at the end, or later tests would see it too.
    SystemInfo::setScreenSizeForTesting(QSize(800, 600));
    Dialog dialog;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog.form));
    int calls = 0;
    EnableDialogDrag(&dialog.form, [&](QWidget *form) {
        ++calls;
        KeepFormOnScreen(form);
    });
    // From (100, 100) this drag aims at (-300, -200), beyond the left and top edges, so the hook
    // has to bring the form back to (0, 0).
    dialog.Drag(&dialog.form, QPoint(250, 20), QPoint(-400, -300));
    // Only that the hook ran is checked, not how often, since one drag sends several events.
    EXPECT_GT(calls, 0);
    EXPECT_EQ(dialog.form.frameGeometry().topLeft(), QPoint(0, 0));
    // Now from (0, 0) towards (900, 700), past the right and bottom edges. The expected corner
    // uses the frame's size, so window borders count as well.
    dialog.Drag(&dialog.form, QPoint(250, 20), QPoint(900, 700));
    EXPECT_EQ(dialog.form.frameGeometry().topLeft(),
              QPoint(800 - dialog.form.frameGeometry().width(), 600 - dialog.form.frameGeometry().height()));
    SystemInfo::setScreenSizeForTesting(QSize());
}

} // namespace
