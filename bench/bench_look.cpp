// Drawing cost of the menu painter and the XP group box against Qt's Fusion
// style drawing the same items, and the layout of a hooked menu against a
// Fusion menu, measured in the same run. The *_Ratio benchmarks time both in
// one loop and report painter / Fusion.

#include "BenchSupport.h"

#include "look/Office2003MenuStyle.h"
#include "look/Office2003Menus.h"
#include "look/XPGroupBox.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// The canvas these give is 220 by 440 pixels. Item i covers the rows from i * 22, so item 19
// starts at y = 418 and ends on the last row, 439.
constexpr int ItemCount = 20;
constexpr int ItemWidth = 220;
constexpr int ItemHeight = 22;

QIcon Tango(const char *name)
{
    const QIcon icon(QStringLiteral("/usr/share/icons/Tango/16x16/actions/") + QLatin1String(name) + QStringLiteral(".png"));
    if (!icon.isNull())
        return icon;
    // A plain square of the same 16 by 16 size takes over when the icon comes back null, so both
    // menus still have a pixmap to draw. QPixmap needs the running application, so nothing may
    // call this from a global initializer.
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(40, 120, 200));
    return QIcon(pixmap);
}

// Twenty items of a typical menu: icons, shortcuts, a separator every fifth,
// one checked radio item, one disabled, one default.
struct MenuSample {
    std::vector<QString> captions;
    std::vector<QString> shortCuts;
    QIcon icon = Tango("document-open");
    std::vector<TMenuItem> items;
    std::vector<TOwnerDrawState> states;
    std::vector<QStyleOptionMenuItem> options;
    QFont font;

    MenuSample()
    {
        CreateMenuPainter();
        font = MenuPainter->Font;
        captions.reserve(ItemCount);
        shortCuts.reserve(ItemCount);
        for (int i = 0; i < ItemCount; ++i) {
            captions.push_back(QStringLiteral("Пункт меню номер %1").arg(i + 1));
            // The keys run from Ctrl+Alt+A for i = 0 to Ctrl+Alt+T for i = 19. An ItemCount above
            // 26 would run past Key_Z.
            shortCuts.push_back(ShortCutToText(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_A + i))));
        }
        for (int i = 0; i < ItemCount; ++i) {
            TMenuItem item;
            item.Images = MenuImageSize;
            // The remainder is 4 at i = 4, 9, 14 and 19, which leaves sixteen real items. The
            // special ones below (1, 2, 6 and 7) must stay off these indexes, or a separator would
            // take their place.
            item.Separator = i % 5 == 4;
            if (!item.Separator) {
                item.Caption = captions[i];
                item.ShortCut = shortCuts[i];
                // The item points at this object's own icon member, so a MenuSample must not be
                // copied or moved: the copied items would still refer to the first object's icon.
                item.Image = &icon;
            }
            item.Checked = i == 2;
            item.RadioItem = i == 2;
            item.Enabled = i != 6;
            TOwnerDrawState state;
            if (!item.Enabled)
                state |= odDisabled;
            if (i == 7)
                state |= odDefault;
            // One item is drawn highlighted; State_Selected below marks the same index for Fusion.
            if (i == 1)
                state |= odSelected;
            items.push_back(item);
            states.push_back(state);

            QStyleOptionMenuItem option;
            // PainterMenu computes the same rectangle from i, so both passes put item i in the
            // same place.
            option.rect = QRect(0, i * ItemHeight, ItemWidth, ItemHeight);
            option.menuRect = QRect(0, 0, ItemWidth, ItemCount * ItemHeight);
            option.font = font;
            // A style option doesn't derive its metrics from its font, so they have to be set
            // together.
            option.fontMetrics = QFontMetrics(font);
            option.palette = QApplication::palette();
            option.state = QStyle::State_None;
            if (item.Enabled)
                option.state |= QStyle::State_Enabled;
            if (i == 1)
                option.state |= QStyle::State_Selected;
            option.menuItemType = item.Separator ? QStyleOptionMenuItem::Separator
                : i == 7                         ? QStyleOptionMenuItem::DefaultItem
                                                 : QStyleOptionMenuItem::Normal;
            option.checkType = i == 2 ? QStyleOptionMenuItem::Exclusive : QStyleOptionMenuItem::NotCheckable;
            option.checked = i == 2;
            // These three describe the menu as a whole, so every option gets the same values,
            // whether or not the item itself can be checked.
            option.menuHasCheckableItems = true;
            option.maxIconWidth = 20;
            option.reservedShortcutWidth = 60;
            if (!item.Separator) {
                // Qt's styles expect the shortcut in the item's text after a tab and draw it as a
                // separate column.
                option.text = captions[i] + QLatin1Char('\t') + shortCuts[i];
                option.icon = icon;
            }
            options.push_back(option);
        }
    }
};

