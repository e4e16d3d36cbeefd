#include "look/Office2003MenuStyle.h"

#include <QAction>
#include <QActionEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <algorithm>

void Attach(TOffice2003Menu *painter, QMenuBar *menu, bool withImages)
{
    if (!menu)
        return;
    menu->setNativeMenuBar(false);
    if (TOffice2003MenuStyle *adapter = TOffice2003MenuStyle::For(painter, withImages))
        adapter->Hook(menu);
}

void Attach(TOffice2003Menu *painter, QMenu *menu, bool withImages)
{
    if (!menu)
        return;
    if (TOffice2003MenuStyle *adapter = TOffice2003MenuStyle::For(painter, withImages))
        adapter->Hook(menu);
}

void Attach(TOffice2003Menu *painter, QAction *item, bool withImages)
{
    if (!item)
        return;
    if (TOffice2003MenuStyle *adapter = TOffice2003MenuStyle::For(painter, withImages))
        adapter->Hook(item);
}

std::unique_ptr<TOffice2003Menu> AttachFormMenuBar(QWidget *form, QMenuBar *bar,
                                                   std::initializer_list<QStringView> captions, int extra)
{
    auto painter = std::make_unique<TOffice2003Menu>();
    Attach(painter.get(), bar);
    painter->BarLeft = MenuBarLeft(captions, extra);
    painter->BarRightInset = MenuBarRightInset(form);
    return painter;
}

TOwnerDrawState OwnerDrawState(QStyle::State state, bool bar, bool defaultItem)
{
    TOwnerDrawState result;
    if (!(state & QStyle::State_Enabled))
        result |= odDisabled;
    if (defaultItem)
        result |= odDefault;
    if (state & QStyle::State_Selected) {
        if (!bar || (state & QStyle::State_Sunken))
            result |= odSelected;
        else
            result |= odHotLight;
    }
    return result;
}

// ---------------------------------------------------------------------------

TOffice2003MenuStyle::TOffice2003MenuStyle(TOffice2003Menu *painter, QSize images)
    : m_painter(painter), m_images(images)
{
}

TOffice2003MenuStyle *TOffice2003MenuStyle::For(TOffice2003Menu *painter, bool withImages)
{
    if (!painter)
        return nullptr;
    const QSize images = withImages ? MenuImageSize : QSize();
    const QList<TOffice2003MenuStyle *> adapters =
        painter->findChildren<TOffice2003MenuStyle *>(QString(), Qt::FindDirectChildrenOnly);
    for (TOffice2003MenuStyle *adapter : adapters) {
        if (adapter->m_images == images)
            return adapter;
    }
    auto *adapter = new TOffice2003MenuStyle(painter, images);
    adapter->setParent(painter);
    return adapter;
}

void TOffice2003MenuStyle::HookWidget(QWidget *menu)
{
    if (menu->style() != this)
        menu->setStyle(this);
    menu->setFont(m_painter->Font);
    menu->removeEventFilter(this);
    menu->installEventFilter(this);
    m_shortcutColumns.remove(menu);
    connect(menu, &QObject::destroyed, this, &TOffice2003MenuStyle::ForgetMenu, Qt::UniqueConnection);
}

void TOffice2003MenuStyle::ForgetMenu(QObject *menu) { m_shortcutColumns.remove(menu); }

int TOffice2003MenuStyle::QtShortcutColumn(const QMenu *menu)
{
    // The shortcuts as Qt lays a menu out: of every visible item, the text
    // after a tab in its caption, else its shortcut in Qt's text. The adapter
    // shows every shortcut, in context menus too, so Qt counts every one.
    if (!menu)
        return 0;
    const QFontMetrics fm = menu->fontMetrics();
    int column = 0;
    const QList<QAction *> items = menu->actions();
    for (const QAction *item : items) {
        if (!item->isVisible() || (item->isSeparator() && item->text().isEmpty()))
            continue;
        const QString text = item->text();
        const qsizetype tab = text.indexOf(u'\t');
        if (tab >= 0)
            column = std::max(column, fm.horizontalAdvance(text.mid(tab + 1)));
        else if (!item->shortcut().isEmpty())
            column = std::max(column, fm.horizontalAdvance(item->shortcut().toString(QKeySequence::NativeText)));
    }
    return column;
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
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
    case QEvent::ActionRemoved:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // The items or their font change: Qt lays the menu out afresh.
        m_shortcutColumns.remove(watched);
        break;
    default:
        break;
    }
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
    item.Images = m_images;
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
    m_painter->DrawItem(item, *painter, option.rect, state);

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
        const int clipRight = r.left() + r.width() + m_painter->BarRightInset;
        m_painter->DrawBarTail(*painter, r.top(), r.top() + r.height(), r.left(), clipRight);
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
        // The items reach the frame: the gutter runs from the top frame
        // line to the bottom one.
        return 0;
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
            item.Images = m_images;
            item.Separator = menuItem->menuItemType == QStyleOptionMenuItem::Separator;
            item.Enabled = menuItem->state.testFlag(State_Enabled);
            const TOwnerDrawState state =
                menuItem->menuItemType == QStyleOptionMenuItem::DefaultItem ? TOwnerDrawState(odDefault) : TOwnerDrawState();
            int width = size.width();
            int height = size.height();
            m_painter->MeasureItem(item, width, height, state);
            // A sub-menu item also holds its arrow, drawn right of what the
            // painter measured, as the system's menus leave room for it.
            if (menuItem->menuItemType == QStyleOptionMenuItem::SubMenu)
                width += SubMenuArrowRoom;
            // Qt adds its shortcut column to every item of the menu after
            // asking here; each item hands it back, so the menu is as wide
            // as the painter's widest item. An item never gets narrower than
            // a pixel: Qt leaves out an item of no size.
            if (const QMenu *menu = qobject_cast<const QMenu *>(widget)) {
                auto column = m_shortcutColumns.constFind(menu);
                if (column == m_shortcutColumns.cend())
                    column = m_shortcutColumns.insert(menu, QtShortcutColumn(menu));
                width = std::max(width - column.value(), 1);
            }
            return QSize(width, height);
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}
