#pragma once

#include <QString>
#include <QtGlobal>

class QUndoStack;

// The history of the record table: every command that changes the table
// leaves one step on it, and "Отменить" / "Повторить" walk it back and forth.
// Undoing a step gives back the table's cells (row numbers included), its
// row count, the selected row, IsSorted and the column widths as they were
// before the change; redoing it gives back what undo took away.
//
// An engine records its change with one guard around it:
//
//     TableChange step(QStringLiteral("сортировка"));     // the whole table
//     ... change the table ...
//                                       // the step is pushed as step ends
//
//     RecordChange step(RecordStepText(u"удаление записи", fio), row, 1);
//     ... remove, change or add rows from row on ...
//
// TableChange keeps a copy of the whole table (it shares the texts with the
// table until either changes); use it for changes of many rows: sort,
// import, clear, the check pass. RecordChange keeps only the rows first ..
// first + count - 1 as they stand now (the rows of the change: count 0 for a
// record added at first, 1 for one changed or deleted, 2 for two swapped)
// and learns how many rows took their place from the change of the row
// count; use it for changes of one or two records.
//
// A change that leaves the cells, the row count and IsSorted as they were
// pushes nothing. Guards nest: inside another guard a guard records nothing
// of its own, so a command built from other commands (cut = store +
// delete, an import that starts with New) is one step, named by the
// outermost guard. TableStepGroup joins the steps pushed while it lives into
// one (an add followed by the dialog's automatic sort).
//
// The history holds at least the newest HistoryStepLimit steps, and more of
// them while they take no more than HistoryByteLimit bytes; beyond both the
// oldest steps are dropped first. Opening a file starts an empty history
// (ClearTableHistory); saving keeps it.

constexpr int HistoryStepLimit = 100;
constexpr qint64 HistoryByteLimit = 64 * 1024 * 1024;

// The history's stack; "Отменить" / "Повторить" call its undo() / redo(),
// and its signals (canUndoChanged, undoTextChanged ...) tell the items when
// to change. A step's text names the change as the items' hints show it
// after "Отменить: ": "удаление записи «Иванов…»".
QUndoStack &TableHistory();
void ClearTableHistory();
// Bytes the history's steps keep (an estimate from their texts and stores).
qint64 TableHistoryBytes();
// The limits, for tests; the defaults are the constants above.
void SetTableHistoryLimits(int steps, qint64 bytes);

// text + " «" + the full name shortened to its first word (at most 20
// characters, "…" where anything was cut) + "»"; text alone for an empty name.
QString RecordStepText(const QString &text, const QString &FIO);

class TableChange
{
public:
    // Numbered: the table before the change is kept with its rows numbered
    // 1, 2, ... whatever column 0 holds now; for a change that follows a
    // fill of the table that its renumbering has yet to come after (the
    // check pass of a load).
    enum Numbers { AsTheyStand, Numbered };
    explicit TableChange(const QString &text, Numbers numbers = AsTheyStand);
    ~TableChange();
    TableChange(const TableChange &) = delete;
    TableChange &operator=(const TableChange &) = delete;

    // The step's text, when it is known only during the change.
    void setText(const QString &text);

private:
    struct Before;
    Before *m_before = nullptr; // null inside another guard
};

class RecordChange
{
public:
    RecordChange(const QString &text, int first, int count);
    ~RecordChange();
    RecordChange(const RecordChange &) = delete;
    RecordChange &operator=(const RecordChange &) = delete;

    void setText(const QString &text);

private:
    struct Before;
    Before *m_before = nullptr; // null inside another guard
};

class TableStepGroup
{
public:
    TableStepGroup();
    ~TableStepGroup();
    TableStepGroup(const TableStepGroup &) = delete;
    TableStepGroup &operator=(const TableStepGroup &) = delete;

private:
    bool m_outermost;
};
