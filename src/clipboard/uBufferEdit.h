#pragma once

#include "look/FormDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TXPGroupBox;

// The cell editor: the four fields of one clipboard cell in four edits.
// "ОК" checks the full name and the telephone with Fieldcheck.dll and, when
// both pass, writes the four texts into the cell, empties the edits and
// closes. A refused value, or the module missing, leaves the editor open
// with what was typed and the cell as it was. "Отмена" empties the edits
// and closes. Neither button is the default or the cancel button: Enter and
// Esc trigger neither. Modal.
class TBufferEditForm : public TFormDialog
{
    Q_OBJECT
public:
    explicit TBufferEditForm(QWidget *parent = nullptr);
    ~TBufferEditForm() override;

    // The cell the editor was opened for.
    int Cell = 0;

    // Fills the edits from cell n and shows the editor modally.
    void Edit(int n);

    void btnOKClick();
    void btnCancelClick();

    TPart<TXPGroupBox> gbChange{this};
    TPart<QLineEdit> leFIO{this}, leAddress{this}, leTel{this}, leNote{this};
    TPart<QLabel> lblFIO{this}, lblAddress{this}, lblTel{this}, lblNote{this};
    TPart<QPushButton> btnOK{this}, btnCancel{this};

protected:
    void BuildParts() override;
    void keyPressEvent(QKeyEvent *event) override;
};

// The cell editor, once created; nullptr before and after.
extern TBufferEditForm *BufferEditForm;
