#pragma once

#include "look/FormDialog.h"

#include <functional>

class QPushButton;
class TXPGroupBox;
class TXPLabel;
class TXPPanel;

// The record viewer: one record of the table in large type, previous and
// next with wrap-around, and the change and delete commands for the record
// shown. Modeless; it closes as soon as another window of the program
// becomes active (switching to another application leaves it open).
class TLookForm : public TFormDialog
{
    Q_OBJECT
public:
    explicit TLookForm(QWidget *parent = nullptr);
    ~TLookForm() override;

    int CurrentRow = 0; // the table row shown
    int LastRow = 0;    // the last record row navigation visits: RowCount - 2

    // The main window's change and delete commands, filled at start-up.
    std::function<void()> ChangeCommand;
    std::function<void()> DeleteCommand;

    // The show command: the table's current row, shown modeless.
    void mnuViewClick();
    // Fills the four value labels from row CurrentRow (kept within the
    // table's rows) and makes it the table's current row.
    void ShowRecord();

    void btnBackClick();
    void btnForwardClick();
    void btnChangeRecordClick();
    void btnDeleteRecordClick();
    void btnExitClick();

    TPart<TXPPanel> XPPanels[4]{this, this, this, this};
    TPart<TXPLabel> XPLabels[4]{this, this, this, this};
    TPart<TXPLabel> xplFIO{this}, xplAdress{this}, xplTel{this}, xplNote{this};
    TPart<TXPGroupBox> XPGroupBox1{this};
    TPart<QPushButton> btnChangeRecord{this}, btnDeleteRecord{this}, btnBack{this}, btnForward{this}, btnExit{this};

protected:
    void BuildParts() override;
    void FormClose() override;
    void changeEvent(QEvent *event) override;

private:
    // Each time the viewer becomes the active window.
    void FormActivate();
    TXPLabel *ValueLabel(int field) const;
};

// The record viewer, once created; nullptr before and after.
extern TLookForm *LookForm;
