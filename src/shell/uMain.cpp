#include "shell/uMain.h"

#include "editing/FieldChecks.h"
#include "look/DialogDrag.h"
#include "look/FormLook.h"
#include "look/Hints.h"
#include "look/Office2003MenuStyle.h"
#include "look/Office2003Menus.h"
#include "modules/DocbridgeLibrary.h"
#include "platform/FileDialogs.h"
#include "platform/FileNames.h"
#include "platform/FontDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "platform/PrintDialogs.h"
#include "platform/RecordInput.h"
#include "platform/StringGridView.h"
#include "platform/StripPainting.h"
#include "platform/SystemInfo.h"
#include "platform/WindowLayout.h"
#include "shell/FileCommands.h"
#include "shell/Startup.h"
#include "shell/uExit.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>

#include <array>

// Points at the window from the start of its constructor until its destructor; nullptr otherwise.
TMainForm *MainForm = nullptr;

namespace {

// A key as the menus hold it: the keypad flag plays no part.
QKeySequence KeyOf(const QKeyEvent *event)
{
    // A modifier pressed alone, or a key Qt cannot name, gives an empty sequence, and ShortcutItem
    // answers that with nullptr.
    const int key = event->key();
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
        || key == Qt::Key_Meta || key == Qt::Key_AltGr)
        return QKeySequence();
    // The mask keeps the four modifiers and drops flags such as KeypadModifier, so Del on the
    // keypad compares equal to the Qt::Key_Delete of mnuDel.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier
                                                                  | Qt::AltModifier | Qt::MetaModifier);
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

// The first enabled item of the menu (its submenus included, in order)
// whose shortcut is key.
QAction *FindShortcut(const QMenu *menu, const QKeySequence &key)
{
    // The null test matters for the menu bar, where an entry without a drop-down menu hands over
    // nullptr.
    if (!menu || !menu->isEnabled())
        return nullptr;
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        // A hidden or disabled item does not use up its key: the search goes on, and a later item
        // with the same shortcut can still be found.
        if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
            continue;
        if (QMenu *sub = action->menu()) {
            if (QAction *found = FindShortcut(sub, key))
                return found;
            // An item that opens a submenu is never a match itself; when nothing inside it fits,
            // the search moves on to its neighbour.
            continue;
        }
        // An item without a shortcut holds an empty sequence. It cannot match here, because
        // ShortcutItem turns empty keys away before calling.
        if (action->shortcut() == key)
            return action;
    }
    return nullptr;
}

} // namespace

// ---- TMainForm --------------------------------------------------------------

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    MainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Varnel [ТЕСТОВАЯ ВЕРСИЯ]"));
    setWindowIcon(ApplicationIcon());
    ApplyFormLook(this);
    SetHint(this, QStringLiteral("Главное окно приложения"));

    CreateMenus();
    CreatePopupMenus();
    CreateToolBars();

    // The grid measures and draws its cells in the window's font.
    Table().setFont(FormFont());
    m_table = new StringGridView(&Table(), this);
    m_table->setObjectName(QStringLiteral("Table"));
    QPalette gridPalette = m_table->palette();
    gridPalette.setColor(QPalette::Base, Qt::white);
    gridPalette.setColor(QPalette::Text, FormTextColour());
    m_table->setPalette(gridPalette);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid takes the window's room; its last column reaches its right edge.
    m_table->setStretchLastColumn(true);
    SetHint(m_table, QStringLiteral("Таблица данных"));
    connect(m_table, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(m_table->viewport()->mapToGlobal(at)); });
    connect(m_table, &StringGridView::gridDoubleClicked, this, [this](int) { TableDblClick(); });
    setCentralWidget(m_table);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(true);
    StatusBar->setFixedHeight(21);
    setStatusBar(StatusBar);
    lblShown = new QLabel(StatusBar);
    lblShown->setObjectName(QStringLiteral("lblShown"));
    lblShown->hide();
    StatusBar->addPermanentWidget(lblShown);
    // The count follows the table while a filter is on.
    connect(m_table->gridModel(), &QAbstractItemModel::modelReset, this, &TMainForm::UpdateFilterState);
    // A record selected behind the filter (an undo or redo giving back its
    // selection, a double-clicked search hit) is shown: the filter gives way,
    // so the record commands act on is the one the table shows selected.
    connect(&Table(), &StringGrid::currentRowChanged, this, [this](int row) {
        if (!Table().updating() && FilterActive() && IsRecordRow(row) && m_table->gridModel()->modelRow(row) < 0)
            ClearFilter();
    });

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();

    // The window's own pop-up menu belongs to every spot the table leaves free.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(mapToGlobal(at)); });

    // The client area is 794 by 576 pixels below the menu bar, centred on
    // the screen, unless the window had another size or place when the
    // program last ended. It can be resized and maximized.
    resize(794, 576 + MainMenu->sizeHint().height());
    setMinimumSize(480, 360);
    if (!WindowLayout::restoreGeometry(this))
        CentreOnScreen(this);

    // Dragged by any free spot of its client area, and kept on the screen
    // after every move.
    EnableDialogDrag(this, [](QWidget *form) { KeepFormOnScreen(form); });

    // The program's dialogs and the progress window belong to this window.
    DocbridgeLibrary::setApplicationWindow(this);
    MessageBoxes::setDialogParent(this);
    FileDialogs::setDialogParent(this);
    PrintDialogs::setDialogParent(this);
    FontDialogs::setDialogParent(this);
    qApp->installEventFilter(this);
    m_table->setFocus();
    FormCreate();
}

TMainForm::~TMainForm()
{
    // The window's size, place and column widths for the next run.
    WindowLayout::save(this, Table());
    // Stop accepting dropped files.
    setAcceptDrops(false);
    if (qApp)
        qApp->removeEventFilter(this);
    if (MainForm == this)
        MainForm = nullptr;
}

