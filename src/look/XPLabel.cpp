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
    const int width = m_caption.isEmpty() ? 0 : fm.horizontalAdvance(m_caption);
    return QSize(width + m_offset, fm.height() + m_offset + MarkRoom());
}

int TXPLabel::MarkRoom() const
{
    if (!m_fullAscent)
        return 0;
    const QFontMetrics fm(font());
    // The tallest marks of the code page's capitals, above the baseline.
    const int top = fm.boundingRect(QStringLiteral("ЁЙЇÅ")).top();
    return qMax(0, -top - fm.ascent());
}

void TXPLabel::SetFullAscent(bool full)
{
    m_fullAscent = full;
    AdjustBounds();
    update();
}

void TXPLabel::AdjustBounds()
{
    if (!m_autoSize)
        return;
    const QSize size = AutoSizeFor().expandedTo(QSize(0, 0));
    if (size != this->size())
        resize(size);
}

void TXPLabel::SetCaption(const QString &caption)
{
    m_caption = caption;
    m_accessKeyId = XPLook::GrabAccessKey(this, m_accessKeyId, m_showAccelChar ? m_caption : QString());
    AdjustBounds();
    update();
}

void TXPLabel::SetShowAccelChar(bool show)
{
    m_showAccelChar = show;
    m_accessKeyId = XPLook::GrabAccessKey(this, m_accessKeyId, m_showAccelChar ? m_caption : QString());
    update();
}

void TXPLabel::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    AdjustBounds();
    update();
}

void TXPLabel::SetCaptionAlignment(TCaptionAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void TXPLabel::SetForegroundColor(const QColor &colour)
{
    m_foreground = colour;
    update();
}

void TXPLabel::SetBackgroundColor(const QColor &colour)
{
    m_background = colour;
    update();
}

void TXPLabel::SetOffset(int offset)
{
    m_offset = offset;
    AdjustBounds();
    update();
}

bool TXPLabel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Shortcut:
        // Alt + the caption's access key: used up, nothing else happens.
        if (static_cast<QShortcutEvent *>(event)->shortcutId() == m_accessKeyId && m_accessKeyId) {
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
    const int shift = m_alignment == caRight ? m_offset : m_alignment == caCenter ? m_offset / 2 : 0;
    const QRect captionRect = rect().translated(-shift, MarkRoom());
    // The shadow's rectangle is the caption's, moved by Offset right and
    // down, so the shadow sits Offset pixels off the caption in every
    // alignment.
    canvas.setPen(m_background);
    XPLook::DrawCaption(canvas, captionRect.translated(m_offset, m_offset), m_alignment, m_caption, false, QColor(),
                        m_showAccelChar);
    canvas.setPen(m_foreground);
    XPLook::DrawCaption(canvas, captionRect, m_alignment, m_caption, false, QColor(), m_showAccelChar);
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
    m_pressed = event->button() == Qt::LeftButton;
    event->ignore();
}

void TXPLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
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
    if (m_popupMenu) {
        m_popupMenu->popup(event->globalPos());
        event->accept();
        return;
    }
    event->ignore();
}
