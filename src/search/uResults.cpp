#include "search/uResults.h"

#include "look/DialogDrag.h"
#include "look/FormLook.h"
#include "look/Office2003MenuStyle.h"
#include "look/Office2003Menus.h"
#include "platform/MessageBoxes.h"
#include "platform/StringGrid.h"
#include "platform/StringGridView.h"
#include "search/SortGrid.h"
#include "store/RecordTable.h"

#include <QAction>
#include <QActionGroup>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

#include <algorithm>


TResultOUT *ResultOUT = nullptr;

namespace {

const QString MoveRefusedCaption = QStringLiteral("Превышен лимит перемещения");

// An image of -1 means no icon, so ImageList1 is asked only for numbers from 0 up. The menu that
// creates the action owns it.
QAction *Item(QMenu *menu, const char *name, const QString &caption, int image = -1)
{
    QAction *item = image >= 0 ? menu->addAction(ImageList1(image), caption) : menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    return item;
}

QMenu *SubMenu(QMenu *menu, const char *name, const QString &caption, int image = -1)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(QLatin1String(name));
    if (image >= 0)
        sub->menuAction()->setIcon(ImageList1(image));
    return sub;
}

} // namespace

// The order follows the table's column numbers: CreateSortItems captions its column items with
// Titles[FIOColumn + i], and the constructor writes the same texts into row 0.
const std::array<QString, TableColumns> TResultOUT::Titles{QStringLiteral("№ п/п"), QStringLiteral("Ф.И.О."),
                                                           QStringLiteral("Адрес"), QStringLiteral("Телефон"),
                                                           QStringLiteral("Примечание")};

// "Направление" with the direction pair and "Колонка" with the four columns,
// under sort. Names: direction, ascending, descending, column, the columns.
TResultOUT::SortItems TResultOUT::CreateSortItems(QMenu *sort, const std::array<const char *, 8> &names)
{
    // The constructor calls this once for the menu bar and once for the popup menu, then copies
    // the returned pointers into the separate members.
    SortItems items;
    items.direction = SubMenu(sort, names[0], QStringLiteral("Направление"));
    items.incr = Item(items.direction, names[1], QStringLiteral("По возрастанию"), imgSortIncr);
    items.decr = Item(items.direction, names[2], QStringLiteral("По убыванию"), imgSortDecr);
    // Each menu gets its own group, so exclusiveness works only inside one menu. Keeping the two
    // menus in step is left to SetAscending.
    auto *pair = new QActionGroup(this);
    pair->setExclusive(true);
    for (QAction *item : {items.incr, items.decr}) {
        item->setCheckable(true);
        pair->addAction(item);
    }
    items.incr->setChecked(true);
    // QAction emits triggered when the user picks the item, not on setChecked. SetAscending can
    // therefore check the items of both menus without being called again by its own changes.
    connect(items.incr, &QAction::triggered, this, [this] { SetAscending(true); });
    connect(items.decr, &QAction::triggered, this, [this] { SetAscending(false); });
    items.column = SubMenu(sort, names[3], QStringLiteral("Колонка"));
    // Item i takes the name at 4 + i and sorts column FIOColumn + i. For the menu bar, i = 0 gives
    // the name N8, the title "Ф.И.О." and a sort by the first field.
    for (int i = 0; i < 4; ++i) {
        items.columns[i] = Item(items.column, names[4 + i], Titles[FIOColumn + i]);
        connect(items.columns[i], &QAction::triggered, this, [this, i] { N35Click(FIOColumn + i); });
    }
    return items;
}

TResultOUT::TResultOUT(QWidget *parent)
    : TFormDialog(parent)
{
    ResultOUT = this;
    setObjectName(QStringLiteral("ResultOUT"));
    setWindowTitle(QStringLiteral("Результаты поисков: таблица"));
    setFixedSize(625, FormMenuBarHeight() + 449);
    CentreOnScreen(this);
    EnableDialogDrag(this);
}

