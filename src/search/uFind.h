#pragma once

#include "look/FormDialog.h"
#include "search/FindEntries.h"

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class TOffice2003Menu;
class TXPGroupBox;
class TXPLabel;

// The find dialog: the user chooses how, where and into what to search,
// presses "Д А Л Е Е    > >" to unlock the matching edits and the search,
// then starts FindEntries. Below the short form lies the list of hit lines,
// which grows into view when hits go into it. Created once and only hidden;
// the main window resets it before every opening.
class TFindForm : public TFormDialog, public SearchTargets
{
    Q_OBJECT
public:
    explicit TFindForm(QWidget *parent = nullptr);
    ~TFindForm() override;

    // Client heights of the short form and of the tall one that shows the list.
    static constexpr int ShortHeight = 273;
    static constexpr int TallHeight = 489;
    static constexpr int ClientWidth = 537;
    int ClientHeight() const;

    // The main window's find commands: choose item findBy (0 .. 3) of FindBy
    // (-1 leaves it as it is), reset the dialog for a new search and open
    // it modally.
    void Open(int findBy);

    // The output file, for the whole run; empty until one is chosen.
    QString ResultFileName;
    // The hit lines of the list, top to bottom.
    QStringList Lines() const;

    // ---- components ----
    QMenuBar *MainMenu1 = nullptr;
    QMenu *N3 = nullptr;      // "Правка"
    QAction *N4 = nullptr;    // "Поиск"
    QMenu *N5 = nullptr;      // "Список"
    QAction *N7 = nullptr;    // "Удалить"
    QAction *N8 = nullptr;    // "Сохранить"
    QAction *N6 = nullptr;    // "Выход"
    QMenu *PopupMenu1 = nullptr; // the list's
    QAction *N1 = nullptr;    // "Очистить список"
    QAction *N2 = nullptr;    // "Сохранить в файл"

    QGroupBox *GroupBox1 = nullptr; // " Опции поиска: "
    TXPGroupBox *XPGroupBox1 = nullptr; // " Способ задания выражения: "
    QRadioButton *Case1 = nullptr, *Case2 = nullptr, *Case3 = nullptr;
    QCheckBox *Registers = nullptr;
    QLabel *Label1 = nullptr; // "Направление поиска:"
    QComboBox *FindBy = nullptr;
    TXPGroupBox *XPGroupBox2 = nullptr; // " Вывод результатов: "
    QRadioButton *Out1 = nullptr, *Out2 = nullptr, *Out3 = nullptr;
    QPushButton *SelectFileName = nullptr;
    TXPLabel *XPLabel1 = nullptr;
    QPushButton *btnNext = nullptr;
    QGroupBox *GroupBox2 = nullptr; // " Данные для поиска: "
    QLabel *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QLineEdit *Sfrom = nullptr, *Sto = nullptr, *Sinclude = nullptr;
    QFrame *Bevel1 = nullptr;
    QPushButton *btnFind = nullptr;
    QLabel *Label6 = nullptr; // "Результаты поиска:"
    QListWidget *Results = nullptr;

    // ---- handlers ----
    void btnNextClick();
    void btnFindClick();
    void SelectFileNameClick();
    void ResultsDblClick(QListWidgetItem *item); // the line under the pointer
    void N1Click(); // empty the list
    void N2Click(); // save the list into a file
    void N6Click(); // close

private:
    void SetClientHeight(int height);

    // Where FindEntries puts its hits.
    void ClearLines() override;
    void AddLines(const QStringList &lines) override;
    void ClearResults() override;
    void AddResults(const QList<int> &rows) override;
    void ShowResults() override;

    int m_menuHeight = 0;
    std::unique_ptr<TOffice2003Menu> m_painter;
};

// The find dialog, once created; nullptr before and after.
extern TFindForm *FindForm;
