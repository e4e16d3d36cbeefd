#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class StringGrid;

// Records that are probably one person or firm, and their merging.
//
// Two records are linked when
// - a telephone number of one is a number of the other: numbers are compared
//   by their digits, Russian numbers by their last ten ("8 (912) 345-67-89",
//   "+7 912 345 67 89" and "89123456789" are one number), and each number of
//   a field with several counts;
// - their full names are the same once letter case, "ё"/"е", runs of blanks
//   and punctuation are folded away;
// - one full name is a surname with initials that the other's surname and
//   given names fit ("Иванов И.И." and "Иванов Иван Иванович"); two
//   different first initials never fit.
// Empty fields link nothing. Linked records form one group, whatever chain
// of links joins them.

enum class DuplicateReason { SameTelephone = 1, SameName = 2, SameInitials = 4 };

struct DuplicateGroup {
    QList<int> rows; // grid rows, ascending
    int reasons = 0; // DuplicateReason flags of the links inside the group
};

// The texts that name the reasons: "одинаковый телефон", "одинаковое
// Ф.И.О.", "совпадают фамилия и инициалы", joined with ", ".
QString DuplicateReasonText(int reasons);

// The numbers of a telephone field, each as the digits that identify it;
// numbers of fewer than five digits are left out.
QStringList TelephoneKeys(const QString &tel);
// A full name with letter case, "ё", blanks and punctuation folded.
QString NameKey(const QString &fio);
// True when one name is a surname with initials that the other fits.
bool InitialsMatch(const QString &fio1, const QString &fio2);

// The groups among the records (rows 1 .. RowCount - 2) of a grid of the
// record shape, ordered by their first row.
QList<DuplicateGroup> FindDuplicates(const StringGrid &grid);

// What merging records into the first of them gives: for each field the
// longest text, then the other differing texts joined with "; " as far as
// the field's 100 characters allow; what does not fit goes to the note
// (named by its column), and a record whose texts still do not fit all is
// kept as it was instead of being merged.
struct MergePlan {
    int target = 0;               // the row that receives the texts
    QStringList fields;           // its four new fields, FIO first
    QList<int> merged;            // the rows merged into it and deleted
    QList<int> kept;              // rows left as they were: their texts do not fit
};
MergePlan PlanMerge(const StringGrid &grid, const QList<int> &rows);

// Merges the records of rows (grid rows of the main table, the first being
// the target) as PlanMerge plans it: the target takes its new fields, the
// merged rows are deleted, the table is renumbered, IsSorted becomes false
// and the target is selected. One step of the table's history. Returns the
// plan that was carried out; nothing changes for fewer than two rows.
MergePlan MergeRecords(const QList<int> &rows);
