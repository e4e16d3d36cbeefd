#include "look/Office2003Menus.h"

#include "look/BoldText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <climits>

// The four objects are owned through these plain pointers: null until CreateMenuPainter, null
// again after FreeMenuPainter. ScratchBitmap may also be set earlier, by the first greyed image.
TOffice2003Menu *MenuPainter = nullptr;
QImage *CheckGlyph = nullptr;
QImage *RadioGlyph = nullptr;
QImage *ScratchBitmap = nullptr;

// Three pixels in each of the columns x 2 to 8, falling to y 9 at x 4 and rising to y 3 at x 8.
// The array size is repeated in the header; with fewer entries than the size, the rest would be
// (0, 0) and blacken the top left pixel.
const std::array<TGlyphPoint, 21> CheckGlyphPoints = {{
    {2, 5}, {2, 6}, {2, 7}, {3, 6}, {3, 7}, {3, 8}, {4, 7}, {4, 8}, {4, 9}, {5, 6}, {5, 7},
    {5, 8}, {6, 5}, {6, 6}, {6, 7}, {7, 4}, {7, 5}, {7, 6}, {8, 3}, {8, 4}, {8, 5},
}};

// Rows y 3 and y 8 have four pixels and the four rows between them six, 32 in all.
const std::array<TGlyphPoint, 32> RadioGlyphPoints = {{
    {4, 3}, {5, 3}, {6, 3}, {7, 3},
    {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4},
    {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5},
    {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}, {8, 6},
    {3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}, {8, 7},
    {4, 8}, {5, 8}, {6, 8}, {7, 8},
}};

