#pragma once

#include "look/FormDialog.h"

#include <memory>

class QAction;
class QButtonGroup;
class QGroupBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class TOffice2003Menu;

// The sort dialog: column and direction, then SortTable. Created once and
// only hidden, so its choices stay from one opening to the next.
class TSortForm : public TFormDialog
{
    Q_OBJECT
public:
    explicit TSortForm(QWidget *parent = nullptr);
    ~TSortForm() override;

    // SortBy: 0 .. 3 for "Ф.И.О.", "Адрес", "Телефон", "Примечание".
    int SortByIndex() const;
    void SetSortByIndex(int index);
    // RadioGroup1: 0 ascending, 1 descending.
    int DirectionIndex() const;
    void SetDirectionIndex(int index);

    // The main window's sort commands: choose item sortBy of SortBy and item
    // direction of RadioGroup1 (-1 leaves a group as it is), then open the
    // dialog modally.
    void Open(int sortBy, int direction);

    TPart<QMenuBar> MainMenu1{this};
    TPart<QMenu> mnuEdit{this};      // "Правка"
    TPart<QAction> N2{this};         // "Сортировать"
    TPart<QAction> N3{this};         // "Выход"
    TPart<QGroupBox> SortBy{this};
    TPart<QRadioButton> SortByItems[4]{this, this, this, this};
    TPart<QGroupBox> RadioGroup1{this};
    TPart<QRadioButton> DirectionItems[2]{this, this};
    TPart<QPushButton> Exit{this};

    void ExitClick();
    void N3Click();

protected:
    void BuildParts() override;

private:
    void FocusSortBy();

    std::unique_ptr<TOffice2003Menu> m_painter;
    TPart<QButtonGroup> m_sortBy{this};
    TPart<QButtonGroup> m_direction{this};
};

// The sort dialog, once created; nullptr before and after.
extern TSortForm *SortForm;
