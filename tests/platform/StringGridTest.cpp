#include "platform/StringGridView.h"

#include <QHeaderView>
#include <QPainter>
#include <memory>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(StringGrid, RowsAddedAreEmptyAndTheCurrentRowStaysInside)
{
    StringGrid grid(5);
    grid.setRowCount(4);
    grid.setCell(1, 3, "x");
    grid.setRow(3);
    // The count includes the title row, so the last valid row is now 2 and the current row moves
    // there from 3.
    grid.setRowCount(3);
    EXPECT_EQ(grid.row(), 2);
    grid.setRowCount(5);
    // Row 3 held "x" before the grid shrank; growing again must not bring the old text back.
    EXPECT_EQ(grid.cell(1, 3), QString());
    EXPECT_EQ(grid.cell(9, 9), QString()); // outside the grid: empty, no crash
    grid.setCell(9, 9, "ignored");
    EXPECT_EQ(grid.rowCount(), 5);
}

TEST(StringGrid, BatchedChangesSendOneReset)
{
    StringGrid grid(5);
    QSignalSpy resets(&grid, &StringGrid::reset);
    QSignalSpy cells(&grid, &StringGrid::cellChanged);
    grid.beginUpdate();
    grid.setRowCount(100);
    for (int r = 1; r < 100; ++r)
        grid.setCell(1, r, QString::number(r));
    grid.endUpdate();
    EXPECT_EQ(resets.count(), 1);
    // A reset already makes listeners read everything again, so the 99 cell changes are not
    // announced.
    EXPECT_EQ(cells.count(), 0);
}

TEST(StringGridView, ShowsTitlesAndNumbersAsFixedHeadersAndFollowsTheCurrentRow)
{
    StringGrid grid(5);
    grid.setRowCount(4);
    grid.setCell(1, 0, "Ф.И.О.");
    grid.setCell(0, 1, "1");
    grid.setCell(1, 1, "Иванов");
    grid.setCell(1, 2, "Петров");
    grid.setColWidth(1, 120);
    StringGridView view(&grid);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    EXPECT_EQ(view.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Ф.И.О.");
    EXPECT_EQ(view.model()->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "1");
    // Model row 1, column 0 is grid row 2, column 1.
    EXPECT_EQ(view.model()->index(1, 0).data().toString(), "Петров");
    EXPECT_EQ(view.horizontalHeader()->sectionSize(0), 120);
    EXPECT_FALSE(view.model()->flags(view.model()->index(0, 0)) & Qt::ItemIsEditable);

    grid.setRow(2);
    EXPECT_EQ(view.currentIndex().row(), 1);
    QSignalSpy doubleClicks(&view, &StringGridView::gridDoubleClicked);
    // Model row 2 is grid row 3. The double click first makes that row current, and the signal
    // carries the grid's number, not the model's.
    const QRect cell = view.visualRect(view.model()->index(2, 0));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.row(), 3);
    ASSERT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(doubleClicks.at(0).at(0).toInt(), 3);

    // Section 1 of the header is grid column 2, because column 0 is shown as the vertical header.
    view.horizontalHeader()->resizeSection(1, 77); // the user drags a column line
    EXPECT_EQ(grid.colWidth(2), 77);
}

namespace {

// Column 1 of rows 1 .. rowCount - 1, as one text.
QString column1(const StringGrid &grid)
{
    QStringList texts;
    for (int r = 1; r < grid.rowCount(); ++r)
        texts.append(grid.cell(1, r));
    return texts.join(QLatin1Char(','));
}

// Builds a grid with a title row and one row per name; column 2 repeats the name with a "2" so
// that a test can tell whether whole rows moved. The caller owns the result.
StringGrid *gridOf(const QStringList &names)
{
    auto *grid = new StringGrid(3);
    grid->setRowCount(int(names.size()) + 1);
    grid->setCell(1, 0, "title");
    for (int r = 0; r < names.size(); ++r) {
        grid->setCell(1, r + 1, names[r]);
        grid->setCell(2, r + 1, names[r] + "2");
    }
    return grid;
}

} // namespace

TEST(StringGrid, RowsAreInsertedRemovedAndMovedWhole)
{
    std::unique_ptr<StringGrid> grid(gridOf({"a", "b", "c", "d"}));
    grid->insertRows(2, 2);
    EXPECT_EQ(column1(*grid), "a,,,b,c,d");
    grid->removeRows(2, 2);
    EXPECT_EQ(column1(*grid), "a,b,c,d");
    // The second number is the row's final place: "a" leaves row 1 and ends in row 3, while "b"
    // and "c" move up.
    grid->moveRow(1, 3);
    EXPECT_EQ(column1(*grid), "b,c,a,d");
    grid->moveRow(4, 1);
    EXPECT_EQ(column1(*grid), "d,b,c,a");
    EXPECT_EQ(grid->cell(2, 1), "d2"); // the whole row moved
    grid->removeRows(3, 100);          // clipped at the end
    EXPECT_EQ(column1(*grid), "d,b");
    EXPECT_EQ(grid->rowTexts(1), (QStringList{"", "d", "d2"}));
    grid->setRowTexts(2, {"n", "x"}); // missing texts make empty cells
    EXPECT_EQ(grid->rowTexts(2), (QStringList{"n", "x", ""}));
    EXPECT_EQ(grid->rowTexts(9), QStringList());
    // Neither call may touch row 0, so title and row count stay as they were.
    grid->removeRows(0, 1); // the title row stays
    grid->insertRows(0, 1);
    EXPECT_EQ(grid->cell(1, 0), "title");
    EXPECT_EQ(grid->rowCount(), 3);
}

