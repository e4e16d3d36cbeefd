#pragma once

#include "editing/AutoSortPanel.h"
#include "look/FormDialog.h"

#include <QStringList>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class TOffice2003Menu;

// What the add and change dialogs share: four labelled edits for FIO,
// Address, Tel and Note, the command button Exit (the default button),
// "Больше >>" with the automatic-sort panel, and the menu "Правка" with the
// command item and "Выход". The twins differ in captions, place and in what
// their command and "Выход" do.
class TRecordForm : public TFormDialog
{
    Q_OBJECT
public:
    ~TRecordForm() override;

    QLineEdit *Edit(int field) const { return m_edits[field]; } // 0 FIO .. 3 Note
    // The texts of the four edits, as they stand.
    QStringList Texts() const;
    void SetTexts(const QStringList &texts);

    QMenuBar *MainMenu1 = nullptr;
    QMenu *N1 = nullptr;     // "Правка"
    QAction *N2 = nullptr;   // the command item
    QAction *N3 = nullptr;   // "Выход"
    QLineEdit *Col1Edit = nullptr, *Col2Edit = nullptr, *Col3Edit = nullptr, *Col4Edit = nullptr;
    QPushButton *Exit = nullptr;
    TAutoSortPanel AutoSort;

    virtual void ExitClick() = 0;
    virtual void N3Click() = 0;

protected:
    struct Captions {
        QString window, exitCaption, exitHint, itemCaption, itemHint;
        int itemImage;
    };
    TRecordForm(const char *name, const Captions &captions, QWidget *parent);

    void ClearEdits();
    void FocusFirstEdit();

private:
    QLineEdit *m_edits[4] = {};
    QLabel *m_labels[4] = {};
    std::unique_ptr<TOffice2003Menu> m_painter;
};
