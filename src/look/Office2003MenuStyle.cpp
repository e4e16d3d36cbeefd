#include "look/Office2003MenuStyle.h"

#include <QAction>
#include <QActionEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

TOffice2003MenuStyle::TOffice2003MenuStyle(TOffice2003Menu *painter, QSize images)
    : mPainter(painter), mImages(images)
{
}

void TOffice2003MenuStyle::HookWidget(QWidget *menu)
{
    if (menu->style() != this)
        menu->setStyle(this);
    menu->setFont(mPainter->Font);
    menu->removeEventFilter(this);
    menu->installEventFilter(this);
}

void TOffice2003MenuStyle::Hook(QMenuBar *menu)
{
    if (!menu)
        return;
    HookWidget(menu);
    const QList<QAction *> items = menu->actions();
    for (QAction *item : items)
        Hook(item);
}

void TOffice2003MenuStyle::Hook(QMenu *menu)
{
    if (!menu)
        return;
    HookWidget(menu);
    const QList<QAction *> items = menu->actions();
    for (QAction *item : items) {
        // The painter draws every shortcut, in context menus too, so Qt's
        // layout always reserves their room the same way.
        item->setShortcutVisibleInContextMenu(true);
        Hook(item);
    }
}

void TOffice2003MenuStyle::Hook(QAction *item)
{
    if (!item)
        return;
    if (QMenu *submenu = item->menu())
        Hook(submenu);
}

bool TOffice2003MenuStyle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged) {
        QAction *item = static_cast<QActionEvent *>(event)->action();
        if (item && qobject_cast<QMenu *>(watched) && event->type() == QEvent::ActionAdded)
            item->setShortcutVisibleInContextMenu(true);
        if (item) {
            if (QMenu *submenu = item->menu(); submenu && submenu->style() != this)
                Hook(submenu);
        }
    }
    return QProxyStyle::eventFilter(watched, event);
}

TMenuItem TOffice2003MenuStyle::ItemFor(const QStyleOptionMenuItem &option, const QAction *action, bool bar,
                                        char16_t (&shortCutBuffer)[64], QIcon &iconStore) const
{
    TMenuItem item;
    const QStringView text(option.text);
    const qsizetype tab = bar ? -1 : text.indexOf(u'\t');
    item.Caption = tab < 0 ? text : text.left(tab);
    int n = 0;
    if (action && !action->text().contains(u'\t'))
        n = ShortCutToText(action->shortcut(), shortCutBuffer, 64);
    if (n > 0)
        item.ShortCut = QStringView(shortCutBuffer, n);
    else if (tab >= 0)
        item.ShortCut = text.mid(tab + 1);
    // The item's own image, whatever the desktop says about icons in menus.
    iconStore = action ? action->icon() : option.icon;
    item.Image = &iconStore;
    item.Images = mImages;
    item.Bar = bar;
    item.Separator = option.menuItemType == QStyleOptionMenuItem::Separator;
    item.Enabled = option.state.testFlag(QStyle::State_Enabled);
    item.Checked = option.checkType != QStyleOptionMenuItem::NotCheckable && option.checked;
    item.RadioItem = option.checkType == QStyleOptionMenuItem::Exclusive;
    return item;
}

void TOffice2003MenuStyle::DrawMenuItem(const QStyleOptionMenuItem &option, QPainter *painter, const QAction *action,
                                        bool bar) const
{
    char16_t buffer[64];
    QIcon icon;
    const TMenuItem item = ItemFor(option, action, bar, buffer, icon);
    const TOwnerDrawState state =
        OwnerDrawState(option.state, bar, option.menuItemType == QStyleOptionMenuItem::DefaultItem);
    mPainter->DrawItem(item, *painter, option.rect, state);

    if (!bar && option.menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The sub-menu arrow: a small solid triangle at the right end.
        const QRect &r = option.rect;
        const QColor colour = item.Enabled ? QColor(Qt::black) : QColor(141, 141, 141);
        const int x = r.right() - 10;
        const int cy = r.top() + r.height() / 2;
        for (int i = 0; i < 4; ++i)
            painter->fillRect(x + i, cy - 3 + i, 1, 7 - 2 * i, colour);
    }
}