MenuSample &Sample()
{
    // Built on the first call rather than at program start, because its fonts and pixmaps need the
    // application object. Both passes read this one sample.
    static MenuSample sample;
    return sample;
}

QStyle *Fusion()
{
    // QStyleFactory hands ownership to the caller, and QWidget::setStyle doesn't take it, so the
    // pointer is kept here for all widgets that use the style.
    static std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Fusion")));
    return style.get();
}

void PainterMenu(QImage &image)
{
    MenuSample &sample = Sample();
    QPainter p(&image);
    for (int i = 0; i < ItemCount; ++i) {
        const QRect r(0, i * ItemHeight, ItemWidth, ItemHeight);
        // Each call replaces the previous clip instead of intersecting with it; an intersection
        // would be empty from the second item on.
        p.setClipRect(r);
        MenuPainter->DrawItem(sample.items[i], p, r, sample.states[i]);
    }
}

void FusionMenu(QImage &image)
{
    MenuSample &sample = Sample();
    QPainter p(&image);
    p.setFont(sample.font);
    for (int i = 0; i < ItemCount; ++i) {
        p.setClipRect(sample.options[i].rect);
        // With no widget given, the style has only the option to draw from, so everything it needs
        // must be filled in there.
        Fusion()->drawControl(QStyle::CE_MenuItem, &sample.options[i], &p, nullptr);
    }
}