// Finishes the window once its widgets exist. The order matters: column titles and program state
// are set first, then the command line is handled, and the rows are renumbered at the end so that
// records loaded on the way are counted in.
void TMainForm::FormCreate()
{
    // Files dropped from the desktop are taken.
    setAcceptDrops(true);

    // The menus are drawn by the shared painter; the empty part of the menu
    // bar begins after the captions, measured in the caption font.
    if (!MenuPainter)
        CreateMenuPainter();
    // A pop-up menu missing from this list is not handed to the shared painter and would look
    // different from the others.
    for (QMenu *menu : {PopupMenu1, PopupMenu2, PrintMenu, PopupWordMenu, PopupExcelMenu})
        Attach(MenuPainter, menu);
    Attach(MenuPainter, MainMenu);
    // The list repeats the captions that CreateMenus gives its top menus. A menu added or renamed
    // there must be changed here too, or the start of the empty part is measured wrongly.
    MenuPainter->BarLeft = MenuBarLeft({u"Файл", u"Таблица", u"Запись", u"Сервис", u"Справка"}, 10);
    MenuPainter->BarRightInset = MenuBarRightInset(this);

    // The column titles.
    StringGrid &grid = Table();
    // setCell takes the column first and the row second; row 0 is the title row.
    for (int c = 0; c < TableColumns; ++c)
        grid.setCell(c, 0, ColumnTitles[c]);

    // Program-wide state: sorted, no current file.
    IsSorted = true;
    // The state is reset before ProcessCommandLine. Done after it, these lines would wipe the name
    // and the open mark of a file given on the command line.
    FileIsOpen = false;
    CurrentFileName.clear();

    // Files named on the command line.
    ProcessCommandLine();

    // The change commands explain how a cell is kept: the change dialog
    // opens with the record's texts, and an emptied field empties its cell.
    const QString editHint = QStringLiteral(
        "Переименование записи (Alt+BkSp)\n\rЧтобы сохранить ячейку, оставьте соответству-\n\rющее поле ввода "
        "без изменений.|Переименование записи. Чтобы сохранить ячейку, оставьте соответствующее поле ввода без "
        "изменений.");
    // All three were created without a hint, tbEditRecord with an explicitly empty one, so this is
    // where they get their text. The bar separates the short hint from the long one.
    SetHint(mnuEdit, editHint);
    SetHint(pmEdit, editHint);
    SetHint(tbEditRecord, editHint);

    // Row numbers and column widths.
    RenumberRows();
}

// Wraps a hook so that it can be connected before it is set. The lambda holds a reference and
// looks at the hook on each call: one assigned after the menus are built still works, and an empty
// one does nothing. The std::function passed in must therefore outlive the menu items and buttons;
// a temporary would leave the reference dangling.
std::function<void()> TMainForm::Hook(const std::function<void()> &hook)
{
    return [&hook] {
        if (hook)
            hook();
    };
}

// Creates one menu item, wires it up and appends it to the menu, which owns it. An empty shortcut,
// a negative image, an empty hint or an empty command each just skip their step. Items appear in
// the order of the calls, and FindShortcut searches them in that order too.
QAction *TMainForm::Item(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut, int image,
                         std::function<void()> command, const QString &hint)
{
    auto *action = new QAction(caption, menu);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty()) {
        // Shown in the menu; the window's own key dispatch decides which
        // item a key reaches.
        action->setShortcut(shortcut);
        // Several items share a key, as mnuCreate and pmCreateFile share Ctrl+N. In a wider
        // context Qt could find such a key ambiguous and run neither.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    if (image >= 0)
        action->setIcon(ImageList1(image));
    action->setIconVisibleInMenu(true);
    if (!hint.isEmpty())
        SetHint(action, hint);
    // With the window as context object, the connection ends when the window is destroyed, so a
    // command that captured this is not called afterwards.
    if (command)
        connect(action, &QAction::triggered, this, std::move(command));
    // Moving over an item shows its long hint in the status bar, just as eventFilter does for
    // widgets.
    connect(action, &QAction::hovered, this, [this, action] { ShowHint(LongHintOf(action)); });
    menu->addAction(action);
    return action;
}

