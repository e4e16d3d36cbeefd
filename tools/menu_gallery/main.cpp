// Renders the program's menus, XP controls and hint window into PNG files,
// for looking at them: menu_gallery [output folder]. Runs offscreen.
// The icons come from the Tango theme installed on the system. It also
// prints the ink (dark pixels) of regular and bold texts side by side: a
// bold text must carry clearly more ink than its regular twin.

#include "look/BoldText.h"
#include "look/Office2003MenuStyle.h"
#include "look/Office2003Menus.h"
#include "look/XPGroupBox.h"
#include "look/XPHintWindow.h"
#include "look/XPLabel.h"
#include "look/XPPanel.h"
#include "platform/Fonts.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

#include <cstdio>

namespace {

QString outputDir;

QIcon Tango(const char *name)
{
    return QIcon(QStringLiteral("/usr/share/icons/Tango/16x16/actions/") + QLatin1String(name) + QStringLiteral(".png"));
}

// A failed write only changes the printed word to FAILED. The next pictures are still made and the
// program still returns 0, so the printed lines are the only sign of it.
void Save(const QImage &image, const char *name)
{
    const QString path = QDir(outputDir).filePath(QLatin1String(name));
    std::printf("%s %s\n", image.save(path) ? "wrote" : "FAILED", qPrintable(path));
}

// A pop-up menu with every kind of item; Active is the item under the pointer.
QImage PopupMenu(bool withImages, int active)
{
    QMenu menu;
    QAction *open = menu.addAction(Tango("document-open"), QStringLiteral("&Открыть..."));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction *saveAs = menu.addAction(Tango("document-save-as"), QStringLiteral("Сохранить как..."));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    menu.addSeparator();
    // The group is exclusive by default, so only one of its two actions can be checked. The menu,
    // its parent, deletes it.
    auto *direction = new QActionGroup(&menu);
    QAction *up = menu.addAction(Tango("go-up"), QStringLiteral("По возрастанию"));
    up->setCheckable(true);
    up->setActionGroup(direction);
    up->setChecked(true);
    QAction *down = menu.addAction(QStringLiteral("По убыванию"));
    down->setCheckable(true);
    down->setActionGroup(direction);
    QAction *tick = menu.addAction(QStringLiteral("Автосортировка"));
    tick->setCheckable(true);
    tick->setChecked(true);
    menu.addSeparator();
    QAction *paste = menu.addAction(Tango("edit-paste"), QStringLiteral("Вставить"));
    paste->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    paste->setEnabled(false);
    QAction *print = menu.addAction(Tango("document-print"), QStringLiteral("Печать Б.Д."));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    menu.setDefaultAction(print);
    QMenu *exportMenu = menu.addMenu(QStringLiteral("Экспорт"));
    exportMenu->addAction(QStringLiteral("В HTML-файл"));
    QAction *edit = menu.addAction(Tango("edit-find-replace"), QStringLiteral("Изменить..."));
    edit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    Attach(MenuPainter, &menu, withImages);
    // The list counts separators as well: 0 is the open item, 2 the first separator, 3 the checked
    // ascending item. An index outside the list, such as -1, leaves no item active.
    const QList<QAction *> items = menu.actions();
    if (active >= 0 && active < items.size())
        menu.setActiveAction(items.at(active));
    // The menu is grabbed without being shown, so it is first given the size its items ask for.
    menu.resize(menu.sizeHint());
    return menu.grab().toImage();
}

// A toolbar drop-down of the main window: its default item first.
QImage DropDownMenu(const char16_t *defaultCaption, QKeyCombination defaultKey, const char16_t *otherCaption,
                    QKeyCombination otherKey)
{
    QMenu menu;
    QAction *first = menu.addAction(Tango("document-print"), QString::fromUtf16(defaultCaption));
    first->setShortcut(QKeySequence(defaultKey));
    menu.addAction(Tango("document-print-preview"), QString::fromUtf16(otherCaption))->setShortcut(QKeySequence(otherKey));
    menu.setDefaultAction(first);
    Attach(MenuPainter, &menu);
    menu.resize(menu.sizeHint());
    return menu.grab().toImage();
}

// A pixel counts when its qGray value is below 128. That is a weighted mean, not a test for black:
// pure red gives 87 and counts too.
int DarkPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return count;
}