namespace {

// All colours here are opaque. GradientLines relies on that for its fast path, and FrameRect for
// its corners, which it paints twice.
const QColor clNavy(0, 0, 128);
const QColor clBarOpenFrame(0, 45, 250);
const QColor clBarOpenTop(227, 239, 255);
const QColor clBarOpenBottom(147, 181, 231);
const QColor clSelectedFill(255, 238, 194);
const QColor clHotTop(255, 244, 204);
const QColor clHotBottom(255, 214, 154);
const QColor clBar(158, 190, 245);
const QColor clBarTailEnd(195, 218, 249);
const QColor clGutterLeft(203, 221, 246);
const QColor clGutterRight(121, 161, 220);
const QColor clGutterDisabledLeft(227, 239, 255);
const QColor clGutterDisabledRight(135, 173, 228);
const QColor clItemFill(246, 246, 246);
const QColor clCheckedSelected(254, 128, 62);
const QColor clChecked(255, 192, 111);
const QColor clDisabledText(141, 141, 141);
const QColor clSeparator(106, 140, 203);
const QColor clCaptionShadow(198, 211, 239);

// The one-pixel outline of the rectangle Left, Top .. Right - 1, Bottom - 1.
void FrameRect(QPainter &canvas, int left, int top, int right, int bottom, const QColor &colour)
{
    const int w = right - left;
    const int h = bottom - top;
    // An empty or inverted rectangle draws nothing; a width or height of one still gives a plain
    // line.
    if (w <= 0 || h <= 0)
        return;
    canvas.fillRect(left, top, w, 1, colour);
    canvas.fillRect(left, bottom - 1, w, 1, colour);
    canvas.fillRect(left, top, 1, h, colour);
    canvas.fillRect(right - 1, top, 1, h, colour);
}

// A rectangle outlined in Pen and filled with Brush (the outline inside it).
void FilledBox(QPainter &canvas, int left, int top, int right, int bottom, const QColor &pen, const QColor &brush)
{
    // A box two pixels wide or high is all outline, so there is no inside to fill.
    if (right - left > 2 && bottom - top > 2)
        canvas.fillRect(left + 1, top + 1, right - left - 2, bottom - top - 2, brush);
    FrameRect(canvas, left, top, right, bottom, pen);
}

// The gradient's lines, one pixel each. Positions are along the gradient's
// axis in canvas coordinates; only those in [VisibleFrom, VisibleTo) and
// outside [SkipFrom, SkipTo) are drawn. A whole gradient of opaque colours
// is drawn in one go: its lines are set into a strip one pixel across, which
// is stretched over the rectangle (every line keeps its exact colour).
void GradientLines(QPainter &canvas, const QRect &rect, bool horizontal, const QColor *colours, int n,
                   int visibleFrom = INT_MIN, int visibleTo = INT_MAX, int skipFrom = 0, int skipTo = 0)
{
    if (n <= 0)
        return;
    const int length = horizontal ? rect.width() : rect.height();
    if (length <= 0 || rect.width() <= 0 || rect.height() <= 0)
        return;
    const int origin = horizontal ? rect.left() : rect.top();
    // Any limit on the visible or skipped lines, or a single translucent colour, selects the line
    // by line path. The strip is RGB32 and would lose the alpha.
    const bool whole = visibleFrom == INT_MIN && visibleTo == INT_MAX && skipFrom >= skipTo
        && std::all_of(colours, colours + n, [](const QColor &c) { return c.alpha() == 255; });
    QImage strip;
    QRgb *stripPixels = nullptr;
    if (whole) {
        // The strip's pixels start out undefined. That is harmless because the runs below join
        // without gaps and the last one reaches length - 1, so each pixel is set before the strip
        // is drawn.
        strip = QImage(horizontal ? QSize(length, 1) : QSize(1, length), QImage::Format_RGB32);
        stripPixels = reinterpret_cast<QRgb *>(strip.bits());
        // Vertical strips have one pixel a line; the line stride may be wider.
        if (!horizontal && strip.bytesPerLine() != int(sizeof(QRgb)))
            stripPixels = nullptr;
    }
    auto drawLine = [&](int p, const QColor &colour) {
        if (whole) {
            if (stripPixels)
                stripPixels[p] = colour.rgb();
            else
                strip.setPixel(0, p, colour.rgb());
            return;
        }
        // p counts from the start of the gradient, while the limits are canvas coordinates, hence
        // the shift by origin. Lines left out do not alter the colours of the others.
        const int at = origin + p;
        if (at < visibleFrom || at >= visibleTo || (at >= skipFrom && at < skipTo))
            return;
        if (horizontal)
            canvas.fillRect(at, rect.top(), 1, rect.height(), colour);
        else
            canvas.fillRect(rect.left(), at, rect.width(), 1, colour);
    };
    if (n == 1) {
        for (int p = 0; p < length; ++p)
            drawLine(p, colours[0]);
    } else {
        const int segment = qRound(double(length) / double(n - 1));
        for (int i = 0; i <= n - 2; ++i) {
            const bool last = i == n - 2;
            // The last run takes up the rounding error and stops at the last line, so that this
            // line gets exactly the final colour. Two colours over 22 lines give a span of 21, and
            // r = 21 yields the second colour.
            const int span = last ? length - i * segment - 1 : segment;
            const QColor from = colours[i].toRgb();
            const QColor to = colours[i + 1].toRgb();
            const int r0 = from.red(), g0 = from.green(), b0 = from.blue();
            const int dr = to.red() - r0, dg = to.green() - g0, db = to.blue() - b0;
            for (int r = 0; r <= span; ++r) {
                const int p = i * segment + r;
                if (p >= length)
                    break;
                // This also keeps the division below from dividing by zero.
                if (span <= 0) { // a run of one pixel: the first colour
                    drawLine(p, from);
                    continue;
                }
                // c + d * r / span, truncated; the numerator is never negative.
                drawLine(p, QColor((r0 * span + dr * r) / span, (g0 * span + dg * r) / span, (b0 * span + db * r) / span));
            }
        }
    }
    if (whole)
        canvas.drawImage(rect, strip);
}

// The global glyphs take precedence when they exist. Otherwise both built-in ones are made on the
// first such call and kept until the program ends.
const QImage &Glyph(bool radio)
{
    if (radio && RadioGlyph)
        return *RadioGlyph;
    if (!radio && CheckGlyph)
        return *CheckGlyph;
    static const QImage check = MakeGlyph(CheckGlyphPoints);
    static const QImage dot = MakeGlyph(RadioGlyphPoints);
    return radio ? dot : check;
}

QRect CanvasClip(const QPainter &canvas, const QRect &fallback)
{
    // The clip is widened outwards to whole pixels, so that a partly covered column still counts
    // as visible.
    if (canvas.hasClipping())
        return canvas.clipBoundingRect().toAlignedRect();
    if (const QPaintDevice *device = canvas.device())
        return QRect(0, 0, device->width(), device->height());
    return fallback;
}

// One line of menu text: vertically centred, not clipped, "&" underlines
// the access key, an ellipsis at the end when it does not fit. Overstrike:
// the text is struck twice to look bold (one pixel more).
void DrawMenuText(QPainter &canvas, const QRect &r, int alignment, QStringView text, bool overstrike)
{
    if (text.isEmpty())
        return;
    // The string refers to the caller's characters without copying them, so it must not outlive
    // this call.
    const QString s = QString::fromRawData(reinterpret_cast<const QChar *>(text.data()), text.size());
    const int flags = alignment | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextDontClip;
    const int room = r.width() - (overstrike ? 1 : 0);
    // Right-aligned text is struck from one pixel further left, so that it
    // still ends where it would.
    const QRect at = overstrike && (alignment & Qt::AlignRight) ? r.translated(-1, 0) : r;
    const QFontMetrics fm = canvas.fontMetrics();
    // The plain width also counts the "&", so this test leans towards eliding. elidedText is told
    // about mnemonics and makes the closer decision. Room is held at zero or more for very narrow
    // rectangles.
    if (fm.horizontalAdvance(s) > room) {
        const QString elided = fm.elidedText(s, Qt::ElideRight, std::max(room, 0), Qt::TextShowMnemonic);
        DrawOverstruckText(canvas, at, flags, elided, overstrike);
        return;
    }
    DrawOverstruckText(canvas, at, flags, s, overstrike);
}

} // namespace

