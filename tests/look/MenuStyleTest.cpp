// Real Qt menus attached to the painter: sizes come from MeasureItem, items
// are drawn by the painter, and menus added later are hooked as well. The
// program's own menus are as wide as their widest item by the painter's rule,
// and their captions keep clear of their shortcuts.

#include "LookTestSupport.h"
#include "look/Office2003MenuStyle.h"
#include "look/Office2003Menus.h"

#include <QActionGroup>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using namespace LookTest;

namespace {

// Shared fixture. A test builds an ordinary QMenu or QMenuBar, hands it to Attach together with
// this painter, and then compares action geometry or grabbed pixels with what the painter itself
// measures or draws. As a member, the painter outlives every menu that a test body keeps on its
// stack.
class MenuStyleTest : public ::testing::Test
{
protected:
    TOffice2003Menu painter;
    // The three channels differ on purpose in value: a pixel of this icon with equal channels can
    // only come from a version turned grey, which the drawing test relies on.
    QIcon icon = SolidIcon(QColor(40, 160, 40));

    // Asks the painter for the width of a single item on its own, so the expected widths in the
    // tests are not fixed numbers. The caption and shortcut are passed as separate strings, the
    // shortcut already in its menu form, such as "Ctrl+O".
    int MeasuredWidth(const QString &caption, const QString &shortCut, bool withImages = true)
    {
        TMenuItem item;
        item.Caption = caption;
        item.ShortCut = shortCut;
        // Setting the image size makes the painter count the image column, even for an item that
        // has no icon of its own. Pass false for a menu that was attached without images.
        if (withImages)
            item.Images = MenuImageSize;
        int width = 0, height = 0;
        painter.MeasureItem(item, width, height);
        return width;
    }
};

TEST_F(MenuStyleTest, PopupItemsAreSizedByMeasureItem)
{
    QMenu menu;
    // Only this item has an icon. The other caption is still measured with images below, because
    // the image column belongs to the whole menu.
    QAction *open = menu.addAction(icon, QStringLiteral("Открыть..."));
    QAction *separator = menu.addSeparator();
    QAction *saveAs = menu.addAction(QStringLiteral("Сохранить как..."));
    Attach(&painter, &menu);
    // The styles are compared by address, so For must give the same object each time it is asked
    // for the same painter and flag. The call to Attach above leaves out its third argument, which
    // therefore means a menu with images.
    EXPECT_EQ(menu.style(), TOffice2003MenuStyle::For(&painter, true));
    EXPECT_EQ(menu.actionGeometry(open).height(), 22);
    EXPECT_EQ(menu.actionGeometry(separator).height(), 3);
    EXPECT_EQ(menu.actionGeometry(saveAs).height(), 22);
    // The widest item sets the menu's column.
    const int widest = std::max(MeasuredWidth(QStringLiteral("Открыть..."), QString()),
                                MeasuredWidth(QStringLiteral("Сохранить как..."), QString()));
    // Both items get the larger of the two widths, not each its own, so the highlight of a short
    // item spans the full column.
    EXPECT_EQ(menu.actionGeometry(open).width(), widest);
    EXPECT_EQ(menu.actionGeometry(saveAs).width(), widest);
}

TEST_F(MenuStyleTest, ShortcutIsMeasuredOnceInMenuForm)
{
    QMenu menu;
    QAction *edit = menu.addAction(QStringLiteral("Изменить..."));
    // The expected text below is "Alt+BkSp", so the width must come from the painter's short key
    // names and not from Qt's own name for Backspace.
    edit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    Attach(&painter, &menu);
    // QMenu reserves a shortcut column of its own when it lays out items. The exact equality fails
    // if that column is added on top of the width from MeasureItem, which already includes the
    // shortcut.
    EXPECT_EQ(menu.actionGeometry(edit).width(), MeasuredWidth(QStringLiteral("Изменить..."), QStringLiteral("Alt+BkSp")));
}

TEST_F(MenuStyleTest, ASubMenuItemHasRoomForItsArrow)
{
    QMenu menu;
    // addMenu returns the sub menu; its menuAction is the item that stands for it in the parent
    // menu, and the geometry is asked for that item.
    QAction *sort = menu.addMenu(QStringLiteral("Сортировать"))->menuAction();
    QAction *exit = menu.addAction(QStringLiteral("Выход"));
    Attach(&painter, &menu);
    // The arrow's room is added to the painter's width, since MeasureItem is told nothing about a
    // sub menu here. The longer caption also carries the arrow, so its total sets the column for
    // both items.
    const int width = MeasuredWidth(QStringLiteral("Сортировать"), QString()) + TOffice2003MenuStyle::SubMenuArrowRoom;
    EXPECT_EQ(menu.actionGeometry(sort).width(), width);
    EXPECT_EQ(menu.actionGeometry(exit).width(), width);
}

TEST_F(MenuStyleTest, MenuWithoutImagesKeeps22HighItems)
{
    QMenu menu;
    QAction *print = menu.addAction(QStringLiteral("Печать"));
    QAction *separator = menu.addSeparator();
    menu.addAction(QStringLiteral("Выход"));
    // The flag false chooses the style without an image column. Heights stay at 22 and 3, while
    // the expected width has to be measured without images too.
    Attach(&painter, &menu, false);
    EXPECT_EQ(menu.style(), TOffice2003MenuStyle::For(&painter, false));
    EXPECT_EQ(menu.actionGeometry(print).height(), 22);
    EXPECT_EQ(menu.actionGeometry(separator).height(), 3);
    // This is the longer of the two captions, so its own width is the width of the column.
    EXPECT_EQ(menu.actionGeometry(print).width(), MeasuredWidth(QStringLiteral("Печать"), QString(), false));
}

TEST_F(MenuStyleTest, AttachedMenuIsDrawnByThePainter)
{
    QMenu menu;
    // The items below cover four states in one picture: normal, disabled, checked and default.
    QAction *normal = menu.addAction(icon, QStringLiteral("Открыть..."));
    QAction *disabled = menu.addAction(icon, QStringLiteral("Вставить"));
    disabled->setEnabled(false);
    // The menu is the group's parent and frees it. An action in an exclusive group is a radio item
    // to Qt, yet the pixels below expect the painter's square mark for it.
    auto *group = new QActionGroup(&menu);
    QAction *up = menu.addAction(icon, QStringLiteral("По возрастанию"));
    up->setCheckable(true);
    up->setActionGroup(group);
    up->setChecked(true);
    QAction *bold = menu.addAction(QStringLiteral("Печать Б.Д."));
    bold->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    menu.setDefaultAction(bold);
    Attach(&painter, &menu);
    // The menu is never shown, so nothing has given it a size. It takes its size hint first,
    // because grab draws the widget at the size it has.
    menu.resize(menu.sizeHint());
    const QImage image = menu.grab().toImage();

    const QRect r1 = menu.actionGeometry(normal);
    // The gutter is 25 pixels wide: its gradient starts at offset 0, reaches its last colour at
    // offset 24, and offset 25 is the first pixel of the plain item background.
    EXPECT_EQ(Pixel(image, r1.left(), r1.top()), QColor(203, 221, 246));
    EXPECT_EQ(Pixel(image, r1.left() + 24, r1.top()), QColor(121, 161, 220));
    EXPECT_EQ(Pixel(image, r1.left() + 25, r1.top()), QColor(246, 246, 246));
    const QRect r2 = menu.actionGeometry(disabled);
    EXPECT_EQ(Pixel(image, r2.left(), r2.top()), QColor(227, 239, 255));
    // Ten pixels in from the corner lies within the icon. A missing icon would fail as well as a
    // coloured one, because the gutter colours behind it are bluish and have unequal channels.
    const QColor grey = Pixel(image, r2.left() + 10, r2.top() + 10);
    EXPECT_TRUE(grey.red() == grey.green() && grey.green() == grey.blue()) << "grey icon";
    const QRect r3 = menu.actionGeometry(up);
    // The mark of a checked item starts one pixel inside the row: its border is at offset 1 and
    // its fill at offset 2.
    EXPECT_EQ(Pixel(image, r3.left() + 1, r3.top() + 1), QColor(0, 0, 128));
    EXPECT_EQ(Pixel(image, r3.left() + 2, r3.top() + 2), QColor(255, 192, 111));
    // The frame and the space around the items are the adapter's.
    EXPECT_EQ(Pixel(image, 0, 0), TOffice2003MenuStyle::MenuFrameColour());

    // The item under the pointer.
    menu.setActiveAction(normal);
    // A second grab is needed because the first image was taken before the item became active. The
    // rectangle r1 still holds, as the items have not changed.
    const QImage selected = menu.grab().toImage();
    // The selection frame covers the gutter's first pixel, and the selection fill begins one pixel
    // further in.
    EXPECT_EQ(Pixel(selected, r1.left(), r1.top()), QColor(0, 0, 128));
    EXPECT_EQ(Pixel(selected, r1.left() + 1, r1.top() + 1), QColor(255, 238, 194));
}

TEST_F(MenuStyleTest, AttachHooksEveryLevelAndMenusAddedLater)
{
    QMenuBar bar;
    QMenu *file = bar.addMenu(QStringLiteral("Файл"));
    QMenu *table = bar.addMenu(QStringLiteral("Таблица"));
    // Two levels below the bar, so its style shows that Attach walks down through the sub menus
    // and does not stop at the bar's own menus.
    QMenu *find = table->addMenu(QStringLiteral("Поиск"));
    // Switched on first so that the check below proves Attach turned it off, whatever the
    // platform's default. A native bar is drawn by the platform and would pass the style by.
    bar.setNativeMenuBar(true);
    Attach(&painter, &bar);
    EXPECT_FALSE(bar.isNativeMenuBar());
    EXPECT_EQ(bar.style(), TOffice2003MenuStyle::For(&painter, true));
    EXPECT_EQ(file->style(), TOffice2003MenuStyle::For(&painter, true));
    EXPECT_EQ(find->style(), TOffice2003MenuStyle::For(&painter, true));
    QMenu *late = find->addMenu(QStringLiteral("Позже"));
    // No second Attach and no event loop run come between adding the menu and this check, so the
    // style must be set by the time addMenu returns.
    EXPECT_EQ(late->style(), TOffice2003MenuStyle::For(&painter, true));
    QMenu *lateTop = bar.addMenu(QStringLiteral("Справка"));
    EXPECT_EQ(lateTop->style(), TOffice2003MenuStyle::For(&painter, true));
    // A single item and its descendants.
    QMenu loose;
    QMenu *child = loose.addMenu(QStringLiteral("Экспорт"));
    QMenu *grandChild = child->addMenu(QStringLiteral("Ещё"));
    // Attach also takes a single action. The flag false has to reach the grandchild unchanged, not
    // just the menu that belongs to the action.
    Attach(&painter, loose.menuAction(), false);
    EXPECT_EQ(loose.style(), TOffice2003MenuStyle::For(&painter, false));
    EXPECT_EQ(grandChild->style(), TOffice2003MenuStyle::For(&painter, false));
}

TEST_F(MenuStyleTest, OpenMenuBarItemShowsWhiteBottomEdgeAndBarTail)
{
    // The bar sits in a real main window that is shown, because this test opens a popup from it
    // instead of only laying the items out.
    QMainWindow window;
    QMenuBar *bar = window.menuBar();
    QMenu *file = bar->addMenu(QStringLiteral("&Файл"));
    file->addAction(QStringLiteral("Открыть..."));
    bar->addMenu(QStringLiteral("Таблица"))->addAction(QStringLiteral("Печать"));
    window.setCentralWidget(new QWidget);
    window.resize(400, 200);
    Attach(&painter, bar);
    // The captions are given without the ampersand that the first menu's title carries, and they
    // have to match the menus added above. BarLeft is set before the first grab, so both pictures
    // are drawn with it.
    painter.BarLeft = MenuBarLeft({u"Файл", u"Таблица"}, 10);
    window.show();
    // An assertion, since opening the menu and grabbing the bar mean little if the window never
    // came up.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QImage closed = bar->grab().toImage();
    const QRect fileRect = bar->actionGeometry(file->menuAction());
    EXPECT_EQ(Pixel(closed, fileRect.left(), fileRect.top()), QColor(158, 190, 245));
    // The bar's tail ends at its right end in the tail's last colour.
    EXPECT_EQ(Pixel(closed, closed.width() - 1, closed.height() / 2), QColor(195, 218, 249));

    // Making the item active opens its menu; the wait below runs the event loop until the popup is
    // visible, and only then is the open state grabbed.
    bar->setActiveAction(file->menuAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
    const QImage open = bar->grab().toImage();
    const int bottom = fileRect.bottom();
    EXPECT_EQ(Pixel(open, fileRect.left(), fileRect.top()), QColor(0, 45, 250));
    // The open item's frame is blue at the left down to the bottom row, but the bottom row is
    // white in the middle, so the item looks joined to the menu under it.
    EXPECT_EQ(Pixel(open, fileRect.center().x(), bottom), QColor(255, 255, 255));
    EXPECT_EQ(Pixel(open, fileRect.left(), bottom), QColor(0, 45, 250));
    file->hide();
}

TEST_F(MenuStyleTest, FreedPainterLeavesMenusOnTheApplicationStyle)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Открыть..."));
    {
        // This painter lives only until the inner block closes, while the menu lives on. It stands
        // for a dialog that frees its painter before its menus.
        TOffice2003Menu dialogPainter;
        Attach(&dialogPainter, &menu);
        EXPECT_EQ(menu.style(), TOffice2003MenuStyle::For(&dialogPainter, true));
    }
    // A widget with no style of its own reports the application's style, so equality here means
    // the painter's style has been taken off the menu.
    EXPECT_EQ(menu.style(), QApplication::style());
    // Layout and drawing both run after the painter is gone, so any pointer to it still in use
    // would show up here.
    menu.resize(menu.sizeHint());
    EXPECT_FALSE(menu.grab().isNull());
}

TEST_F(MenuStyleTest, GutterRunsFromTheTopFrameLineToTheBottomOne)
{
    // Both modes must give the same gutter colour at both ends, so one set of expected values
    // serves the two rounds; the flag is printed with a failure to tell them apart.
    for (const bool withImages : {true, false}) {
        QMenu menu;
        QAction *first = menu.addAction(icon, QStringLiteral("Создать..."));
        menu.addSeparator();
        QAction *last = menu.addAction(icon, QStringLiteral("Выход"));
        Attach(&painter, &menu, withImages);
        menu.resize(menu.sizeHint());
        const QImage image = menu.grab().toImage();
        const int bottom = image.height() - 1;
        // The frame is one pixel thick and nothing else surrounds the items. With rows of 22, 3
        // and 22 the image is 49 high, so bottom is 48, the first item starts in row 1 and the
        // last one ends in row 47.
        EXPECT_EQ(menu.actionGeometry(first).top(), 1) << withImages;
        EXPECT_EQ(menu.actionGeometry(last).bottom(), bottom - 1) << withImages;
        // No light row between the frame and the first or last item: the
        // gutter's gradient starts right below the top frame line and ends
        // right above the bottom one.
        EXPECT_EQ(Pixel(image, 1, 0), TOffice2003MenuStyle::MenuFrameColour());
        // Column 1 is the first one inside the left frame line, where the gutter's gradient has
        // its first colour.
        EXPECT_EQ(Pixel(image, 1, 1), QColor(203, 221, 246)) << withImages;
        EXPECT_EQ(Pixel(image, 1, bottom - 1), QColor(203, 221, 246)) << withImages;
        EXPECT_EQ(Pixel(image, 1, bottom), TOffice2003MenuStyle::MenuFrameColour());
    }
}

// ---------------------------------------------------------------------------
// The program's menus as Qt lays them out

struct ProgramItem {
    const char16_t *caption = nullptr; // null: a separator
    // A default QKeyCombination holds Qt::Key_unknown, which is not zero. Zero is set explicitly
    // so that toCombined() can serve as the test for an item without a key.
    QKeyCombination key = QKeyCombination::fromCombined(0); // none
    // Passed to the painter through StateOf, because the state is part of what MeasureItem is
    // asked about.
    bool isDefault = false;
};

// One menu as test data. The name becomes the suffix of the test's name, so it must be unique and
// made of letters, digits or underscores only.
struct ProgramMenu {
    const char *name;
    std::vector<ProgramItem> items;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one that MenuStyleTest already has.
class ProgramMenuTest : public MenuStyleTest, public ::testing::WithParamInterface<ProgramMenu>
{
protected:
    // Adds exactly one action for each entry, separators included, so entry i of the parameter is
    // also action i of the menu. The shortcut test indexes both lists with the same number and
    // depends on this.
    void Build(QMenu &menu)
    {
        for (const ProgramItem &item : GetParam().items) {
            if (!item.caption) {
                menu.addSeparator();
                continue;
            }
            QAction *action = menu.addAction(icon, QString::fromUtf16(item.caption));
            if (item.key.toCombined())
                action->setShortcut(QKeySequence(item.key));
            if (item.isDefault)
                menu.setDefaultAction(action);
        }
        // Attached after the items, shortcuts and default action are in place, with the image
        // column on, as PainterItem assumes.
        Attach(&painter, &menu);
    }

