#include "platform/StringGrid.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(StringGrid, RowsAddedAreEmptyAndTheCurrentRowStaysInside)
{
    StringGrid grid(5);
    grid.setRowCount(4);
    grid.setCell(1, 3, "x");
    grid.setRow(3);
    grid.setRowCount(3);
    EXPECT_EQ(grid.row(), 2);
    grid.setRowCount(5);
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
    EXPECT_EQ(view.model()->index(1, 0).data().toString(), "Петров");
    EXPECT_EQ(view.horizontalHeader()->sectionSize(0), 120);
    EXPECT_FALSE(view.model()->flags(view.model()->index(0, 0)) & Qt::ItemIsEditable);

    grid.setRow(2);
    EXPECT_EQ(view.currentIndex().row(), 1);
    QSignalSpy doubleClicks(&view, &StringGridView::gridDoubleClicked);
    const QRect cell = view.visualRect(view.model()->index(2, 0));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.row(), 3);
    ASSERT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(doubleClicks.at(0).at(0).toInt(), 3);

    view.horizontalHeader()->resizeSection(1, 77); // the user drags a column line
    EXPECT_EQ(grid.colWidth(2), 77);
}
