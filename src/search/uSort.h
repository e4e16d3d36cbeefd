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

    QMenuBar *MainMenu1 = nullptr;
    QMenu *mnuEdit = nullptr;      // "Правка"
    QAction *N2 = nullptr;         // "Сортировать"
    QAction *N3 = nullptr;         // "Выход"
    QGroupBox *SortBy = nullptr;
    QRadioButton *SortByItems[4] = {};
    QGroupBox *RadioGroup1 = nullptr;
    QRadioButton *DirectionItems[2] = {};
    QPushButton *Exit = nullptr;

    void ExitClick();
    void N3Click();

private:
    void FocusSortBy();

    std::unique_ptr<TOffice2003Menu> m_painter;
    QButtonGroup *m_sortBy = nullptr;
    QButtonGroup *m_direction = nullptr;
};

// The sort dialog, once created; nullptr before and after.
extern TSortForm *SortForm;
