/*
 * Implements the shared base of the framed controls and the plain panel built on it. Setters store
 * a value, clamping the sizes, and request a repaint; the paint code reads the values back through
 * the getters. Background and font colour live in the widget's palette rather than in fields, so
 * an unset background is inherited from the parent. The base draws the rounded frame and handles
 * the access key, hover signals and pop-up menu, while a derived class paints the background,
 * frame and caption in that order.
 */
#include "look/XPPanel.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QShortcutEvent>

#include <algorithm>
#include <cstdlib>

namespace {
// Limits a value to 1 .. maximum: with a maximum of 10, 0 becomes 1 and 12 becomes 10.
int Clamp(int value, int maximum) { return std::clamp(value, 1, maximum); }
} // namespace

TXPCustomPanel::TXPCustomPanel(TCaptionAlignment alignment, QSize newSize, QWidget *parent)
    : QWidget(parent), m_alignment(alignment)
{
    // Only the font colour is the panel's own; the background follows the
    // parent until Color is set.
    QPalette own;
    own.setColor(QPalette::WindowText, QColor(0, 83, 208));
    setPalette(own);
    resize(newSize);
}

TXPCustomPanel::~TXPCustomPanel() = default;

void TXPCustomPanel::SetCaption(const QString &caption)
{
    m_caption = caption;
    // Passing the current id lets the earlier grab be replaced; event() compares against the id
    // kept here.
    m_accessKeyId = XPLook::GrabAccessKey(this, m_accessKeyId, m_caption);
    update();
}

// Read from the active group, so the colour stays the same when the window is inactive or the
// panel disabled.
QColor TXPCustomPanel::Color() const { return palette().color(QPalette::Active, QPalette::Window); }

void TXPCustomPanel::SetColor(const QColor &colour)
{
    // Starts from the current palette so that a font colour set earlier is kept.
    QPalette own = palette();
    own.setColor(QPalette::Window, colour);
    setPalette(own);
    update();
}

QColor TXPCustomPanel::FontColor() const { return palette().color(QPalette::Active, QPalette::WindowText); }

void TXPCustomPanel::SetFontColor(const QColor &colour)
{
    QPalette own = palette();
    own.setColor(QPalette::WindowText, colour);
    setPalette(own);
    update();
}

void TXPCustomPanel::SetBorderColor(const QColor &colour)
{
    m_borderColor = colour;
    update();
}

void TXPCustomPanel::SetBorderWidth(int width)
{
    m_borderWidth = Clamp(width, 10);
    update();
}

void TXPCustomPanel::SetCaptionAlignment(TCaptionAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void TXPCustomPanel::SetCaptionOffset(int offset)
{
    m_captionOffset = Clamp(offset, 30);
    update();
}

void TXPCustomPanel::SetCornersOffset(int offset)
{
    m_cornersOffset = Clamp(offset, 30);
    update();
}

// The defaults, border 1 and corners 10, give |1 - 10 - 1| = 10; border 10 with corners 9 gives 0,
// a square corner.
int TXPCustomPanel::CornerEllipse() const { return std::abs(m_borderWidth - m_cornersOffset - 1); }

void TXPCustomPanel::DrawRoundFrame(QPainter &canvas, const QRect &frame) const
{
    // The pen runs inside the frame: a one-pixel border covers its outermost
    // pixels, a wider one grows inwards.
    const int b = m_borderWidth;
    const int inset = b / 2;
    // A one-pixel outline covers one pixel more than its width, hence the - 1. A frame 185 wide
    // gives an outline 184 wide from 0 with border 1, and 180 wide from 2 with border 4.
    const QRect outline(frame.left() + inset, frame.top() + inset, frame.width() - 1 - 2 * inset,
                        frame.height() - 1 - 2 * inset);
    // A frame too small for its border is left out: 5 wide with border 10 would give 5 - 1 - 10 =
    // -6.
    if (outline.width() < 0 || outline.height() < 0)
        return;
    QPen pen(m_borderColor, b);
    // Keeps the corners sharp when the corner ellipse is 0.
    pen.setJoinStyle(Qt::MiterJoin);
    canvas.setPen(pen);
    canvas.setBrush(Color());
    // CornerEllipse is a diameter, and drawRoundedRect wants a radius: 10 becomes 5.
    const qreal radius = CornerEllipse() / 2.0;
    canvas.drawRoundedRect(outline, radius, radius, Qt::AbsoluteSize);
}

bool TXPCustomPanel::event(QEvent *event)
{
    // An id of 0 means no key is held and must not match; other shortcuts go on to QWidget.
    if (event->type() == QEvent::Shortcut && m_accessKeyId
        && static_cast<QShortcutEvent *>(event)->shortcutId() == m_accessKeyId) {
        // Alt + the caption's access key: used up, the focus stays.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void TXPCustomPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

void TXPCustomPanel::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    emit OnMouseEnter(this);
}

void TXPCustomPanel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    emit OnMouseLeave(this);
}

void TXPCustomPanel::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_popupMenu) {
        m_popupMenu->popup(event->globalPos());
        event->accept();
        return;
    }
    // Without a menu, or once it has been destroyed, the request passes on to the parent.
    event->ignore();
}

// ---------------------------------------------------------------------------

TXPPanel::TXPPanel(QWidget *parent) : TXPCustomPanel(caCenter, NewSize, parent) {}

void TXPPanel::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    const int w = width();
    const int h = height();
    const QColor colour = Color();
    // Also colours the corners that lie outside the rounded frame.
    canvas.fillRect(0, 0, w, h, colour);
    DrawRoundFrame(canvas, QRect(0, 0, w, h));

    // The caption area, cut down to one line in its middle.
    const int b = BorderWidth();
    const int c = CaptionOffset();
    const QFontMetrics fm(font());
    const int lineHeight = fm.height();
    const int left = b + c;
    const int right = w - b - c;
    // Border and offset cancel out, leaving the line centred in the full height: with h 41 and a
    // line height of 13, top is 14.
    const int top = (b + c + h - b - c - lineHeight) / 2;
    canvas.setFont(font());
    canvas.setPen(FontColor());
    // The opaque background covers whatever part of the frame lies beneath the text.
    XPLook::DrawCaption(canvas, QRect(left, top, right - left, lineHeight), CaptionAlignment(), Caption(), true, colour);
}
