// The main window: its parts, the key dispatch, hints, dropped files, the
// hand-over to the record, find, sort and import dialogs, the about box, the
// close request and keeping the window on the screen.
#include "ShellFixture.h"

#include "look/DialogDrag.h"
#include "look/FormLook.h"
#include "look/Office2003Menus.h"
#include "platform/StringGridView.h"
#include "platform/SystemInfo.h"
#include "platform/WindowLayout.h"
#include "settings/SettingsFile.h"
#include "shell/FileCommands.h"
#include "shell/Forms.h"
#include "shell/Startup.h"
#include "shell/uExit.h"
#include "shell/uMain.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDropEvent>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

using MainWindowTest = ShellFixture;

// A menu as "objectName caption [shortcut]" lines, "-" for a separator,
// submenus followed by their items indented.
QStringList Describe(const QMenu *menu, const QString &indent = QString())
{
    // Walks the menu in display order and calls itself for submenus. Comparing the resulting list
    // catches an item that is missing, added, renamed or moved, or whose shortcut has changed.
    QStringList lines;
    for (const QAction *action : menu->actions()) {
        // Separators are handled first, because they have no name or caption worth comparing.
        if (action->isSeparator()) {
            lines.append(indent + QStringLiteral("-"));
            continue;
        }
        QString line = indent + action->objectName() + QLatin1Char(' ') + action->text();
        // PortableText spells keys the same on every platform and in every language. Create, for
        // example, becomes "mnuCreate Создать... [Ctrl+N]", and an item without a shortcut gets no
        // brackets.
        if (!action->shortcut().isEmpty())
            line += QStringLiteral(" [") + action->shortcut().toString(QKeySequence::PortableText) + QLatin1Char(']');
        lines.append(line);
        // The submenu's own line is already in the list, so its items follow it directly, two
        // spaces further in. A separator inside is indented as well and reads "  -".
        if (action->menu())
            lines.append(Describe(action->menu(), indent + QStringLiteral("  ")));
    }
    return lines;
}

TEST_F(MainWindowTest, MenuBarHoldsEveryItemInOrder)
{
    QStringList tops;
    for (QAction *top : MainForm->MainMenu->actions())
        tops.append(top->text());
    EXPECT_EQ(tops, QStringList({QStringLiteral("Файл"), QStringLiteral("Таблица"), QStringLiteral("Запись"),
                                 QStringLiteral("Сервис"), QStringLiteral("Справка")}));

    EXPECT_EQ(Describe(MainForm->mnuFile), QStringList({
        QStringLiteral("mnuCreate Создать... [Ctrl+N]"),
        QStringLiteral("mnuOpen Открыть... [Ctrl+O]"),
        QStringLiteral("mnuSave Сохранить [Ctrl+S]"),
        QStringLiteral("mnuSaveAs Сохранить как... [Ctrl+Alt+S]"),
        QStringLiteral("-"),
        QStringLiteral("mnuFileSettings Параметры файла [F11]"),
        QStringLiteral("mnuExit Выход [Ctrl+X]"),
    }));
    EXPECT_EQ(Describe(MainForm->mnuTable), QStringList({
        QStringLiteral("mnuFind Поиск"),
        QStringLiteral("  mnuFindFIO Ф.И.О. [F2]"),
        QStringLiteral("  mnuFindAddress Адрес [F3]"),
        QStringLiteral("  mnuFindTelephone Телефон [F4]"),
        QStringLiteral("  mnuFindNote Примечание [F5]"),
        QStringLiteral("mnuSort Сортировка"),
        QStringLiteral("  mnuSortIncr По возрастанию"),
        QStringLiteral("  mnuSortDecr По убыванию"),
        QStringLiteral("  -"),
        QStringLiteral("  mnuSortFIO Ф.И.О. [F6]"),
        QStringLiteral("  mnuSortAddress Адрес [F7]"),
        QStringLiteral("  mnuSortTelephone Телефон [F8]"),
        QStringLiteral("  mnuSortNote Примечание [F9]"),
        QStringLiteral("mnuImport Импорт"),
        QStringLiteral("  MicrosoftWord1 Из Microsoft Word [Ctrl+W]"),
        QStringLiteral("  MicrosoftExcel1 Из Microsoft Excel [Ctrl+E]"),
        QStringLiteral("  mnuFromVCard Из vCard"),
        QStringLiteral("mnuExport Экспорт"),
        QStringLiteral("  BMicrosoftWord1 B Microsoft Word [Ctrl+Alt+W]"),
        QStringLiteral("  BMicrosoftExcel1 B Microsoft Excel [Ctrl+Alt+E]"),
        QStringLiteral("  BTextFile В Текстовый файл [Ctrl+Alt+T]"),
        QStringLiteral("  BHTML1 В HTML-файл [Ctrl+Alt+H]"),
        QStringLiteral("  mnuToVCard В vCard"),
        QStringLiteral("munPrint Печать [Ctrl+P]"),
        QStringLiteral("mnuClearAll Стереть все [Ctrl+Del]"),
        QStringLiteral("mnuDuplicates Найти повторы... [Ctrl+Shift+D]"),
    }));
    EXPECT_EQ(Describe(MainForm->mnuRecord), QStringList({
        QStringLiteral("mnuAdd Добавить... [Ins]"),
        QStringLiteral("mnuEdit Изменить... [Alt+Backspace]"),
        QStringLiteral("mnuDel Удалить... [Del]"),
        QStringLiteral("-"),
        QStringLiteral("mnuCut Вырезать [Shift+Del]"),
        QStringLiteral("mnuCopy Копировать [Ctrl+Ins]"),
        QStringLiteral("mnuPaste Вставить [Shift+Ins]"),
        QStringLiteral("mnuBuffer Буфер обмена [Ctrl+B]"),
        QStringLiteral("-"),
        QStringLiteral("mnuPrint Печать [Ctrl+Alt+P]"),
        QStringLiteral("mnuView Показать отдельно [Ctrl+V]"),
        QStringLiteral("-"),
        QStringLiteral("mnuDown Опустить вниз [Ctrl+D]"),
        QStringLiteral("mnuUp Поднять вверх [Ctrl+U]"),
        QStringLiteral("-"),
        QStringLiteral("mnuUndo Отменить [Ctrl+Z]"),
        QStringLiteral("mnuRedo Повторить [Ctrl+Y]"),
    }));
    EXPECT_EQ(Describe(MainForm->mnuService), QStringList({
        QStringLiteral("mnuAppSettings Настройка [F12]"),
        QStringLiteral("mnuAppTools Параметры [Shift+F12]"),
    }));
    EXPECT_EQ(Describe(MainForm->mnuHelp), QStringList({
        QStringLiteral("mnuHTMLHelp Справка [F1]"),
        QStringLiteral("mnuAbout О программе [Shift+F1]"),
    }));
}

