#pragma once

// The adapter between Qt's menus and the menu painter: a QProxyStyle set on
// every attached menu bar and pop-up menu. Pop-up items are measured by the
// painter (Qt's size-from-contents for menu items); menu-bar items keep the
// base style's size. Every item is drawn by the painter; the frame of a
// pop-up menu, its empty area, the sub-menu arrow and the empty part of the
// bar are the adapter's own.

#include "look/Office2003Menus.h"

#include <QProxyStyle>

class QStyleOptionMenuItem;

class TOffice2003MenuStyle : public QProxyStyle
{
    Q_OBJECT
public:
    TOffice2003MenuStyle(TOffice2003Menu *painter, QSize images);

    TOffice2003Menu *Painter() const { return mPainter; }
    QSize Images() const { return mImages; }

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

    // Colours of the parts the adapter draws itself.
    static QColor MenuFrameColour() { return QColor(102, 102, 102); }
    static QColor MenuBackgroundColour() { return QColor(246, 246, 246); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The style, font and event filter every hooked menu widget gets.
    void HookWidget(QWidget *menu);

    void DrawMenuItem(const QStyleOptionMenuItem &option, QPainter *painter, const QAction *action, bool bar) const;

    TOffice2003Menu *mPainter;
    QSize mImages;
};
