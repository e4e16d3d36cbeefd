#include "platform/StringGrid.h"

#include <algorithm>
#include <vector>

namespace {
const QString emptyText;
constexpr int defaultColWidth = 64;
} // namespace

StringGrid::StringGrid(int colCount, QObject *parent)
    : QObject(parent)
    , m_colCount(qMax(1, colCount))
{
    m_cells.resize(qsizetype(m_rowCount) * m_colCount);
    m_colWidths.fill(defaultColWidth, m_colCount);
}

void StringGrid::keepCurrentRowInside()
{
    // When only the title row is left, the current row rests at 1.
    if (m_row >= m_rowCount)
        m_row = qMax(1, m_rowCount - 1);
}

void StringGrid::rowsChanged()
{
    if (updating())
        m_changedWhileUpdating = true;
    else
        emit reset();
}

void StringGrid::setRowCount(int rows)
{
    rows = qMax(1, rows);
    if (rows == m_rowCount)
        return;
    // The column count is fixed, so growing or cutting the end of the list adds or drops whole
    // rows.
    m_cells.resize(qsizetype(rows) * m_colCount);
    m_rowCount = rows;
    keepCurrentRowInside();
    if (updating())
        m_changedWhileUpdating = true;
    else
        emit rowCountChanged(rows);
}

const QString &StringGrid::cell(int col, int row) const
{
    // The result is a reference, so a cell outside the grid needs a lasting empty string to refer
    // to.
    return validCell(col, row) ? m_cells.at(index(col, row)) : emptyText;
}

void StringGrid::setCell(int col, int row, const QString &text)
{
    if (!validCell(col, row))
        return;
    QString &target = m_cells[index(col, row)];
    if (target == text)
        return;
    target = text;
    if (updating())
        m_changedWhileUpdating = true;
    else
        emit cellChanged(col, row);
}

void StringGrid::clearRow(int row)
{
    for (int c = 0; c < m_colCount; ++c)
        setCell(c, row, QString());
}

QStringList StringGrid::rowTexts(int row) const
{
    QStringList texts;
    if (row < 0 || row >= m_rowCount)
        return texts;
    texts.reserve(m_colCount);
    for (int c = 0; c < m_colCount; ++c)
        texts.append(m_cells.at(index(c, row)));
    return texts;
}

void StringGrid::setRowTexts(int row, const QStringList &texts)
{
    if (row < 0 || row >= m_rowCount)
        return;
    // The update bundles the cell changes into one reset; if no text differs, none is sent. Texts
    // beyond the last column are ignored.
    beginUpdate();
    for (int c = 0; c < m_colCount; ++c)
        setCell(c, row, c < texts.size() ? texts.at(c) : QString());
    endUpdate();
}

bool StringGrid::setCells(int rows, const QList<QString> &cells)
{
    if (rows < 1 || cells.size() != qsizetype(rows) * m_colCount)
        return false;
    m_cells = cells;
    m_rowCount = rows;
    keepCurrentRowInside();
    rowsChanged();
    return true;
}

void StringGrid::insertRows(int row, int count)
{
    if (count <= 0 || row < 1 || row > m_rowCount)
        return;
    // The current row keeps its number, so after an insert above it that number names other texts.
    m_cells.insert(index(0, row), qsizetype(count) * m_colCount, QString());
    m_rowCount += count;
    rowsChanged();
}

void StringGrid::removeRows(int row, int count)
{
    if (row < 1 || row >= m_rowCount)
        return;
    // Cuts the count to the rows there are: with 10 rows, removing 5 from row 8 removes 2.
    count = qMin(count, m_rowCount - row);
    if (count <= 0)
        return;
    m_cells.remove(index(0, row), qsizetype(count) * m_colCount);
    m_rowCount -= count;
    keepCurrentRowInside();
    rowsChanged();
}

void StringGrid::moveRow(int from, int to)
{
    if (from < 1 || to < 1 || from >= m_rowCount || to >= m_rowCount || from == to)
        return;
    // Rotate the span of rows between the two places by one row.
    auto first = m_cells.begin() + index(0, qMin(from, to));
    auto last = m_cells.begin() + index(0, qMax(from, to) + 1);
    // Rows A B C become B C A when the first moves to the last place, and C A B when the last
    // moves to the first.
    if (from < to)
        std::rotate(first, first + m_colCount, last);
    else
        std::rotate(first, last - m_colCount, last);
    rowsChanged();
}

bool StringGrid::reorderRows(int first, const QList<int> &order)
{
    const int n = int(order.size());
    if (first < 1 || n == 0 || first + n > m_rowCount)
        return false;
    // With n entries, all in range and none repeated, each row is named exactly once. For first 2,
    // the order 4, 2, 3 gives offsets 2, 0, 1.
    std::vector<bool> seen(size_t(n), false);
    for (int source : order) {
        const int at = source - first;
        if (at < 0 || at >= n || seen[size_t(at)])
            return false;
        seen[size_t(at)] = true;
    }
    // The texts are gathered aside first, since writing in place would overwrite rows still to be
    // read.
    QList<QString> moved;
    moved.reserve(qsizetype(n) * m_colCount);
    for (int source : order) {
        for (int c = 0; c < m_colCount; ++c)
            moved.append(std::move(m_cells[index(c, source)]));
    }
    std::move(moved.begin(), moved.end(), m_cells.begin() + index(0, first));
    rowsChanged();
    return true;
}

bool StringGrid::setRow(int row)
{
    if (row < 1 || row >= m_rowCount)
        return false;
    if (row != m_row) {
        m_row = row;
        emit currentRowChanged(row);
    }
    return true;
}

int StringGrid::colWidth(int col) const
{
    return col >= 0 && col < m_colCount ? m_colWidths.at(col) : 0;
}

void StringGrid::setColWidth(int col, int width)
{
    if (col < 0 || col >= m_colCount || m_colWidths.at(col) == width)
        return;
    m_colWidths[col] = width;
    emit colWidthChanged(col, width);
}

// Sends no signal; StringGridView takes the font over when it is built, so set it before that.
void StringGrid::setFont(const QFont &font)
{
    m_font = font;
}

void StringGrid::beginUpdate()
{
    ++m_updateDepth;
}

void StringGrid::endUpdate()
{
    // An endUpdate without its beginUpdate is ignored, which keeps the depth from going negative.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0 && m_changedWhileUpdating) {
        // Cleared before the signal, so a slot that starts another update begins with a clear
        // flag.
        m_changedWhileUpdating = false;
        emit reset();
    }
}
