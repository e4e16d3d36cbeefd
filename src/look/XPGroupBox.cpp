#include "look/XPGroupBox.h"

#include <QFontMetrics>
#include <QPainter>

TXPGroupBox::TXPGroupBox(QWidget *parent) : TXPCustomPanel(caLeft, NewSize, parent) {}

void TXPGroupBox::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    const int w = width();
    const int h = height();
    const QColor colour = Color();
    canvas.fillRect(0, 0, w, h, colour);

    // The frame starts half a text line down; the caption, on an opaque
    // background, interrupts its top line (spaces around it widen the gap).
    const QFontMetrics fm(font());
    const int frameTop = fm.height() / 2;
    DrawRoundFrame(canvas, QRect(0, frameTop, w, h - frameTop));

    const int c = CaptionOffset();
    canvas.setFont(font());
    canvas.setPen(FontColor());
    XPLook::DrawCaption(canvas, QRect(c, 0, w - 2 * c, h - BorderWidth()), CaptionAlignment(), Caption(), true, colour);
}