QImage MakeGlyph(std::span<const TGlyphPoint> points)
{
    // The side of 12 is used again in DrawItem to centre the glyph, and the points must lie within
    // 0 to 11. A new QImage holds undefined pixels, so it is cleared first.
    QImage glyph(12, 12, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    for (const TGlyphPoint &point : points)
        glyph.setPixel(point.x, point.y, qRgba(0, 0, 0, 255));
    return glyph;
}

void GradientFill(QPainter &canvas, const QRect &rect, bool horizontal, std::span<const QColor> colours)
{
    // An empty span paints nothing, since GradientLines returns when there are no colours.
    GradientLines(canvas, rect, horizontal, colours.data(), int(colours.size()));
}

void GradientFill(QPainter &canvas, const QRect &rect, bool horizontal, std::initializer_list<QColor> colours)
{
    GradientLines(canvas, rect, horizontal, colours.begin(), int(colours.size()));
}

void DrawGrayImage(QPainter &canvas, const QIcon &images, QSize imageSize, int x, int y)
{
    if (images.isNull() || imageSize.isEmpty())
        return;
    // One bitmap serves all greyed images and is reallocated only when the size or format differs,
    // so a menu whose images share a size reuses it. Being shared, it holds only the latest image.
    if (!ScratchBitmap)
        ScratchBitmap = new QImage;
    if (ScratchBitmap->size() != imageSize || ScratchBitmap->format() != QImage::Format_ARGB32)
        *ScratchBitmap = QImage(imageSize, QImage::Format_ARGB32);
    // White stands for "nothing here": the transparent parts of the image keep it and are turned
    // transparent again below. Without the fill, the previous image would show through.
    ScratchBitmap->fill(qRgba(255, 255, 255, 255));
    {
        // The inner block ends this painter before the pixels are read and changed directly.
        QPainter scratch(ScratchBitmap);
        scratch.drawPixmap(QRect(QPoint(0, 0), imageSize), images.pixmap(imageSize));
    }
    // Grey every pixel; the white ones are left out, so they stay transparent.
    for (int row = 0; row < ScratchBitmap->height(); ++row) {
        QRgb *line = reinterpret_cast<QRgb *>(ScratchBitmap->scanLine(row));
        for (int column = 0; column < ScratchBitmap->width(); ++column) {
            const QRgb pixel = line[column];
            // Weighted brightness in percent, with 50 added to round. Pure red gives (7650 + 50) /
            // 100 = 77, pure blue (2805 + 50) / 100 = 28.
            const int grey = (30 * qRed(pixel) + 59 * qGreen(pixel) + 11 * qBlue(pixel) + 50) / 100;
            // What counts is the rounded grey, so an almost white (255, 255, 254) also becomes
            // transparent, while (254, 254, 254) stays as an opaque 254. Soft edges were already
            // blended with white and come out opaque.
            line[column] = grey == 255 ? qRgba(0, 0, 0, 0) : qRgba(grey, grey, grey, 255);
        }
    }
    canvas.drawImage(x, y, *ScratchBitmap);
}

int ShortCutToText(const QKeySequence &shortCut, char16_t *buffer, int capacity)
{
    // Zero means there is no text. The buffer gets no terminating zero in any case, so callers
    // must go by the returned count.
    if (shortCut.isEmpty() || capacity <= 0)
        return 0;
    // Only the first key combination of a sequence with several is written.
    const QKeyCombination combination = shortCut[0];
    int n = 0;
    // Stops at capacity, so text is cut off rather than written past the end: with room for 3,
    // "Ctrl+" becomes "Ctr" and later calls add nothing.
    auto put = [&](const char *text) {
        while (*text && n < capacity)
            buffer[n++] = char16_t(uchar(*text++));
    };
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ShiftModifier)
        put("Shift+");
    if (modifiers & Qt::ControlModifier)
        put("Ctrl+");
    if (modifiers & Qt::AltModifier)
        put("Alt+");
    const Qt::Key key = combination.key();
    // Keys with a fixed short name return at once, behind the modifiers already written. Tab and
    // Backtab share a name, as Qt reports Shift+Tab as Backtab and the "Shift+" comes from the
    // modifiers.
    switch (key) {
    case Qt::Key_Backspace: put("BkSp"); return n;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: put("Tab"); return n;
    case Qt::Key_Escape: put("Esc"); return n;
    case Qt::Key_Return:
    case Qt::Key_Enter: put("Enter"); return n;
    case Qt::Key_Space: put("Space"); return n;
    case Qt::Key_PageUp: put("PgUp"); return n;
    case Qt::Key_PageDown: put("PgDn"); return n;
    case Qt::Key_End: put("End"); return n;
    case Qt::Key_Home: put("Home"); return n;
    case Qt::Key_Left: put("Left"); return n;
    case Qt::Key_Up: put("Up"); return n;
    case Qt::Key_Right: put("Right"); return n;
    case Qt::Key_Down: put("Down"); return n;
    case Qt::Key_Insert: put("Ins"); return n;
    case Qt::Key_Delete: put("Del"); return n;
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        char name[4] = {'F', 0, 0, 0};
        // F1 gives 1 and F12 gives 12, written as the digits 1 and 2. The highest, F35, fills
        // three characters and leaves the fourth as the zero at which put stops.
        const int number = key - Qt::Key_F1 + 1;
        if (number < 10) {
            name[1] = char('0' + number);
        } else {
            name[1] = char('0' + number / 10);
            name[2] = char('0' + number % 10);
        }
        put(name);
        return n;
    }
    // Qt's codes for character keys are their Unicode values, so the code itself is the text. Keys
    // without a character have codes above 0xFFFF and go on to the name lookup.
    if (key > 0x20 && key <= 0xFFFF) {
        if (n < capacity)
            buffer[n++] = char16_t(QChar(char16_t(key)).toUpper().unicode());
        return n;
    }
    // Any other key: the name Qt gives it.
    const QString name = QKeySequence(combination.key()).toString(QKeySequence::NativeText);
    for (QChar c : name) {
        if (n >= capacity)
            break;
        buffer[n++] = c.unicode();
    }
    return n;
}

