#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QTableView>

// A string grid: cells by column and row, one fixed title row (row 0) and one
// fixed number column (column 0), a current row, column widths, and no
// editing in place. The cells live in one contiguous store; views only read
// what is on screen.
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

    // The selected row; 1 or more whenever the grid has a row below the titles.
    int row() const { return m_row; }
    void setRow(int row);

    int colWidth(int col) const;
    void setColWidth(int col, int width);

    QFont font() const { return m_font; }
    void setFont(const QFont &font);

    // Between beginUpdate and endUpdate no change signal is sent; endUpdate
    // sends one reset. Nested pairs are counted.
    void beginUpdate();
    void endUpdate();
    bool updating() const { return m_updateDepth > 0; }

signals:
    void cellChanged(int col, int row);
    void rowCountChanged(int rows);
    void reset();
    void currentRowChanged(int row);
    void colWidthChanged(int col, int width);

private:
    int index(int col, int row) const { return row * m_colCount + col; }
    bool validCell(int col, int row) const
    {
        return col >= 0 && col < m_colCount && row >= 0 && row < m_rowCount;
    }

    int m_colCount;
    int m_rowCount = 2;
    int m_row = 1;
    int m_updateDepth = 0;
    bool m_changedWhileUpdating = false;
    QList<QString> m_cells;
    QList<int> m_colWidths;
    QFont m_font;
};

// Shows a StringGrid: grid row 0 becomes the horizontal header and column 0
// the vertical header, so both stay fixed while the body scrolls. Model row r
// is grid row r + 1, model column c is grid column c + 1.
class StringGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit StringGridModel(StringGrid *grid, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    StringGrid *grid() const { return m_grid; }

private:
    StringGrid *m_grid;
};

// The view of a StringGrid: row selection follows the grid's current row,
// column widths follow the grid's widths (a width dragged by the user goes
// back into the grid), cells cannot be edited.
class StringGridView : public QTableView
{
    Q_OBJECT
public:
    explicit StringGridView(StringGrid *grid, QWidget *parent = nullptr);

    StringGrid *grid() const { return m_grid; }

signals:
    // A double click anywhere on the body (the grid's current row is set first).
    void gridDoubleClicked(int row);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyWidths();
    void followCurrentRow(int row);

    StringGrid *m_grid;
    StringGridModel *m_model;
    bool m_syncing = false;
};
