#pragma once

// Bold texts that look bold. The Tahoma Bold the program runs with (Wine's
// font files) has outlines no heavier than the regular face's: drawn smoothed,
// a bold caption only comes out a little wider than a regular one. Such a face
// is emboldened the way the system simulates a bold face: the text is struck
// a second time one pixel to the right. A bold face that draws clearly heavier
// than its regular face is drawn as it is.
//
// The look's text drawing (menu items, XP captions) goes through here; the
// decision is made once per font and kept for the run (GUI thread only).

class QFont;
class QPainter;
class QRect;
class QString;

// True when Font asks for a bold weight but its face draws with hardly more
// ink than the same font in regular weight.
bool BoldNeedsOverstrike(const QFont &font);

// The width overstriking adds to a text in Font: 1 pixel, else 0.
int BoldOverhang(const QFont &font);

// QPainter::drawText(Rect, Flags, Text) in the canvas's font and pen, struck
// a second time one pixel to the right when Overstrike is true.
void DrawOverstruckText(QPainter &canvas, const QRect &rect, int flags, const QString &text, bool overstrike);