QString ShortCutToText(const QKeySequence &shortCut)
{
    char16_t buffer[64];
    const int n = ShortCutToText(shortCut, buffer, 64);
    // The length must be passed, because the buffer is not terminated. The characters are copied
    // out of the local buffer.
    return QString(reinterpret_cast<const QChar *>(buffer), n);
}

QFont SystemCaptionFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    font.setBold(true);
    font.setItalic(false);
    return font;
}

int MenuBarLeft(std::initializer_list<QStringView> captions, int extra)
{
    const QFontMetrics fm(SystemCaptionFont());
    int width = 0;
    // Each caption is measured by itself, with any "&" counted as a character. An empty list
    // returns just extra.
    for (QStringView caption : captions)
        width += fm.horizontalAdvance(caption.toString());
    return width + extra;
}

int MenuBarRightInset(const QWidget *form)
{
    if (!form)
        return 0;
    // Half the difference is the frame on one side: 808 outside and 800 inside give 4. An odd
    // pixel is dropped, and a form without a frame gives 0.
    return (form->frameGeometry().width() - form->width()) / 2;
}

void CreateMenuPainter()
{
    // Each pointer is tested on its own, because some may be set already. A second call therefore
    // keeps the existing objects and replaces nothing.
    if (!MenuPainter)
        MenuPainter = new TOffice2003Menu;
    if (!CheckGlyph)
        CheckGlyph = new QImage(MakeGlyph(CheckGlyphPoints));
    if (!RadioGlyph)
        RadioGlyph = new QImage(MakeGlyph(RadioGlyphPoints));
    if (!ScratchBitmap)
        ScratchBitmap = new QImage;
}

