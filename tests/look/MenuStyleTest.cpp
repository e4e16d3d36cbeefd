// Real Qt menus attached to the painter: sizes come from MeasureItem, items
// are drawn by the painter, and menus added later are hooked as well.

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

using namespace LookTest;

namespace {

class MenuStyleTest : public ::testing::Test
{
protected:
    TOffice2003Menu painter;
    QIcon icon = SolidIcon(QColor(40, 160, 40));

    int MeasuredWidth(const QString &caption, const QString &shortCut, bool withImages = true)
    {
        TMenuItem item;
        item.Caption = caption;
        item.ShortCut = shortCut;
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
    QAction *open = menu.addAction(icon, QStringLiteral("Открыть..."));
    QAction *separator = menu.addSeparator();
    QAction *saveAs = menu.addAction(QStringLiteral("Сохранить как..."));
    Attach(&painter, &menu);
    EXPECT_EQ(menu.style(), TOffice2003MenuStyle::For(&painter, true));
    EXPECT_EQ(menu.actionGeometry(open).height(), 22);
    EXPECT_EQ(menu.actionGeometry(separator).height(), 3);
    EXPECT_EQ(menu.actionGeometry(saveAs).height(), 22);
    // The widest item sets the menu's column.
    const int widest = std::max(MeasuredWidth(QStringLiteral("Открыть..."), QString()),
                                MeasuredWidth(QStringLiteral("Сохранить как..."), QString()));
    EXPECT_EQ(menu.actionGeometry(open).width(), widest);
    EXPECT_EQ(menu.actionGeometry(saveAs).width(), widest);
}

TEST_F(MenuStyleTest, ShortcutIsMeasuredOnceInMenuForm)
{
    QMenu menu;
    QAction *edit = menu.addAction(QStringLiteral("Изменить..."));
    edit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    Attach(&painter, &menu);
    EXPECT_EQ(menu.actionGeometry(edit).width(), MeasuredWidth(QStringLiteral("Изменить..."), QStringLiteral("Alt+BkSp")));
}

TEST_F(MenuStyleTest, MenuWithoutImagesKeeps22HighItems)
{
    QMenu menu;
    QAction *print = menu.addAction(QStringLiteral("Печать"));
    QAction *separator = menu.addSeparator();
    menu.addAction(QStringLiteral("Выход"));
    Attach(&painter, &menu, false);
    EXPECT_EQ(menu.style(), TOffice2003MenuStyle::For(&painter, false));
    EXPECT_EQ(menu.actionGeometry(print).height(), 22);
    EXPECT_EQ(menu.actionGeometry(separator).height(), 3);
    EXPECT_EQ(menu.actionGeometry(print).width(), MeasuredWidth(QStringLiteral("Печать"), QString(), false));
}

TEST_F(MenuStyleTest, AttachedMenuIsDrawnByThePainter)
{
    QMenu menu;
    QAction *normal = menu.addAction(icon, QStringLiteral("Открыть..."));
    QAction *disabled = menu.addAction(icon, QStringLiteral("Вставить"));
    disabled->setEnabled(false);
    auto *group = new QActionGroup(&menu);
    QAction *up = menu.addAction(icon, QStringLiteral("По возрастанию"));
    up->setCheckable(true);
    up->setActionGroup(group);
    up->setChecked(true);
    QAction *bold = menu.addAction(QStringLiteral("Печать Б.Д."));
    bold->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    menu.setDefaultAction(bold);
    Attach(&painter, &menu);
    menu.resize(menu.sizeHint());
    const QImage image = menu.grab().toImage();

    const QRect r1 = menu.actionGeometry(normal);
    EXPECT_EQ(Pixel(image, r1.left(), r1.top()), QColor(203, 221, 246));
    EXPECT_EQ(Pixel(image, r1.left() + 24, r1.top()), QColor(121, 161, 220));
    EXPECT_EQ(Pixel(image, r1.left() + 25, r1.top()), QColor(246, 246, 246));
    const QRect r2 = menu.actionGeometry(disabled);
    EXPECT_EQ(Pixel(image, r2.left(), r2.top()), QColor(227, 239, 255));
    const QColor grey = Pixel(image, r2.left() + 10, r2.top() + 10);
    EXPECT_TRUE(grey.red() == grey.green() && grey.green() == grey.blue()) << "grey icon";
    const QRect r3 = menu.actionGeometry(up);
    EXPECT_EQ(Pixel(image, r3.left() + 1, r3.top() + 1), QColor(0, 0, 128));
    EXPECT_EQ(Pixel(image, r3.left() + 2, r3.top() + 2), QColor(255, 192, 111));
    // The frame and the space around the items are the adapter's.
    EXPECT_EQ(Pixel(image, 0, 0), TOffice2003MenuStyle::MenuFrameColour());

    // The item under the pointer.
    menu.setActiveAction(normal);
    const QImage selected = menu.grab().toImage();
    EXPECT_EQ(Pixel(selected, r1.left(), r1.top()), QColor(0, 0, 128));
    EXPECT_EQ(Pixel(selected, r1.left() + 1, r1.top() + 1), QColor(255, 238, 194));
}

TEST_F(MenuStyleTest, AttachHooksEveryLevelAndMenusAddedLater)
{
    QMenuBar bar;
    QMenu *file = bar.addMenu(QStringLiteral("Файл"));
    QMenu *table = bar.addMenu(QStringLiteral("Таблица"));
    QMenu *find = table->addMenu(QStringLiteral("Поиск"));
    bar.setNativeMenuBar(true);
    Attach(&painter, &bar);
    EXPECT_FALSE(bar.isNativeMenuBar());
    EXPECT_EQ(bar.style(), TOffice2003MenuStyle::For(&painter, true));
    EXPECT_EQ(file->style(), TOffice2003MenuStyle::For(&painter, true));
    EXPECT_EQ(find->style(), TOffice2003MenuStyle::For(&painter, true));
    QMenu *late = find->addMenu(QStringLiteral("Позже"));
    EXPECT_EQ(late->style(), TOffice2003MenuStyle::For(&painter, true));
    QMenu *lateTop = bar.addMenu(QStringLiteral("Справка"));
    EXPECT_EQ(lateTop->style(), TOffice2003MenuStyle::For(&painter, true));
    // A single item and its descendants.
    QMenu loose;
    QMenu *child = loose.addMenu(QStringLiteral("Экспорт"));
    QMenu *grandChild = child->addMenu(QStringLiteral("Ещё"));
    Attach(&painter, loose.menuAction(), false);
    EXPECT_EQ(loose.style(), TOffice2003MenuStyle::For(&painter, false));
    EXPECT_EQ(grandChild->style(), TOffice2003MenuStyle::For(&painter, false));
}

TEST_F(MenuStyleTest, OpenMenuBarItemShowsWhiteBottomEdgeAndBarTail)
{
    QMainWindow window;
    QMenuBar *bar = window.menuBar();
    QMenu *file = bar->addMenu(QStringLiteral("&Файл"));
    file->addAction(QStringLiteral("Открыть..."));
    bar->addMenu(QStringLiteral("Таблица"))->addAction(QStringLiteral("Печать"));
    window.setCentralWidget(new QWidget);
    window.resize(400, 200);
    Attach(&painter, bar);
    painter.BarLeft = MenuBarLeft({u"Файл", u"Таблица"}, 10);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QImage closed = bar->grab().toImage();
    const QRect fileRect = bar->actionGeometry(file->menuAction());
    EXPECT_EQ(Pixel(closed, fileRect.left(), fileRect.top()), QColor(158, 190, 245));
    // The bar's tail ends at its right end in the tail's last colour.
    EXPECT_EQ(Pixel(closed, closed.width() - 1, closed.height() / 2), QColor(195, 218, 249));

    bar->setActiveAction(file->menuAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
    const QImage open = bar->grab().toImage();
    const int bottom = fileRect.bottom();
    EXPECT_EQ(Pixel(open, fileRect.left(), fileRect.top()), QColor(0, 45, 250));
    EXPECT_EQ(Pixel(open, fileRect.center().x(), bottom), QColor(255, 255, 255));
    EXPECT_EQ(Pixel(open, fileRect.left(), bottom), QColor(0, 45, 250));
    file->hide();
}

TEST_F(MenuStyleTest, FreedPainterLeavesMenusOnTheApplicationStyle)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Открыть..."));
    {
        TOffice2003Menu dialogPainter;
        Attach(&dialogPainter, &menu);
        EXPECT_EQ(menu.style(), TOffice2003MenuStyle::For(&dialogPainter, true));
    }
    EXPECT_EQ(menu.style(), QApplication::style());
    menu.resize(menu.sizeHint());
    EXPECT_FALSE(menu.grab().isNull());
}

} // namespace