TEST_F(MainWindowTest, PopUpMenusHoldTheirItemsHintsAndDefaults)
{
    // Many of these items carry the same shortcut as a menu bar item: F2 is on both pmFind and
    // mnuFindFIO, F6 on both pmSort and mnuSortFIO. Which of them gets the key is settled by
    // ShortcutItem, tested under KeyPriority.
    EXPECT_EQ(Describe(MainForm->PopupMenu1), QStringList({
        QStringLiteral("pmAdd Добавить запись [Ins]"),
        QStringLiteral("pmDel Удалить запись [Del]"),
        QStringLiteral("pmEdit Переименовать запись [Alt+Backspace]"),
        QStringLiteral("pmUp Сдвиг вверх [Ctrl+U]"),
        QStringLiteral("pmDown Сдвиг вниз [Ctrl+D]"),
        QStringLiteral("pmClearAll Стереть все [Ctrl+Del]"),
        QStringLiteral("pmFind Поиск [F2]"),
        QStringLiteral("pmSort Сортировка [F6]"),
    }));
    EXPECT_EQ(Describe(MainForm->PopupMenu2), QStringList({
        QStringLiteral("pmCreateFile Новый файл [Ctrl+N]"),
        QStringLiteral("pmOpenFile Открыть файл [Ctrl+O]"),
        QStringLiteral("pmSaveFile Сохранить [Ctrl+S]"),
        QStringLiteral("pmSaveFileAs Сохранить как [Ctrl+Alt+S]"),
        QStringLiteral("pmPrintTable Печать Б.Д. [Ctrl+P]"),
        QStringLiteral("pmExit Выход [Ctrl+X]"),
    }));
    EXPECT_EQ(Describe(MainForm->PrintMenu), QStringList({
        QStringLiteral("N23 Печать Б.Д. [Ctrl+P]"),
        QStringLiteral("N24 Печать записи [Ctrl+Alt+P]"),
    }));
    EXPECT_EQ(Describe(MainForm->PopupWordMenu), QStringList({
        QStringLiteral("MicrosoftWord2 Экспорт в MS Word [Ctrl+Alt+W]"),
        QStringLiteral("MicrosoftWord3 Импорт из MS Word [Ctrl+W]"),
    }));
    EXPECT_EQ(Describe(MainForm->PopupExcelMenu), QStringList({
        QStringLiteral("MicrosoftExcel2 Экспорт в MS Excel [Ctrl+Alt+E]"),
        QStringLiteral("MicrosoftExcel3 Импорт из MS Excel [Ctrl+E]"),
    }));
    // Each of the menus that drop down from a toolbar button has its first item as the default.
    // For Word and Excel that is the export, not the import.
    EXPECT_EQ(MainForm->PrintMenu->defaultAction(), MainForm->N23);
    EXPECT_EQ(MainForm->PopupWordMenu->defaultAction(), MainForm->MicrosoftWord2);
    EXPECT_EQ(MainForm->PopupExcelMenu->defaultAction(), MainForm->MicrosoftExcel2);

    // pmEdit is not in this list, because it shares one long hint with mnuEdit and the toolbar
    // button; the creation test checks that text.
    const QList<QPair<QAction *, QString>> hints = {
        {MainForm->pmAdd, QStringLiteral("Добавление записи")},
        {MainForm->pmDel, QStringLiteral("Удаление записи")},
        {MainForm->pmUp, QStringLiteral("Переместить выделенную запись на 1 позицию вверх")},
        {MainForm->pmDown, QStringLiteral("Переместить выделенную запись на 1 позицию вниз")},
        {MainForm->pmClearAll, QStringLiteral("Очистить таблицу")},
        {MainForm->pmFind, QStringLiteral("Найти запись")},
        {MainForm->pmSort, QStringLiteral("Отсортировать таблицу")},
        {MainForm->pmCreateFile, QStringLiteral("Создать файл")},
        {MainForm->pmOpenFile, QStringLiteral("Открыть файл")},
        {MainForm->pmSaveFile, QStringLiteral("Сохранить файл")},
        {MainForm->pmSaveFileAs, QStringLiteral("Сохранить файл с новым именем")},
        {MainForm->pmPrintTable, QStringLiteral("Вывести на печать всю базу данных")},
        {MainForm->pmExit, QStringLiteral("Выйти из приложения")},
        {MainForm->N23, QStringLiteral("Вывести на печать всю базу данных")},
        {MainForm->N24, QStringLiteral("Вывести на печать выделенную запись")},
    };
    // All the hints are looked at even if one is wrong, and the object name added to the failure
    // tells which item it was.
    for (const auto &[action, hint] : hints)
        EXPECT_EQ(HintOf(action), hint) << action->objectName();
}

TEST_F(MainWindowTest, SortDirectionIsARadioPairStartingAscending)
{
    EXPECT_TRUE(MainForm->mnuSortIncr->isChecked());
    EXPECT_FALSE(MainForm->mnuSortDecr->isChecked());
    // The exclusive group makes the two directions a pair: checking one unchecks the other, and
    // triggering the checked one again cannot leave both unchecked.
    EXPECT_TRUE(MainForm->SortDirection->isExclusive());
    MainForm->mnuSortDecr->trigger();
    EXPECT_FALSE(MainForm->mnuSortIncr->isChecked());
    MainForm->mnuSortDecr->trigger(); // a checked radio item stays checked
    EXPECT_TRUE(MainForm->mnuSortDecr->isChecked());
}

