#include "store/TableHistory.h"

#include "store/RecordTable.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <array>
#include <charconv>
#include <iterator>
#include <memory>
#include <vector>

namespace {

struct Limits {
    int steps = HistoryStepLimit;
    qint64 bytes = HistoryByteLimit;
};
Limits &limits()
{
    static Limits l;
    return l;
}

// Guards alive (the outermost one records), groups alive, and whether the
// stack is being walked without the table being touched (the push of a
// change already made, a rebuild).
int guardDepth = 0;
int groupDepth = 0;
bool replaying = false;

using Widths = std::array<int, TableColumns>;

Widths currentWidths()
{
    Widths widths{};
    for (int c = 0; c < TableColumns; ++c)
        widths[size_t(c)] = Table().colWidth(c);
    return widths;
}

void applyWidths(const Widths &widths)
{
    for (int c = 0; c < TableColumns; ++c)
        Table().setColWidth(c, widths[size_t(c)]);
}

// What a text costs: its object, and its characters where it has any.
qint64 textBytes(const QString &text)
{
    return qint64(sizeof(QString)) + (text.isEmpty() ? 0 : 16 + (qint64(text.size()) + 1) * 2);
}

qint64 textsBytes(const QList<QString> &texts)
{
    qint64 total = 0;
    for (const QString &text : texts)
        total += textBytes(text);
    return total;
}

// True when column 0 of rows first .. RowCount - 1 reads first, first + 1, ...
// as RenumberRows writes them.
bool numberedFrom(int first)
{
    const StringGrid &grid = Table();
    for (int r = first; r < grid.rowCount(); ++r) {
        char digits[16];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), r);
        if (grid.cell(NumberColumn, r) != QLatin1String(digits, int(written.ptr - digits)))
            return false;
    }
    return true;
}

// ---- steps --------------------------------------------------------------------

// A step holds the other side of its change: undo puts it into the table and
// keeps what it replaced, so that redo can put that back, and so on.
class Step : public QUndoCommand
{
public:
    using QUndoCommand::QUndoCommand;

    void undo() override
    {
        if (!replaying)
            swap(true);
    }
    void redo() override
    {
        if (!replaying)
            swap(false);
    }
    virtual qint64 bytes() const = 0;
    // The same step in a new object (this one is about to go).
    virtual std::unique_ptr<Step> moved() = 0;

protected:
    virtual void swap(bool undoing) = 0;
};

struct TableState {
    int rows = 0;
    QList<QString> cells;
    int row = 1;
    bool sorted = false;
    Widths widths{};
    qint64 cost = 0;

    static TableState take()
    {
        const StringGrid &grid = Table();
        TableState state{grid.rowCount(), grid.cells(), grid.row(), IsSorted, currentWidths(), 0};
        return state;
    }
    void measure() { cost = qint64(sizeof(TableState)) + textsBytes(cells); }
    void apply() const
    {
        StringGrid &grid = Table();
        grid.setCells(rows, cells);
        grid.setRow(row);
        IsSorted = sorted;
        applyWidths(widths);
    }
    // The same records and IsSorted; the numbers play no part (clearing an
    // empty table only takes the number of its blank last row).
    bool sameRecords(const TableState &other) const
    {
        if (rows != other.rows || sorted != other.sorted)
            return false;
        if (cells == other.cells)
            return true;
        for (qsizetype i = 0; i < cells.size(); ++i)
            if (i % TableColumns != NumberColumn && cells.at(i) != other.cells.at(i))
                return false;
        return true;
    }
};

class TableStep : public Step
{
public:
    TableStep(const QString &text, TableState other)
        : Step(text)
        , m_other(std::move(other))
    {
        m_other.measure();
    }
    qint64 bytes() const override { return m_other.cost + textBytes(text()); }
    std::unique_ptr<Step> moved() override { return std::make_unique<TableStep>(text(), std::move(m_other)); }

protected:
    void swap(bool) override
    {
        TableState now = TableState::take();
        m_other.apply();
        m_other = std::move(now);
        m_other.measure();
    }

private:
    TableState m_other;
};

// The rows of a record change, FieldCount texts a row, and what stood
// around them.
struct RecordSide {
    QList<QString> fields;
    int row = 1;
    bool sorted = false;
    Widths widths{};
    // Column 0 from the change's first row down: numbered 1, 2, ... from
    // there (the usual case), or else its texts as they stood.
    bool numbered = true;
    QList<QString> numbers;

    int count() const { return int(fields.size() / FieldCount); }

