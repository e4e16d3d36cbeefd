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
    TPart<QMenuBar> MainMenu1{this};
    TPart<QMenu> N3{this};      // "Правка"
    TPart<QAction> N4{this};    // "Поиск"
    TPart<QMenu> N5{this};      // "Список"
    TPart<QAction> N7{this};    // "Удалить"
    TPart<QAction> N8{this};    // "Сохранить"
    TPart<QAction> N6{this};    // "Выход"
    TPart<QMenu> PopupMenu1{this}; // the list's
    TPart<QAction> N1{this};    // "Очистить список"
    TPart<QAction> N2{this};    // "Сохранить в файл"

    TPart<QGroupBox> GroupBox1{this}; // " Опции поиска: "
    TPart<TXPGroupBox> XPGroupBox1{this}; // " Способ задания выражения: "
    TPart<QRadioButton> Case1{this}, Case2{this}, Case3{this};
    TPart<QCheckBox> Registers{this};
    TPart<QLabel> Label1{this}; // "Направление поиска:"
    TPart<QComboBox> FindBy{this};
    TPart<TXPGroupBox> XPGroupBox2{this}; // " Вывод результатов: "
    TPart<QRadioButton> Out1{this}, Out2{this}, Out3{this};
    TPart<QPushButton> SelectFileName{this};
    TPart<TXPLabel> XPLabel1{this};
    TPart<QPushButton> btnNext{this};
    TPart<QGroupBox> GroupBox2{this}; // " Данные для поиска: "
    TPart<QLabel> Label2{this}, Label3{this}, Label4{this}, Label5{this};
    TPart<QLineEdit> Sfrom{this}, Sto{this}, Sinclude{this};
    TPart<QFrame> Bevel1{this};
    TPart<QPushButton> btnFind{this};
    TPart<QLabel> Label6{this}; // "Результаты поиска:"
    TPart<QListWidget> Results{this};

    // ---- handlers ----
    void btnNextClick();
    void btnFindClick();
    void SelectFileNameClick();
    void ResultsDblClick(QListWidgetItem *item); // the line under the pointer
    void N1Click(); // empty the list
    void N2Click(); // save the list into a file
    void N6Click(); // close

protected:
    void BuildParts() override;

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