void TMainForm::CreateMenus()
{
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MainMenu->setNativeMenuBar(false);
    setMenuBar(MainMenu);

    auto topMenu = [this](const char *name, const QString &caption) {
        auto *menu = new QMenu(caption, MainMenu);
        menu->setObjectName(QLatin1String(name));
        MainMenu->addMenu(menu);
        return menu;
    };
    auto subMenu = [this](QMenu *parentMenu, const char *name, const QString &caption, int image) {
        auto *menu = new QMenu(caption, parentMenu);
        menu->setObjectName(QLatin1String(name));
        menu->menuAction()->setObjectName(QLatin1String(name));
        menu->setIcon(ImageList1(image));
        parentMenu->addMenu(menu);
        return menu;
    };
    using K = QKeySequence;

    mnuFile = topMenu("mnuFile", QStringLiteral("Файл"));
    mnuCreate = Item(mnuFile, "mnuCreate", QStringLiteral("Создать..."), K(Qt::CTRL | Qt::Key_N), imgNew, &NewFile);
    mnuOpen = Item(mnuFile, "mnuOpen", QStringLiteral("Открыть..."), K(Qt::CTRL | Qt::Key_O), imgOpen, &OpenFile);
    mnuSave = Item(mnuFile, "mnuSave", QStringLiteral("Сохранить"), K(Qt::CTRL | Qt::Key_S), imgSave, &SaveFile);
    mnuSaveAs = Item(mnuFile, "mnuSaveAs", QStringLiteral("Сохранить как..."), K(Qt::CTRL | Qt::ALT | Qt::Key_S), imgSaveAs,
                     &SaveFileAs);
    mnuFile->addSeparator();
    mnuFileSettings = Item(mnuFile, "mnuFileSettings", QStringLiteral("Параметры файла"), K(Qt::Key_F11), imgFileSettings,
                           Hook(FileSettingsDialog));
    mnuExit = Item(mnuFile, "mnuExit", QStringLiteral("Выход"), K(Qt::CTRL | Qt::Key_X), imgExit, [this] { ExitClick(); });

    mnuTable = topMenu("mnuTable", QStringLiteral("Таблица"));
    mnuFind = subMenu(mnuTable, "mnuFind", QStringLiteral("Поиск"), imgFind);
    mnuFindFIO = Item(mnuFind, "mnuFindFIO", QStringLiteral("Ф.И.О."), K(Qt::Key_F2), imgFind);
    mnuFindAddress = Item(mnuFind, "mnuFindAddress", QStringLiteral("Адрес"), K(Qt::Key_F3), imgFind);
    mnuFindTelephone = Item(mnuFind, "mnuFindTelephone", QStringLiteral("Телефон"), K(Qt::Key_F4), imgFind);
    mnuFindNote = Item(mnuFind, "mnuFindNote", QStringLiteral("Примечание"), K(Qt::Key_F5), imgFind);
    const std::array<QAction *, 4> findItems = {mnuFindFIO, mnuFindAddress, mnuFindTelephone, mnuFindNote};
    for (int i = 0; i < 4; ++i)
        connect(findItems[i], &QAction::triggered, this, [this, i] { FindClick(i); });

    mnuSort = subMenu(mnuTable, "mnuSort", QStringLiteral("Сортировка"), imgSort);
    mnuSortIncr = Item(mnuSort, "mnuSortIncr", QStringLiteral("По возрастанию"), K(), imgSortIncr);
    mnuSortDecr = Item(mnuSort, "mnuSortDecr", QStringLiteral("По убыванию"), K(), imgSortDecr);
    SortDirection = new QActionGroup(this);
    SortDirection->setExclusive(true);
    for (QAction *direction : {mnuSortIncr, mnuSortDecr}) {
        direction->setCheckable(true);
        SortDirection->addAction(direction);
    }
    mnuSortIncr->setChecked(true);
    mnuSort->addSeparator();
    mnuSortFIO = Item(mnuSort, "mnuSortFIO", QStringLiteral("Ф.И.О."), K(Qt::Key_F6), imgSort);
    mnuSortAddress = Item(mnuSort, "mnuSortAddress", QStringLiteral("Адрес"), K(Qt::Key_F7), imgSort);
    mnuSortTelephone = Item(mnuSort, "mnuSortTelephone", QStringLiteral("Телефон"), K(Qt::Key_F8), imgSort);
    mnuSortNote = Item(mnuSort, "mnuSortNote", QStringLiteral("Примечание"), K(Qt::Key_F9), imgSort);
    const std::array<QAction *, 4> sortItems = {mnuSortFIO, mnuSortAddress, mnuSortTelephone, mnuSortNote};
    for (int i = 0; i < 4; ++i)
        connect(sortItems[i], &QAction::triggered, this, [this, i] { SortClick(i, mnuSortIncr->isChecked() ? 0 : 1); });

    mnuImport = subMenu(mnuTable, "mnuImport", QStringLiteral("Импорт"), imgImport);
    MicrosoftWord1 = Item(mnuImport, "MicrosoftWord1", QStringLiteral("Из Microsoft Word"), K(Qt::CTRL | Qt::Key_W), imgWord,
                          [this] { ImportClick(WordImportDialog); });
    MicrosoftExcel1 = Item(mnuImport, "MicrosoftExcel1", QStringLiteral("Из Microsoft Excel"), K(Qt::CTRL | Qt::Key_E),
                           imgExcel, [this] { ImportClick(ExcelImportDialog); });
    mnuFromVCard = Item(mnuImport, "mnuFromVCard", QStringLiteral("Из vCard"), K(), imgView,
                        [this] { ImportClick(VCardImportDialog); });
    mnuExport = subMenu(mnuTable, "mnuExport", QStringLiteral("Экспорт"), imgSaveAs);
    BMicrosoftWord1 = Item(mnuExport, "BMicrosoftWord1", QStringLiteral("B Microsoft Word"), K(Qt::CTRL | Qt::ALT | Qt::Key_W),
                           imgWord, Hook(WordExportDialog));
    BMicrosoftExcel1 = Item(mnuExport, "BMicrosoftExcel1", QStringLiteral("B Microsoft Excel"),
                            K(Qt::CTRL | Qt::ALT | Qt::Key_E), imgExcel, Hook(ExcelExportDialog));
    BTextFile = Item(mnuExport, "BTextFile", QStringLiteral("В Текстовый файл"), K(Qt::CTRL | Qt::ALT | Qt::Key_T), imgText,
                     Hook(TextExportDialog));
    BHTML1 = Item(mnuExport, "BHTML1", QStringLiteral("В HTML-файл"), K(Qt::CTRL | Qt::ALT | Qt::Key_H), imgHTML,
                  Hook(HTMLExportDialog));
    mnuToVCard = Item(mnuExport, "mnuToVCard", QStringLiteral("В vCard"), K(), imgView, Hook(VCardExportDialog));
    munPrint = Item(mnuTable, "munPrint", QStringLiteral("Печать"), K(Qt::CTRL | Qt::Key_P), imgPrint,
                    Hook(PrintTable));
    mnuClearAll = Item(mnuTable, "mnuClearAll", QStringLiteral("Стереть все"), K(Qt::CTRL | Qt::Key_Delete), imgClear,
                       &ClearAll);
    mnuDuplicates = Item(mnuTable, "mnuDuplicates", QStringLiteral("Найти повторы..."),
                         K(Qt::CTRL | Qt::SHIFT | Qt::Key_D), imgFind, Hook(DuplicatesDialog),
                         QStringLiteral("Найти и объединить повторяющиеся записи"));

    mnuRecord = topMenu("mnuRecord", QStringLiteral("Запись"));
    mnuAdd = Item(mnuRecord, "mnuAdd", QStringLiteral("Добавить..."), K(Qt::Key_Insert), imgAdd, Hook(AddDialog));
    mnuEdit = Item(mnuRecord, "mnuEdit", QStringLiteral("Изменить..."), K(Qt::ALT | Qt::Key_Backspace), imgEdit,
                   Hook(ChangeDialog));
    mnuDel = Item(mnuRecord, "mnuDel", QStringLiteral("Удалить..."), K(Qt::Key_Delete), imgDelete, [this] { DelClick(); });
    mnuRecord->addSeparator();
    mnuCut = Item(mnuRecord, "mnuCut", QStringLiteral("Вырезать"), K(Qt::SHIFT | Qt::Key_Delete), imgCut, Hook(CutRecord));
    mnuCopy = Item(mnuRecord, "mnuCopy", QStringLiteral("Копировать"), K(Qt::CTRL | Qt::Key_Insert), imgCopy,
                   Hook(CopyRecord));
    mnuPaste = Item(mnuRecord, "mnuPaste", QStringLiteral("Вставить"), K(Qt::SHIFT | Qt::Key_Insert), imgPaste,
                    Hook(PasteRecord));
    mnuBuffer = Item(mnuRecord, "mnuBuffer", QStringLiteral("Буфер обмена"), K(Qt::CTRL | Qt::Key_B), imgBuffer,
                     Hook(ClipboardWindow));
    mnuRecord->addSeparator();
    mnuPrint = Item(mnuRecord, "mnuPrint", QStringLiteral("Печать"), K(Qt::CTRL | Qt::ALT | Qt::Key_P), imgPrintRecord,
                    Hook(PrintRecord));
    mnuView = Item(mnuRecord, "mnuView", QStringLiteral("Показать отдельно"), K(Qt::CTRL | Qt::Key_V), imgView,
                   Hook(RecordViewer));
    mnuRecord->addSeparator();
    mnuDown = Item(mnuRecord, "mnuDown", QStringLiteral("Опустить вниз"), K(Qt::CTRL | Qt::Key_D), imgDown, &MoveRecordDown);
    mnuUp = Item(mnuRecord, "mnuUp", QStringLiteral("Поднять вверх"), K(Qt::CTRL | Qt::Key_U), imgUp, &MoveRecordUp);
    mnuRecord->addSeparator();
    mnuUndo = Item(mnuRecord, "mnuUndo", QStringLiteral("Отменить"), K(Qt::CTRL | Qt::Key_Z), imgUndo,
                   [] { TableHistory().undo(); });
    mnuRedo = Item(mnuRecord, "mnuRedo", QStringLiteral("Повторить"), K(Qt::CTRL | Qt::Key_Y), imgRedo,
                   [] { TableHistory().redo(); });

    mnuService = topMenu("mnuService", QStringLiteral("Сервис"));
    mnuAppSettings = Item(mnuService, "mnuAppSettings", QStringLiteral("Настройка"), K(Qt::Key_F12), imgSettings,
                          Hook(SettingsDialog));
    mnuAppTools = Item(mnuService, "mnuAppTools", QStringLiteral("Параметры"), K(Qt::SHIFT | Qt::Key_F12), imgTools,
                       Hook(SettingsDialog));

    mnuHelp = topMenu("mnuHelp", QStringLiteral("Справка"));
    mnuHTMLHelp = Item(mnuHelp, "mnuHTMLHelp", QStringLiteral("Справка"), K(Qt::Key_F1), imgHelp, Hook(HelpWindow));
    mnuAbout = Item(mnuHelp, "mnuAbout", QStringLiteral("О программе"), K(Qt::SHIFT | Qt::Key_F1), imgAbout,
                    [this] { AboutClick(); });
}