    // The item as the painter sees it; the shortcut in the program's words.
    TMenuItem PainterItem(const ProgramItem &item, QString &shortCutStore) const
    {
        // The text is stored in the caller's string so that it lives as long as the returned item,
        // which can then refer to it without owning it. Keep the string alive while the item is
        // used.
        shortCutStore = item.key.toCombined() ? ShortCutToText(QKeySequence(item.key)) : QString();
        TMenuItem painterItem;
        painterItem.Caption = item.caption;
        painterItem.ShortCut = shortCutStore;
        painterItem.Images = MenuImageSize;
        // Points at the fixture's icon, so the item must not be used after the fixture is gone.
        painterItem.Image = &icon;
        return painterItem;
    }

    static TOwnerDrawState StateOf(const ProgramItem &item) { return item.isDefault ? TOwnerDrawState(odDefault) : TOwnerDrawState(); }
};

// Works out the widest item by asking the painter about each one, then compares Qt's layout with
// it. Separators are skipped in the measuring but not in the comparison: they have to fill the
// column too.
TEST_P(ProgramMenuTest, EveryItemIsAsWideAsThePaintersWidestItem)
{
    QMenu menu;
    Build(menu);
    int widest = 0;
    for (const ProgramItem &item : GetParam().items) {
        if (!item.caption)
            continue;
        QString shortCut;
        int width = 0, height = 0;
        painter.MeasureItem(PainterItem(item, shortCut), width, height, StateOf(item));
        widest = std::max(widest, width);
    }
    const QList<QAction *> actions = menu.actions();
    for (QAction *action : actions)
        EXPECT_EQ(menu.actionGeometry(action).width(), widest) << action->text().toStdString();
    // For a widest item of 200 the menu must ask for 202.
    EXPECT_EQ(menu.sizeHint().width(), widest + 2) << "the items and a frame pixel on each side";
}

TEST_P(ProgramMenuTest, CaptionsKeepClearOfTheirShortcuts)
{
    QMenu menu;
    Build(menu);
    const QList<QAction *> actions = menu.actions();
    // Counts as text any neutral grey darker than 160, black included. The light item background
    // (246 in each channel) is too bright, and the gutter's blues have unequal channels.
    const auto text = [](QColor c) { return c.red() < 160 && c.red() == c.green() && c.green() == c.blue(); };
    for (qsizetype i = 0; i < actions.size(); ++i) {
        // Safe to index with i because Build adds one action for each entry.
        const ProgramItem &item = GetParam().items[size_t(i)];
        if (!item.caption || !item.key.toCombined())
            continue;
        // The caption alone and the shortcut alone, each drawn in the item's
        // rectangle as the menu lays it out.
        const QRect r(QPoint(0, 0), menu.actionGeometry(actions[i]).size());
        QString shortCut;
        TMenuItem captionOnly = PainterItem(item, shortCut);
        captionOnly.ShortCut = QStringView();
        // This call writes shortCut again. The first item has already given up its shortcut by
        // then, so nothing still refers to the old text.
        TMenuItem shortCutOnly = PainterItem(item, shortCut);
        shortCutOnly.Caption = QStringView();
        const QRect caption = BoundsOf(RenderItem(painter, captionOnly, r, StateOf(item)), text);
        const QRect key = BoundsOf(RenderItem(painter, shortCutOnly, r, StateOf(item)), text);
        // Without any matching pixels there are no edges to compare, so the test stops here.
        ASSERT_FALSE(caption.isNull());
        ASSERT_FALSE(key.isNull());
        // QRect::right is the last column inside the rectangle, hence the extra 1. A caption
        // ending in column 99 and a key starting in column 103 leave columns 100 to 102 free,
        // which is the least allowed.
        EXPECT_GE(key.left() - caption.right() - 1, 3)
            << QString::fromUtf16(item.caption).toStdString() << " " << shortCut.toStdString();
        // In an item 200 wide the last shortcut pixel may lie in column 195 at most.
        EXPECT_LE(key.right(), r.width() - 5) << "the shortcut ends 5 pixels in";
    }
}

// Every menu runs through both parameterised tests. An empty pair of braces is a separator,
// because its caption stays null; a third value of true marks the default item.
INSTANTIATE_TEST_SUITE_P(
    Menus, ProgramMenuTest,
    ::testing::Values(
        ProgramMenu{"File",
                    {{u"Создать...", Qt::CTRL | Qt::Key_N},
                     {u"Открыть...", Qt::CTRL | Qt::Key_O},
                     {u"Сохранить", Qt::CTRL | Qt::Key_S},
                     {u"Сохранить как...", Qt::CTRL | Qt::ALT | Qt::Key_S},
                     {},
                     {u"Параметры файла", QKeyCombination(Qt::Key_F11)},
                     {u"Выход", Qt::CTRL | Qt::Key_X}}},
        ProgramMenu{"Record",
                    {{u"Добавить...", QKeyCombination(Qt::Key_Insert)},
                     {u"Изменить...", Qt::ALT | Qt::Key_Backspace},
                     {u"Удалить...", QKeyCombination(Qt::Key_Delete)},
                     {},
                     {u"Вырезать", Qt::SHIFT | Qt::Key_Delete},
                     {u"Копировать", Qt::CTRL | Qt::Key_Insert},
                     {u"Вставить", Qt::SHIFT | Qt::Key_Insert},
                     {u"Буфер обмена", Qt::CTRL | Qt::Key_B},
                     {},
                     {u"Печать", Qt::CTRL | Qt::ALT | Qt::Key_P},
                     {u"Показать отдельно", Qt::CTRL | Qt::Key_V},
                     {},
                     {u"Опустить вниз", Qt::CTRL | Qt::Key_D},
                     {u"Поднять вверх", Qt::CTRL | Qt::Key_U}}},
        ProgramMenu{"Sort",
                    {{u"По возрастанию"},
                     {u"По убыванию"},
                     {},
                     {u"Ф.И.О.", QKeyCombination(Qt::Key_F6)},
                     {u"Адрес", QKeyCombination(Qt::Key_F7)},
                     {u"Телефон", QKeyCombination(Qt::Key_F8)},
                     {u"Примечание", QKeyCombination(Qt::Key_F9)}}},
        ProgramMenu{"Service",
                    {{u"Настройка", QKeyCombination(Qt::Key_F12)}, {u"Параметры", Qt::SHIFT | Qt::Key_F12}}},
        ProgramMenu{"Print",
                    {{u"Печать Б.Д.", Qt::CTRL | Qt::Key_P, true}, {u"Печать записи", Qt::CTRL | Qt::ALT | Qt::Key_P}}},
        ProgramMenu{"Word",
                    {{u"Экспорт в MS Word", Qt::CTRL | Qt::ALT | Qt::Key_W, true},
                     {u"Импорт из MS Word", Qt::CTRL | Qt::Key_W}}},
        ProgramMenu{"Excel",
                    {{u"Экспорт в MS Excel", Qt::CTRL | Qt::ALT | Qt::Key_E, true},
                     {u"Импорт из MS Excel", Qt::CTRL | Qt::Key_E}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MenuStyleTest, WidthFollowsItemsAsTheyChange)
{
    QMenu menu;
    QAction *open = menu.addAction(icon, QStringLiteral("Открыть..."));
    // With this shortcut the first item is the wider one, so it sets the column until the other
    // item gets its own shortcut.
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction *edit = menu.addAction(icon, QStringLiteral("Изменить..."));
    Attach(&painter, &menu);
    EXPECT_EQ(menu.actionGeometry(open).width(), MeasuredWidth(QStringLiteral("Открыть..."), QStringLiteral("Ctrl+O")));
    // A wider shortcut arrives, then the item goes out of sight.
    edit->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_Backspace));
    // The expected text has the modifiers in the order Shift, Ctrl, Alt. The order in which they
    // are combined in the code has no influence, since they are just bits.
    const int withEdit = MeasuredWidth(QStringLiteral("Изменить..."), QStringLiteral("Shift+Ctrl+Alt+BkSp"));
    EXPECT_EQ(menu.actionGeometry(open).width(), withEdit);
    // A hidden item must stop counting, so the column shrinks back to the width it had before. The
    // menu is not attached again for any of these changes.
    edit->setVisible(false);
    EXPECT_EQ(menu.actionGeometry(open).width(), MeasuredWidth(QStringLiteral("Открыть..."), QStringLiteral("Ctrl+O")));
}

} // namespace
