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

    TPart<QMenuBar> MainMenu1{this};
    TPart<QMenu> N1{this};     // "Правка"
    TPart<QAction> N2{this};   // the command item
    TPart<QAction> N3{this};   // "Выход"
    TPart<QLineEdit> Col1Edit{this}, Col2Edit{this}, Col3Edit{this}, Col4Edit{this};
    TPart<QPushButton> Exit{this};
    TAutoSortPanel AutoSort{this};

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
    void BuildParts() override;

private:
    const Captions m_captions;
    TPart<QLineEdit> m_edits[4]{this, this, this, this};
    TPart<QLabel> m_labels[4]{this, this, this, this};
    std::unique_ptr<TOffice2003Menu> m_painter;
};
