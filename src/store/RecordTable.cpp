#include "store/RecordTable.h"

#include "platform/BusyCursor.h"
#include "platform/MessageBoxes.h"
#include "store/BookFile.h"
#include "store/TableHistory.h"

#include <QFontMetrics>
#include <algorithm>
#include <QHash>
#include <cmath>
#include <vector>

std::array<QString, TableColumns> ColumnTitles;
// Starts true, then follows the Sorted byte of a loaded file; moving a record clears it.
bool IsSorted = true;

void FillColumnTitles()
{
    // The order must follow the Column values, since the array is indexed by column.
    ColumnTitles = {QStringLiteral("№ п/п"), QStringLiteral("Ф.И.О."), QStringLiteral("Адрес"),
                    QStringLiteral("Телефон"), QStringLiteral("Примечание")};
}

StringGrid &Table()
{
    static StringGrid *grid = new StringGrid(TableColumns);
    return *grid;
}

// With 5 rows this accepts 1 to 3. With 2 rows the upper bound is 0, so no row passes.
bool IsRecordRow(int row) { return row >= 1 && row <= Table().rowCount() - 2; }

void RenumberRows()
{
    StringGrid &grid = Table();
    grid.beginUpdate();
    for (int i = 1; i < grid.rowCount(); ++i) {
        // Most rows keep their number: those are left alone, without a new
        // text for each.
        char16_t digits[12];
        int length = 0;
        for (int n = i; n > 0; n /= 10)
            digits[length++] = char16_t(u'0' + n % 10);
        std::reverse(digits, digits + length);
        const QStringView number(digits, length);
        if (grid.cell(NumberColumn, i) != number)
            grid.setCell(NumberColumn, i, number.toString());
    }
    grid.endUpdate();
    FitColumns();
}

namespace {

// Advance widths of the characters a cell can hold, per font. Every such
// character comes from the one 256-character code page, so the table is
// small and each width is measured once. Advances come in 64ths of a pixel
// and are summed as whole 64ths, so a text's width is exact and is rounded
// up once at the end; an integer sum also keeps a full table's fit quick.
class CharWidths
{
public:
    explicit CharWidths(const QFont &font)
        : m_metrics(font)
    {
        m_widths.assign(0x10000, -1);
    }

    int width(const QString &text)
    {
        qint64 total = 0;
        for (QChar ch : text) {
            int &w = m_widths[ch.unicode()];
            if (w < 0)
                w = qMax(0, qRound(m_metrics.horizontalAdvance(ch) * 64));
            total += w;
        }
        return int((total + 63) / 64);
    }

private:
    QFontMetricsF m_metrics;
    std::vector<int> m_widths;
};

CharWidths &widthsFor(const QFont &font)
{
    // Kept for the whole run, as the table is: never destroyed, so that no
    // font metrics outlive the application object at exit.
    static auto *cache = new QHash<QString, CharWidths *>;
    const QString key = font.key();
    auto it = cache->find(key);
    if (it == cache->end())
        it = cache->insert(key, new CharWidths(font));
    return **it;
}

} // namespace

int TextWidth(const QString &text, const QFont &font) { return widthsFor(font).width(text); }

int WidestText(const StringGrid &grid, int column)
{
    CharWidths &widths = widthsFor(grid.font());
    int widest = 0;
    for (int r = 0; r < grid.rowCount(); ++r)
        widest = qMax(widest, widths.width(grid.cell(column, r)));
    return widest;
}

void FitColumns()
{
    BusyCursor busy;
    StringGrid &grid = Table();
    for (int c = 0; c < grid.colCount(); ++c)
        grid.setColWidth(c, WidestText(grid, c) + 5);
}

namespace {

void swapThroughEntry(int from, int to)
{
    StringGrid &grid = Table();
    RecordChange step(RecordStepText(to < from ? QStringLiteral("перемещение вверх записи")
                                               : QStringLiteral("перемещение вниз записи"),
                                     grid.cell(FIOColumn, from)),
                      qMin(from, to), 2);
    TEntry entry;
    for (int c = FIOColumn; c <= NoteColumn; ++c)
        SetFieldText(entry.field(c), grid.cell(c, from));
    for (int c = FIOColumn; c <= NoteColumn; ++c)
        grid.setCell(c, from, grid.cell(c, to));
    for (int c = FIOColumn; c <= NoteColumn; ++c)
        grid.setCell(c, to, FieldText(entry.field(c)));
    grid.setRow(to);
    IsSorted = false;
}

void refuseMove(const QString &text)
{
    MessageBoxes::show(text, QStringLiteral("Превышен лимит перемещения"), MsgIcon::Error);
}

} // namespace

void MoveRecordUp()
{
    const StringGrid &grid = Table();
    const int r = grid.row();
    // With 5 rows, only rows 2 and 3 can go up: row 1 has the titles above it and row 4 is the
    // blank last row.
    if (r <= 1 || r >= grid.rowCount() - 1) {
        refuseMove(QStringLiteral("Не могу переместить запись вверх: превышен лимит."));
        return;
    }
    swapThroughEntry(r, r - 1);
}

void MoveRecordDown()
{
    const StringGrid &grid = Table();
    const int r = grid.row();
    // With 5 rows, row 3 is the last record and row 4 the blank one; both are refused, so a record
    // never trades places with the blank row.
    if (r >= grid.rowCount() - 2) {
        refuseMove(QStringLiteral("Не могу переместить запись вниз: превышен лимит."));
        return;
    }
    swapThroughEntry(r, r + 1);
}

void ClearTableRows()
{
    StringGrid &grid = Table();
    grid.beginUpdate();
    for (int r = 1; r < grid.rowCount(); ++r)
        grid.clearRow(r);
    // Row 1, emptied above, is left as the blank last row.
    grid.setRowCount(2);
    grid.endUpdate();
}