// Regular and bold texts side by side: a menu item and its default twin,
// and captions in Tahoma at the sizes the forms use. Prints the dark pixels
// of each pair.
QImage BoldInk()
{
    // Two columns, regular at x 0 and bold at x 210, each 200 wide. The menu item takes the top 22
    // rows; the Tahoma rows start at y 30, 49, 70 and 94 and end at 118.
    QImage sheet(420, 150, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    TMenuItem item;
    item.Caption = u"Печать Б.Д.";
    item.ShortCut = u"Ctrl+P";
    item.Images = MenuImageSize;
    for (const bool bold : {false, true}) {
        QImage one(200, 22, QImage::Format_RGB32);
        one.fill(Qt::white);
        QPainter canvas(&one);
        MenuPainter->DrawItem(item, canvas, one.rect(), bold ? TOwnerDrawState(odDefault) : TOwnerDrawState());
        canvas.end();
        p.drawImage(bold ? 210 : 0, 0, one);
        // Counts only the strip from x 30 to 199, so whatever is drawn in the left 30 pixels stays
        // out of the comparison.
        std::printf("menu item %-7s dark pixels %d\n", bold ? "bold" : "regular",
                    DarkPixels(one.copy(30, 0, 170, 22)));
    }
    int y = 30;
    for (const int pixels : {11, 13, 16, 19}) {
        int ink[2] = {0, 0};
        for (const bool bold : {false, true}) {
            QImage one(200, pixels + 6, QImage::Format_RGB32);
            one.fill(Qt::white);
            QPainter canvas(&one);
            QFont font(QStringLiteral("Tahoma"));
            font.setPixelSize(pixels);
            font.setBold(bold);
            canvas.setFont(font);
            canvas.setPen(Qt::black);
            DrawOverstruckText(canvas, one.rect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Телефон: Иванов"),
                               BoldNeedsOverstrike(font));
            canvas.end();
            p.drawImage(bold ? 210 : 0, y, one);
            ink[bold ? 1 : 0] = DarkPixels(one);
        }
        // The ratio is bold ink over regular ink: 200 against 260 prints 1.30. When the regular
        // text left no dark pixel, 0.00 is printed instead of dividing by zero.
        std::printf("Tahoma %2d px regular %4d bold %4d dark pixels (%.2f)\n", pixels, ink[0], ink[1],
                    ink[0] ? double(ink[1]) / ink[0] : 0.0);
        y += pixels + 8;
    }
    p.end();
    return sheet;
}

// The main window's bar, grabbed with its first menu open, with the menu
// drawn below it.
QImage MenuBarOpen()
{
    QMainWindow window;
    QMenuBar *bar = window.menuBar();
    const char16_t *titles[] = {u"&Файл", u"&Таблица", u"&Запись", u"&Сервис", u"&Справка"};
    QMenu *first = nullptr;
    for (const char16_t *title : titles) {
        QMenu *menu = bar->addMenu(QString::fromUtf16(title));
        menu->addAction(Tango("document-new"), QStringLiteral("Создать..."))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        menu->addAction(Tango("document-open"), QStringLiteral("Открыть..."))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
        menu->addSeparator();
        menu->addAction(Tango("system-log-out"), QStringLiteral("Выход"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
        if (!first)
            first = menu;
    }
    window.setCentralWidget(new QWidget);
    window.resize(600, 240);
    Attach(MenuPainter, bar);
    // These captions repeat the titles above without the ampersands, so both lists have to change
    // together. The values stay in the shared MenuPainter after this function returns.
    MenuPainter->BarLeft = MenuBarLeft({u"Файл", u"Таблица", u"Запись", u"Сервис", u"Справка"}, 10);
    MenuPainter->BarRightInset = MenuBarRightInset(&window);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    // The window is up by now, so the menu can open under its title. The 50 ms that follow run the
    // event loop, so that the menu can paint itself before it is grabbed.
    bar->setActiveAction(first->menuAction());
    QTest::qWait(50);
    // The menu is a window of its own and would be missing from a grab of the main one, so the
    // picture is put together from two grabs.
    QImage image(window.width(), 200, QImage::Format_RGB32);
    image.fill(QColor(192, 220, 192));
    QPainter p(&image);
    p.drawImage(0, 0, bar->grab().toImage());
    // The bar is drawn at the image's origin, so its own coordinates serve as image coordinates.
    // QRect::bottom() is the last row inside the item; adding one puts the menu directly below it.
    const QRect item = bar->actionGeometry(first->menuAction());
    p.drawImage(item.left(), item.bottom() + 1, first->grab().toImage());
    p.end();
    // Closes the pop-up before the window, which owns the bar and its menus, is destroyed on
    // return.
    first->hide();
    return image;
}

// Bar items in each of their states, side by side, and the tail.
QImage MenuBarStates()
{
    const QSize size(420, 20);
    QImage image(size, QImage::Format_RGB32);
    // Pixels the painter leaves untouched stay magenta and stand out in the picture.
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    // A separate painter, so that the BarLeft set here does not reach the shared MenuPainter.
    TOffice2003Menu painter;
    painter.BarLeft = 250;
    const struct {
        const char16_t *caption;
        TOwnerDrawState state;
        bool enabled;
    } items[] = {{u"&Файл", odSelected, true}, {u"&Таблица", odHotLight, true}, {u"&Запись", {}, true}, {u"Сервис", odDisabled, false}};
    int x = 0;
    for (const auto &entry : items) {
        TMenuItem item;
        item.Caption = QStringView(entry.caption);
        item.Bar = true;
        item.Enabled = entry.enabled;
        item.Images = MenuImageSize;
        // The text's width plus 16 pixels. The ampersand is measured along with the letters, so a
        // caption with one gets a wider cell than the same letters without it.
        const int width = QFontMetrics(painter.Font).horizontalAdvance(QString::fromUtf16(entry.caption)) + 16;
        // Sets the clip back to the whole strip before each item, so a clip left by the previous
        // DrawItem cannot cut this one.
        p.setClipRect(QRect(0, 0, size.width(), size.height()));
        painter.DrawItem(item, p, QRect(x, 0, width, size.height()), entry.state);
        x += width;
    }
    p.end();
    return image;
}

QImage Controls()
{
    // The form is the parent of every control below and deletes them on return. Showing it shows
    // the children it has by then, so it is shown after the last one is placed.
    QWidget form;
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(192, 220, 192));
    form.setPalette(palette);
    form.setAutoFillBackground(true);
    form.resize(420, 200);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    form.setFont(font);

    auto *label = new TXPLabel(&form);
    QFont big(QStringLiteral("Tahoma"));
    big.setPixelSize(19);
    big.setBold(true);
    label->setFont(big);
    label->SetCaption(QStringLiteral("Ф.И.О.:"));
    label->move(10, 10);
    auto *flat = new TXPLabel(&form);
    flat->setFont(big);
    flat->SetCaption(QStringLiteral("Без тени"));
    // Record data: every "&" shown as it stands.
    auto *data = new TXPLabel(&form);
    QFont record(QStringLiteral("Tahoma"));
    record.setPixelSize(16);
    data->setFont(record);
    data->SetForegroundColor(QColor(255, 0, 0));
    data->SetBackgroundColor(QColor(192, 220, 192));
    data->SetShowAccelChar(false);
    data->SetCaption(QStringLiteral("Иванов & Сын"));
    data->move(260, 14);
    flat->SetBackgroundColor(QColor(192, 220, 192));
    flat->SetForegroundColor(QColor(0, 83, 208));
    flat->move(150, 10);

    auto *panel = new TXPPanel(&form);
    panel->SetCaption(QStringLiteral("&Данные записи"));
    panel->move(10, 45);
    auto *empty = new TXPPanel(&form);
    empty->move(10, 95);
    empty->SetBorderWidth(3);
    auto *box = new TXPGroupBox(&form);
    box->SetCaption(QStringLiteral(" Действия: "));
    box->move(215, 45);
    auto *emptyBox = new TXPGroupBox(&form);
    emptyBox->resize(185, 50);
    emptyBox->move(10, 140);
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    return form.grab().toImage();
}

QImage Hint()
{
    TXPHintWindow hint(true);
    // Each break in the text is a line feed followed by a carriage return. Nothing here calls
    // show(), so the wait below relies on ActivateHint to put the window up.
    hint.ActivateHint(QPoint(10, 10), QStringLiteral("Переименование записи (Alt+BkSp)\n\rЧтобы сохранить ячейку, оставьте соответству-\n\rющее поле ввода пустым."));
    (void)QTest::qWaitForWindowExposed(&hint);
    return hint.grab().toImage();
}

} // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen when QApplication is constructed, so the variable has to be
    // set before that. A value from the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keeps the menu bar a widget inside the window, even where the desktop has a global menu bar;
    // MenuBarOpen grabs it as a widget.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    Fonts::registerProgramFonts();
    outputDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Creates missing parent folders too. Its result is not looked at: if the folder cannot be
    // made, the Save lines print FAILED.
    QDir().mkpath(outputDir);
    // PopupMenu, MenuBarOpen, DropDownMenu and BoldInk use MenuPainter, so it has to exist before
    // the first picture.
    CreateMenuPainter();

    Save(PopupMenu(true, 0), "popup_menu.png");
    Save(PopupMenu(true, 3), "popup_menu_checked_selected.png");
    Save(PopupMenu(false, -1), "popup_menu_no_images.png");
    Save(MenuBarOpen(), "menubar_open.png");
    Save(MenuBarStates(), "menubar_states.png");
    Save(Controls(), "xp_controls.png");
    Save(Hint(), "hint_window.png");
    Save(DropDownMenu(u"Печать Б.Д.", Qt::CTRL | Qt::Key_P, u"Печать записи", Qt::CTRL | Qt::ALT | Qt::Key_P),
         "print_dropdown.png");
    Save(DropDownMenu(u"Экспорт в MS Word", Qt::CTRL | Qt::ALT | Qt::Key_W, u"Импорт из MS Word", Qt::CTRL | Qt::Key_W),
         "word_dropdown.png");
    Save(BoldInk(), "bold_ink.png");

    // The menus and the bar attached to the painter were locals of their functions and are gone by
    // now, so none of them can still use it.
    FreeMenuPainter();
    return 0;
}
