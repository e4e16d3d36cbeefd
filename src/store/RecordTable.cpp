#include "store/RecordTable.h"

#include "platform/BusyCursor.h"
#include "platform/MessageBoxes.h"
#include "store/BookFile.h"

#include <QFontMetrics>
#include <QHash>
#include <cmath>
#include <vector>

std::array<QString, TableColumns> ColumnTitles;
bool IsSorted = true;

void FillColumnTitles()
{
    ColumnTitles = {QStringLiteral("№ п/п"), QStringLiteral("Ф.И.О."), QStringLiteral("Адрес"),
                    QStringLiteral("Телефон"), QStringLiteral("Примечание")};
}

StringGrid &Table()
{
    static StringGrid *grid = new StringGrid(TableColumns);
    return *grid;
}

bool IsRecordRow(int row) { return row >= 1 && row <= Table().rowCount() - 2; }

void RenumberRows()
{
    StringGrid &grid = Table();
    grid.beginUpdate();
    for (int i = 1; i < grid.rowCount(); ++i)
        grid.setCell(NumberColumn, i, QString::number(i));
    grid.endUpdate();
    FitColumns();
}

namespace {

// Advance widths of the characters a cell can hold, per font. Every such
// character comes from the one 256-character code page, so the table is
// small and each width is measured once. Advances are fractional: a text's
// width is their sum, rounded up once at the end.
class CharWidths
{
public:
    explicit CharWidths(const QFont &font)
        : m_metrics(font)
    {
        m_widths.assign(0x10000, -1.0);
    }

    int width(const QString &text)
    {
        qreal total = 0;
        for (QChar ch : text) {
            qreal &w = m_widths[ch.unicode()];
            if (w < 0)
                w = m_metrics.horizontalAdvance(ch);
            total += w;
        }
        return int(std::ceil(total));
    }

private:
    QFontMetricsF m_metrics;
    std::vector<qreal> m_widths;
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

void FitColumns()
{
    BusyCursor busy;
    StringGrid &grid = Table();
    CharWidths &widths = widthsFor(grid.font());
    for (int c = 0; c < grid.colCount(); ++c) {
        int widest = 0;
        for (int r = 0; r < grid.rowCount(); ++r)
            widest = qMax(widest, widths.width(grid.cell(c, r)));
        grid.setColWidth(c, widest + 5);
    }
}

namespace {

void swapThroughEntry(int from, int to)
{
    StringGrid &grid = Table();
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
    grid.setRowCount(2);
    grid.endUpdate();
}
