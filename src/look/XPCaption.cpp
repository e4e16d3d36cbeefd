/*
 * Draws captions of one or more lines within a rectangle and connects the access key marked by "&"
 * to a widget. DrawCaption splits the text at its line breaks and measures each line without its
 * markers, but draws it with them so that Qt can underline the key. AccessKey reads the markers by
 * the same rule, and GrabAccessKey uses it to decide whether a shortcut is registered.
 */
#include "look/XPCaption.h"

#include "look/BoldText.h"

#include <QFontMetrics>
#include <QKeySequence>
#include <QPainter>
#include <QWidget>

namespace XPLook {

namespace {

// The text a line shows: single "&" removed, "&&" made "&". A line without
// "&" is returned as it is (no copy).
QString ShownText(const QString &line)
{
    if (!line.contains(QLatin1Char('&')))
        return line;
    QString shown;
    shown.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        // For "&&" the index moves to the second one, which is then appended; a single "&", even
        // at the end, is dropped. "A&&B &C" becomes "A&B C".
        if (line.at(i) == QLatin1Char('&')) {
            if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('&'))
                ++i;
            else
                continue;
        }
        shown.append(line.at(i));
    }
    return shown;
}

} // namespace

void DrawCaption(QPainter &canvas, const QRect &area, TCaptionAlignment alignment, const QString &caption,
                 bool opaque, const QColor &background, bool showAccelChar)
{
    if (caption.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return;
    const QFontMetrics fm = canvas.fontMetrics();
    const int lineHeight = fm.height();
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip
        | (showAccelChar ? Qt::TextShowMnemonic : 0);
    const bool overstrike = BoldNeedsOverstrike(canvas.font());

    bool clipped = false;
    int y = area.top();
    qsizetype start = 0;
    const qsizetype size = caption.size();
    // A line that starts within the area is drawn even if its lower part is cut off. Lines
    // starting below it are not processed.
    while (start <= size && y <= area.bottom()) {
        qsizetype end = start;
        while (end < size && caption.at(end) != QLatin1Char('\n') && caption.at(end) != QLatin1Char('\r'))
            ++end;
        // The line as a view of the caption (the whole caption when it has
        // no line break: no copy).
        const QString line = (start == 0 && end == size)
            ? caption
            : QString::fromRawData(caption.constData() + start, end - start);
        const QString shown = showAccelChar ? ShownText(line) : line;
        const int width = shown.isEmpty() ? 0 : fm.horizontalAdvance(shown) + (overstrike ? 1 : 0);
        int x = area.left();
        // Text wider than the area gets an x left of it, and is then cut off by the clip below.
        if (alignment == caRight)
            x = area.left() + area.width() - width;
        else if (alignment == caCenter)
            x = area.left() + (area.width() - width) / 2;
        const QRect lineRect(x, y, width, lineHeight);
        // The clip is set once, at the first line that sticks out, and stays for the rest.
        // Captions that fit avoid the save and restore.
        if (!clipped && !area.contains(lineRect)) {
            canvas.save();
            canvas.setClipRect(area, Qt::IntersectClip);
            clipped = true;
        }
        // Only the strip behind the text is filled, not the whole area.
        if (opaque && width > 0)
            canvas.fillRect(lineRect & area, background);
        if (width > 0)
            DrawOverstruckText(canvas, lineRect, flags, line, overstrike);
        if (end >= size)
            break;
        // A line break is CR LF, LF CR, or a single LF or CR.
        const QChar first = caption.at(end);
        start = end + 1;
        // Only a different second character belongs to the same break: CR LF is one, while LF LF
        // is two and leaves an empty line.
        if (start < size && caption.at(start) != first
            && (caption.at(start) == QLatin1Char('\n') || caption.at(start) == QLatin1Char('\r')))
            ++start;
        y += lineHeight;
    }
    if (clipped)
        canvas.restore();
}

QChar AccessKey(const QString &caption)
{
    // Stops before the last character, as an "&" there marks nothing. In "Save && E&xit" the pair
    // is skipped and the result is x.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.at(i + 1);
    }
    return QChar();
}

int GrabAccessKey(QWidget *owner, int currentId, const QString &caption)
{
    // The old shortcut is released before any return, so the caller must replace its stored id
    // with the result, where 0 means none.
    if (currentId)
        owner->releaseShortcut(currentId);
    const QChar key = AccessKey(caption);
    if (key.isNull() || key.isSpace())
        return 0;
    const QKeySequence sequence = QKeySequence::mnemonic(caption);
    // Qt can return no sequence even for a marked caption, for instance where mnemonics are turned
    // off.
    if (sequence.isEmpty())
        return 0;
    return owner->grabShortcut(sequence, Qt::WindowShortcut);
}

} // namespace XPLook
