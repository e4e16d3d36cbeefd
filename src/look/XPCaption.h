#pragma once

// What the XP label, panel and group box share: the caption alignment, the
// caption drawing and the access-key rule.

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>

class QFont;
class QPainter;
class QWidget;

namespace XPLook {
Q_NAMESPACE

enum TCaptionAlignment { caLeft = 0, caRight = 1, caCenter = 2 };
Q_ENUM_NS(TCaptionAlignment)

} // namespace XPLook

using XPLook::TCaptionAlignment;
using XPLook::caLeft;
using XPLook::caRight;
using XPLook::caCenter;

namespace XPLook {

// Draws Caption into Area the way the system's text drawing does with only
// an alignment flag: lines break only at line breaks (CR LF, LF CR, LF or CR),
// each line left, right or centred in Area, lines from Area's top, "&" marks
// (and underlines) the access key, "&&" is a plain "&". Without
// ShowAccelChar every "&" is shown as it stands and marks nothing. Text is
// clipped to Area. With Opaque, the extent of each drawn line is first filled
// with Background. The pen's colour draws the text, in the canvas's font; a
// bold font is made to look bold (BoldText.h).
void DrawCaption(QPainter &canvas, const QRect &area, TCaptionAlignment alignment, const QString &caption,
                 bool opaque = false, const QColor &background = QColor(), bool showAccelChar = true);

// The access-key letter of a caption (the character after a single "&"), or
// a null QChar.
QChar AccessKey(const QString &caption);

// Keeps Owner's grab of Alt + its caption's access key up to date: the key is
// taken and used up, so it neither reaches another control nor moves the
// focus. Returns the new shortcut id (0: none).
int GrabAccessKey(QWidget *owner, int currentId, const QString &caption);

} // namespace XPLook
