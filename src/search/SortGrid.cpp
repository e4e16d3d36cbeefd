#include "search/SortGrid.h"

#include "messages/ModuleMissing.h"
#include "modules/DocbridgeLibrary.h"
#include "platform/BusyCursor.h"
#include "platform/Collation.h"
#include "platform/ProgressWindow.h"
#include "platform/StringGrid.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Ascending order of two data rows: the key first, then the whole row cell
// by cell, then the rows' own order.
class RowOrder
{
public:
    RowOrder(const StringGrid &grid, int column) : m_grid(grid), m_column(column) {}

    bool operator()(int a, int b) const
    {
        if (const int byKey = Collation::compare(m_grid.cell(m_column, a), m_grid.cell(m_column, b)))
            return byKey < 0;
        for (int c = 0; c < m_grid.colCount(); ++c) {
            if (const int byCell = Collation::compare(m_grid.cell(c, a), m_grid.cell(c, b)))
                return byCell < 0;
        }
        return a < b;
    }

private:
    const StringGrid &m_grid;
    int m_column;
};

} // namespace

void SortGrid(StringGrid &grid, int column, bool ascending, ProgressWindow *progress)
{
    BusyCursor busy;
    const int n = grid.rowCount() - 2;
    if (n <= 0 || column < 0 || column >= grid.colCount())
        return;

    QList<int> order(n);
    std::iota(order.begin(), order.end(), 1);
    std::sort(order.begin(), order.end(), RowOrder(grid, column));
    if (!ascending)
        std::reverse(order.begin(), order.end());
    // Each entry taken apart into its row.
    if (progress) {
        for (int i = 0; i < n; ++i)
            progress->Step();
    }

    // The rows written back in their new order, one step a row; an empty
    // cell becomes a single space.
    const QString space(QLatin1Char(' '));
    grid.beginUpdate();
    grid.reorderRows(1, order);
    for (int r = 1; r <= n; ++r) {
        for (int c = 0; c < grid.colCount(); ++c) {
            if (grid.cell(c, r).isEmpty())
                grid.setCell(c, r, space);
        }
        if (progress)
            progress->Step();
    }
    grid.endUpdate();
}

void SortTable(int column, bool descending)
{
    DocbridgeLibrary library;
    if (!LoadedOrRefused(library.module()))
        return;
    // The progress window closes before the module goes, on every path.
    struct Finisher {
        DocbridgeLibrary &library;
        ~Finisher() { library.Finish(); }
    } finisher{library};

    StringGrid &grid = Table();
    TableChange step(QStringLiteral("сортировка"));
    library.SetNameProcess(QStringLiteral("Сортировка таблицы"));
    library.NextProc(QStringLiteral("Сортировка"));
    library.SetProcessValue(2 * qMax(0, grid.rowCount() - 2));
    SortGrid(grid, column, !descending, &library);
    RenumberRows();
    IsSorted = true;
}
