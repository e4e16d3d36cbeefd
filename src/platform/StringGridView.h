#pragma once

#include "platform/StringGrid.h"

#include <QAbstractTableModel>
#include <QTableView>

// Shows a StringGrid: grid row 0 becomes the horizontal header and column 0
// the vertical header, so both stay fixed while the body scrolls. Model row r
// is grid row r + 1, model column c is grid column c + 1, unless a filter
// shows only some rows: then model row r is the r-th row shown.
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

    // Shows only the rows whose cells (column 1 on) contain text, letter
    // case ignored and "ё" read as "е"; an empty text shows every row. The
    // rows shown follow every later change of the grid.
    void setFilterText(const QString &text);
    bool filtered() const { return !m_filter.isEmpty(); }
    // The grid row of a model row, and the model row of a grid row (-1 when
    // the row is not shown).
    int gridRow(int modelRow) const;
    int modelRow(int gridRow) const;
    // Rows shown: every row below the titles, or the rows the filter keeps.
    int shownRows() const { return rowCount(); }

signals:
    void filterChanged();

private:
    void refilter(bool narrowing);
    void foldRow(int row);
    void rebuildFolded();

    StringGrid *m_grid;
    QString m_filter;          // folded
    QList<int> m_shown;        // grid rows shown while filtered
    QList<QString> m_folded;   // each grid row's cells, folded, while filtered
    bool m_foldedValid = false;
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
    StringGridModel *gridModel() const { return m_model; }

    // The last shown column reaches the right edge of the view when the
    // columns leave room there; the grid keeps its own width for it (the
    // width it was fitted or dragged to), which the column never goes below.
    void setStretchLastColumn(bool stretch);
    bool stretchLastColumn() const { return m_stretchLast; }

signals:
    // A double click anywhere on the body (the grid's current row is set first).
    void gridDoubleClicked(int row);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void applyWidths();
    void keepSelectionShown();
    void followCurrentRow(int row);

    StringGrid *m_grid;
    StringGridModel *m_model;
    bool m_syncing = false;
    bool m_stretchLast = false;
};
