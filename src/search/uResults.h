#pragma once

#include "look/FormDialog.h"

#include "store/RecordTable.h"

#include <QList>
#include <QStringList>
#include <array>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class StringGrid;
class StringGridView;
class TOffice2003Menu;

// The search results window: copies of the records a search found, which
// the user can sort, prune and reorder, and from which a double click
// selects the record in the main table. Nothing here goes back into the
// main table. Created once and only hidden; the search fills and opens it.
class TResultOUT : public TFormDialog
{
    Q_OBJECT
public:
    explicit TResultOUT(QWidget *parent = nullptr);
    ~TResultOUT() override;

    // ResultTable is shaped like the main table: row 0 the titles, column 0
    // the numbers, rows 1 .. RowCount - 2 the hits, then a blank last row.
    // One more column, never shown, holds each hit's row in the main table:
    // it travels with the hit's fields through sorts, moves and deletes, so
    // the double click reaches the record the row shows, whatever number
    // column 0 shows after a move or a delete.
    static constexpr int SourceRowColumn = 5;
    TPart<StringGrid> ResultTable{this};
    TPart<StringGridView> ResultView{this};

    // Empties the grid: RowCount 2, row 1 blank.
    void ClearR();
    // One hit: cells from column 0 on, and the row of the main table it came
    // from. The blank last row takes it and a new blank row follows.
    void Add(const QStringList &cells, int sourceRow);
    // The hits found in these rows of the main table, in this order, in one
    // go: column 0 shows the row's number, columns 1 .. 4 its fields.
    void AddRows(const QList<int> &rows);
    // Column 0 of rows 1 .. RowCount - 1 becomes 1, 2, 3, ...
    void RenumberResults();
    // Each field column as wide as its longest text (its title included)
    // and at least as wide as at first (InitialWidths); when they would not
    // all fit the window so, each is as wide as its longest text and the
    // widest give way until they fit.
    void FitResultColumns();
    // The room the field columns have: the grid's width less its frame, the
    // number column and a vertical scroll bar.
    int ColumnRoom() const;
    static constexpr std::array<int, TableColumns> InitialWidths{64, 129, 129, 129, 129};
    // The row of the main table a hit came from (0 for the blank last row).
    int SourceRow(int row) const;

    bool Ascending() const;
    void SetAscending(bool ascending);

    // ---- menus ----
    TPart<QMenuBar> MainMenu1{this};
    TPart<QMenu> N1{this};            // "Правка"
    TPart<QMenu> N2{this};            // "Сортировать"
    TPart<QMenu> N3{this};            // "Направление"
    TPart<QAction> N6{this};          // "По возрастанию"
    TPart<QAction> N7{this};          // "По убыванию"
    TPart<QMenu> N4{this};            // "Колонка"
    TPart<QAction> N8{this}, N9{this}, N10{this}, N11{this}; // the four columns
    TPart<QAction> N5{this};          // "Выход"
    TPart<QMenu> PopupMenu1{this};    // the grid's
    TPart<QMenu> N12{this};           // "Сортировать"
    TPart<QMenu> N13{this};           // "Направление"
    TPart<QAction> N15{this};         // "По возрастанию"
    TPart<QAction> N16{this};         // "По убыванию"
    TPart<QMenu> N14{this};           // "Колонка"
    TPart<QAction> N31{this}, N32{this}, N33{this}, N34{this}; // the four columns
    TPart<QAction> N19{this};         // "Удалить"
    TPart<QAction> N20{this};         // "Поднять вверх"
    TPart<QAction> N21{this};         // "Опустить вниз"

    // ---- handlers ----
    void N5Click();              // close
    void N35Click(int column);   // sort by column 1 .. 4 in the checked direction
    void N19Click();             // delete the current hit
    void N20Click();             // move the current hit up
    void N21Click();             // move the current hit down
    void ResultTableDblClick();  // select the current hit's record in the main table

    // The titles of row 0.
    static const std::array<QString, TableColumns> Titles;

protected:
    void BuildParts() override;

private:
    struct SortItems {
        QMenu *direction = nullptr;
        QAction *incr = nullptr;
        QAction *decr = nullptr;
        QMenu *column = nullptr;
        std::array<QAction *, 4> columns{};
    };
    SortItems CreateSortItems(QMenu *sort, const std::array<const char *, 8> &names);

    // Exchanges the fields (and the source row) of two hits.
    void ExchangeHits(int a, int b);

    std::unique_ptr<TOffice2003Menu> m_painter;
};

// The results window, once created; nullptr before and after.
extern TResultOUT *ResultOUT;
