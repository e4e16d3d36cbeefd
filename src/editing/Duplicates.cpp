#include "editing/Duplicates.h"

#include "platform/StringGrid.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace {

// Letter case and "ё" folded, as the filter and the search fold them.
QChar FoldChar(QChar c)
{
    c = c.toLower();
    return c == QChar(0x0451) ? QChar(0x0435) : c;
}

// Fewer digits in a row than this link no records: too many numbers share them.
constexpr int ShortestTelephoneKey = 5;

bool IsSeparatorOfNumber(QChar c)
{
    return c == u' ' || c == u'-' || c == u'(' || c == u')' || c == u'.' || c == u'+' || c == QChar(0xA0);
}

// A full name in its parts: the surname and the given names (or their
// initials), from the folded key.
struct NameParts {
    QString surname;
    QStringList given;
    bool initialsOnly = false;
    bool valid = false;
};

bool IsInitial(const QString &word) { return word.size() == 1 && word[0].isLetter(); }
bool IsWord(const QString &word)
{
    return word.size() >= 2 && std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
}

NameParts SplitName(const QString &key)
{
    NameParts parts;
    QStringList words = key.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2 || words.size() > 3)
        return parts;
    // "Иванов И.И." or "И.И. Иванов": the surname is the one long word.
    if (IsInitial(words.first()) && IsWord(words.last())) {
        parts.surname = words.takeLast();
    } else {
        parts.surname = words.takeFirst();
    }
    if (!IsWord(parts.surname))
        return parts;
    const bool allInitials = std::all_of(words.begin(), words.end(), IsInitial);
    const bool allWords = std::all_of(words.begin(), words.end(), IsWord);
    if (!allInitials && !allWords)
        return parts;
    parts.given = words;
    parts.initialsOnly = allInitials;
    parts.valid = true;
    return parts;
}

bool PartsMatch(const NameParts &a, const NameParts &b)
{
    if (!a.valid || !b.valid || a.surname != b.surname)
        return false;
    // Two full names are the same name or two people: only initials stand
    // for what they abbreviate.
    if (!a.initialsOnly && !b.initialsOnly)
        return false;
    if (a.given[0][0] != b.given[0][0])
        return false;
    if (a.given.size() > 1 && b.given.size() > 1 && a.given[1][0] != b.given[1][0])
        return false;
    return true;
}

// Union-find over the record rows, with the reasons of each group's links.
class Groups
{
public:
    explicit Groups(int count)
        : m_parent(count), m_reasons(count, 0)
    {
        std::iota(m_parent.begin(), m_parent.end(), 0);
    }
    int root(int i)
    {
        while (m_parent[i] != i) {
            m_parent[i] = m_parent[m_parent[i]];
            i = m_parent[i];
        }
        return i;
    }
    void link(int a, int b, DuplicateReason reason)
    {
        a = root(a);
        b = root(b);
        if (a != b) {
            if (b < a)
                std::swap(a, b);
            m_parent[b] = a;
            m_reasons[a] |= m_reasons[b];
        }
        m_reasons[a] |= int(reason);
    }
    int reasons(int i) { return m_reasons[root(i)]; }

private:
    std::vector<int> m_parent;
    std::vector<int> m_reasons;
};

// Links every record to the first one that shares its key.
void LinkByKey(Groups &groups, QHash<QString, int> &first, const QString &key, int index, DuplicateReason reason)
{
    if (key.isEmpty())
        return;
    auto it = first.constFind(key);
    if (it == first.cend())
        first.insert(key, index);
    else
        groups.link(*it, index, reason);
}

// The texts of one field gathered for a merge, each with the row it came from.
struct Piece {
    QString text;
    int owner;
};

// Text with its letters folded and each run of characters gap takes (at
// either end: none) as one blank.
template<typename Gap>
QString FoldRuns(const QString &text, Gap gap)
{
    QString folded;
    folded.reserve(text.size());
    bool inGap = false;
    for (QChar c : text) {
        if (gap(c)) {
            inGap = true;
            continue;
        }
        if (inGap && !folded.isEmpty())
            folded.append(u' ');
        inGap = false;
        folded.append(FoldChar(c));
    }
    return folded;
}

QString FoldedText(const QString &text)
{
    return FoldRuns(text, [](QChar c) { return c.isSpace(); });
}

// True when text holds part where it neither starts nor ends inside a word
// or a number ("г. Москва, ул. Мира" holds "Москва", "ул. Ленина, 55" does
// not hold "Ленина, 5", nor "Иванова" "Иванов").
bool HoldsWhole(const QString &text, const QString &part)
{
    const auto inWord = [&](qsizetype at) { return at >= 0 && at < text.size() && text.at(at).isLetterOrNumber(); };
    for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1)) {
        const bool startsInside = part.front().isLetterOrNumber() && inWord(at - 1);
        const bool endsInside = part.back().isLetterOrNumber() && inWord(at + part.size());
        if (!startsInside && !endsInside)
            return true;
    }
    return false;
}