void FreeMenuPainter()
{
    // The painter goes first, taking its QObject children with it while the bitmaps still exist.
    // Every pointer is cleared after its delete, since the drawing code tests for null and
    // CreateMenuPainter can then build everything anew.
    delete MenuPainter;
    MenuPainter = nullptr;
    delete CheckGlyph;
    CheckGlyph = nullptr;
    delete RadioGlyph;
    RadioGlyph = nullptr;
    delete ScratchBitmap;
    ScratchBitmap = nullptr;
}

// ---------------------------------------------------------------------------

TOffice2003Menu::TOffice2003Menu()
{
    // Start from the system's menu font, then set every attribute, so that
    // nothing of it remains.
    Font = QGuiApplication::font();
    Font.setFamilies({QStringLiteral("Tahoma")});
    Font.setPixelSize(11);
    Font.setWeight(QFont::Normal);
    Font.setStyle(QFont::StyleNormal);
    Font.setUnderline(false);
    Font.setStrikeOut(false);
    Font.setStretch(QFont::Unstretched);
    Font.setStyleHint(QFont::AnyStyle);
    Font.setFixedPitch(false);
}

TOffice2003Menu::~TOffice2003Menu() = default;

const QFont &TOffice2003Menu::BoldFont() const
{
    // Font is public and can change without notice, so the cached bold font is checked against it
    // on each use. The weight test makes the first call fill the cache even if Font happens to
    // equal the default font in m_boldBase.
    if (!(m_boldBase == Font) || m_boldFont.weight() != QFont::Bold) {
        m_boldBase = Font;
        m_boldFont = Font;
        m_boldFont.setBold(true);
        m_boldOverstruck = BoldNeedsOverstrike(m_boldFont);
    }
    return m_boldFont;
}

bool TOffice2003Menu::BoldOverstruck() const
{
    // Called for its side effect: it brings m_boldOverstruck up to date with Font.
    BoldFont();
    return m_boldOverstruck;
}

void TOffice2003Menu::DrawBarTail(QPainter &canvas, int top, int bottom, int clipLeft, int clipRight, const QRect &skip) const
{
    // clipRight shapes the gradient, whereas clipLeft only hides lines. With BarLeft 200,
    // clipRight 800 and an inset of 4 the tail is 596 wide and its last column is x 795.
    const QRect tail(BarLeft, top, clipRight - BarRightInset - BarLeft, bottom - top);
    if (tail.width() <= 0 || tail.height() <= 0)
        return;
    const QColor colours[2] = {clBar, clBarTailEnd};
    // Equal limits mean that no column is skipped, which is what an empty skip rectangle gets.
    int skipFrom = 0, skipTo = 0;
    if (!skip.isEmpty()) {
        skipFrom = skip.left();
        skipTo = skip.left() + skip.width();
    }
    GradientLines(canvas, tail, true, colours, 2, clipLeft, clipRight, skipFrom, skipTo);
}