TEST_F(MainWindowTest, ToolBarsHoldTheirButtonsInOrderWithHintsAndImages)
{
    auto describe = [](QToolBar *bar) {
        QStringList lines;
        for (QAction *action : bar->actions()) {
            if (action->isSeparator()) {
                lines.append(QStringLiteral("-"));
                continue;
            }
            QWidget *widget = bar->widgetForAction(action);
            auto *button = qobject_cast<QToolButton *>(widget);
            if (!button) {
                // The filter field is the one control that is not a button.
                EXPECT_EQ(widget, MainForm->edFilter);
                lines.append(widget->objectName() + QLatin1Char(' ') + HintOf(widget));
                continue;
            }
            EXPECT_FALSE(button->icon().isNull()) << button->objectName();
            QString line = button->objectName() + QLatin1Char(' ') + HintOf(button);
            if (button->menu())
                line += QStringLiteral(" > ") + button->menu()->objectName();
            lines.append(line);
        }
        return lines;
    };
    EXPECT_EQ(describe(MainForm->StandardToolBar), QStringList({
        QStringLiteral("tbNew Создать файл (Ctrl+N)"),
        QStringLiteral("tbOpen Открыть файл (Ctrl+O)"),
        QStringLiteral("tbSave Сохранить файл (Ctrl+S)"),
        QStringLiteral("tbSaveAs Сохранить файл с новым именем (Ctrl+Alt+S)"),
        QStringLiteral("-"),
        QStringLiteral("tbPrint Печать записи / таблицы > PrintMenu"),
        QStringLiteral("-"),
        QStringLiteral("tbAddRecord Добавить запись (Ins)"),
        QStringLiteral("tbDelRecord Удалить запись (Del)"),
        QStringLiteral("tbEditRecord ") + HintOf(MainForm->mnuEdit),
        QStringLiteral("-"),
        QStringLiteral("tbUp Сместить выделенную строку вверх на 1 поз. (Ctrl+U)"),
        QStringLiteral("tbDown Сместить выделенную запись вниз на 1 поз. (Ctrl+D)"),
        QStringLiteral("tbUndo Отменить (Ctrl+Z)"),
        QStringLiteral("tbRedo Повторить (Ctrl+Y)"),
        QStringLiteral("-"),
        QStringLiteral("tbAppSettings Настройки программы (F12)"),
        QStringLiteral("-"),
        QStringLiteral("tbHTMLHelp О программе (Shift+F1)"),
        QStringLiteral("tbExit Выход (Ctrl+X)"),
    }));
    EXPECT_EQ(describe(MainForm->OfficeToolBar), QStringList({
        QStringLiteral("tbCut Вырезать запись (Shift+Del)"),
        QStringLiteral("tbCopy Копировать запись (Ctrl+Ins)"),
        QStringLiteral("tbPaste Вставить запись (Shift+Ins)"),
        QStringLiteral("-"),
        QStringLiteral("tbWord Импорт / Экспорт в Microsoft Word > PopupWordMenu"),
        QStringLiteral("tbExcel Импорт / Экспорт в Microsoft Excel > PopupExcelMenu"),
        QStringLiteral("tbText Экспорт в текстовый файл (Ctrl+Alt+T)"),
        QStringLiteral("tbHTML Экспорт в гипертекстовый (HTML) документ (Ctrl+Alt+H)"),
        QStringLiteral("-"),
        QStringLiteral("edFilter Фильтр|Показывать только записи, в которых есть этот текст (Esc - показать все)"),
    }));
    EXPECT_EQ(HintOf(MainForm->StandardToolBar), QStringLiteral("Строка компонентов"));
}

TEST_F(MainWindowTest, EveryMenuItemHasAnImageOfTheOneList)
{
    // The loop below does not descend into submenus, so Find, Sort, Import and Export are listed
    // beside the menus that contain them. A new submenu has to be added here to be checked.
    const QList<QMenu *> menus = {MainForm->mnuFile, MainForm->mnuTable, MainForm->mnuRecord, MainForm->mnuService,
                                  MainForm->mnuHelp, MainForm->mnuFind, MainForm->mnuSort, MainForm->mnuImport,
                                  MainForm->mnuExport, MainForm->PopupMenu1, MainForm->PopupMenu2, MainForm->PrintMenu,
                                  MainForm->PopupWordMenu, MainForm->PopupExcelMenu};
    // value(0) gives an invalid size when an icon has no images, so a missing picture shows up as
    // a failed comparison and not as an index out of range.
    for (QMenu *menu : menus)
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                EXPECT_EQ(action->icon().availableSizes().value(0), QSize(16, 16)) << action->objectName();
    for (int i = 0; i < ImageCount; ++i)
        EXPECT_FALSE(ImageList1(i).isNull()) << i;
    EXPECT_FALSE(ApplicationIcon().isNull());
}