void TOffice2003MenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                       const QWidget *widget) const
{
    switch (element) {
    case CE_MenuItem:
        if (const auto *menuItem = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            if (menuItem->menuItemType == QStyleOptionMenuItem::EmptyArea) {
                painter->fillRect(option->rect, MenuBackgroundColour());
                return;
            }
            const QMenu *menu = qobject_cast<const QMenu *>(widget);
            const QAction *action = menu ? menu->actionAt(option->rect.center()) : nullptr;
            DrawMenuItem(*menuItem, painter, action, false);
            return;
        }
        break;
    case CE_MenuBarItem:
        if (const auto *menuItem = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            const QMenuBar *menuBar = qobject_cast<const QMenuBar *>(widget);
            const QAction *action = menuBar ? menuBar->actionAt(option->rect.center()) : nullptr;
            DrawMenuItem(*menuItem, painter, action, true);
            return;
        }
        break;
    case CE_MenuBarEmptyArea: {
        // The bar's own colour, then its tail. The bar has no frame of its
        // own here, so the clip rectangle the inset is kept from reaches one
        // frame width past the bar's right end: the tail ends at the bar's end.
        const QRect &r = option->rect;
        painter->fillRect(r, QColor(158, 190, 245));
        const int clipRight = r.left() + r.width() + mPainter->BarRightInset;
        mPainter->DrawBarTail(*painter, r.top(), r.top() + r.height(), r.left(), clipRight);
        return;
    }
    case CE_MenuEmptyArea:
        painter->fillRect(option->rect, MenuBackgroundColour());
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TOffice2003MenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                         const QWidget *widget) const
{
    switch (element) {
    case PE_PanelMenu:
        painter->fillRect(option->rect, MenuBackgroundColour());
        return;
    case PE_FrameMenu: {
        const QRect &r = option->rect;
        const QColor colour = MenuFrameColour();
        painter->fillRect(r.left(), r.top(), r.width(), 1, colour);
        painter->fillRect(r.left(), r.bottom(), r.width(), 1, colour);
        painter->fillRect(r.left(), r.top(), 1, r.height(), colour);
        painter->fillRect(r.right(), r.top(), 1, r.height(), colour);
        return;
    }
    case PE_PanelMenuBar:
        painter->fillRect(option->rect, QColor(158, 190, 245));
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int TOffice2003MenuStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuHMargin:
        return 0;
    case PM_MenuVMargin:
        return 1;
    case PM_MenuBarPanelWidth:
    case PM_MenuBarHMargin:
    case PM_MenuBarVMargin:
    case PM_MenuBarItemSpacing:
        return 0;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize TOffice2003MenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                             const QWidget *widget) const
{
    if (type == CT_MenuItem) {
        if (const auto *menuItem = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            // While Qt lays the menu out the item's action cannot be looked up
            // by position: the shortcut comes from the text Qt gives after
            // the tab and is put into menu form here.
            const QStringView text(menuItem->text);
            const qsizetype tab = text.indexOf(u'\t');
            const QStringView qtShortCut = tab < 0 ? QStringView() : text.mid(tab + 1);
            QString shortCut;
            if (!qtShortCut.isEmpty()) {
                shortCut = ShortCutToText(QKeySequence::fromString(qtShortCut.toString(), QKeySequence::NativeText));
                if (shortCut.isEmpty())
                    shortCut = qtShortCut.toString();
            }
            TMenuItem item;
            item.Caption = tab < 0 ? text : text.left(tab);
            item.ShortCut = shortCut;
            item.Image = &menuItem->icon;
            item.Images = mImages;
            item.Separator = menuItem->menuItemType == QStyleOptionMenuItem::Separator;
            item.Enabled = menuItem->state.testFlag(State_Enabled);
            int width = size.width();
            int height = size.height();
            mPainter->MeasureItem(item, width, height);
            // Qt adds the widest shortcut's width to every item of the menu
            // after asking here; this item's own share is taken off, so an
            // item's full width is the painter's.
            if (!item.Separator && !qtShortCut.isEmpty()) {
                const QFontMetrics fm = widget ? widget->fontMetrics() : QFontMetrics(mPainter->Font);
                width -= fm.horizontalAdvance(qtShortCut.toString());
            }
            return QSize(width, height);
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}