// Makes the two context menus and the three drop-down menus of the tool buttons. ShortcutItem
// searches PopupMenu1 and PopupMenu2 before the menu bar, so for a key that stands in both places
// the item made here is the one triggered, as long as it is visible and enabled. Their commands
// have to agree with those in CreateMenus.
void TMainForm::CreatePopupMenus()
{
    auto popup = [this](const char *name) {
        auto *menu = new QMenu(this);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    using K = QKeySequence;

    PopupMenu1 = popup("PopupMenu1");
    pmAdd = Item(PopupMenu1, "pmAdd", QStringLiteral("Добавить запись"), K(Qt::Key_Insert), imgAdd, Hook(AddDialog),
                 QStringLiteral("Добавление записи"));
    pmDel = Item(PopupMenu1, "pmDel", QStringLiteral("Удалить запись"), K(Qt::Key_Delete), imgDelete, [this] { DelClick(); },
                 QStringLiteral("Удаление записи"));
    pmEdit = Item(PopupMenu1, "pmEdit", QStringLiteral("Переименовать запись"), K(Qt::ALT | Qt::Key_Backspace), imgEdit,
                  Hook(ChangeDialog));
    pmUp = Item(PopupMenu1, "pmUp", QStringLiteral("Сдвиг вверх"), K(Qt::CTRL | Qt::Key_U), imgUp, &MoveRecordUp,
                QStringLiteral("Переместить выделенную запись на 1 позицию вверх"));
    pmDown = Item(PopupMenu1, "pmDown", QStringLiteral("Сдвиг вниз"), K(Qt::CTRL | Qt::Key_D), imgDown, &MoveRecordDown,
                  QStringLiteral("Переместить выделенную запись на 1 позицию вниз"));
    pmClearAll = Item(PopupMenu1, "pmClearAll", QStringLiteral("Стереть все"), K(Qt::CTRL | Qt::Key_Delete), imgClear,
                      &ClearAll, QStringLiteral("Очистить таблицу"));
    // F2 also belongs to mnuFindFIO, but this menu is searched first. The key therefore calls
    // FindClick(-1), while a click on mnuFindFIO calls FindClick(0).
    pmFind = Item(PopupMenu1, "pmFind", QStringLiteral("Поиск"), K(Qt::Key_F2), imgFind, [this] { FindClick(-1); },
                  QStringLiteral("Найти запись"));
    // The same holds for F6: the key arrives here with -1 for both column and direction, not at
    // mnuSortFIO with the ticked direction.
    pmSort = Item(PopupMenu1, "pmSort", QStringLiteral("Сортировка"), K(Qt::Key_F6), imgSort, [this] { SortClick(-1, -1); },
                  QStringLiteral("Отсортировать таблицу"));

    PopupMenu2 = popup("PopupMenu2");
    pmCreateFile = Item(PopupMenu2, "pmCreateFile", QStringLiteral("Новый файл"), K(Qt::CTRL | Qt::Key_N), imgNew,
                        &NewFile, QStringLiteral("Создать файл"));
    pmOpenFile = Item(PopupMenu2, "pmOpenFile", QStringLiteral("Открыть файл"), K(Qt::CTRL | Qt::Key_O), imgOpen,
                      &OpenFile, QStringLiteral("Открыть файл"));
    pmSaveFile = Item(PopupMenu2, "pmSaveFile", QStringLiteral("Сохранить"), K(Qt::CTRL | Qt::Key_S), imgSave,
                      &SaveFile, QStringLiteral("Сохранить файл"));
    pmSaveFileAs = Item(PopupMenu2, "pmSaveFileAs", QStringLiteral("Сохранить как"), K(Qt::CTRL | Qt::ALT | Qt::Key_S),
                        imgSaveAs, &SaveFileAs, QStringLiteral("Сохранить файл с новым именем"));
    pmPrintTable = Item(PopupMenu2, "pmPrintTable", QStringLiteral("Печать Б.Д."), K(Qt::CTRL | Qt::Key_P), imgPrint,
                        Hook(PrintTable), QStringLiteral("Вывести на печать всю базу данных"));
    pmExit = Item(PopupMenu2, "pmExit", QStringLiteral("Выход"), K(Qt::CTRL | Qt::Key_X), imgExit, [this] { ExitClick(); },
                  QStringLiteral("Выйти из приложения"));

    // ShortcutItem does not look into this menu or the two after it. Their shortcuts are there to
    // be read, and the keys take effect through the same entries in PopupMenu2 or the menu bar.
    PrintMenu = popup("PrintMenu");
    N23 = Item(PrintMenu, "N23", QStringLiteral("Печать Б.Д."), K(Qt::CTRL | Qt::Key_P), imgPrint, Hook(PrintTable),
               QStringLiteral("Вывести на печать всю базу данных"));
    N24 = Item(PrintMenu, "N24", QStringLiteral("Печать записи"), K(Qt::CTRL | Qt::ALT | Qt::Key_P), imgPrintRecord,
               Hook(PrintRecord), QStringLiteral("Вывести на печать выделенную запись"));
    // The default item is the command that a plain click on tbPrint runs, PrintTable; change both
    // together.
    PrintMenu->setDefaultAction(N23);

    PopupWordMenu = popup("PopupWordMenu");
    MicrosoftWord2 = Item(PopupWordMenu, "MicrosoftWord2", QStringLiteral("Экспорт в MS Word"),
                          K(Qt::CTRL | Qt::ALT | Qt::Key_W), imgWord, Hook(WordExportDialog));
    MicrosoftWord3 = Item(PopupWordMenu, "MicrosoftWord3", QStringLiteral("Импорт из MS Word"), K(Qt::CTRL | Qt::Key_W),
                          imgImport, [this] { ImportClick(WordImportDialog); });
    // Matches the plain click on tbWord, which also exports; PopupExcelMenu and tbExcel are paired
    // in the same way.
    PopupWordMenu->setDefaultAction(MicrosoftWord2);

    PopupExcelMenu = popup("PopupExcelMenu");
    MicrosoftExcel2 = Item(PopupExcelMenu, "MicrosoftExcel2", QStringLiteral("Экспорт в MS Excel"),
                           K(Qt::CTRL | Qt::ALT | Qt::Key_E), imgExcel, Hook(ExcelExportDialog));
    MicrosoftExcel3 = Item(PopupExcelMenu, "MicrosoftExcel3", QStringLiteral("Импорт из MS Excel"), K(Qt::CTRL | Qt::Key_E),
                           imgImport, [this] { ImportClick(ExcelImportDialog); });
    PopupExcelMenu->setDefaultAction(MicrosoftExcel2);
}

// Makes one tool button and adds it to the end of the bar. As in Item, an empty command leaves the
// button unconnected, and the connection ends with the window.
QToolButton *TMainForm::Button(QToolBar *bar, const char *name, const QString &hint, int image,
                               std::function<void()> command)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setIcon(ImageList1(image));
    button->setIconSize(QSize(16, 16));
    // The caption names the button; only its image shows.
    button->setText(ShortHint(hint));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    // A click on the button leaves the keyboard focus where it was, normally in the table.
    button->setFocusPolicy(Qt::NoFocus);
    if (!hint.isEmpty())
        SetHint(button, hint);
    if (command)
        connect(button, &QToolButton::clicked, this, std::move(command));
    bar->addWidget(button);
    return button;
}

