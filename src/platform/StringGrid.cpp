#include "platform/StringGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace {
const QString emptyText;
constexpr int defaultColWidth = 64;
} // namespace

// ---- StringGrid -----------------------------------------------------------

StringGrid::StringGrid(int colCount, QObject *parent)
    : QObject(parent)
    , m_colCount(qMax(1, colCount))
{
    m_cells.resize(qsizetype(m_rowCount) * m_colCount);
    m_colWidths.fill(defaultColWidth, m_colCount);
}

void StringGrid::setRowCount(int rows)
{
    rows = qMax(1, rows);
    if (rows == m_rowCount)
        return;
    m_cells.resize(qsizetype(rows) * m_colCount);
    m_rowCount = rows;
    if (m_row >= m_rowCount)
        m_row = qMax(1, m_rowCount - 1);
    if (updating())
        m_changedWhileUpdating = true;
    else
        emit rowCountChanged(rows);
}

const QString &StringGrid::cell(int col, int row) const
{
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

void StringGrid::setRow(int row)
{
    row = qBound(1, row, qMax(1, m_rowCount - 1));
    if (row == m_row)
        return;
    m_row = row;
    emit currentRowChanged(row);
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
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0 && m_changedWhileUpdating) {
        m_changedWhileUpdating = false;
        emit reset();
    }
}

// ---- StringGridModel ------------------------------------------------------

StringGridModel::StringGridModel(StringGrid *grid, QObject *parent)
    : QAbstractTableModel(parent)
    , m_grid(grid)
{
    auto fullReset = [this] {
        beginResetModel();
        endResetModel();
    };
    connect(grid, &StringGrid::reset, this, fullReset);
    connect(grid, &StringGrid::rowCountChanged, this, fullReset);
    connect(grid, &StringGrid::cellChanged, this, [this](int col, int row) {
        if (row == 0 && col > 0)
            emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
        else if (col == 0 && row > 0)
            emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
        else if (row > 0 && col > 0)
            emit dataChanged(index(row - 1, col - 1), index(row - 1, col - 1), {Qt::DisplayRole});
    });
}

int StringGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid->rowCount() - 1;
}

int StringGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid->colCount() - 1;
}

QVariant StringGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return m_grid->cell(index.column() + 1, index.row() + 1);
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_grid->cell(section + 1, 0);
    return m_grid->cell(0, section + 1);
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---- StringGridView -------------------------------------------------------

namespace {

// The number column: its width is the grid's width of column 0.
class NumberHeader : public QHeaderView
{
public:
    NumberHeader(StringGrid *grid, QWidget *parent)
        : QHeaderView(Qt::Vertical, parent)
        , m_grid(grid)
    {
    }
    QSize sizeHint() const override
    {
        QSize size = QHeaderView::sizeHint();
        size.setWidth(m_grid->colWidth(0));
        return size;
    }

private:
    StringGrid *m_grid;
};

} // namespace

StringGridView::StringGridView(StringGrid *grid, QWidget *parent)
    : QTableView(parent)
    , m_grid(grid)
    , m_model(new StringGridModel(grid, this))
{
    setVerticalHeader(new NumberHeader(grid, this));
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setFont(grid->font());
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionsClickable(false);

    connect(grid, &StringGrid::colWidthChanged, this, [this](int, int) { applyWidths(); });
    connect(grid, &StringGrid::currentRowChanged, this, &StringGridView::followCurrentRow);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        followCurrentRow(m_grid->row());
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (!m_syncing)
            m_grid->setColWidth(section + 1, size);
    });
    applyWidths();
    followCurrentRow(m_grid->row());
}

void StringGridView::applyWidths()
{
    m_syncing = true;
    for (int c = 1; c < m_grid->colCount(); ++c)
        horizontalHeader()->resizeSection(c - 1, m_grid->colWidth(c));
    m_syncing = false;
    verticalHeader()->updateGeometry();
    updateGeometries();
}

void StringGridView::followCurrentRow(int row)
{
    if (m_syncing || row < 1 || row - 1 >= m_model->rowCount())
        return;
    m_syncing = true;
    const QModelIndex target = m_model->index(row - 1, qMax(0, currentIndex().column()));
    setCurrentIndex(target);
    scrollTo(target);
    m_syncing = false;
}

void StringGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!m_syncing && current.isValid()) {
        m_syncing = true;
        m_grid->setRow(current.row() + 1);
        m_syncing = false;
    }
}

void StringGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (hit.isValid())
        m_grid->setRow(hit.row() + 1);
    QTableView::mouseDoubleClickEvent(event);
    emit gridDoubleClicked(m_grid->row());
}
