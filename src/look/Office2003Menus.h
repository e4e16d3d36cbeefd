#pragma once

// The Office 2003 menu painter: every menu of the program, menu bars and
// pop-up menus alike, is measured and drawn by a TOffice2003Menu. The painter
// works on a QPainter and a rectangle and knows nothing of Qt's menus or
// styles; the adapter of Office2003MenuStyle.h hooks the menus to a painter
// and routes their measuring and drawing to it.
//
// Coordinates follow the rule of the owner-draw rectangle: rect.right and
// rect.bottom below are exclusive (left + width, top + height). The gutter edge G
// is measured from the item's left edge, so an item at x 0 has its gutter at
// x 0 .. G - 1 and its text from x G + 5.

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QStringView>

#include <array>
#include <initializer_list>
#include <span>

class QKeySequence;
class QPainter;
class QWidget;

// The owner-draw state of one item, as the menus report it.
enum TOwnerDrawStateFlag {
    odSelected = 0x1, // pop-up item under the cursor; menu-bar item whose menu is open
    odDisabled = 0x2,
    odDefault = 0x4,  // the menu's default item
    odHotLight = 0x8, // pointer over a menu-bar item whose menu is not open
};
Q_DECLARE_FLAGS(TOwnerDrawState, TOwnerDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOwnerDrawState)

// What the painter needs of one item. The texts are views: the caller keeps
// their storage alive for the call.
struct TMenuItem {
    QStringView Caption;         // "&" marks the access key
    QStringView ShortCut;        // already in menu form ("Ctrl+Alt+S"), may be empty
    const QIcon *Image = nullptr; // the item's image; null or a null icon: no image
    QSize Images;                // the menu's image size; empty: the menu has no images
    bool Bar = false;            // a top-level item of a menu bar
    bool Separator = false;
    bool Enabled = true;
    bool Checked = false;
    bool RadioItem = false;

    bool HasImages() const { return !Images.isEmpty(); }
    bool HasImage() const { return Image && !Image->isNull(); }
};

// The size of the program's menu images (the main window's image list).
inline constexpr QSize MenuImageSize{16, 16};
// The least room between a pop-up item's caption and its shortcut text.
inline constexpr int MenuShortcutGap = 16;

// A plain object; whatever is hooked to it (the menus' adapters) is its
// child and goes with it.
class TOffice2003Menu : public QObject
{
public:
    TOffice2003Menu();
    ~TOffice2003Menu() override;

    QFont Font;         // font of all menu texts: Tahoma, 11 pixels, regular, black
    int MinWidth = 0;   // least width of a pop-up item
    int MinHeight = 22; // least height of a pop-up item; gutter of separators without images
    int BarLeft = 0;    // x where the empty part of the menu bar begins
    int BarRightInset = 0; // distance kept from the right end of the clip rectangle

    void DrawItem(const TMenuItem &item, QPainter &canvas, const QRect &rect, TOwnerDrawState state) const;
    // The size of a pop-up item. State odDefault: the item is the menu's
    // default item, measured in bold as it is drawn.
    void MeasureItem(const TMenuItem &item, int &width, int &height, TOwnerDrawState state = {}) const;

    // The bar's tail: the gradient from BarLeft to clipRight - BarRightInset
    // over the rows top .. bottom - 1, skipping the columns of skip (an item
    // that paints over them anyway).
    void DrawBarTail(QPainter &canvas, int top, int bottom, int clipLeft, int clipRight, const QRect &skip = QRect()) const;

private:
    // Font in bold, and whether it is struck twice to look bold.
    const QFont &BoldFont() const;
    bool BoldOverstruck() const;

    mutable QFont m_boldFont;
    mutable QFont m_boldBase;
    mutable bool m_boldOverstruck = false;
};

// Program-wide objects, from CreateMenuPainter() to FreeMenuPainter().
extern TOffice2003Menu *MenuPainter;
extern QImage *CheckGlyph;    // 12 x 12, transparent, black tick
extern QImage *RadioGlyph;    // 12 x 12, transparent, black dot
extern QImage *ScratchBitmap; // greys out images

// Creates MenuPainter and the glyph and scratch bitmaps (safe to call twice).
void CreateMenuPainter();
// Frees them again; menus still hooked to it fall back to the application style.
void FreeMenuPainter();

// The glyphs' pixels, (x, y).
struct TGlyphPoint {
    int x;
    int y;
};
extern const std::array<TGlyphPoint, 21> CheckGlyphPoints;
extern const std::array<TGlyphPoint, 32> RadioGlyphPoints;
QImage MakeGlyph(std::span<const TGlyphPoint> points);

// Colour fills and image greying used by the painter.
void GradientFill(QPainter &canvas, const QRect &rect, bool horizontal, std::span<const QColor> colours);
void GradientFill(QPainter &canvas, const QRect &rect, bool horizontal, std::initializer_list<QColor> colours);
void DrawGrayImage(QPainter &canvas, const QIcon &images, QSize imageSize, int x, int y);

// A shortcut in menu form: "Shift+", "Ctrl+", "Alt+" in this order, then the
// key's name (Ins, Del, BkSp, F1 ...). Writes at most Capacity characters into
// Buffer and returns the count; the QString form allocates.
int ShortCutToText(const QKeySequence &shortCut, char16_t *buffer, int capacity);
QString ShortCutToText(const QKeySequence &shortCut);

// The font in which forms measure their menu-bar captions: the stand-in for
// the system's window-caption font, Tahoma bold 11 pixels (8 points at 96 dpi,
// the caption font of the classic Windows scheme). Each call makes a new font.
QFont SystemCaptionFont();

// BarLeft of a form: the text widths of captions in SystemCaptionFont, added,
// plus extra.
int MenuBarLeft(std::initializer_list<QStringView> captions, int extra);
// BarRightInset of a form: (outer width - client width) div 2.
int MenuBarRightInset(const QWidget *form);
