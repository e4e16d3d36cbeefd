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

    QMenuBar *MainMenu1 = nullptr;
    QMenu *N1 = nullptr;    // "Правка"
    QAction *N2 = nullptr;  // "Удалить"
    QAction *N3 = nullptr;  // "Выход"
    QLabel *NumberLabel = nullptr;
    QLineEdit *Number = nullptr;
    QPushButton *Exit = nullptr;
    QScrollBar *Scroll = nullptr;
    QPlainTextEdit *PreView = nullptr;
    TXPLabel *XPLabel1 = nullptr;
    TXPLabel *XPLabel2 = nullptr;
    TAutoSortPanel AutoSort;

    void ExitClick();
    void N3Click();
    void ScrollChange();
    void NumberChange();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    // The full name of the record row, or nothing when row names no record.
    void ShowPreview(int row);

    std::unique_ptr<TOffice2003Menu> m_painter;
};

// The delete dialog, once created; nullptr before and after.
extern TDelForm *DelForm;