TEST(StringGrid, ReorderTakesAPermutationOrNothing)
{
    std::unique_ptr<StringGrid> grid(gridOf({"a", "b", "c", "d"}));
    // The list gives the old row for each place from row 2 on: row 2 takes old row 4 ("d"), row 3
    // takes old 2 ("b") and row 4 takes old 3 ("c").
    EXPECT_TRUE(grid->reorderRows(2, {4, 2, 3}));
    EXPECT_EQ(column1(*grid), "a,d,b,c");
    EXPECT_EQ(grid->cell(2, 2), "d2");
    EXPECT_FALSE(grid->reorderRows(1, {1, 1}));    // a row named twice
    EXPECT_FALSE(grid->reorderRows(1, {1, 9}));    // outside the span
    EXPECT_FALSE(grid->reorderRows(3, {3, 4, 5})); // past the end
    EXPECT_EQ(column1(*grid), "a,d,b,c");
}

TEST(StringGrid, BulkChangesInsideAnUpdateSendOneReset)
{
    std::unique_ptr<StringGrid> grid(gridOf({"a", "b", "c"}));
    QSignalSpy resets(grid.get(), &StringGrid::reset);
    QSignalSpy cells(grid.get(), &StringGrid::cellChanged);
    grid->beginUpdate();
    // The 1000 empty rows go above "a", so the move and the swap only touch empty rows. Removing
    // 1000 rows from row 1 then leaves the names as they began.
    grid->insertRows(1, 1000);
    grid->moveRow(1, 500);
    grid->reorderRows(1, {2, 1});
    grid->removeRows(1, 1000);
    grid->endUpdate();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(cells.count(), 0);
    EXPECT_EQ(column1(*grid), "a,b,c");
}

TEST(StringGrid, TheCurrentRowIsOnlyEverARowBelowTheTitles)
{
    std::unique_ptr<StringGrid> grid(gridOf({"a", "b", "c"}));
    EXPECT_TRUE(grid->setRow(3));
    for (int wrong : {0, -1, 4, 1000}) {
        EXPECT_FALSE(grid->setRow(wrong)) << wrong;
        EXPECT_EQ(grid->row(), 3) << wrong;
    }
    // Rows 2 and 3 go, which leaves the title and row 1.
    grid->removeRows(2, 2); // the current row goes: it moves up to what is left
    EXPECT_EQ(grid->row(), 1);
}

namespace {

// The columns of Image between left and right (inclusive) that hold a pixel
// of this colour, within rows top .. bottom.
QList<int> InkColumns(const QImage &image, const QRect &within, const QColor &colour)
{
    QList<int> columns;
    for (int x = within.left(); x <= within.right(); ++x)
        for (int y = within.top(); y <= within.bottom(); ++y)
            if (QColor(image.pixel(x, y)) == colour) {
                columns.append(x);
                break;
            }
    return columns;
}

} // namespace

// The title of the number column sits in the top-left corner: it is drawn in
// the grid's text colour like the other titles, and whole.
TEST(StringGridView, TheCornerTitleIsWholeAndInTheGridsTextColour)
{
    StringGrid grid(3);
    grid.setRowCount(3);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    grid.setFont(font);
    grid.setCell(0, 0, QStringLiteral("№ п/п"));
    grid.setCell(1, 0, QStringLiteral("Ф.И.О."));
    grid.setCell(0, 1, QStringLiteral("1"));
    grid.setCell(0, 2, QStringLiteral("2"));
    const QFontMetrics fm(font);
    grid.setColWidth(0, fm.horizontalAdvance(QStringLiteral("№ п/п")) + 5);
    grid.setColWidth(1, 120);
    const QColor text(0, 83, 208);
    StringGridView view(&grid);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, Qt::white);
    view.setPalette(palette);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage shot = view.grab().toImage();

    const int headerHeight = view.horizontalHeader()->height();
    const int numberWidth = view.verticalHeader()->width();
    const QRect corner(view.frameWidth(), view.frameWidth(), numberWidth, headerHeight);
    const QList<int> ink = InkColumns(shot, corner.adjusted(0, 0, -1, -1), text);
    ASSERT_FALSE(ink.isEmpty()) << "the corner's title is in the text colour";

    // The same title drawn freely in the same font: as many inked columns,
    // the first of them as far from the left edge as in the corner.
    QImage free(200, 40, QImage::Format_RGB32);
    free.fill(Qt::white);
    {
        QPainter p(&free);
        p.setFont(font);
        p.setPen(text);
        p.drawText(QRect(20, 0, 180, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("№ п/п"));
    }
    const QList<int> freeInk = InkColumns(free, free.rect(), text);
    ASSERT_FALSE(freeInk.isEmpty());
    EXPECT_EQ(ink.size(), freeInk.size()) << "no column of the title is cut off";
    EXPECT_EQ(ink.first() - corner.left(), freeInk.first() - 20 + 2) << "the title starts 2 pixels in";
    EXPECT_LE(ink.last(), corner.right());

    // The titles of the other columns are in the same colour.
    const QRect title(corner.right() + 1, corner.top(), 120, headerHeight);
    EXPECT_FALSE(InkColumns(shot, title.adjusted(0, 0, -1, -1), text).isEmpty());
}