void TMainForm::CreateToolBars()
{
    auto toolBar = [this](const char *name) {
        auto *bar = new TStripToolBar(this);
        bar->setObjectName(QLatin1String(name));
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setIconSize(QSize(16, 16));
        bar->setFixedHeight(30);
        bar->toggleViewAction()->setEnabled(false);
        return bar;
    };

    StandardToolBar = toolBar("StandardToolBar");
    SetHint(StandardToolBar, QStringLiteral("Строка компонентов"));
    tbNew = Button(StandardToolBar, "tbNew", QStringLiteral("Создать файл (Ctrl+N)"), imgNew, &NewFile);
    tbOpen = Button(StandardToolBar, "tbOpen", QStringLiteral("Открыть файл (Ctrl+O)"), imgOpen, &OpenFile);
    tbSave = Button(StandardToolBar, "tbSave", QStringLiteral("Сохранить файл (Ctrl+S)"), imgSave, &SaveFile);
    tbSaveAs = Button(StandardToolBar, "tbSaveAs", QStringLiteral("Сохранить файл с новым именем (Ctrl+Alt+S)"), imgSaveAs,
                      &SaveFileAs);
    StandardToolBar->addSeparator();
    tbPrint = Button(StandardToolBar, "tbPrint", QStringLiteral("Печать записи / таблицы"), imgPrint,
                     Hook(PrintTable));
    tbPrint->setMenu(PrintMenu);
    tbPrint->setPopupMode(QToolButton::MenuButtonPopup);
    StandardToolBar->addSeparator();
    tbAddRecord = Button(StandardToolBar, "tbAddRecord", QStringLiteral("Добавить запись (Ins)"), imgAdd, Hook(AddDialog));
    tbDelRecord = Button(StandardToolBar, "tbDelRecord", QStringLiteral("Удалить запись (Del)"), imgDelete, [this] { DelClick(); });
    tbEditRecord = Button(StandardToolBar, "tbEditRecord", QString(), imgEdit, Hook(ChangeDialog));
    StandardToolBar->addSeparator();
    tbUp = Button(StandardToolBar, "tbUp", QStringLiteral("Сместить выделенную строку вверх на 1 поз. (Ctrl+U)"), imgUp,
                  &MoveRecordUp);
    tbDown = Button(StandardToolBar, "tbDown", QStringLiteral("Сместить выделенную запись вниз на 1 поз. (Ctrl+D)"), imgDown,
                    &MoveRecordDown);
    tbUndo = Button(StandardToolBar, "tbUndo", QStringLiteral("Отменить (Ctrl+Z)"), imgUndo, [] { TableHistory().undo(); });
    tbRedo = Button(StandardToolBar, "tbRedo", QStringLiteral("Повторить (Ctrl+Y)"), imgRedo, [] { TableHistory().redo(); });
    StandardToolBar->addSeparator();
    tbAppSettings = Button(StandardToolBar, "tbAppSettings", QStringLiteral("Настройки программы (F12)"), imgSettings,
                           Hook(SettingsDialog));
    StandardToolBar->addSeparator();
    tbHTMLHelp = Button(StandardToolBar, "tbHTMLHelp", QStringLiteral("О программе (Shift+F1)"), imgAbout, [this] { AboutClick(); });
    tbExit = Button(StandardToolBar, "tbExit", QStringLiteral("Выход (Ctrl+X)"), imgExit, [this] { ExitClick(); });
    addToolBar(Qt::TopToolBarArea, StandardToolBar);
    addToolBarBreak(Qt::TopToolBarArea);

    OfficeToolBar = toolBar("OfficeToolBar");
    tbCut = Button(OfficeToolBar, "tbCut", QStringLiteral("Вырезать запись (Shift+Del)"), imgCut, Hook(CutRecord));
    tbCopy = Button(OfficeToolBar, "tbCopy", QStringLiteral("Копировать запись (Ctrl+Ins)"), imgCopy, Hook(CopyRecord));
    tbPaste = Button(OfficeToolBar, "tbPaste", QStringLiteral("Вставить запись (Shift+Ins)"), imgPaste, Hook(PasteRecord));
    OfficeToolBar->addSeparator();
    tbWord = Button(OfficeToolBar, "tbWord", QStringLiteral("Импорт / Экспорт в Microsoft Word"), imgWord,
                    Hook(WordExportDialog));
    tbWord->setMenu(PopupWordMenu);
    tbWord->setPopupMode(QToolButton::MenuButtonPopup);
    tbExcel = Button(OfficeToolBar, "tbExcel", QStringLiteral("Импорт / Экспорт в Microsoft Excel"), imgExcel,
                     Hook(ExcelExportDialog));
    tbExcel->setMenu(PopupExcelMenu);
    tbExcel->setPopupMode(QToolButton::MenuButtonPopup);
    tbText = Button(OfficeToolBar, "tbText", QStringLiteral("Экспорт в текстовый файл (Ctrl+Alt+T)"), imgText,
                    Hook(TextExportDialog));
    tbHTML = Button(OfficeToolBar, "tbHTML", QStringLiteral("Экспорт в гипертекстовый (HTML) документ (Ctrl+Alt+H)"), imgHTML,
                    Hook(HTMLExportDialog));
    OfficeToolBar->addSeparator();
    edFilter = new QLineEdit(OfficeToolBar);
    edFilter->setObjectName(QStringLiteral("edFilter"));
    edFilter->setPlaceholderText(QStringLiteral("Фильтр (Ctrl+F)"));
    edFilter->setClearButtonEnabled(true);
    edFilter->setFixedWidth(220);
    SetRecordTextInput(edFilter);
    SetHint(edFilter, QStringLiteral("Фильтр|Показывать только записи, в которых есть этот текст (Esc - показать все)"));
    connect(edFilter, &QLineEdit::textChanged, this, &TMainForm::FilterChanged);
    OfficeToolBar->addWidget(edFilter);
    addToolBar(Qt::TopToolBarArea, OfficeToolBar);

    QUndoStack &history = TableHistory();
    for (auto changed : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
        connect(&history, changed, this, &TMainForm::HistoryChanged);
    for (auto changed : {&QUndoStack::undoTextChanged, &QUndoStack::redoTextChanged})
        connect(&history, changed, this, &TMainForm::HistoryChanged);
    connect(&history, &QUndoStack::indexChanged, this, &TMainForm::HistoryChanged);
    HistoryChanged();
}

void TMainForm::HistoryChanged()
{
    const QUndoStack &history = TableHistory();
    // The status bar showing an item's hint (the pointer resting on the
    // button that was just clicked) shows its new step.
    const bool showingUndo = !m_hint.isEmpty() && m_hint == LongHintOf(tbUndo);
    const bool showingRedo = !m_hint.isEmpty() && m_hint == LongHintOf(tbRedo);
    // The step's text holds record text: the hint is shown whole.
    auto update = [](QAction *item, QToolButton *button, bool can, const QString &caption, const QString &key,
                     const QString &step) {
        const QString hint = can ? caption + QStringLiteral(": ") + step : caption + QStringLiteral(" (") + key + QLatin1Char(')');
        item->setEnabled(can);
        button->setEnabled(can);
        SetWholeHint(item, hint);
        SetWholeHint(button, hint);
    };
    update(mnuUndo, tbUndo, history.canUndo(), QStringLiteral("Отменить"), QStringLiteral("Ctrl+Z"), history.undoText());
    update(mnuRedo, tbRedo, history.canRedo(), QStringLiteral("Повторить"), QStringLiteral("Ctrl+Y"), history.redoText());
    if (showingUndo)
        ShowHint(LongHintOf(tbUndo));
    else if (showingRedo)
        ShowHint(LongHintOf(tbRedo));
}

// ---- commands ----------------------------------------------------------------

void TMainForm::ExitClick()
{
    // ExitForm is null until the exit dialog is created, and the command then does nothing. What
    // happens after the choice is up to TExitForm::OkButClick; nothing is left to do here.
    if (ExitForm)
        Modal::showModal(ExitForm);
}

void TMainForm::DelClick()
{
    // The row is read at the time of the command and passed on without the IsRecordRow test that
    // TableDblClick makes.
    if (DeleteDialog)
        DeleteDialog(Table().row());
}

// The menu bar passes a column index from 0 to 3, pmFind passes -1.
void TMainForm::FindClick(int findBy)
{
    if (FindDialog)
        FindDialog(findBy);
}

// From the menu bar, sortBy is 0 to 3 and direction 0 or 1; pmSort passes -1 for both.
void TMainForm::SortClick(int sortBy, int direction)
{
    if (SortDialog)
        SortDialog(sortBy, direction);
}

// Runs an import and then brings the table view up to date. The hook returns no result, so the
// columns are refitted and the table checked after a cancelled import too.
void TMainForm::ImportClick(const std::function<void()> &importDialog)
{
    if (!importDialog)
        return;
    importDialog();
    FitColumns();
    CheckTable();
}

void TMainForm::AboutClick()
{
    // The box lives on the stack, so showModal has to hold control until it is closed.
    QMessageBox about(this);
    about.setObjectName(QStringLiteral("AboutBox"));
    about.setWindowTitle(QStringLiteral("О программе Varnel 5.2"));
    about.setIconPixmap(ApplicationIcon().pixmap(48, 48));
    about.setTextFormat(Qt::PlainText);
    about.setText(QStringLiteral("Varnel 5.2"));
    about.setInformativeText(QStringLiteral("Автор: разработчики адресной книги Varnel"));
    about.setStandardButtons(QMessageBox::Ok);
    // Room for the author line on one line.
    about.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_informativelabel { min-width: 300px; }"));
    Modal::showModal(&about);
}

void TMainForm::TableDblClick()
{
    // The current row decides, not the pointer's position: a row with a record opens the change
    // dialog, another row the add dialog.
    const std::function<void()> &dialog = IsRecordRow(Table().row()) ? ChangeDialog : AddDialog;
    if (dialog)
        dialog();
}

// ---- filter -------------------------------------------------------------------

void TMainForm::FilterChanged(const QString &text)
{
    m_table->gridModel()->setFilterText(text);
    UpdateFilterState();
}

void TMainForm::ClearFilter() { edFilter->clear(); }

bool TMainForm::FilterActive() const { return m_table->gridModel()->filtered(); }

void TMainForm::ShowRecord(int row)
{
    if (!IsRecordRow(row))
        return;
    if (m_table->gridModel()->modelRow(row) < 0)
        ClearFilter();
    Table().setRow(row);
}

void TMainForm::UpdateFilterState()
{
    const bool filtered = FilterActive();
    if (filtered) {
        lblShown->setText(QStringLiteral("Показано %1 из %2").arg(m_table->gridModel()->shownRows()).arg(Table().rowCount() - 2));
    }
    lblShown->setVisible(filtered);

    // Moving a record past rows the filter hides would put it where the
    // user cannot see: the moves wait until every row is shown.
    const std::array<QObject *, 6> moves = {mnuUp, mnuDown, pmUp, pmDown, tbUp, tbDown};
    auto setHint = [](QObject *move, const QString &hint) {
        if (auto *action = qobject_cast<QAction *>(move))
            SetHint(action, hint);
        else
            SetHint(static_cast<QWidget *>(move), hint);
    };
    if (filtered && m_moveHints.isEmpty()) {
        for (QObject *move : moves) {
            m_moveHints.append(HintOf(move));
            setHint(move, QStringLiteral("Перемещение недоступно, пока действует фильтр|Перемещение записей недоступно, "
                                         "пока действует фильтр: очистите поле фильтра (Esc)"));
        }
    } else if (!filtered && !m_moveHints.isEmpty()) {
        for (std::size_t i = 0; i < moves.size(); ++i)
            setHint(moves[i], m_moveHints[qsizetype(i)]);
        m_moveHints.clear();
    }
    for (QObject *move : moves) {
        if (auto *action = qobject_cast<QAction *>(move))
            action->setEnabled(!filtered);
        else
            static_cast<QWidget *>(move)->setEnabled(!filtered);
    }
}

// ---- dropped files ----------------------------------------------------------

void TMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    // Any URL is welcome while dragging; dropEvent later sorts out those that are not local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Qt goes on asking while the pointer moves, so the same test as in dragEnterEvent is repeated
// here.
void TMainForm::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *event)
{
    QStringList names;
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl &url : urls) {
        // Web addresses and the like are left out. If nothing remains, DropFiles gets an empty
        // list and does nothing.
        if (url.isLocalFile())
            names.append(url.toLocalFile());
    }
    event->acceptProposedAction();
    DropFiles(names);
}