void TOffice2003Menu::DrawItem(const TMenuItem &item, QPainter &canvas, const QRect &rect, TOwnerDrawState state) const
{
    int left = rect.left();
    const int top = rect.top();
    // Built from the width because QRect::right() is the last column inside, one less than the
    // exclusive edge used here.
    int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    const bool bar = item.Bar;
    const bool enabled = item.Enabled;
    const bool selected = state.testFlag(odSelected);

    // 1. The bar's tail, for every item; the item's own rectangle is painted
    //    over in step 3, so its columns are left out here.
    const QRect clip = CanvasClip(canvas, rect);
    DrawBarTail(canvas, top, bottom, clip.left(), clip.left() + clip.width(), rect);

    // 2. Font and gutter edge.
    canvas.setFont(Font);
    const QFontMetrics fm(Font);
    int gutter;
    if (item.HasImages())
        gutter = item.Images.width() + 9;
    else if (item.Separator)
        gutter = std::max(fm.height(), MinHeight) + 4;
    else
        gutter = bottom - top + 4;
    const int gutterEdge = left + gutter;

    // 3. Background. The pen remembered here outlines the check box of 4.
    QColor pen = Qt::black;
    // The first match wins, so selected comes before hot. Every one of the first four branches
    // requires an enabled item; a disabled one ends up in the last branch even when it is
    // selected.
    if (selected && enabled && bar) {
        FrameRect(canvas, left, top, right, bottom, clBarOpenFrame);
        pen = clBarOpenFrame;
        // Replaces the bottom edge of the frame with white between the two corner pixels, so the
        // box appears open towards the menu below it.
        if (right - left > 2)
            canvas.fillRect(left + 1, bottom - 1, right - left - 2, 1, Qt::white);
        GradientFill(canvas, QRect(left + 1, top + 1, right - left - 2, bottom - top - 2), false, {clBarOpenTop, clBarOpenBottom});
    } else if (selected && enabled) {
        FilledBox(canvas, left, top, right, bottom, clNavy, clSelectedFill);
        pen = clNavy;
    } else if (bar && enabled && state.testFlag(odHotLight)) {
        FrameRect(canvas, left, top, right, bottom, clNavy);
        pen = clNavy;
        GradientFill(canvas, QRect(left + 1, top + 1, right - left - 2, bottom - top - 2), false, {clHotTop, clHotBottom});
    } else if (bar && enabled) {
        canvas.fillRect(left, top, right - left, bottom - top, clBar);
    } else {
        if (enabled)
            GradientFill(canvas, QRect(left, top, gutter, bottom - top), true, {clGutterLeft, clGutterRight});
        else
            GradientFill(canvas, QRect(left, top, gutter, bottom - top), true, {clGutterDisabledLeft, clGutterDisabledRight});
        // In a narrow item the gutter may take the whole width, leaving nothing to fill.
        if (right > gutterEdge)
            canvas.fillRect(gutterEdge, top, right - gutterEdge, bottom - top, clItemFill);
    }

    // 4. The checked box.
    if (item.Checked && enabled) {
        const QColor &brush = selected ? clCheckedSelected : clChecked;
        if (item.HasImages() && item.HasImage()) {
            // The box goes around the image that step 5 draws on top. With 16-pixel images and
            // left 0 it covers x 1 to 22 and the image x 4 to 19, three pixels in from each side.
            FilledBox(canvas, left + 1, top + 1, gutterEdge - 2, bottom - 1, clNavy, brush);
        } else {
            // Without an image the box has a fixed size of 21 by 20. For left 0, height 22 and
            // gutter edge 26, cx is 12 and cy 11, so it covers x 1 to 21 and y 1 to 20.
            const int cx = (left + gutterEdge - 1) / 2;
            const int cy = (top + bottom) / 2;
            FilledBox(canvas, cx - 11, cy - 10, cx + 10, cy + 10, pen, brush);
            // In the same example the glyph lands at (26 - 1 - 12) / 2 - 1 = 5 across and (22 -
            // 12) / 2 = 5 down.
            canvas.drawImage((left + gutterEdge - 1 - 12) / 2 - 1, (top + bottom - 12) / 2, Glyph(item.RadioItem));
        }
    }

    // 5. The image, on pop-up items.
    if (!bar && item.HasImages() && item.HasImage()) {
        const int x = left + 4;
        const int y = (top + bottom - item.Images.height()) / 2;
        if (enabled)
            canvas.drawPixmap(QRect(QPoint(x, y), item.Images), item.Image->pixmap(item.Images));
        else
            DrawGrayImage(canvas, *item.Image, item.Images, x, y);
    }

    // 6. Text style.
    const bool bold = state.testFlag(odDefault);
    const bool overstrike = bold && BoldOverstruck();
    if (bold)
        canvas.setFont(BoldFont());
    // The text colour follows the state flag, but background and image follow item.Enabled, so the
    // caller must keep the two in agreement.
    const QColor &textColour = state.testFlag(odDisabled) ? clDisabledText : QColor(Qt::black);
    canvas.setBackgroundMode(Qt::TransparentMode);

    // 7. Pop-up text starts right of the gutter.
    if (!bar)
        left = gutterEdge + 5;

    // 8. Separator.
    if (item.Separator) {
        // For a separator 3 pixels high this is the middle row, top + 1. On a pop-up, left is
        // already the text position, so the line starts 8 pixels right of the gutter edge.
        const int middle = top + (bottom - top) / 2;
        if (right > left + 3)
            canvas.fillRect(left + 3, middle, right - left - 3, 1, clSeparator);
        return;
    }

    // 9. Caption and shortcut.
    const int alignment = bar ? Qt::AlignHCenter : Qt::AlignLeft;
    // The caption may use the full width, including the part where the shortcut goes. What keeps
    // them apart is the width that MeasureItem asks for.
    QRect textRect(left, top, right - left, bottom - top);
    if (!bar && enabled && selected) {
        // The shadow lies one pixel right and down and must be drawn first, so that the caption
        // covers it.
        canvas.setPen(clCaptionShadow);
        DrawMenuText(canvas, textRect.translated(1, 1), alignment, item.Caption, overstrike);
    }
    canvas.setPen(textColour);
    DrawMenuText(canvas, textRect, alignment, item.Caption, overstrike);
    if (!item.ShortCut.isEmpty()) {
        right -= 5;
        // setRight takes the last column inside. With an item ending at 200, right becomes 195 and
        // the shortcut's last column is 194.
        textRect.setRight(right - 1);
        DrawMenuText(canvas, textRect, Qt::AlignRight, item.ShortCut, overstrike);
    }
}