// The differing texts of a field, longest first, then in the order of their
// rows; a text that another one already holds is left out.
QList<Piece> DifferingTexts(const QList<Piece> &pieces)
{
    QList<Piece> distinct;
    QStringList folded;
    for (const Piece &piece : pieces) {
        const QString key = FoldedText(piece.text);
        if (key.isEmpty())
            continue;
        folded.append(key);
        distinct.append(piece);
    }
    QList<Piece> result;
    for (qsizetype i = 0; i < distinct.size(); ++i) {
        bool held = false;
        for (qsizetype j = 0; j < distinct.size() && !held; ++j) {
            if (i == j)
                continue;
            if (folded[j] == folded[i])
                held = j < i; // the first of equal texts stays
            else
                held = HoldsWhole(folded[j], folded[i]);
        }
        if (!held)
            result.append(distinct[i]);
    }
    const auto longest = std::max_element(result.begin(), result.end(), [](const Piece &a, const Piece &b) {
        return a.text.size() < b.text.size();
    });
    if (longest != result.end() && longest != result.begin())
        std::rotate(result.begin(), longest, longest + 1);
    return result;
}

// True when text holds a run of digits too short to be a telephone key
// ("21-34" beside a mobile number): a number all the same.
bool HasShortNumber(const QString &text)
{
    int digits = 0;
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() < 128) {
            ++digits;
        } else if (!IsSeparatorOfNumber(c)) {
            if (digits > 0 && digits < ShortestTelephoneKey)
                return true;
            digits = 0;
        }
    }
    return digits > 0 && digits < ShortestTelephoneKey;
}

// A telephone text that is nothing but numbers the texts before it already
// hold ("+7 912 345 67 89" beside "8 (912) 345-67-89") adds nothing.
QList<Piece> WithoutRepeatedNumbers(const QList<Piece> &pieces)
{
    QList<Piece> result;
    QStringList held;
    for (const Piece &piece : pieces) {
        const QStringList keys = TelephoneKeys(piece.text);
        const bool words = std::any_of(piece.text.begin(), piece.text.end(), [](QChar c) { return c.isLetter(); });
        const bool repeated = !keys.isEmpty() && !words && !HasShortNumber(piece.text)
                              && std::all_of(keys.begin(), keys.end(), [&](const QString &key) { return held.contains(key); });
        held.append(keys);
        if (!repeated)
            result.append(piece);
    }
    return result;
}

const QString &Joiner()
{
    static const QString joiner = QStringLiteral("; ");
    return joiner;
}

// Appends text to field with "; " when it fits in a field's characters.
bool Append(QString &field, const QString &text)
{
    if (field.isEmpty()) {
        if (text.size() > FieldLength)
            return false;
        field = text;
        return true;
    }
    if (field.size() + Joiner().size() + text.size() > FieldLength)
        return false;
    field += Joiner() + text;
    return true;
}

// One try of a merge of members (the target first): the fields, and the
// rows whose texts found no place.
struct MergeTry {
    QStringList fields;
    QList<int> unplacedOwners;
};

MergeTry TryMerge(const StringGrid &grid, const QList<int> &members)
{
    MergeTry result;
    QList<Piece> overflow; // texts of the first three fields that did not fit, with their column
    QList<int> overflowColumns;
    for (int column = FIOColumn; column <= NoteColumn; ++column) {
        QList<Piece> pieces;
        for (int row : members)
            pieces.append({grid.cell(column, row).trimmed(), row});
        QList<Piece> texts = DifferingTexts(pieces);
        if (column == TelColumn)
            texts = WithoutRepeatedNumbers(texts);
        QString field;
        for (const Piece &piece : std::as_const(texts)) {
            if (Append(field, piece.text))
                continue;
            overflow.append(piece);
            overflowColumns.append(column);
        }
        result.fields.append(field);
    }
    QString &note = result.fields[NoteColumn - 1];
    for (qsizetype i = 0; i < overflow.size(); ++i) {
        const int column = overflowColumns[i];
        const QString text = column == NoteColumn
                                 ? overflow[i].text
                                 : ColumnTitles[column] + QStringLiteral(": ") + overflow[i].text;
        if (!Append(note, text))
            result.unplacedOwners.append(overflow[i].owner);
    }
    return result;
}

} // namespace

QString DuplicateReasonText(int reasons)
{
    QStringList texts;
    if (reasons & int(DuplicateReason::SameTelephone))
        texts.append(QStringLiteral("одинаковый телефон"));
    if (reasons & int(DuplicateReason::SameName))
        texts.append(QStringLiteral("одинаковое Ф.И.О."));
    if (reasons & int(DuplicateReason::SameInitials))
        texts.append(QStringLiteral("совпадают фамилия и инициалы"));
    return texts.join(QStringLiteral(", "));
}