void TMainForm::DropFiles(const QStringList &fileNames)
{
    // The extensions each import takes (its file dialog's types).
    static const QStringList WordExtensions = {".doc", ".docx", ".odt", ".rtf", ".html", ".htm"};
    static const QStringList ExcelExtensions = {".xls", ".xlsx", ".ods", ".csv"};
    static const QStringList VCardExtensions = {".vcf", ".vcard"};
    for (const QString &name : fileNames) {
        const QString extension = LowerAsciiLetters(FileExtension(name));
        if (WordExtensions.contains(extension)) {
            if (WordImportFile)
                WordImportFile(name);
        } else if (ExcelExtensions.contains(extension)) {
            if (ExcelImportFile)
                ExcelImportFile(name);
        } else if (VCardExtensions.contains(extension)) {
            if (VCardImportFile)
                VCardImportFile(name);
        } else if (extension == QLatin1String(".vdb")) {
            ClearFilter();
            NewFile();
            LoadBookFile(name);
        } else {
            MessageBoxes::show(QStringLiteral("Формат файлов с расширением ") + extension.mid(1)
                                   + QStringLiteral(" не поддерживается программой"),
                               QStringLiteral("Данный формат файлов не поддерживается"), MsgIcon::Error);
        }
    }
}

// ---- window -------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The column widths of the last run, once the windows' creation has
    // loaded the files of the command line and the settings.
    if (!m_layoutRestored) {
        m_layoutRestored = true;
        WindowLayout::restoreColumnWidths(Table());
    }
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // The program ends through the exit dialog only.
    if (ExitAllowed)
        event->accept();
    else
        event->ignore();
}