    static RecordSide take(int first, int count, bool withNumbers)
    {
        const StringGrid &grid = Table();
        RecordSide side;
        side.fields.reserve(qsizetype(count) * FieldCount);
        for (int r = first; r < first + count; ++r)
            for (int c = FIOColumn; c <= NoteColumn; ++c)
                side.fields.append(grid.cell(c, r));
        side.row = grid.row();
        side.sorted = IsSorted;
        side.widths = currentWidths();
        if (withNumbers) {
            side.numbered = numberedFrom(first);
            if (!side.numbered)
                for (int r = first; r < grid.rowCount(); ++r)
                    side.numbers.append(grid.cell(NumberColumn, r));
        }
        return side;
    }
    qint64 bytes() const { return qint64(sizeof(RecordSide)) + textsBytes(fields) + textsBytes(numbers); }
};

class RecordStep : public Step
{
public:
    // inTable: how many rows of the change stand in the table from first on.
    RecordStep(const QString &text, int first, int inTable, RecordSide other)
        : Step(text)
        , m_first(first)
        , m_inTable(inTable)
        , m_other(std::move(other))
    {
    }
    qint64 bytes() const override { return qint64(sizeof(*this)) + m_other.bytes() + textBytes(text()); }
    std::unique_ptr<Step> moved() override
    {
        return std::make_unique<RecordStep>(text(), m_first, m_inTable, std::move(m_other));
    }

protected:
    void swap(bool) override
    {
        StringGrid &grid = Table();
        const int otherCount = m_other.count();
        const bool rowsChange = otherCount != m_inTable;
        RecordSide now = RecordSide::take(m_first, m_inTable, rowsChange);
        grid.beginUpdate();
        if (otherCount < m_inTable)
            grid.removeRows(m_first, m_inTable - otherCount);
        else if (otherCount > m_inTable)
            grid.insertRows(m_first, otherCount - m_inTable);
        for (int i = 0; i < otherCount; ++i)
            for (int c = FIOColumn; c <= NoteColumn; ++c)
                grid.setCell(c, m_first + i, m_other.fields.at(qsizetype(i) * FieldCount + c - FIOColumn));
        if (rowsChange) {
            for (int r = m_first; r < grid.rowCount(); ++r) {
                const qsizetype at = r - m_first;
                grid.setCell(NumberColumn, r,
                             m_other.numbered ? QString::number(r)
                                              : (at < m_other.numbers.size() ? m_other.numbers.at(at) : QString()));
            }
        }
        grid.endUpdate();
        grid.setRow(m_other.row);
        IsSorted = m_other.sorted;
        applyWidths(m_other.widths);
        m_inTable = otherCount;
        m_other = std::move(now);
    }

private:
    int m_first;
    int m_inTable;
    RecordSide m_other;
};

// Steps made one: undone newest first, redone oldest first.
class GroupStep : public Step
{
public:
    GroupStep(const QString &text, std::vector<std::unique_ptr<Step>> steps)
        : Step(text)
        , m_steps(std::move(steps))
    {
    }
    qint64 bytes() const override
    {
        qint64 total = qint64(sizeof(*this)) + textBytes(text());
        for (const auto &step : m_steps)
            total += step->bytes();
        return total;
    }
    std::unique_ptr<Step> moved() override { return std::make_unique<GroupStep>(text(), std::move(m_steps)); }

protected:
    void swap(bool undoing) override
    {
        if (undoing) {
            for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it)
                (*it)->undo();
        } else {
            for (auto &step : m_steps)
                step->redo();
        }
    }

private:
    std::vector<std::unique_ptr<Step>> m_steps;
};

std::vector<std::unique_ptr<Step>> &grouped()
{
    static std::vector<std::unique_ptr<Step>> steps;
    return steps;
}

const Step *stepAt(int index) { return static_cast<const Step *>(TableHistory().command(index)); }

// Drops the oldest steps while the history holds more than the step limit
// and more than the byte limit. The stack cannot drop its oldest command, so
// the steps kept move into new objects and the stack is filled again.
void trim()
{
    QUndoStack &stack = TableHistory();
    const int count = stack.count();
    if (count <= limits().steps)
        return;
    qint64 total = 0;
    for (int i = 0; i < count; ++i)
        total += stepAt(i)->bytes();
    int drop = 0;
    while (count - drop > limits().steps && total > limits().bytes)
        total -= stepAt(drop++)->bytes();
    if (drop == 0)
        return;
    const int index = stack.index();
    std::vector<std::unique_ptr<Step>> kept;
    kept.reserve(size_t(count - drop));
    for (int i = drop; i < count; ++i)
        kept.push_back(const_cast<Step *>(stepAt(i))->moved());
    replaying = true;
    stack.clear();
    for (auto &step : kept)
        stack.push(step.release());
    stack.setIndex(qMax(0, index - drop));
    replaying = false;
}

