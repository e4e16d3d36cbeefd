#pragma once

// The adapter between Qt's menus and the menu painter: a QProxyStyle set on
// every attached menu bar and pop-up menu. Pop-up items are measured by the
// painter (Qt's size-from-contents for menu items); menu-bar items keep the
// base style's size. Every item is drawn by the painter; the frame of a
// pop-up menu, its empty area, the sub-menu arrow and the empty part of the
// bar are the adapter's own.
//
// The adapter knows the painter, never the other way round: Attach finds or
// makes the painter's adapter and hooks the menu to it. An adapter is the
// painter's child object, so a freed painter takes its adapters along and
// the menus fall back to the application style.

#include "look/Office2003Menus.h"

#include <QHash>
#include <QProxyStyle>

#include <initializer_list>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QStyleOptionMenuItem;

// Hooks a menu bar or pop-up menu, every level below it, to Painter: its
// items are drawn (and pop-up items measured) by the painter from now on.
// Menus added to it later are hooked as they arrive. withImages: the menu
// uses the program's 16 x 16 image list.
void Attach(TOffice2003Menu *painter, QMenuBar *menu, bool withImages = true);
void Attach(TOffice2003Menu *painter, QMenu *menu, bool withImages = true);
// Hooks one item and all its descendants (the item's own drawing follows
// the menu that holds it).
void Attach(TOffice2003Menu *painter, QAction *item, bool withImages = true);

// A form's own menu bar with a painter of the form's own: the bar is hooked
// to the new painter, whose BarLeft is the width of captions in the caption
// font plus extra and whose BarRightInset follows the form's frame. The form
// keeps the painter for as long as the bar lives.
std::unique_ptr<TOffice2003Menu> AttachFormMenuBar(QWidget *form, QMenuBar *bar,
                                                   std::initializer_list<QStringView> captions, int extra = 2);

// The owner-draw state of an item as Qt's menus describe it. A menu-bar item
// is selected while its menu is open (State_Sunken) and hot-lit while the
// pointer is over it with no menu open.
TOwnerDrawState OwnerDrawState(QStyle::State state, bool bar, bool defaultItem);

class TOffice2003MenuStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // The painter's adapter for menus with (or without) images, made on
    // first use; null without a painter.
    static TOffice2003MenuStyle *For(TOffice2003Menu *painter, bool withImages);

    TOffice2003Menu *Painter() const { return m_painter; }
    QSize Images() const { return m_images; }

    // Hooks a menu (and every menu below it) to this adapter.
    void Hook(QMenuBar *menu);
    void Hook(QMenu *menu);
    void Hook(QAction *item);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr, const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;

    // The painter's view of one item as Qt describes it. Action (may be null)
    // supplies the shortcut in menu form; ShortCutBuffer holds its text.
    TMenuItem ItemFor(const QStyleOptionMenuItem &option, const QAction *action, bool bar,
                      char16_t (&shortCutBuffer)[64], QIcon &iconStore) const;

    // The width Qt adds to every item of Menu for the shortcuts: the widest
    // shortcut in Qt's own text. Items hand it back, so that a menu is as
    // wide as the painter's widest item.
    static int QtShortcutColumn(const QMenu *menu);

    // The width a sub-menu item has beyond what the painter measures: its
    // arrow ends 7 pixels from the item's right edge.
    static constexpr int SubMenuArrowRoom = 12;

    // Colours of the parts the adapter draws itself.
    static QColor MenuFrameColour() { return QColor(102, 102, 102); }
    static QColor MenuBackgroundColour() { return QColor(246, 246, 246); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TOffice2003MenuStyle(TOffice2003Menu *painter, QSize images);

    // The style, font and event filter every hooked menu widget gets.
    void HookWidget(QWidget *menu);
    void ForgetMenu(QObject *menu);

    void DrawMenuItem(const QStyleOptionMenuItem &option, QPainter *painter, const QAction *action, bool bar) const;

    TOffice2003Menu *m_painter;
    QSize m_images;
    // QtShortcutColumn of each hooked pop-up menu, while its items stay as
    // they are (Qt asks for every item's size in turn).
    mutable QHash<const QObject *, int> m_shortcutColumns;
};
