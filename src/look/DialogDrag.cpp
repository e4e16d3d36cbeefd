#include "look/DialogDrag.h"

#include "look/XPLabel.h"
#include "platform/SystemInfo.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

const char *const DragFilterName = "varnelDialogDrag";

class TDialogDrag : public QObject
{
public:
    TDialogDrag(QWidget *form, TAfterMove afterMove) : QObject(form), mForm(form), mAfterMove(std::move(afterMove))
    {
        setObjectName(QLatin1String(DragFilterName));
    }

    void SetAfterMove(TAfterMove afterMove) { mAfterMove = std::move(afterMove); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != mForm)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton || !IsFreeClientPoint(mForm, mouse->position().toPoint()))
                return false;
            // The window system moves the window where it can; otherwise the
            // form follows the pointer itself.
            if (QWindow *window = mForm->windowHandle(); window && window->startSystemMove())
                return true;
            mDragging = true;
            mPressGlobal = mouse->globalPosition().toPoint();
            mStartPos = mForm->pos();
            mForm->grabMouse();
            return true;
        }
        case QEvent::MouseMove: {
            if (!mDragging)
                return false;
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (!(mouse->buttons() & Qt::LeftButton)) {
                EndDrag();
                return false;
            }
            mForm->move(mStartPos + (mouse->globalPosition().toPoint() - mPressGlobal));
            RunAfterMove();
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (mDragging && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                EndDrag();
                return true;
            }
            return false;
        case QEvent::Move:
            RunAfterMove();
            return false;
        default:
            return false;
        }
    }

private:
    void EndDrag()
    {
        mDragging = false;
        if (QWidget::mouseGrabber() == mForm)
            mForm->releaseMouse();
    }

    void RunAfterMove()
    {
        if (!mAfterMove || mInHook)
            return;
        mInHook = true;
        mAfterMove(mForm);
        mInHook = false;
    }

    QWidget *mForm;
    TAfterMove mAfterMove;
    bool mDragging = false;
    bool mInHook = false;
    QPoint mPressGlobal;
    QPoint mStartPos;
};

TDialogDrag *FindDrag(const QWidget *form)
{
    return form ? form->findChild<TDialogDrag *>(QLatin1String(DragFilterName), Qt::FindDirectChildrenOnly) : nullptr;
}

// Controls without a window of their own are drawn on their parent; a press
// on them is a press on the parent.
bool IsDrawnOnParent(const QWidget *widget)
{
    if (qobject_cast<const TXPLabel *>(widget))
        return true;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return !(label->textInteractionFlags() & (Qt::LinksAccessibleByMouse | Qt::TextSelectableByMouse));
    return false;
}

} // namespace

bool IsFreeClientPoint(const QWidget *form, const QPoint &pos)
{
    if (!form || !form->rect().contains(pos))
        return false;
    const QWidget *child = form->childAt(pos);
    while (child && child != form && IsDrawnOnParent(child))
        child = child->parentWidget();
    return !child || child == form;
}

void EnableDialogDrag(QWidget *form, TAfterMove afterMove)
{
    if (!form)
        return;
    if (TDialogDrag *drag = FindDrag(form)) {
        drag->SetAfterMove(std::move(afterMove));
        return;
    }
    form->installEventFilter(new TDialogDrag(form, std::move(afterMove)));
}

void DisableDialogDrag(QWidget *form)
{
    delete FindDrag(form);
}

bool HasDialogDrag(const QWidget *form) { return FindDrag(form) != nullptr; }

QPoint KeepOnScreen(QRect frame, QSize screen)
{
    int left = frame.left();
    int top = frame.top();
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (left + frame.width() > screen.width())
        left = screen.width() - frame.width();
    if (top + frame.height() > screen.height())
        top = screen.height() - frame.height();
    return QPoint(left, top);
}

void KeepFormOnScreen(QWidget *form)
{
    if (!form)
        return;
    const QRect frame = form->frameGeometry();
    const QPoint target = KeepOnScreen(frame, SystemInfo::screenSize());
    if (target != frame.topLeft())
        form->move(target);
}