TEST_F(MainWindowTest, WindowHasItsCaptionSizeAndParts)
{
    EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Varnel [ТЕСТОВАЯ ВЕРСИЯ]"));
    EXPECT_EQ(HintOf(MainForm), QStringLiteral("Главное окно приложения"));
    EXPECT_EQ(HintOf(MainForm->TableView()), QStringLiteral("Таблица данных"));
    // Client area below the menu bar: 794 by 576 at first; it can be resized
    // and maximized.
    EXPECT_EQ(MainForm->width(), 794);
    EXPECT_EQ(MainForm->height() - MainForm->MainMenu->height(), 576);
    EXPECT_NE(MainForm->minimumSize(), MainForm->maximumSize());
    EXPECT_TRUE(MainForm->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(MainForm->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(MainForm->StandardToolBar->height(), 30);
    EXPECT_EQ(MainForm->OfficeToolBar->height(), 30);
    EXPECT_LT(MainForm->StandardToolBar->y(), MainForm->OfficeToolBar->y());
    EXPECT_EQ(MainForm->TableView()->size(), QSize(794, 495));
    EXPECT_TRUE(MainForm->StatusBar->isVisible());
    EXPECT_FALSE(MainForm->Memo1->isVisible());
    EXPECT_EQ(MainForm->TableView()->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_TRUE(MainForm->acceptDrops());
}

// The sum of the grid's shown section widths.
int SectionsWidth(const StringGridView *view)
{
    int sum = 0;
    for (int i = 0; i < view->horizontalHeader()->count(); ++i)
        if (!view->isColumnHidden(i))
            sum += view->horizontalHeader()->sectionSize(i);
    return sum;
}

TEST_F(MainWindowTest, TheGridTakesTheWindowsRoomAndItsLastColumnStretches)
{
    StringGridView *view = MainForm->TableView();
    const QSize before = view->size();
    const int lower = MainForm->height() - 560;
    MainForm->resize(780, 560);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->width(), 780);
    EXPECT_EQ(view->height(), before.height() - lower);
    // The columns end at the grid's right edge; the grid keeps the fitted
    // width of the last column.
    EXPECT_EQ(SectionsWidth(view), view->viewport()->width());
    const int fittedNote = Table().colWidth(NoteColumn);
    EXPECT_LT(fittedNote, view->horizontalHeader()->sectionSize(NoteColumn - 1));

    // A note wider than the room: fitting still makes every text whole and
    // the grid scrolls.
    PutRecords({{"Иванов", "Москва", "123", QString(90, QLatin1Char('W'))}});
    const int wide = Table().colWidth(NoteColumn);
    EXPECT_GT(wide, view->viewport()->width());
    EXPECT_EQ(view->horizontalHeader()->sectionSize(NoteColumn - 1), wide);

    // A column the user drags wider takes room from the stretched last one.
    PutRecords({});
    const int noteBefore = view->horizontalHeader()->sectionSize(NoteColumn - 1);
    const int dragged = Table().colWidth(AddressColumn) + 40;
    view->horizontalHeader()->resizeSection(AddressColumn - 1, dragged);
    EXPECT_EQ(Table().colWidth(AddressColumn), dragged);
    EXPECT_EQ(view->horizontalHeader()->sectionSize(NoteColumn - 1), noteBefore - 40);
    EXPECT_EQ(SectionsWidth(view), view->viewport()->width());

    MainForm->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(MainForm->isMaximized());
    EXPECT_EQ(SectionsWidth(view), view->viewport()->width());
}

TEST_F(MainWindowTest, SizePlaceAndColumnWidthsSurviveARestart)
{
    ASSERT_FALSE(QFile::exists(WindowLayout::filePath()));
    MainForm->resize(700, 500);
    MainForm->move(30, 40);
    QCoreApplication::processEvents();
    MainForm->TableView()->horizontalHeader()->resizeSection(AddressColumn - 1, 250); // dragged by the user
    const QList<int> widths = {Table().colWidth(0), Table().colWidth(1), 250, Table().colWidth(3), Table().colWidth(4)};

    DestroyForms();
    ASSERT_TRUE(QFile::exists(WindowLayout::filePath())) << "kept in the configuration folder";
    EXPECT_TRUE(WindowLayout::filePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Varnel/")));
    EXPECT_NE(WindowLayout::filePath(), SettingsFilePath());
    // The next run's creation fits the columns afresh; the saved widths come
    // back as the window shows.
    CreateForms();
    EXPECT_NE(Table().colWidth(AddressColumn), 250);
    MainForm->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(MainForm->size(), QSize(700, 500));
    EXPECT_EQ(MainForm->pos(), QPoint(30, 40));
    QApplication::setActiveWindow(MainForm);
    for (int c = 0; c < TableColumns; ++c)
        EXPECT_EQ(Table().colWidth(c), widths[c]) << c;

    // Maximized at the end of a run: maximized at the start of the next.
    MainForm->showMaximized();
    QCoreApplication::processEvents();
    DestroyForms();
    CreateForms();
    MainForm->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(MainForm->isMaximized());
}

TEST_F(MainWindowTest, AnUnchangedLayoutIsNotWrittenAgainAndAChangedOneIs)
{
    MainForm->resize(700, 500);
    QCoreApplication::processEvents();
    DestroyForms();
    QFile file(WindowLayout::filePath());
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-1);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    file.close();
    const auto modified = [] { return QFileInfo(WindowLayout::filePath()).lastModified().toUTC(); };

    CreateForms();
    MainForm->show();
    QCoreApplication::processEvents();
    DestroyForms();
    EXPECT_EQ(modified(), old) << "the same size, place and widths";

    CreateForms();
    MainForm->show();
    QCoreApplication::processEvents();
    MainForm->TableView()->horizontalHeader()->resizeSection(AddressColumn - 1, 260);
    DestroyForms();
    EXPECT_GT(modified(), old) << "a dragged column";
    CreateForms();
    MainForm->show();
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(MainForm);
    EXPECT_EQ(Table().colWidth(AddressColumn), 260);
}

TEST_F(MainWindowTest, AnUnreadableLayoutLeavesTheFirstSizeAndTheFittedWidths)
{
    const QList<int> fitted = {Table().colWidth(0), Table().colWidth(1), Table().colWidth(2), Table().colWidth(3),
                               Table().colWidth(4)};
    DestroyForms();
    for (const char *widths : {"64,129,129", "64,129,abc,129,129", "64,129,0,129,129", "64,129,99999,129,129"}) {
        {
            QSettings layout(WindowLayout::filePath(), QSettings::IniFormat);
            layout.clear();
            layout.setValue(QStringLiteral("MainWindow/Geometry"), QByteArray("not a geometry"));
            layout.setValue(QStringLiteral("MainWindow/ColumnWidths"), QString::fromLatin1(widths));
        }
        CreateForms();
        MainForm->show();
        EXPECT_EQ(MainForm->width(), 794) << widths;
        for (int c = 0; c < TableColumns; ++c)
            EXPECT_EQ(Table().colWidth(c), fitted[c]) << widths << " column " << c;
        DestroyForms();
        QFile::remove(WindowLayout::filePath());
    }
    CreateForms();
    MainForm->show();
}

TEST_F(MainWindowTest, CreationWritesTitlesStateAndNumbersAndTheEditHint)
{
    // Row 0 of the grid holds the column titles, so records start at row 1.
    for (int c = 0; c < TableColumns; ++c)
        EXPECT_EQ(Table().cell(c, 0), ColumnTitles[c]);
    EXPECT_TRUE(IsSorted);
    EXPECT_FALSE(FileIsOpen);
    EXPECT_EQ(CurrentFileName, QString());
    // Creation numbers the blank row too. New, by contrast, leaves that cell empty until the next
    // renumbering.
    EXPECT_EQ(Table().cell(NumberColumn, 1), QStringLiteral("1"));
    // The grid measures in the window's font: Tahoma 11 pixels.
    EXPECT_EQ(Table().font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(Table().font().pixelSize(), 11);
    // With no records the title is the widest text in the column, and the column is that text's
    // width plus 5 pixels.
    EXPECT_EQ(Table().colWidth(FIOColumn), TextWidth(ColumnTitles[FIOColumn], Table().font()) + 5);

    // The bar character splits a hint in two: the part before it is the short text for the hint
    // window, the part after it the long text for the status bar.
    const QString hint = QStringLiteral("Переименование записи (Alt+BkSp)\n\rЧтобы сохранить ячейку, оставьте соответству-\n\r"
                                        "ющее поле ввода без изменений.|Переименование записи. Чтобы сохранить ячейку, "
                                        "оставьте соответствующее поле ввода без изменений.");
    // The menu item, the pop-up item and the toolbar button must all carry the same text, so a
    // change has to reach the three of them.
    EXPECT_EQ(HintOf(MainForm->mnuEdit), hint);
    EXPECT_EQ(HintOf(MainForm->pmEdit), hint);
    EXPECT_EQ(HintOf(MainForm->tbEditRecord), hint);

    int captions = 0;
    // The captions are measured in the system caption font, not in the Tahoma of the grid, because
    // that is the font the expected position is based on.
    const QFontMetrics caption(SystemCaptionFont());
    for (const char16_t *text : {u"Файл", u"Таблица", u"Запись", u"Сервис", u"Справка"})
        captions += caption.horizontalAdvance(QString::fromUtf16(text));
    ASSERT_NE(MenuPainter, nullptr);
    // BarLeft is the sum of the five caption widths plus 10 pixels, so it moves when a top menu is
    // renamed or the system font changes.
    EXPECT_EQ(MenuPainter->BarLeft, captions + 10);
}

TEST_F(MainWindowTest, FilesOnTheCommandLineLoadWithoutBecomingCurrent)
{
    const QString a = MakeBook(QStringLiteral("a"), {{QStringLiteral("Иванов Иван")}});
    const QString b = MakeBook(QStringLiteral("b"), {{QStringLiteral("Петров Пётр")}, {QStringLiteral("Сидоров Сидор")}});
    // The main window refuses to close while this flag is false, so it is raised before the forms
    // are taken down and lowered again once the new ones exist.
    ExitAllowed = true;
    DestroyForms();
    // The parameters have to be in place before CreateForms(), since the files are loaded while
    // the forms are created. They are cleared afterwards so that a later creation does not load
    // them again.
    SetCommandLineParameters({a, b});
    // Set to true on purpose: finding it false afterwards shows that creation resets it and that
    // loading from the command line does not set it.
    FileIsOpen = true;
    CreateForms();
    SetCommandLineParameters({});
    ExitAllowed = false;

    // The files are loaded in order and each load replaces the table, so after a and b just the
    // two records of b are left.
    EXPECT_EQ(TableRecords(), QList<QStringList>({{QStringLiteral("Петров Пётр"), QString(), QString(), QString()},
                                                  {QStringLiteral("Сидоров Сидор"), QString(), QString(), QString()}}));
    EXPECT_FALSE(FileIsOpen);
    EXPECT_EQ(CurrentFileName, QString());
    // Two records fill rows 1 and 2; the blank last row is numbered as well and gets 3.
    EXPECT_EQ(Table().cell(NumberColumn, 3), QStringLiteral("3"));
}

// ---- keys -------------------------------------------------------------------

struct KeyCase {
    // A key together with the object name of the item expected to receive it.
    QKeyCombination key;
    const char *item;
};

class KeyPriority : public MainWindowTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeyPriority, KeyReachesTheTablesMenuThenTheWindowsThenTheMenuBar)
{
    // Asks for the item directly, without sending a key, so the order of the menus is tested apart
    // from focus and from what the item does.
    const QAction *item = MainForm->ShortcutItem(QKeySequence(GetParam().key));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->objectName(), QLatin1String(GetParam().item));
}

// Where several menus share a key, the first in the order wins. F2 is on pmFind and mnuFindFIO and
// goes to pmFind; Ctrl+P is on pmPrintTable and munPrint and goes to pmPrintTable. F3 and Ctrl+W
// are in neither of the two pop-up menus and reach the menu bar.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPriority,
    ::testing::Values(
        KeyCase{QKeyCombination(Qt::Key_F2), "pmFind"}, KeyCase{QKeyCombination(Qt::Key_F3), "mnuFindAddress"},
        KeyCase{QKeyCombination(Qt::Key_F5), "mnuFindNote"}, KeyCase{QKeyCombination(Qt::Key_F6), "pmSort"},
        KeyCase{QKeyCombination(Qt::Key_F7), "mnuSortAddress"}, KeyCase{QKeyCombination(Qt::Key_F9), "mnuSortNote"},
        KeyCase{Qt::Key_Insert, "pmAdd"}, KeyCase{Qt::Key_Delete, "pmDel"},
        KeyCase{Qt::ALT | Qt::Key_Backspace, "pmEdit"}, KeyCase{Qt::CTRL | Qt::Key_U, "pmUp"},
        KeyCase{Qt::CTRL | Qt::Key_D, "pmDown"}, KeyCase{Qt::CTRL | Qt::Key_Delete, "pmClearAll"},
        KeyCase{Qt::CTRL | Qt::Key_N, "pmCreateFile"}, KeyCase{Qt::CTRL | Qt::Key_O, "pmOpenFile"},
        KeyCase{Qt::CTRL | Qt::Key_S, "pmSaveFile"}, KeyCase{Qt::CTRL | Qt::ALT | Qt::Key_S, "pmSaveFileAs"},
        KeyCase{Qt::CTRL | Qt::Key_P, "pmPrintTable"}, KeyCase{Qt::CTRL | Qt::Key_X, "pmExit"},
        KeyCase{Qt::CTRL | Qt::ALT | Qt::Key_P, "mnuPrint"}, KeyCase{Qt::CTRL | Qt::Key_W, "MicrosoftWord1"},
        KeyCase{Qt::CTRL | Qt::ALT | Qt::Key_E, "BMicrosoftExcel1"}, KeyCase{Qt::SHIFT | Qt::Key_Delete, "mnuCut"},
        KeyCase{Qt::SHIFT | Qt::Key_Insert, "mnuPaste"}, KeyCase{Qt::CTRL | Qt::Key_V, "mnuView"},
        KeyCase{QKeyCombination(Qt::Key_F11), "mnuFileSettings"}, KeyCase{Qt::SHIFT | Qt::Key_F12, "mnuAppTools"},
        KeyCase{Qt::SHIFT | Qt::Key_F1, "mnuAbout"}));

