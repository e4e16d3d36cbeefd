#include "look/DialogDrag.h"

#include "look/XPLabel.h"
#include "platform/SystemInfo.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// The name alone tells this filter from the form's other children, since TDialogDrag has no
// Q_OBJECT for findChild to match; no other direct child may use it.
const char *const DragFilterName = "varnelDialogDrag";

class TDialogDrag : public QObject
{
public:
    TDialogDrag(QWidget *form, TAfterMove afterMove) : QObject(form), m_form(form), m_afterMove(std::move(afterMove))
    {
        setObjectName(QLatin1String(DragFilterName));
    }

    void SetAfterMove(TAfterMove afterMove) { m_afterMove = std::move(afterMove); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_form)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton || !IsFreeClientPoint(m_form, mouse->position().toPoint()))
                return false;
            // A maximized window stays where it is.
            if (m_form->isMaximized() || m_form->isFullScreen())
                return false;
            // The window system moves the window where it can; otherwise the
            // form follows the pointer itself.
            if (QWindow *window = m_form->windowHandle(); window && window->startSystemMove())
                return true;
            m_dragging = true;
            m_pressGlobal = mouse->globalPosition().toPoint();
            m_startPos = m_form->pos();
            m_form->grabMouse();
            return true;
        }
        case QEvent::MouseMove: {
            if (!m_dragging)
                return false;
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (!(mouse->buttons() & Qt::LeftButton)) {
                EndDrag();
                return false;
            }
            m_form->move(m_startPos + (mouse->globalPosition().toPoint() - m_pressGlobal));
            RunAfterMove();
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (m_dragging && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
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
        m_dragging = false;
        if (QWidget::mouseGrabber() == m_form)
            m_form->releaseMouse();
    }

    // The hook may move the form, which sends another Move event; m_inHook stops that from calling
    // the hook again.
    void RunAfterMove()
    {
        if (!m_afterMove || m_inHook)
            return;
        m_inHook = true;
        m_afterMove(m_form);
        m_inHook = false;
    }

    QWidget *m_form;
    TAfterMove m_afterMove;
    bool m_dragging = false;
    bool m_inHook = false;
    QPoint m_pressGlobal;
    QPoint m_startPos;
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
    // childAt gives the innermost child, so labels are climbed through: a label on a group box
    // ends at the box, which is not free.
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
    // Deleting the filter also uninstalls it; without one this deletes null, which does nothing.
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
    // With left 700 and width 200 on a screen 800 wide, 900 passes the edge and left becomes 600.
    if (left + frame.width() > screen.width())
        left = screen.width() - frame.width();
    if (top + frame.height() > screen.height())
        top = screen.height() - frame.height();
    return QPoint(left, top);
}

void KeepFormOnScreen(QWidget *form)
{
    // A maximized window is where the window system put it.
    if (!form || form->isMaximized() || form->isFullScreen())
        return;
    const QRect frame = form->frameGeometry();
    const QPoint target = KeepOnScreen(frame, SystemInfo::screenSize());
    if (target != frame.topLeft())
        form->move(target);
}