void TResultOUT::BuildParts()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    N1 = MainMenu1->addMenu(QStringLiteral("Правка"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = SubMenu(N1, "N2", QStringLiteral("Сортировать"), imgSort);
    const SortItems mainSort = CreateSortItems(N2, {"N3", "N6", "N7", "N4", "N8", "N9", "N10", "N11"});
    N3 = mainSort.direction;
    N6 = mainSort.incr;
    N7 = mainSort.decr;
    N4 = mainSort.column;
    N8 = mainSort.columns[0];
    N9 = mainSort.columns[1];
    N10 = mainSort.columns[2];
    N11 = mainSort.columns[3];
    N1->addSeparator();
    N5 = Item(N1, "N5", QStringLiteral("Выход"), imgExit);
    connect(N5, &QAction::triggered, this, &TResultOUT::N5Click);
    const int top = MainMenu1->sizeHint().height();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N12 = SubMenu(PopupMenu1, "N12", QStringLiteral("Сортировать"), imgSort);
    const SortItems popupSort = CreateSortItems(N12, {"N13", "N15", "N16", "N14", "N31", "N32", "N33", "N34"});
    N13 = popupSort.direction;
    N15 = popupSort.incr;
    N16 = popupSort.decr;
    N14 = popupSort.column;
    N31 = popupSort.columns[0];
    N32 = popupSort.columns[1];
    N33 = popupSort.columns[2];
    N34 = popupSort.columns[3];
    PopupMenu1->addSeparator();
    N19 = Item(PopupMenu1, "N19", QStringLiteral("Удалить"), imgDelete);
    N20 = Item(PopupMenu1, "N20", QStringLiteral("Поднять вверх"), imgUp);
    N21 = Item(PopupMenu1, "N21", QStringLiteral("Опустить вниз"), imgDown);
    connect(N19, &QAction::triggered, this, &TResultOUT::N19Click);
    connect(N20, &QAction::triggered, this, &TResultOUT::N20Click);
    connect(N21, &QAction::triggered, this, &TResultOUT::N21Click);

    ResultTable = new StringGrid(TableColumns + 1, this);
    ResultTable->setObjectName(QStringLiteral("ResultTable"));
    ResultTable->setFont(FormFont());
    for (int c = 0; c < TableColumns; ++c) {
        ResultTable->setCell(c, 0, Titles[c]);
        ResultTable->setColWidth(c, InitialWidths[c]);
    }
    ResultView = new StringGridView(ResultTable, this);
    ResultView->setObjectName(QStringLiteral("ResultView"));
    ResultView->setGeometry(0, top, 625, 449);
    ResultView->setShowGrid(true);
    // The source rows are the window's own.
    ResultView->setColumnHidden(SourceRowColumn - 1, true);
    connect(ResultView->model(), &QAbstractItemModel::modelReset, this,
            [this] { ResultView->setColumnHidden(SourceRowColumn - 1, true); });
    ResultView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ResultView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(ResultView->viewport()->mapToGlobal(at)); });
    connect(ResultView, &StringGridView::gridDoubleClicked, this, [this] { ResultTableDblClick(); });

    setFixedSize(625, top + 449);
    MainMenu1->setGeometry(0, 0, width(), top);

    m_painter = AttachFormMenuBar(this, MainMenu1, {u"Правка"});
    Attach(MenuPainter, PopupMenu1);
}

TResultOUT::~TResultOUT()
{
    StopBuilding();
    // The menus go before their painter.
    delete MainMenu1;
    MainMenu1 = nullptr;
    if (ResultOUT == this)
        ResultOUT = nullptr;
}

void TResultOUT::ClearR()
{
    ResultTable->beginUpdate();
    ResultTable->setRowCount(2);
    ResultTable->clearRow(1);
    ResultTable->endUpdate();
    FitResultColumns();
}

void TResultOUT::Add(const QStringList &cells, int sourceRow)
{
    StringGrid &grid = *ResultTable;
    grid.beginUpdate();
    const int row = grid.rowCount() - 1;
    grid.setRowCount(row + 2);
    grid.setRowTexts(row, cells.mid(0, TableColumns));
    grid.setCell(SourceRowColumn, row, QString::number(sourceRow));
    grid.endUpdate();
    FitResultColumns();
}

void TResultOUT::AddRows(const QList<int> &rows)
{
    if (rows.isEmpty())
        return;
    StringGrid &grid = *ResultTable;
    const StringGrid &table = Table();
    grid.beginUpdate();
    int row = grid.rowCount() - 1;
    grid.setRowCount(row + int(rows.size()) + 1);
    for (int source : rows) {
        const QString number = QString::number(source);
        grid.setCell(NumberColumn, row, number);
        for (int c = FIOColumn; c <= NoteColumn; ++c)
            grid.setCell(c, row, table.cell(c, source));
        grid.setCell(SourceRowColumn, row, number);
        ++row;
    }
    grid.endUpdate();
    FitResultColumns();
}

int TResultOUT::ColumnRoom() const
{
    const int scrollBar = ResultView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ResultView);
    return std::max(0, ResultView->width() - 2 * ResultView->frameWidth() - ResultTable->colWidth(NumberColumn) - scrollBar);
}