TEST_F(MainWindowTest, KeysOnTheTableReachThePopUpItemsOnceAndTheMenuBarItemsOtherwise)
{
    QList<int> finds;
    QList<QPair<int, int>> sorts;
    // These hooks take the place of the dialogs and record what they are given, so the test sees
    // both which item ran and how often.
    MainForm->FindDialog = [&](int findBy) { finds.append(findBy); };
    MainForm->SortDialog = [&](int sortBy, int direction) { sorts.append({sortBy, direction}); };
    QWidget *table = MainForm->TableView();
    // The keys below are meant for the table as the user has it, with the focus on it from the
    // start.
    ASSERT_EQ(QApplication::focusWidget(), table);

    QTest::keyClick(table, Qt::Key_F2);
    QTest::keyClick(table, Qt::Key_F3);
    QTest::keyClick(table, Qt::Key_F6);
    MainForm->mnuSortDecr->trigger();
    QTest::keyClick(table, Qt::Key_F7);
    MainForm->mnuFindFIO->trigger();
    MainForm->mnuSortNote->trigger();
    // F2 reaches pmFind, which passes -1 for no particular column. F3 gives 1 for the address, and
    // the name item gives 0. Three entries for three commands show that F2 did not also run
    // mnuFindFIO.
    EXPECT_EQ(finds, QList<int>({-1, 1, 0}));
    // pmSort passes -1 for both column and direction. The other two come after the switch to
    // descending, which is direction 1: F7 sorts by column 1 and the note item by column 3.
    EXPECT_EQ(sorts, (QList<QPair<int, int>>{{-1, -1}, {1, 1}, {3, 1}}));

    // A disabled item lets the key through to the next menu that has it.
    MainForm->pmFind->setEnabled(false);
    // With pmFind disabled, F2 goes on to mnuFindFIO in the menu bar, which passes 0.
    QTest::keyClick(table, Qt::Key_F2);
    EXPECT_EQ(finds.last(), 0);
    // Disabling the submenu must also take its items out of reach of the keyboard. Both holders of
    // F2 are now off, so the key does nothing.
    MainForm->mnuFind->setEnabled(false);
    finds.clear();
    QTest::keyClick(table, Qt::Key_F2);
    EXPECT_TRUE(finds.isEmpty());
}