// A change already made goes onto the stack (or into the open group).
void push(std::unique_ptr<Step> step)
{
    if (groupDepth > 0) {
        grouped().push_back(std::move(step));
        return;
    }
    replaying = true;
    TableHistory().push(step.release());
    replaying = false;
    trim();
}

} // namespace

QUndoStack &TableHistory()
{
    static QUndoStack *stack = new QUndoStack;
    return *stack;
}

void ClearTableHistory()
{
    grouped().clear();
    TableHistory().clear();
}

qint64 TableHistoryBytes()
{
    qint64 total = 0;
    for (int i = 0; i < TableHistory().count(); ++i)
        total += stepAt(i)->bytes();
    return total;
}

void SetTableHistoryLimits(int steps, qint64 bytes)
{
    limits() = Limits{qMax(1, steps), qMax<qint64>(0, bytes)};
}

QString RecordStepText(const QString &text, const QString &FIO)
{
    const QString name = FIO.simplified();
    if (name.isEmpty())
        return text;
    constexpr int longest = 20;
    const qsizetype space = name.indexOf(QLatin1Char(' '));
    QString word = space < 0 ? name : name.left(space);
    bool cut = space >= 0;
    if (word.size() > longest) {
        word.truncate(longest);
        cut = true;
    }
    return text + QStringLiteral(" «") + word + (cut ? QStringLiteral("…") : QString()) + QStringLiteral("»");
}

// ---- guards ---------------------------------------------------------------------

struct TableChange::Before {
    QString text;
    TableState state;
};

TableChange::TableChange(const QString &text, Numbers numbers)
{
    if (guardDepth++ != 0 || replaying)
        return;
    m_before = new Before{text, TableState::take()};
    if (numbers == Numbered && !numberedFrom(1)) {
        TableState &state = m_before->state;
        for (int r = 1; r < state.rows; ++r)
            state.cells[qsizetype(r) * TableColumns + NumberColumn] = QString::number(r);
    }
}

TableChange::~TableChange()
{
    --guardDepth;
    if (!m_before)
        return;
    std::unique_ptr<Before> before(m_before);
    if (before->state.sameRecords(TableState::take()))
        return;
    push(std::make_unique<TableStep>(before->text, std::move(before->state)));
}

void TableChange::setText(const QString &text)
{
    if (m_before)
        m_before->text = text;
}

struct RecordChange::Before {
    QString text;
    int first;
    int count;
    int rowsBefore;
    RecordSide side;
};

RecordChange::RecordChange(const QString &text, int first, int count)
{
    if (guardDepth++ != 0 || replaying)
        return;
    const StringGrid &grid = Table();
    first = qBound(1, first, grid.rowCount() - 1);
    count = qBound(0, count, grid.rowCount() - 1 - first);
    m_before = new Before{text, first, count, grid.rowCount(), RecordSide::take(first, count, true)};
}

RecordChange::~RecordChange()
{
    --guardDepth;
    if (!m_before)
        return;
    std::unique_ptr<Before> before(m_before);
    const int delta = Table().rowCount() - before->rowsBefore;
    const int after = before->count + delta;
    if (after < 0)
        return;
    bool changed = delta != 0 || IsSorted != before->side.sorted;
    for (int i = 0; !changed && i < before->count; ++i)
        for (int c = FIOColumn; c <= NoteColumn && !changed; ++c)
            changed = Table().cell(c, before->first + i)
                      != before->side.fields.at(qsizetype(i) * FieldCount + c - FIOColumn);
    if (!changed)
        return;
    if (delta == 0) {
        // The rows below kept their places, and so their numbers.
        before->side.numbered = true;
        before->side.numbers.clear();
    }
    push(std::make_unique<RecordStep>(before->text, before->first, after, std::move(before->side)));
}

void RecordChange::setText(const QString &text)
{
    if (m_before)
        m_before->text = text;
}

TableStepGroup::TableStepGroup()
    : m_outermost(groupDepth++ == 0)
{
}

TableStepGroup::~TableStepGroup()
{
    --groupDepth;
    if (!m_outermost)
        return;
    std::vector<std::unique_ptr<Step>> steps = std::move(grouped());
    grouped().clear();
    if (steps.empty())
        return;
    if (steps.size() == 1) {
        push(std::move(steps.front()));
        return;
    }
    const QString text = steps.front()->text();
    push(std::make_unique<GroupStep>(text, std::move(steps)));
}