void TResultOUT::FitResultColumns()
{
    StringGrid &grid = *ResultTable;
    const int room = ColumnRoom();
    std::array<int, TableColumns> fitted{};
    std::array<int, TableColumns> wanted{};
    int total = 0;
    for (int c = FIOColumn; c <= NoteColumn; ++c) {
        fitted[c] = WidestText(grid, c) + 5;
        wanted[c] = std::max(InitialWidths[c], fitted[c]);
        total += wanted[c];
    }
    if (total > room) {
        // Too wide for the window: each column as wide as its texts, the
        // narrow ones whole, the others sharing the rest of the room alike.
        std::array<int, FieldCount> order{FIOColumn, AddressColumn, TelColumn, NoteColumn};
        std::sort(order.begin(), order.end(), [&](int a, int b) { return fitted[a] < fitted[b]; });
        int left = room;
        for (int i = 0; i < FieldCount; ++i) {
            const int c = order[i];
            wanted[c] = std::max(std::min(fitted[c], left / (FieldCount - i)), 1);
            left -= wanted[c];
        }
    }
    for (int c = FIOColumn; c <= NoteColumn; ++c)
        grid.setColWidth(c, wanted[c]);
}

void TResultOUT::RenumberResults()
{
    StringGrid &grid = *ResultTable;
    grid.beginUpdate();
    // The blank last row is numbered too: with two hits, rows 1 to 3 read 1, 2, 3. Source rows are
    // not touched.
    for (int r = 1; r < grid.rowCount(); ++r)
        grid.setCell(NumberColumn, r, QString::number(r));
    grid.endUpdate();
}

int TResultOUT::SourceRow(int row) const
{
    return ResultTable->cell(SourceRowColumn, row).toInt();
}

// N6 alone is read for the direction; this holds as long as changes go through SetAscending, which
// sets N15 with it.
bool TResultOUT::Ascending() const { return N6->isChecked(); }

void TResultOUT::SetAscending(bool ascending)
{
    N6->setChecked(ascending);
    N15->setChecked(ascending);
    N7->setChecked(!ascending);
    N16->setChecked(!ascending);
}

void TResultOUT::N5Click() { close(); }

void TResultOUT::N35Click(int column)
{
    // Column 0 moves with its row; no renumbering, and the main table's
    // sorted flag is none of this window's business.
    SortGrid(*ResultTable, column, Ascending());
}

void TResultOUT::N19Click()
{
    StringGrid &grid = *ResultTable;
    const int row = grid.row();
    // Neither the titles nor the blank last row can be deleted. In an empty grid the count is 2,
    // the upper limit is 0, and no row passes.
    if (row < 1 || row > grid.rowCount() - 2)
        return;
    grid.beginUpdate();
    grid.removeRows(row, 1);
    // Deleting closes the gap in column 0 only. If the hits come from rows 4, 9 and 12 and the
    // second goes, column 0 shows 1 and 2 while the source rows stay 4 and 12.
    RenumberResults();
    grid.endUpdate();
}

void TResultOUT::ExchangeHits(int a, int b)
{
    StringGrid &grid = *ResultTable;
    grid.beginUpdate();
    // The loop starts after column 0, so the shown number stays with the position while the fields
    // and the source row change places. Leaving out SourceRowColumn would make a double click
    // select the other hit's record.
    for (int c = FIOColumn; c <= SourceRowColumn; ++c) {
        const QString text = grid.cell(c, a);
        grid.setCell(c, a, grid.cell(c, b));
        grid.setCell(c, b, text);
    }
    grid.endUpdate();
}

void TResultOUT::N20Click()
{
    StringGrid &grid = *ResultTable;
    const int row = grid.row();
    // The first hit has nothing above it but the titles, and the blank last row must stay last.
    // With three hits the count is 5, and only rows 2 and 3 can move up.
    if (row <= 1 || row >= grid.rowCount() - 1) {
        MessageBoxes::show(QStringLiteral("Не могу переместить запись вверх: превышен лимит."), MoveRefusedCaption,
                           MsgIcon::Error);
        return;
    }
    ExchangeHits(row, row - 1);
    // The selection follows the hit, so repeating the command carries the same hit further up.
    grid.setRow(row - 1);
}

void TResultOUT::N21Click()
{
    StringGrid &grid = *ResultTable;
    const int row = grid.row();
    // The last hit may not change places with the blank row below it. With a count of 5, the hit
    // in row 3 is refused, and the one in row 2 moves to row 3.
    if (row >= grid.rowCount() - 2) {
        MessageBoxes::show(QStringLiteral("Не могу переместить запись вниз: превышен лимит."), MoveRefusedCaption,
                           MsgIcon::Error);
        return;
    }
    ExchangeHits(row, row + 1);
    grid.setRow(row + 1);
}

void TResultOUT::ResultTableDblClick()
{
    const StringGrid &grid = *ResultTable;
    const int row = grid.row();
    if (row < 1 || row > grid.rowCount() - 2)
        return;
    // The number shown in column 0 is not used here, since deleting renumbers it. IsRecordRow is
    // asked before the main table's current row is changed.
    const int source = SourceRow(row);
    if (IsRecordRow(source))
        Table().setRow(source);
}