void TOffice2003Menu::MeasureItem(const TMenuItem &item, int &width, int &height, TOwnerDrawState state) const
{
    const int textHeight = QFontMetrics(Font).height();
    // Caption and shortcut as written, measured as one text, in the font the
    // item is drawn in: the default item in bold, each of its two texts a
    // pixel wider when they are overstruck.
    const bool bold = state.testFlag(odDefault);
    const QFontMetrics fm(bold ? BoldFont() : Font);
    QString text;
    text.reserve(item.Caption.size() + item.ShortCut.size());
    text.append(item.Caption);
    text.append(item.ShortCut);
    int textWidth = text.isEmpty() ? 0 : fm.horizontalAdvance(text);
    if (bold && BoldOverstruck())
        textWidth += (item.Caption.isEmpty() ? 0 : 1) + (item.ShortCut.isEmpty() ? 0 : 1);
    if (item.HasImages()) {
        if (item.Separator) {
            height = 3;
            return;
        }
        const int imageWidth = item.Images.width();
        width = std::max((imageWidth < 8 ? 16 : imageWidth + 8) + textWidth + 15, MinWidth);
        height = std::max(std::max(textHeight, item.Images.height()) + 4, MinHeight);
    } else {
        height = std::max(textHeight, MinHeight);
        if (item.Separator)
            height = 3;
        width = std::max(textWidth + 35, MinWidth);
    }
    if (item.Separator || item.Caption.isEmpty() || item.ShortCut.isEmpty())
        return;
    // The caption and its shortcut never run together: DrawItem writes the
    // caption from the gutter edge + 5 and ends the shortcut 5 pixels before
    // the item's right edge, and at least MenuShortcutGap stays between them.
    const int gutter = item.HasImages() ? item.Images.width() + 9 : height + 4;
    const int overstruck = bold && BoldOverstruck() ? 1 : 0;
    const int captionWidth = fm.size(Qt::TextSingleLine | Qt::TextShowMnemonic, item.Caption.toString()).width() + overstruck;
    const int shortCutWidth = fm.horizontalAdvance(item.ShortCut.toString()) + overstruck;
    width = std::max(width, gutter + 5 + captionWidth + MenuShortcutGap + shortCutWidth + 5);
}