// Keeps the hint unchanged in m_hint, because eventFilter compares it with the next raw hint. Only
// the copy sent to the status bar has its line breaks turned into spaces, as the bar has a single
// line.
void TMainForm::ShowHint(const QString &longHint)
{
    m_hint = longHint;
    StatusBar->showMessage(QString(longHint).replace(QLatin1String("\n\r"), QLatin1String(" ")));
}

// The text as shown, with line breaks already replaced, so it can differ from m_hint.
QString TMainForm::StatusText() const { return StatusBar->currentMessage(); }

// Finds the item a key should trigger. The first hit wins: PopupMenu1, then PopupMenu2, then the
// menu bar from left to right. The pop-up menus need not be open for this.
QAction *TMainForm::ShortcutItem(const QKeySequence &key) const
{
    if (key.isEmpty())
        return nullptr;
    if (QAction *found = FindShortcut(PopupMenu1, key))
        return found;
    if (QAction *found = FindShortcut(PopupMenu2, key))
        return found;
    // A disabled menu bar takes only its own items out of the search; the two pop-up menus above
    // have already been tried.
    if (!MainMenu->isEnabled())
        return nullptr;
    const QList<QAction *> bar = MainMenu->actions();
    for (QAction *top : bar) {
        // A disabled or hidden top menu is skipped with everything in it, even if the items inside
        // are enabled.
        if (!top->isEnabled() || !top->isVisible())
            continue;
        if (QAction *found = FindShortcut(top->menu(), key))
            return found;
    }
    return nullptr;
}

