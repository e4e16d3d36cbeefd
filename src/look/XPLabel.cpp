#include "look/XPLabel.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

TXPLabel::TXPLabel(QWidget *parent) : QWidget(parent)
{
    // Drawn on the parent: no background of its own.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground, false);
    resize(NewSize);
}

TXPLabel::~TXPLabel() = default;

QSize TXPLabel::AutoSizeFor() const
{
    // The caption as written, measured as one line.
    const QFontMetrics fm(font());
    const int width = mCaption.isEmpty() ? 0 : fm.horizontalAdvance(mCaption);
    return QSize(width + mOffset, fm.height() + mOffset);
}

void TXPLabel::AdjustBounds()
{
    if (!mAutoSize)
        return;
    const QSize size = AutoSizeFor().expandedTo(QSize(0, 0));
    if (size != this->size())
        resize(size);
}

void TXPLabel::SetCaption(const QString &caption)
{
    mCaption = caption;
    mAccessKeyId = XPLook::GrabAccessKey(this, mAccessKeyId, mShowAccelChar ? mCaption : QString());
    AdjustBounds();
    update();
}

void TXPLabel::SetShowAccelChar(bool show)
{
    mShowAccelChar = show;
    mAccessKeyId = XPLook::GrabAccessKey(this, mAccessKeyId, mShowAccelChar ? mCaption : QString());
    update();
}

void TXPLabel::SetAutoSize(bool autoSize)
{
    mAutoSize = autoSize;
    AdjustBounds();
    update();
}

void TXPLabel::SetCaptionAlignment(TCaptionAlignment alignment)
{
    mAlignment = alignment;
    update();
}

void TXPLabel::SetForegroundColor(const QColor &colour)
{
    mForeground = colour;
    update();
}

void TXPLabel::SetBackgroundColor(const QColor &colour)
{
    mBackground = colour;
    update();
}

void TXPLabel::SetOffset(int offset)
{
    mOffset = offset;
    AdjustBounds();
    update();
}

bool TXPLabel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Shortcut:
        // Alt + the caption's access key: used up, nothing else happens.
        if (static_cast<QShortcutEvent *>(event)->shortcutId() == mAccessKeyId && mAccessKeyId) {
            event->accept();
            return true;
        }
        break;
    case QEvent::Polish:
    case QEvent::FontChange:
        AdjustBounds();
        update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TXPLabel::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    canvas.setFont(font());
    canvas.setBackgroundMode(Qt::TransparentMode);
    const int shift = mAlignment == caRight ? mOffset : mAlignment == caCenter ? mOffset / 2 : 0;
    const QRect captionRect = rect().translated(-shift, 0);
    // The shadow's rectangle is the caption's, moved by Offset right and
    // down, so the shadow sits Offset pixels off the caption in every
    // alignment.
    canvas.setPen(mBackground);
    XPLook::DrawCaption(canvas, captionRect.translated(mOffset, mOffset), mAlignment, mCaption, false, QColor(),
                        mShowAccelChar);
    canvas.setPen(mForeground);
    XPLook::DrawCaption(canvas, captionRect, mAlignment, mCaption, false, QColor(), mShowAccelChar);
}

void TXPLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

void TXPLabel::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    emit OnMouseEnter(this);
}

void TXPLabel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    emit OnMouseLeave(this);
}

// The label is drawn on its parent: a press is left to the parent as well
// (a dialog that is dragged by its client area is dragged by its labels too).
void TXPLabel::mousePressEvent(QMouseEvent *event)
{
    mPressed = event->button() == Qt::LeftButton;
    event->ignore();
}

void TXPLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = mPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    mPressed = false;
    if (click)
        emit OnClick(this);
    event->ignore();
}

void TXPLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit OnDblClick(this);
    event->ignore();
}

void TXPLabel::contextMenuEvent(QContextMenuEvent *event)
{
    if (mPopupMenu) {
        mPopupMenu->popup(event->globalPos());
        event->accept();
        return;
    }
    event->ignore();
}
