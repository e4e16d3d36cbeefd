#include "platform/StringGridView.h"

#include "platform/Collation.h"
#include "platform/StripPainting.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

// ---- StringGridModel ------------------------------------------------------

StringGridModel::StringGridModel(StringGrid *grid, QObject *parent)
    : QAbstractTableModel(parent)
    , m_grid(grid)
{
    auto fullReset = [this] {
        beginResetModel();
        m_foldedValid = false;
        if (filtered())
            refilter(false);
        endResetModel();
    };
    connect(grid, &StringGrid::reset, this, fullReset);
    connect(grid, &StringGrid::rowCountChanged, this, fullReset);
    connect(grid, &StringGrid::cellChanged, this, [this, fullReset](int col, int row) {
        if (row == 0 && col > 0) {
            emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
            return;
        }
        if (!filtered() && row > 0 && col > 0)
            m_foldedValid = false;
        if (filtered() && row > 0 && col > 0) {
            // A changed text may take its row into the filter or out of it.
            const bool wasShown = modelRow(row) >= 0;
            foldRow(row);
            if (m_folded[row].contains(m_filter) != wasShown) {
                fullReset();
                return;
            }
        }
        const int shown = modelRow(row);
        if (shown < 0)
            return;
        if (col == 0)
            emit headerDataChanged(Qt::Vertical, shown, shown);
        else if (col > 0)
            emit dataChanged(index(shown, col - 1), index(shown, col - 1), {Qt::DisplayRole});
    });
}

int StringGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return filtered() ? int(m_shown.size()) : m_grid->rowCount() - 1;
}

int StringGridModel::gridRow(int modelRow) const
{
    if (!filtered())
        return modelRow + 1;
    return modelRow >= 0 && modelRow < m_shown.size() ? m_shown[modelRow] : -1;
}

int StringGridModel::modelRow(int gridRow) const
{
    if (gridRow < 1 || gridRow >= m_grid->rowCount())
        return -1;
    if (!filtered())
        return gridRow - 1;
    const auto it = std::lower_bound(m_shown.cbegin(), m_shown.cend(), gridRow);
    return it != m_shown.cend() && *it == gridRow ? int(it - m_shown.cbegin()) : -1;
}

void StringGridModel::setFilterText(const QString &text)
{
    const QString folded = Collation::fold(text);
    if (folded == m_filter)
        return;
    // A longer text keeps a subset of the rows the shorter one kept.
    const bool narrowing = filtered() && m_foldedValid && folded.contains(m_filter);
    beginResetModel();
    m_filter = folded;
    if (filtered()) {
        refilter(narrowing);
    } else {
        // The folded texts stay for the next filter while the grid is unchanged.
        m_shown.clear();
    }
    endResetModel();
    emit filterChanged();
}

void StringGridModel::foldRow(int row)
{
    if (!m_foldedValid) {
        rebuildFolded();
        return;
    }
    QString text;
    text.reserve(4 * 32);
    for (int c = 1; c < m_grid->colCount(); ++c) {
        // A line break cannot be typed into the filter, so no match spans two cells.
        if (c > 1)
            text.append(u'\n');
        text.append(m_grid->cell(c, row));
    }
    m_folded[row] = Collation::fold(text);
}

void StringGridModel::rebuildFolded()
{
    m_folded.resize(m_grid->rowCount());
    m_foldedValid = true;
    for (int r = 1; r < m_grid->rowCount(); ++r)
        foldRow(r);
}

void StringGridModel::refilter(bool narrowing)
{
    if (!m_foldedValid)
        rebuildFolded();
    QList<int> shown;
    if (narrowing) {
        for (int row : std::as_const(m_shown)) {
            if (m_folded[row].contains(m_filter))
                shown.append(row);
        }
    } else {
        for (int r = 1; r < m_grid->rowCount(); ++r) {
            if (m_folded[r].contains(m_filter))
                shown.append(r);
        }
    }
    m_shown = std::move(shown);
}

int StringGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid->colCount() - 1;
}

QVariant StringGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return m_grid->cell(index.column() + 1, gridRow(index.row()));
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_grid->cell(section + 1, 0);
    return m_grid->cell(0, gridRow(section));
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---- StringGridView -------------------------------------------------------