TEST_F(MainWindowTest, MoveKeysMoveTheCurrentRecord)
{
    PutRecords({{QStringLiteral("Иванов Иван")}, {QStringLiteral("Петров Пётр")}});
    // The row is set by hand, because the move commands act on the current row.
    Table().setRow(1);
    QTest::keyClick(MainForm->TableView(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Table().cell(FIOColumn, 2), QStringLiteral("Иванов Иван"));
    // The current row follows the record, so repeating the key carries the same record on instead
    // of swapping it back.
    EXPECT_EQ(Table().row(), 2);
    QTest::keyClick(MainForm->TableView(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(Table().cell(FIOColumn, 1), QStringLiteral("Иванов Иван"));
    MainForm->tbUp->click(); // row 1: refused
    EXPECT_EQ(takeMessageTexts(), QStringList({QStringLiteral("Не могу переместить запись вверх: превышен лимит.")}));
    // Brings the record from row 1 to row 2, the last one. The blank row 3 below it is no place
    // for a record, so the next move down is refused.
    MainForm->mnuDown->trigger();
    MainForm->tbDown->click(); // the last record: refused
    EXPECT_EQ(takeMessageTexts(), QStringList({QStringLiteral("Не могу переместить запись вниз: превышен лимит.")}));
    // The flag is true after creation; moving a record by hand breaks the order and clears it.
    EXPECT_FALSE(IsSorted);
}

// ---- hints --------------------------------------------------------------------

TEST_F(MainWindowTest, StatusBarShowsTheLongPartOfTheCurrentHint)
{
    QEvent enter(QEvent::Enter);
    // The enter event is sent straight to the control, so the result does not depend on where the
    // real mouse pointer is.
    QApplication::sendEvent(MainForm->tbEditRecord, &enter);
    EXPECT_EQ(MainForm->StatusText(), QStringLiteral("Переименование записи. Чтобы сохранить ячейку, оставьте "
                                                     "соответствующее поле ввода без изменений."));
    // A hint without a bar character has no separate long part and is shown whole.
    QApplication::sendEvent(MainForm->tbNew, &enter);
    EXPECT_EQ(MainForm->StatusText(), QStringLiteral("Создать файл (Ctrl+N)"));
    QEvent leave(QEvent::Leave);
    // Leaving a button falls back to what lies behind it, here the toolbar and its own hint.
    QApplication::sendEvent(MainForm->tbNew, &leave);
    EXPECT_EQ(MainForm->StatusText(), QStringLiteral("Строка компонентов"));
    // A control without a hint shows its parent's.
    QApplication::sendEvent(MainForm->TableView()->viewport(), &enter);
    EXPECT_EQ(MainForm->StatusText(), QStringLiteral("Таблица данных"));
    // This toolbar has no hint, so the search goes on to its parent, the main window.
    QApplication::sendEvent(MainForm->OfficeToolBar, &enter);
    EXPECT_EQ(MainForm->StatusText(), QStringLiteral("Главное окно приложения"));
    // Menu items are not widgets and get no enter event; hovering the action is what sets their
    // hint.
    MainForm->pmUp->hover();
    EXPECT_EQ(MainForm->StatusText(), QStringLiteral("Переместить выделенную запись на 1 позицию вверх"));
    // The tooltip holds the whole hint; the hint window shows its short part.
    EXPECT_EQ(MainForm->tbEditRecord->toolTip(), HintOf(MainForm->mnuEdit));
}

// ---- record, find, sort and import commands ------------------------------------

TEST_F(MainWindowTest, DoubleClickOpensChangeOnARecordAndAddOnTheBlankLastRow)
{
    PutRecords({{QStringLiteral("Иванов Иван")}, {QStringLiteral("Петров Пётр")}});
    QStringList opened;
    MainForm->AddDialog = [&] { opened.append(QStringLiteral("add")); };
    // Records the grid's current row, to show that the double click has already moved it when the
    // dialog opens.
    MainForm->ChangeDialog = [&] { opened.append(QStringLiteral("change %1").arg(Table().row())); };
    StringGridView *view = MainForm->TableView();
    auto clickRow = [&](int row) {
        // The grid counts the title row as row 0, but the view's model does not contain it, so
        // grid row 2 is model row 1.
        const QRect cell = view->visualRect(view->model()->index(row - 1, 1));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    };
    clickRow(2);
    // With two records, row 3 is the blank last row, where there is nothing to change, so a new
    // record is added instead.
    clickRow(3);
    clickRow(1);
    EXPECT_EQ(opened, QStringList({QStringLiteral("change 2"), QStringLiteral("add"), QStringLiteral("change 1")}));
}

TEST_F(MainWindowTest, DeleteHandsTheCurrentRowToTheDeleteDialog)
{
    PutRecords({{QStringLiteral("Иванов Иван")}, {QStringLiteral("Петров Пётр")}});
    QList<int> rows;
    MainForm->DeleteDialog = [&](int selectedRow) { rows.append(selectedRow); };
    Table().setRow(2);
    QTest::keyClick(MainForm->TableView(), Qt::Key_Delete);
    // Row 3 is the blank last row. It is handed over like any other, so it is up to the dialog to
    // deal with a row that holds no record.
    Table().setRow(3);
    MainForm->tbDelRecord->click();
    EXPECT_EQ(rows, QList<int>({2, 3}));
}

TEST_F(MainWindowTest, CommandsWithoutTheirWindowDoNothing)
{
    MainForm->FileSettingsDialog = {};
    MainForm->HelpWindow = {};
    MainForm->SettingsDialog = {};
    for (QAction *action : {MainForm->mnuFileSettings, MainForm->mnuHTMLHelp, MainForm->mnuAppTools})
        action->trigger();
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_TRUE(Modal::takeLog().isEmpty());
}

TEST_F(MainWindowTest, ImportIsFollowedByFittingTheColumnsAndTheCheckPass)
{
    int imports = 0;
    // Plays the part of the import dialog by writing to the grid directly, without fitting columns
    // or checking cells, so whatever happens to them afterwards is the main window's work.
    MainForm->ExcelImportDialog = [&] {
        ++imports;
        StringGrid &grid = Table();
        // Three rows are the titles, one record and the blank last row.
        grid.setRowCount(3);
        grid.setCell(FIOColumn, 1, QStringLiteral("1234"));
        grid.setCell(AddressColumn, 1, QStringLiteral("очень длинный адрес этой записи"));
        grid.setCell(TelColumn, 1, QStringLiteral("765-43-21"));
    };
    QTest::keyClick(MainForm->TableView(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(Table().colWidth(AddressColumn),
              TextWidth(QStringLiteral("очень длинный адрес этой записи"), Table().font()) + 5);
    // Digits are not accepted as a name. The check reports the cell and clears it, while the rest
    // of the record, such as the telephone number, stays.
    EXPECT_EQ(takeMessageTexts(), QStringList({QStringLiteral("Неверное ФИО! (1234) Ячейка будет стерта!")}));
    EXPECT_EQ(Table().cell(FIOColumn, 1), QString());
    EXPECT_EQ(Table().cell(TelColumn, 1), QStringLiteral("765-43-21"));

    // Also when nothing was imported.
    MainForm->WordImportDialog = [&] { ++imports; Table().setCell(FIOColumn, 1, QStringLiteral("5678")); };
    // The Word import goes through the same steps as the Excel one, here started from the
    // toolbar's drop-down menu.
    MainForm->MicrosoftWord3->trigger();
    EXPECT_EQ(imports, 2);
    EXPECT_EQ(takeMessageTexts(), QStringList({QStringLiteral("Неверное ФИО! (5678) Ячейка будет стерта!")}));
}

TEST_F(MainWindowTest, AboutBoxNamesTheProgramAndItsAuthorWithTheIcon)
{
    QString title, text, author;
    bool icon = false;
    // Runs while the box is open. What is needed later is copied into locals, because the box need
    // not exist any more once the key press returns.
    Modal::enqueue([&](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), MainForm);
        title = box->windowTitle();
        text = box->text();
        author = box->informativeText();
        icon = !box->iconPixmap().isNull();
        // Accepting ends the modal box; until then the key press below does not return.
        dialog->accept();
    });
    QTest::keyClick(MainForm->TableView(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(Modal::takeLog(), QStringList({QStringLiteral("AboutBox")}));
    EXPECT_EQ(text, QStringLiteral("Varnel 5.2"));
    EXPECT_TRUE(title.contains(QStringLiteral("Varnel 5.2")));
    EXPECT_FALSE(author.isEmpty());
    EXPECT_TRUE(icon);
}

// ---- dropped files --------------------------------------------------------------

void Drop(const QStringList &files)
{
    // The events keep a pointer to this data and do not own it, so it has to outlive both of them.
    QMimeData mime;
    QList<QUrl> urls;
    // The files travel as local file URLs, the form in which a file manager hands them over.
    for (const QString &file : files)
        urls.append(QUrl::fromLocalFile(file));
    mime.setUrls(urls);
    // The drag enters first: a drop nobody accepted on entering is not delivered.
    QDragEnterEvent enter(QPoint(100, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(MainForm, &enter);
    // Without acceptance here the drop would not be delivered and the checks after it would mean
    // nothing.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(MainForm, &drop);
    EXPECT_TRUE(drop.isAccepted());
}

TEST_F(MainWindowTest, DroppedFilesAreHandledInOrder)
{
    const QString book = MakeBook(QStringLiteral("c"), {{QStringLiteral("Петров Пётр")}});
    PutRecords({{QStringLiteral("Иванов Иван")}});
    QStringList events;
    // The import hooks and the message hook write to the same list, which shows the order across
    // files and not just within one kind of event.
    MainForm->WordImportFile = [&](const QString &name) { events.append(QStringLiteral("word ") + name); };
    MainForm->ExcelImportFile = [&](const QString &name) { events.append(QStringLiteral("excel ") + name); };
    MessageBoxes::setShowHook([&](const ShownMessage &m) { events.append(m.caption + QStringLiteral(": ") + m.text); });
    FileDialogs::setNextCancel(); // New wants the untitled records saved

    // A Word file, an unsupported type, a record file, an Excel file with its extension in
    // capitals, and a name with no extension at all. An unsupported file must not stop the ones
    // after it.
    Drop({Path(QStringLiteral("a.doc")), Path(QStringLiteral("b.txt")), book + QStringLiteral(".vdb"),
          Path(QStringLiteral("D.XLS")), Path(QStringLiteral("noext"))});

    // The record file accounts for the third and fourth entries: it runs New first, which wants
    // the untitled record saved and is refused. In the last entry the extension is empty, hence
    // the two spaces in a row.
    EXPECT_EQ(events, QStringList({
        QStringLiteral("word ") + Path(QStringLiteral("a.doc")),
        QStringLiteral("Данный формат файлов не поддерживается: Формат файлов с расширением txt не поддерживается программой"),
        QStringLiteral("Файл не сохранен: Файл не сохранен. Его необходимо сохранить!"),
        QStringLiteral("Сохранение: Сохранение таблицы отклонено пользователем"),
        QStringLiteral("excel ") + Path(QStringLiteral("D.XLS")),
        QStringLiteral("Данный формат файлов не поддерживается: Формат файлов с расширением  не поддерживается программой"),
    }));
    // The hook has already recorded these messages; taking them here empties the log.
    takeMessages();
    // The refused save did not stop the load: the table was emptied and then filled from the
    // dropped file. As with the command line, a dropped file does not become the current one.
    EXPECT_EQ(TableRecords(), QList<QStringList>({{QStringLiteral("Петров Пётр"), QString(), QString(), QString()}}));
    EXPECT_FALSE(FileIsOpen);
    EXPECT_EQ(CurrentFileName, QString());
}

TEST_F(MainWindowTest, DroppedRecordFileAsksTheNewQuestionWhenAFileIsOpen)
{
    const QString open = MakeBook(QStringLiteral("open"), {{QStringLiteral("Иванов Иван")}});
    // The extension is in capitals, as on the Excel file above, and must still be recognised as a
    // record file.
    const QString dropped = MakeBook(QStringLiteral("DROPPED.VDB"), {{QStringLiteral("Петров Пётр")}});
    FileIsOpen = true;
    CurrentFileName = open;
    // No skips saving the open file, so no replace question follows, but the dropped file is
    // loaded all the same.
    MessageBoxes::setNextAnswer(MsgResult::No);
    Drop({dropped});
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Создание файла: ")));
    EXPECT_EQ(messages[1], QStringLiteral("Сохранение: Сохранение таблицы отклонено пользователем"));
    // value() gives an empty result for an empty table, so a failed load is reported as a mismatch
    // and does not stop the program.
    EXPECT_EQ(TableRecords().value(0).value(0), QStringLiteral("Петров Пётр"));
    EXPECT_FALSE(FileIsOpen);
}

// ---- closing and the screen -----------------------------------------------------

TEST_F(MainWindowTest, CloseRequestIsRefusedUntilTheExitIsAllowed)
{
    // close() returns false when the window rejects the request. The refusal is silent: no
    // question and no message.
    EXPECT_FALSE(MainForm->close());
    EXPECT_TRUE(MainForm->isVisible());
    EXPECT_TRUE(takeMessages().isEmpty());
    // The exit dialog raises this flag for the choices that end the program; here it is set by
    // hand.
    ExitAllowed = true;
    EXPECT_TRUE(MainForm->close());
    EXPECT_FALSE(MainForm->isVisible());
}

// One move of the window on a screen of the given size, with the place where it should end up.
struct ScreenCase {
    QSize screen;
    QPoint moveTo;
    // Expected top left; -1 stands for "screen size - window size".
    int left;
    int top;
};

class KeepOnScreen : public MainWindowTest, public ::testing::WithParamInterface<ScreenCase>
{
};

TEST_P(KeepOnScreen, WindowIsBroughtBackAfterAMove)
{
    const ScreenCase &c = GetParam();
    // A made-up screen size keeps the result independent of the display the tests run on.
    SystemInfo::setScreenSizeForTesting(c.screen);
    MainForm->move(c.moveTo);
    // Events are processed twice, so that the move and a correction it brings about both have
    // their turn before the position is read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The frame includes the title bar and the borders, and it is the frame that has to fit on the
    // screen, not just the client area.
    const QRect frame = MainForm->frameGeometry();
    // A move to x = 500 on a screen 1024 wide would put the right edge at 1294 or beyond, so the
    // window is pushed back until its right edge meets the screen's.
    EXPECT_EQ(frame.left(), c.left < 0 ? c.screen.width() - frame.width() : c.left);
    EXPECT_EQ(frame.top(), c.top < 0 ? c.screen.height() - frame.height() : c.top);
}

TEST_F(MainWindowTest, AMaximizedWindowIsLeftWhereTheWindowSystemPutIt)
{
    MainForm->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(MainForm->isMaximized());
    const QPoint placed = MainForm->frameGeometry().topLeft();
    // A screen smaller than the window would push an ordinary window left and up.
    SystemInfo::setScreenSizeForTesting(QSize(320, 240));
    KeepFormOnScreen(MainForm);
    QCoreApplication::processEvents();
    EXPECT_EQ(MainForm->frameGeometry().topLeft(), placed);
    EXPECT_TRUE(MainForm->isMaximized());
}

// The cases cross one edge each, then none, then all. In the last one the window does not fit: its
// right and bottom edges are aligned, so with a width of 794 on a 640 screen the left edge lies at
// -154 or further out.
INSTANTIATE_TEST_SUITE_P(Moves, KeepOnScreen,
                         ::testing::Values(ScreenCase{QSize(1024, 768), QPoint(-40, 20), 0, 20},
                                           ScreenCase{QSize(1024, 768), QPoint(30, -25), 30, 0},
                                           ScreenCase{QSize(1024, 768), QPoint(500, 10), -1, 10},
                                           ScreenCase{QSize(1024, 768), QPoint(10, 400), 10, -1},
                                           ScreenCase{QSize(1024, 768), QPoint(100, 50), 100, 50},
                                           // Wider and higher than the screen: ends left of and above 0.
                                           ScreenCase{QSize(640, 480), QPoint(-10, -10), -1, -1}));

} // namespace