QImage MenuCanvas()
{
    // Premultiplied ARGB32 is the format Qt's raster painter handles fastest. The white fill
    // happens once, so later passes draw over the earlier ones and the timing holds no clearing.
    QImage image(ItemWidth, ItemCount * ItemHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

void BM_Menu20_Painter(benchmark::State &state)
{
    QImage image = MenuCanvas();
    for (auto _ : state) {
        PainterMenu(image);
        // constBits doesn't detach the image, as bits could, so reading the pointer adds no copy
        // to the loop.
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Menu20_Painter);

void BM_Menu20_Fusion(benchmark::State &state)
{
    QImage image = MenuCanvas();
    for (auto _ : state) {
        FusionMenu(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Menu20_Fusion);

// Both in one loop; the counter "ratio" is painter time / Fusion time.
template <typename A, typename B>
void RunRatio(benchmark::State &state, A painterPass, B fusionPass)
{
    using Clock = std::chrono::steady_clock;
    std::chrono::nanoseconds painter{0}, fusion{0};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        painterPass();
        // This one reading ends the painter's span and starts Fusion's, so nothing falls between
        // the two.
        const auto t1 = Clock::now();
        fusionPass();
        const auto t2 = Clock::now();
        painter += t1 - t0;
        fusion += t2 - t1;
    }
    const double n = double(state.iterations());
    state.counters["painter_us"] = std::chrono::duration<double, std::micro>(painter).count() / n;
    state.counters["fusion_us"] = std::chrono::duration<double, std::micro>(fusion).count() / n;
    // The ratio comes from the totals, not from averaging each iteration's ratio: 2,000,000 ns
    // against 1,000,000 ns over 100 iterations gives 20 us, 10 us and 2.0. A Fusion total of zero
    // reports 0.0 instead of dividing by it.
    state.counters["ratio"] = fusion.count() ? double(painter.count()) / double(fusion.count()) : 0.0;
}

void BM_Menu20_Ratio(benchmark::State &state)
{
    QImage a = MenuCanvas();
    QImage b = MenuCanvas();
    RunRatio(state, [&] { PainterMenu(a); }, [&] { FusionMenu(b); });
}
BENCHMARK(BM_Menu20_Ratio);

// Laying a menu out: twenty items with shortcuts and a default item, one
// caption changed each time so that the menu measures every item again.
struct LaidOutMenus {
    QMenu hooked;
    QMenu fusion;
    bool flip = false;
    LaidOutMenus()
    {
        CreateMenuPainter();
        const QIcon icon = Tango("document-open");
        // Both menus get identical actions from the same loop; they differ only in what is set
        // after it.
        for (QMenu *menu : {&hooked, &fusion}) {
            for (int i = 0; i < ItemCount; ++i) {
                if (i % 5 == 4) {
                    menu->addSeparator();
                    continue;
                }
                QAction *item = menu->addAction(icon, QStringLiteral("Пункт меню номер %1").arg(i + 1));
                item->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_A + i)));
                if (i == 7)
                    menu->setDefaultAction(item);
            }
        }
        fusion.setStyle(Fusion());
        // With the menu painter's font here, the text widths Fusion measures don't depend on the
        // application's default font.
        fusion.setFont(MenuPainter->Font);
        Attach(MenuPainter, &hooked);
    }
    void LayOut(QMenu &menu)
    {
        // QAction ignores a text equal to its current one, so the two captions have to alternate
        // for the menu to drop its cached item sizes. sizeHint then forces the new measuring at
        // once, without showing the menu.
        menu.actions().first()->setText(flip ? QStringLiteral("Пункт меню номер 1") : QStringLiteral("Пункт меню №1"));
        benchmark::DoNotOptimize(menu.sizeHint());
    }
};

void BM_MenuLayout_Ratio(benchmark::State &state)
{
    LaidOutMenus menus;
    RunRatio(
        state,
        [&] {
            // Flipped only in this pass, which runs first; the Fusion pass reuses the value, so
            // both menus get the same caption within one iteration.
            menus.flip = !menus.flip;
            menus.LayOut(menus.hooked);
        },
        [&] { menus.LayOut(menus.fusion); });
}
BENCHMARK(BM_MenuLayout_Ratio);

// The group box against a Fusion QGroupBox of the same size and caption.
struct GroupBoxes {
    TXPGroupBox xp;
    QGroupBox fusion;
    QImage canvas{185, 105, QImage::Format_ARGB32_Premultiplied};
    GroupBoxes()
    {
        QFont font(QStringLiteral("Tahoma"));
        // A size in pixels keeps the caption equally large whatever the screen's resolution.
        font.setPixelSize(11);
        xp.setFont(font);
        xp.SetCaption(QStringLiteral(" Действия: "));
        xp.SetColor(QColor(192, 220, 192));
        fusion.setStyle(Fusion());
        fusion.setFont(font);
        fusion.setTitle(QStringLiteral(" Действия: "));
        fusion.resize(185, 105);
        // Polishing normally waits until a widget is first shown or rendered; done here, it stays
        // out of the timed loop.
        xp.ensurePolished();
        fusion.ensurePolished();
    }
};

void BM_GroupBox_Ratio(benchmark::State &state)
{
    GroupBoxes boxes;
    // render paints a widget into the image without showing it, so no window system work is
    // counted. Both boxes draw over the same canvas.
    RunRatio(
        state, [&] { boxes.xp.render(&boxes.canvas); }, [&] { boxes.fusion.render(&boxes.canvas); });
}
BENCHMARK(BM_GroupBox_Ratio);

} // namespace

VARNEL_BENCHMARK_MAIN();
