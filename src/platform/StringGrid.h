#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// A string grid: cells by column and row, one fixed title row (row 0) and one
// fixed number column (column 0), a current row, column widths, and no
// editing in place. The cells live in one contiguous store; views (see
// StringGridView) only read what is on screen.
//
// Every change sends its signal at once, unless it happens between
// beginUpdate and endUpdate: then the closing endUpdate sends one reset for
// all of them. Row inserts, removals and moves shift whole rows inside the
// store in one step, so bulk changes stay cheap.
class StringGrid : public QObject
{
    Q_OBJECT
public:
    explicit StringGrid(int colCount, QObject *parent = nullptr);

    int colCount() const { return m_colCount; }
    int rowCount() const { return m_rowCount; }
    // Rows added are empty; rows removed are gone. At least one row remains.
    void setRowCount(int rows);

    const QString &cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    // Empties every cell of the row.
    void clearRow(int row);
    // Every cell of a row, column 0 first; empty outside the grid.
    QStringList rowTexts(int row) const;
    // Fills a row from texts, column 0 first; missing texts make empty cells.
    void setRowTexts(int row, const QStringList &texts);

    // The whole store, row by row (colCount cells a row). A copy shares the
    // texts until either side changes, so keeping one is cheap.
    const QList<QString> &cells() const { return m_cells; }
    // Takes a whole store of rows * colCount cells (anything else is
    // ignored: false); the current row stays inside. One reset follows.
    bool setCells(int rows, const QList<QString> &cells);

    // Inserts count empty rows before row (1 .. rowCount: rowCount appends).
    void insertRows(int row, int count);
    // Removes count rows from row on (rows 1 and up; row 0 stays).
    void removeRows(int row, int count);
    // Moves one row to the place of another; the rows between shift by one.
    void moveRow(int from, int to);
    // Rows first .. first + n - 1 take the rows order names, in that order
    // (n = order's size); order must name each of those rows once, else
    // nothing changes. Returns whether the rows were reordered.
    bool reorderRows(int first, const QList<int> &order);

    // The selected row. setRow takes 1 .. rowCount - 1 and ignores anything
    // else (false): callers check a number before they select it.
    int row() const { return m_row; }
    bool setRow(int row);

    int colWidth(int col) const;
    void setColWidth(int col, int width);

    QFont font() const { return m_font; }
    void setFont(const QFont &font);

    // Between beginUpdate and endUpdate no change signal is sent; endUpdate
    // sends one reset. Nested pairs are counted.
    void beginUpdate();
    void endUpdate();
    bool updating() const { return m_updateDepth > 0; }
    // Rewrites a cell in place for a refill of the whole grid (a load): its
    // text becomes length characters that write(QChar *) puts down, in the
    // cell's own storage when that is big enough and unshared. Only between
    // beginUpdate and endUpdate; the closing endUpdate resets the views.
    template<typename Write>
    void rewriteCell(int col, int row, qsizetype length, Write write)
    {
        if (!updating() || !validCell(col, row))
            return;
        QString &target = m_cells[index(col, row)];
        length = qMax<qsizetype>(length, 0);
        if (length == 0) {
            target = QString();
        } else {
            target.resize(length);
            write(target.data());
        }
        m_changedWhileUpdating = true;
    }

signals:
    void cellChanged(int col, int row);
    void rowCountChanged(int rows);
    void reset();
    void currentRowChanged(int row);
    void colWidthChanged(int col, int width);

private:
    qsizetype index(int col, int row) const { return qsizetype(row) * m_colCount + col; }
    bool validCell(int col, int row) const
    {
        return col >= 0 && col < m_colCount && row >= 0 && row < m_rowCount;
    }
    // Rows changed in bulk: one reset now, or one at the end of the update.
    void rowsChanged();
    void keepCurrentRowInside();

    int m_colCount;
    int m_rowCount = 2;
    int m_row = 1;
    int m_updateDepth = 0;
    bool m_changedWhileUpdating = false;
    QList<QString> m_cells;
    QList<int> m_colWidths;
    QFont m_font;
};
