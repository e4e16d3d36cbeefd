#pragma once

#include "editing/AutoSortPanel.h"
#include "look/FormDialog.h"

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class TOffice2003Menu;
class TXPLabel;

// The delete dialog: a record number typed or picked with the scroll bar,
// a preview of the full name of the record that number names (what is shown
// is what is deleted), questions, the repair of a mistyped number,
// DeleteEntry and the automatic sort.
class TDelForm : public TFormDialog
{
    Q_OBJECT
public:
    explicit TDelForm(QWidget *parent = nullptr);
    ~TDelForm() override;

    // The row the scroll bar moves to when the dialog opens; set by the
    // caller before opening.
    int SelectedRow = 0;

    TPart<QMenuBar> MainMenu1{this};
    TPart<QMenu> N1{this};    // "Правка"
    TPart<QAction> N2{this};  // "Удалить"
    TPart<QAction> N3{this};  // "Выход"
    TPart<QLabel> NumberLabel{this};
    TPart<QLineEdit> Number{this};
    TPart<QPushButton> Exit{this};
    TPart<QScrollBar> Scroll{this};
    TPart<QPlainTextEdit> PreView{this};
    TPart<TXPLabel> XPLabel1{this};
    TPart<TXPLabel> XPLabel2{this};
    TAutoSortPanel AutoSort{this};

    void ExitClick();
    void N3Click();
    void ScrollChange();
    void NumberChange();

protected:
    void BuildParts() override;
    void FormShow() override;
    void FormClose() override;

private:
    // The full name of the record row, or nothing when row names no record.
    void ShowPreview(int row);

    std::unique_ptr<TOffice2003Menu> m_painter;
};

// The delete dialog, once created; nullptr before and after.
extern TDelForm *DelForm;