QStringList TelephoneKeys(const QString &tel)
{
    QStringList keys;
    QString digits;
    auto finish = [&] {
        if (digits.size() >= ShortestTelephoneKey) {
            // Russian numbers: 8 or 7 before the ten digits of the number.
            if (digits.size() == 11 && (digits[0] == u'8' || digits[0] == u'7'))
                digits.remove(0, 1);
            if (!keys.contains(digits))
                keys.append(digits);
        }
        digits.clear();
    };
    for (QChar c : tel) {
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
        else if (!IsSeparatorOfNumber(c))
            finish();
    }
    finish();
    return keys;
}

QString NameKey(const QString &fio)
{
    return FoldRuns(fio, [](QChar c) { return !c.isLetterOrNumber(); });
}

bool InitialsMatch(const QString &fio1, const QString &fio2)
{
    const QString key1 = NameKey(fio1), key2 = NameKey(fio2);
    return key1 != key2 && PartsMatch(SplitName(key1), SplitName(key2));
}

QList<DuplicateGroup> FindDuplicates(const StringGrid &grid)
{
    const int first = 1;
    const int count = qMax(0, grid.rowCount() - 2);
    Groups groups(count);
    QHash<QString, int> byTelephone, byName;
    byTelephone.reserve(count * 2);
    byName.reserve(count);
    // Surname and first initial: the records that may share initials.
    QHash<QString, QList<int>> byInitial;
    std::vector<NameParts> names(count);
    for (int i = 0; i < count; ++i) {
        const int row = first + i;
        for (const QString &key : TelephoneKeys(grid.cell(TelColumn, row)))
            LinkByKey(groups, byTelephone, key, i, DuplicateReason::SameTelephone);
        const QString name = NameKey(grid.cell(FIOColumn, row));
        LinkByKey(groups, byName, name, i, DuplicateReason::SameName);
        names[i] = SplitName(name);
        if (names[i].valid)
            byInitial[names[i].surname + u' ' + names[i].given[0][0]].append(i);
    }
    for (const QList<int> &bucket : std::as_const(byInitial)) {
        for (qsizetype a = 0; a < bucket.size(); ++a) {
            for (qsizetype b = a + 1; b < bucket.size(); ++b) {
                const NameParts &pa = names[bucket[a]], &pb = names[bucket[b]];
                if (pa.given != pb.given && PartsMatch(pa, pb))
                    groups.link(bucket[a], bucket[b], DuplicateReason::SameInitials);
            }
        }
    }

    QList<DuplicateGroup> result;
    QHash<int, qsizetype> groupOf;
    for (int i = 0; i < count; ++i) {
        const int root = groups.root(i);
        if (root == i && groups.reasons(i) == 0)
            continue; // a record of its own
        auto it = groupOf.constFind(root);
        if (it == groupOf.cend()) {
            it = groupOf.insert(root, result.size());
            result.append({{}, groups.reasons(i)});
        }
        result[*it].rows.append(first + i);
    }
    return result;
}

MergePlan PlanMerge(const StringGrid &grid, const QList<int> &rows)
{
    MergePlan plan;
    QList<int> members;
    for (int row : rows) {
        if (row >= 1 && row <= grid.rowCount() - 2 && !members.contains(row))
            members.append(row);
    }
    if (members.isEmpty())
        return plan;
    plan.target = members.first();
    for (;;) {
        const MergeTry attempt = TryMerge(grid, members);
        if (attempt.unplacedOwners.isEmpty() || members.size() == 1) {
            plan.fields = attempt.fields;
            break;
        }
        // The last record whose text found no place keeps its place in the
        // table; when only the target's own texts are left over, the last
        // record goes.
        int drop = -1;
        for (qsizetype i = members.size() - 1; i > 0 && drop < 0; --i) {
            if (attempt.unplacedOwners.contains(members[i]))
                drop = int(i);
        }
        if (drop < 0)
            drop = int(members.size() - 1);
        plan.kept.prepend(members.takeAt(drop));
    }
    std::sort(plan.kept.begin(), plan.kept.end());
    plan.merged = members.mid(1);
    if (plan.merged.isEmpty())
        plan.fields.clear(); // nothing to merge: the target stays as it is
    return plan;
}

MergePlan MergeRecords(const QList<int> &rows)
{
    StringGrid &grid = Table();
    MergePlan plan = PlanMerge(grid, rows);
    if (plan.merged.isEmpty())
        return plan;
    TableChange step(QStringLiteral("объединение записей"));
    grid.beginUpdate();
    for (int column = FIOColumn; column <= NoteColumn; ++column)
        grid.setCell(column, plan.target, plan.fields[column - FIOColumn]);
    QList<int> gone = plan.merged;
    std::sort(gone.begin(), gone.end(), std::greater<int>());
    int target = plan.target;
    for (int row : gone) {
        grid.removeRows(row, 1);
        if (row < target)
            --target;
    }
    RenumberRows();
    grid.setRow(target);
    grid.endUpdate();
    IsSorted = false;
    return plan;
}