bool TMainForm::FilterTakesKey(const QKeyEvent *key) const
{
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!key->text().isEmpty() && key->text()[0].isPrint() && !(key->modifiers() & commands))
        return true;
    for (QKeySequence::StandardKey editing : {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Undo,
                                              QKeySequence::Redo, QKeySequence::SelectAll}) {
        if (key->matches(editing))
            return true;
    }
    if (key->modifiers() & Qt::AltModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Insert:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::Enter && type != QEvent::Leave)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return false;

    if (type == QEvent::Enter || type == QEvent::Leave) {
        // The hint of the control under the pointer, or of the nearest
        // parent that has one; leaving a control goes back to its parent.
        QWidget *over = type == QEvent::Enter ? widget : widget->parentWidget();
        QString hint;
        for (QWidget *w = over; w; w = w->parentWidget()) {
            if (!HintOf(w).isEmpty() || w == this) {
                hint = LongHintOf(w);
                break;
            }
        }
        if (hint != m_hint)
            ShowHint(hint);
        return false;
    }

    auto *key = static_cast<QKeyEvent *>(event);
    // Ctrl+F goes to the filter field; Esc empties it.
    const bool toFilter = KeyOf(key) == QKeySequence(Qt::CTRL | Qt::Key_F);
    const bool clearFilter = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && FilterActive();
    if (toFilter || clearFilter) {
        event->accept();
        if (type == QEvent::KeyPress) {
            if (toFilter) {
                edFilter->setFocus(Qt::ShortcutFocusReason);
                edFilter->selectAll();
            } else {
                ClearFilter();
            }
        }
        return true;
    }
    // What the filter field does with a key (typing, editing, its own
    // clipboard and undo) stays the field's, also when the field lets the
    // key go on to the window (Ins); and as Ctrl+Z undoes the field's
    // typing, Ctrl+Y, the window's redo key, redoes it.
    // (The window's focus widget, not the application's: a window that is
    // not active still gets its keys from some desktops.)
    if (widget == edFilter || focusWidget() == edFilter) {
        if (KeyOf(key) == QKeySequence(Qt::CTRL | Qt::Key_Y)) {
            event->accept();
            if (type == QEvent::KeyPress)
                edFilter->redo();
            return true;
        }
        if (FilterTakesKey(key))
            return false;
    }

    // Keys: the table's pop-up menu, then the window's, then the menu bar.
    QAction *item = ShortcutItem(KeyOf(key));
    if (!item)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Ours: the key comes back as a key press.
        event->accept();
        return true;
    }
    item->trigger();
    return true;
}