namespace {

// A cell's text starts 2 pixels in from its left line, as in a string grid,
// so a column fitted to its widest text + 5 shows every text whole.
constexpr int cellTextIndent = 2;

void drawCellText(QPainter *painter, const QRect &cell, const QString &text)
{
    painter->drawText(cell.adjusted(cellTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// A fixed cell (title row, number column, and the corner where they meet):
// the header's face, then the text in the grid's text colour. The corner is
// a disabled button (it selects nothing) but looks like the other titles.
void drawFixedCell(QPainter *painter, const QWidget *widget, const QRect &rect, const QString &text)
{
    QStyleOptionHeader option;
    option.initFrom(widget);
    option.state |= QStyle::State_Enabled;
    option.rect = rect;
    option.position = QStyleOptionHeader::Middle;
    DrawHeaderSectionInStrips(*painter, option, widget);
    const QPalette::ColorGroup group = widget->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    painter->setPen(widget->palette().color(group, QPalette::Text));
    drawCellText(painter, rect, text);
}

class FixedHeader : public QHeaderView
{
public:
    FixedHeader(Qt::Orientation orientation, StringGrid *grid, QWidget *parent)
        : QHeaderView(orientation, parent)
        , m_grid(grid)
    {
    }
    // The number column is as wide as the grid's column 0. Its height hint
    // is one row: measuring the numbers of a full table after every reset
    // only to throw the widths away would cost more than loading it.
    QSize sizeHint() const override
    {
        if (orientation() == Qt::Vertical)
            return QSize(m_grid->colWidth(0), defaultSectionSize());
        return QHeaderView::sizeHint();
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        const QString text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
        // The fixed cell sets its own pen; save and restore keep that from reaching the next
        // section.
        painter->save();
        painter->setFont(font());
        drawFixedCell(painter, this, rect, text);
        painter->restore();
    }

private:
    StringGrid *m_grid;
};

class CellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget *widget = item.widget;
        QStyle *style = widget ? widget->style() : nullptr;
        const QString text = item.text;
        // With its text taken out, the style draws only the background and selection; the text
        // follows below with the grid's own indent.
        item.text.clear();
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        painter->save();
        const bool selected = item.state & QStyle::State_Selected;
        // The Normal colour group keeps the text colour the same when the window is not active.
        painter->setPen(item.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(item.font);
        drawCellText(painter, item.rect, text);
        painter->restore();
    }
};

// The top-left cell, where the title row meets the number column: it shows
// the grid's cell (0, 0) like the other titles.
class CornerTitle : public QObject
{
public:
    CornerTitle(StringGrid *grid, QAbstractButton *corner)
        : QObject(corner)
        , m_grid(grid)
        , m_corner(corner)
    {
        corner->installEventFilter(this);
        connect(grid, &StringGrid::cellChanged, this, [this](int col, int row) {
            if (col == 0 && row == 0)
                m_corner->update();
        });
        // Row moves and bulk updates arrive as a reset without a cellChanged, so the corner
        // repaints on that as well.
        connect(grid, &StringGrid::reset, m_corner, qOverload<>(&QWidget::update));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_corner || event->type() != QEvent::Paint)
            return false;
        QPainter painter(m_corner);
        // The button's parent is the table view, whose font is the grid's; this makes the corner
        // match the other titles.
        painter.setFont(m_corner->parentWidget() ? m_corner->parentWidget()->font() : m_corner->font());
        drawFixedCell(&painter, m_corner, m_corner->rect(), m_grid->cell(0, 0));
        // True stops the event here, otherwise the button would paint its own face over the title.
        return true;
    }

private:
    StringGrid *m_grid;
    QAbstractButton *m_corner;
};

} // namespace

StringGridView::StringGridView(StringGrid *grid, QWidget *parent)
    : QTableView(parent)
    , m_grid(grid)
    , m_model(new StringGridModel(grid, this))
{
    setHorizontalHeader(new FixedHeader(Qt::Horizontal, grid, this));
    setVerticalHeader(new FixedHeader(Qt::Vertical, grid, this));
    setItemDelegate(new CellDelegate(this));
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

    if (auto *corner = findChild<QAbstractButton *>())
        new CornerTitle(grid, corner);
    setCornerButtonEnabled(false);

    connect(grid, &StringGrid::colWidthChanged, this, [this](int, int) { applyWidths(); });
    connect(grid, &StringGrid::currentRowChanged, this, &StringGridView::followCurrentRow);
    connect(m_model, &StringGridModel::filterChanged, this, &StringGridView::keepSelectionShown);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        keepSelectionShown();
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

void StringGridView::setStretchLastColumn(bool stretch)
{
    m_stretchLast = stretch;
    applyWidths();
}

void StringGridView::applyWidths()
{
    m_syncing = true;
    int last = -1;
    int others = 0;
    for (int c = 1; c < m_grid->colCount(); ++c) {
        if (isColumnHidden(c - 1))
            continue;
        if (last >= 0)
            others += m_grid->colWidth(last + 1);
        last = c - 1;
    }
    for (int c = 1; c < m_grid->colCount(); ++c) {
        int width = m_grid->colWidth(c);
        if (m_stretchLast && c - 1 == last)
            width = qMax(width, viewport()->width() - others);
        horizontalHeader()->resizeSection(c - 1, width);
    }
    m_syncing = false;
    verticalHeader()->updateGeometry();
    updateGeometries();
}

void StringGridView::keepSelectionShown()
{
    // While a filter hides the selected row, the first row shown is
    // selected, or the blank last row when none is, so that no command
    // reaches a record the user cannot see.
    if (!m_model->filtered() || m_model->modelRow(m_grid->row()) >= 0)
        return;
    m_grid->setRow(m_model->rowCount() > 0 ? m_model->gridRow(0) : m_grid->rowCount() - 1);
}

void StringGridView::followCurrentRow(int row)
{
    const int shown = m_model->modelRow(row);
    if (m_syncing || shown < 0)
        return;
    m_syncing = true;
    const QModelIndex target = m_model->index(shown, qMax(0, currentIndex().column()));
    setCurrentIndex(target);
    scrollTo(target);
    m_syncing = false;
}

void StringGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!m_syncing && current.isValid()) {
        m_syncing = true;
        m_grid->setRow(m_model->gridRow(current.row()));
        m_syncing = false;
    }
}

bool StringGridView::viewportEvent(QEvent *event)
{
    const bool handled = QTableView::viewportEvent(event);
    // The viewport changes with the view and with its scroll bars.
    if (m_stretchLast && event->type() == QEvent::Resize)
        applyWidths();
    return handled;
}

void StringGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (hit.isValid())
        m_grid->setRow(m_model->gridRow(hit.row()));
    QTableView::mouseDoubleClickEvent(event);
    emit gridDoubleClicked(m_grid->row());
}
