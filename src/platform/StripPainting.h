#pragma once

// Painting of wide, flat widget faces in narrow vertical strips.
//
// Qt's raster engine hands a run of more than about a hundred pixels of a
// line drawn with a translucent pen to its painting threads and waits for
// them. For the one-pixel lines of a tool bar's or a header cell's face
// (Fusion's shades are translucent) the hand-over costs far more than the
// drawing: the first showing of the main window started six threads and
// waited on them seventy times. Clipped to strips of StripWidth pixels a
// line stays on the GUI thread, and the pixels come out the same.

#include <QStyleOptionHeader>
#include <QToolBar>

#include <functional>

class QPainter;
class QRect;

constexpr int StripWidth = 32;

// Runs Paint once for each strip of Area, at most StripWidth pixels wide,
// with the painter clipped to that strip inside its current clip.
void PaintInStrips(QPainter &painter, const QRect &area, const std::function<void()> &paint);

// A header cell's face as the style draws it, drawn as strips: Fusion draws
// the face into an image of the cell's size with lines across it, so the
// painter's clip does not reach them; each strip is a cell of its own, and
// only the last one has the cell's place (the others end there, so that
// they draw no edge at their right). The last strip takes the rest of the
// cell, up to two strips wide, so that no strip is too narrow for an edge.
void DrawHeaderSectionInStrips(QPainter &painter, QStyleOptionHeader option, const QWidget *widget);

// A tool bar of the main window that paints its face in strips; a fixed
// bar (not movable, not floating) as the program's bars are.
class TStripToolBar : public QToolBar
{
public:
    using QToolBar::QToolBar;

protected:
    void paintEvent(QPaintEvent *event) override;
};
